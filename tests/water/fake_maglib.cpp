// A stand-in card library: each entry point checks the buffer size it is
// given and answers in the buffer the way the real library lays out its
// answers. A load command beginning with "X" makes it raise.

#include <cstring>
#include <stdexcept>

namespace {

void put(char* buffer, int size, const char* text) {
    const auto length = std::strlen(text);
    if (static_cast<std::size_t>(size) <= length) return;
    std::memset(buffer, 0, static_cast<std::size_t>(size));
    std::memcpy(buffer, text, length);
}

bool sizeIs(char* buffer, int size, int expected) {
    if (size == expected) return true;
    put(buffer, size, "Hata00009");
    return false;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int Kart_Oku(char* buffer, int size) {
    if (sizeIs(buffer, size, 499)) put(buffer, size, "00000012340000005678NE");
    return 0;
}

__attribute__((visibility("default"))) int Abone_Oku(char* buffer, int size) {
    if (!sizeIs(buffer, size, 11000)) return 0;
    char answer[228];
    std::memset(answer, '0', 227);
    answer[227] = '\0';
    std::memcpy(answer, "000001250000000030000000000500", 30);
    std::memcpy(answer + 52, "140326", 6);
    std::memcpy(answer + 59, "0000025000", 10);
    put(buffer, size, answer);
    return 0;
}

#ifndef MAGLIB_WITHOUT_LOAD
__attribute__((visibility("default"))) int Kredi_Yukle(char* buffer, int size) {
    if (!sizeIs(buffer, size, 10999)) return 0;
    if (buffer[0] == 'X') throw std::runtime_error("okuyucu yanıt vermedi");
    return 0;  // the command stays in the buffer: success
}
#endif

__attribute__((visibility("default"))) int Kart_Yap(char* buffer, int size) {
    (void)sizeIs(buffer, size, 10999);
    return 0;
}
}

/*
 * Scrambles password bytes, each shifted modulo 256 by its 1-based position plus an offset. It
 * also finds an installation's offset from one known password and its stored form.
 */
#include "common/scramble.h"

#include "common/win1254.h"

namespace mrx {

QByteArray SIFRELE(const QString& mode, const QByteArray& text, int offset) {
    // Any other mode gives direction 0, so the bytes come back unchanged.
    const int direction = mode == "1" ? 1 : (mode == "2" ? -1 : 0);
    QByteArray out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const int code = static_cast<unsigned char>(out[i]);
        const int moved = code + direction * (static_cast<int>(i) + 1 + offset);
        out[i] = static_cast<char>(((moved % 256) + 256) % 256);
    }
    return out;
}

QByteArray scramblePassword(const QString& plain, int offset) {
    return SIFRELE("1", toWin1254(plain), offset);
}

std::optional<int> deriveOffset(const QString& plain, const QByteArray& stored) {
    const QByteArray bytes = toWin1254(plain);
    if (bytes.isEmpty() || bytes.size() != stored.size()) return std::nullopt;
    // The first byte moves by 1 + F, so F is stored minus typed minus 1: stored 0x48 over typed
    // 0x40 gives 7. Rescrambling the whole text then checks that the other bytes agree.
    const int first = (static_cast<unsigned char>(stored[0]) - static_cast<unsigned char>(bytes[0]) - 1 + 256) % 256;
    if (SIFRELE("1", bytes, first) != stored) return std::nullopt;
    return first;
}

}  // namespace mrx

/*
 * Reaches a Manas entry point by loading the library file for this one call, resolving the entry
 * by name, passing the zero-padded command buffer and reading the answer from that same buffer.
 * Each failure along the way comes back as one of the three loader messages, titled for the
 * warning box.
 */
#include "water/cardlib/manas_library.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <exception>

namespace mrx::water::cardlib::manas {

namespace {

using EntryFunction = int (*)(char*, int);

// Unloads the library however the call ends.
struct Loaded {
    QLibrary& library;
    ~Loaded() { library.unload(); }
};

}  // namespace

CardFailure libraryMissing(const QString& file) {
    return {QStringLiteral("%1 dosyası bulunamadı...").arg(file), kLoaderTitle};
}

CardFailure entryMissing(const QString& file, const char* entry) {
    return {file + QStringLiteral(" dosyasında gereken \"") + QLatin1String(entry) +
                QStringLiteral("\" fonsiyon bulunamadı..."),
            kLoaderTitle};
}

CardFailure libraryFault(const QString& file, const QString& what) {
    return {QStringLiteral("%1 dosyası tanımlanamdı...\r\n%2").arg(file, what), kLoaderTitle};
}

PortAnswer LibraryPort::call(Entry entry, const QString& command) {
    const QString shown = path_.isEmpty() ? kLibraryFileName : QDir::toNativeSeparators(path_);
    const QFileInfo info(path_);
    // A relative path is reported missing rather than searched for. With no path at all, the
    // message names the library's file name.
    if (path_.isEmpty() || !info.isAbsolute() || !info.isFile()) return {{}, libraryMissing(shown)};

    QLibrary library(info.absoluteFilePath());
    if (!library.load()) return {{}, libraryFault(shown, library.errorString())};
    // This is made right after a successful load, so every later return, the caught exceptions
    // included, unloads the library.
    const Loaded unload{library};
    const EntryPoint& point = entryPoint(entry);
    auto* function = reinterpret_cast<EntryFunction>(library.resolve(point.name));
    if (function == nullptr) return {{}, entryMissing(shown, point.name)};

    QByteArray buffer = commandBuffer(entry, command);
    try {
        // The entry's return value is ignored; the answer is what the entry wrote into the buffer.
        function(buffer.data(), static_cast<int>(buffer.size()));
    } catch (const std::exception& e) {
        return {{}, libraryFault(shown, QString::fromLocal8Bit(e.what()))};
    } catch (...) {
        return {{}, libraryFault(shown, QStringLiteral("Exception"))};
    }
    return {answerText(entry, buffer), std::nullopt};
}

}  // namespace mrx::water::cardlib::manas

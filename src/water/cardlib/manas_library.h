#pragma once
// How the Manas entry points are reached: a port takes an entry and its
// command and hands back the answer, or the loader's message when the entry
// could not be called. The real port loads the library file for each call
// and unloads it afterwards; the simulated one keeps a card in a text file.

#include <QString>

#include <optional>

#include "water/cardlib/card_state.h"
#include "water/cardlib/manas.h"

namespace mrx::water::cardlib::manas {

inline const QString kLoaderTitle = QStringLiteral("Lütfen Dikkat...");

struct PortAnswer {
    QString answer;                      // the buffer's text
    std::optional<CardFailure> failure;  // the loader's message (titled "Lütfen Dikkat...")
};

class Port {
public:
    virtual ~Port() = default;
    [[nodiscard]] virtual PortAnswer call(Entry entry, const QString& command) = 0;
};

// The loader's three messages.
[[nodiscard]] CardFailure libraryMissing(const QString& file);
[[nodiscard]] CardFailure entryMissing(const QString& file, const char* entry);
[[nodiscard]] CardFailure libraryFault(const QString& file, const QString& what);

// The library at the full path KARTLIB. Each entry point is called as
// `int entry(char* buffer, int size)` with C linkage; its return value is not
// used. A path that is not absolute is never searched for: it is missing.
class LibraryPort final : public Port {
public:
    explicit LibraryPort(QString path) : path_(std::move(path)) {}
    [[nodiscard]] PortAnswer call(Entry entry, const QString& command) override;

private:
    QString path_;
};

}  // namespace mrx::water::cardlib::manas

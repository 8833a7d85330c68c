#pragma once
// The Euromed card service at its own level: method 4 reads the card into
// the answer file "aoku.txt" of the working folder, method 1 gives the error
// text, method 3 writes the credit. The COM server "SmartCard.PosDuo" exists
// only on Windows; elsewhere only the simulated service stands behind this
// interface.

#include <QString>

#include <array>

#include "water/cardlib/card_state.h"

namespace mrx::water::cardlib::euromed {

inline const QString kProgId = QStringLiteral("SmartCard.PosDuo");
inline const QString kAnswerFile = QStringLiteral("aoku.txt");
inline const QString kErrorPrefix = QStringLiteral("Hata:");
// An exception of method 4, of method 1 after a failed read, and of a write.
inline const QString kFaultOnRead = QStringLiteral("Kart Bilgileri Okunamadı:\r");
inline const QString kFaultOnAnswer = QStringLiteral("DİKKAT! Hata Oluştu..\r");
inline const QString kFaultOnWrite = QStringLiteral("Kart Bilgileri Yazılamadı:\r");

// The fixed values method 3 takes after the meter number and the credit.
inline constexpr std::array<int, 20> kWriteParameters{0, 20, 30, 1, 1, 1, 1, 1, 2, 2,
                                                      2, 2, 0, 0, 0, 0, 0, 0, 0, 0};

class Service {
public:
    virtual ~Service() = default;
    // Status "0" is a failure; the card's content is then not in the file.
    [[nodiscard]] virtual QString m4ReadCard(const QString& workFolder) = 0;
    [[nodiscard]] virtual QString m1ErrorText() = 0;
    // Status "1" success, "0" failure (then method 1), anything else a code.
    [[nodiscard]] virtual QString m3WriteCredit(const QString& meterNo, qint64 mainLitres,
                                                const std::array<int, 20>& fixed) = 0;
};

// The lines of the answer file the system uses, trimmed; nothing when the
// file is too short to hold them.
[[nodiscard]] std::optional<CardState> parseAnswer(const QString& content);

// The text of a component's exception: `lead` + its text + a line break + its
// kind.
[[nodiscard]] QString faultText(const QString& lead, const ComponentFault& fault);

}  // namespace mrx::water::cardlib::euromed

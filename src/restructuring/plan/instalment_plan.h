#pragma once
// How a restructured debt is paid: at once or in 6 to 36 equal instalments
// every two months, each choice with its multiplier; the amounts to the
// kuruş (each instalment cut down to the kuruş, the last takes what the
// others leave, so it is never below them) and the due dates from the first
// one the operator types. A total below a kuruş a line refuses the choice.

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

#include "common/money.h"

namespace mrx::restructuring {

inline constexpr const char* kBadFirstDate = "DİKKAT! İlk Taksit Tarihi Hatalı.";
inline constexpr const char* kTooSmallForChoice = "DİKKAT! Tutar bu taksit sayısı için çok küçük..";

struct InstalmentChoice {
    QString text;        // the item of "TAKSİT BİLGİLERİ"
    int count = 0;       // 0: one payment ("Peşin Ödeme")
    int multiplier = 0;  // in hundredths (1,05 is 105); 0 for one payment
};

// The items of ComboBox1 in their order, "Peşin Ödeme" first.
[[nodiscard]] const std::vector<InstalmentChoice>& instalmentChoices();
// The item whose instalment count is `count` (1 stands for "Peşin Ödeme");
// nothing for another count.
[[nodiscard]] std::optional<int> choiceIndexOfCount(int count);
// "Çarpanı" as shown: "0", "1,05", ...
[[nodiscard]] QString multiplierText(const InstalmentChoice& choice);

// The amounts of a choice over ΣYTUTAR.
struct InstalmentAmounts {
    int lines = 1;    // instalment lines written (1 for one payment)
    Money total;      // ΣYTUTAR × multiplier to the kuruş; ΣYTUTAR for one payment
    Money increase;   // total − ΣYTUTAR ("Artış Tutarı")
    Money instalment; // total / n cut down to the kuruş ("Taksit Tutarı")
    Money last;       // the last line: total − (n − 1) × instalment
    // The amount of line k (1-based).
    [[nodiscard]] Money line(int k) const { return k == lines ? last : instalment; }
    // Whether the total is below a kuruş a line: such a choice is refused.
    [[nodiscard]] bool tooSmall() const { return total < Money::fromKurus(lines); }
};
[[nodiscard]] InstalmentAmounts instalmentAmounts(const InstalmentChoice& choice, Money sumYTUTAR);

// The first due date day.month.year when it is a real day written in digits
// alone (a sign is refused).
[[nodiscard]] std::optional<QDate> firstDueDate(const QString& day, const QString& month, const QString& year);
// Due date of instalment k (1-based): 2(k − 1) months after the first, on
// the month's last day when that month is shorter.
[[nodiscard]] QDate instalmentDueDate(const QDate& first, int k);
// All due dates of `lines` instalments.
[[nodiscard]] std::vector<QDate> dueDates(const QDate& first, int lines);

// The first due date fields when the operator leaves them: empty, too
// large or not a number (anything but digits, a sign included) gives the
// default ("20", "05", "2015"); a day or month of one digit gets a leading
// "0".
[[nodiscard]] QString EDGUNExit(const QString& text);
[[nodiscard]] QString EDAYExit(const QString& text);
[[nodiscard]] QString EDYILExit(const QString& text);

}  // namespace mrx::restructuring

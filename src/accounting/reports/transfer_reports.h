#pragma once
// The printouts of the collection transfer: the work lines as the voucher
// sheet the accountant checks before "F5-Aktar", and the delivery note that
// goes to the bank with the cash.

#include <QString>

#include <vector>

#include "accounting/transfer/collection_transfer.h"
#include "print/report.h"

namespace mrx::accounting {

// What the voucher sheet prints besides the work lines.
struct WorkSheetFacts {
    QString voucherDate;  // "Yevmiye Tarihi" as typed
    QString description;  // "Açıklama"
    QString user;         // the user chosen on the dispatch list, " " for none
};

// The sheet's closing line under the totals.
inline constexpr const char* kWorkSheetCreditLine =
    "Yukarıdaki tutarlar ilgili hesaplara alacak kaydedilmek üzere düzenlenmiştir.";

// TQRTHSMUH "TAHSİLAT İRSALİYESİ MUHASEBE FİŞİ": one row per work line
// (account, description, credit, VAT, surcharge) and their sums on "TOPLAM".
[[nodiscard]] print::Report TQRTHSMUH(const std::vector<WorkLine>& lines, const WorkSheetFacts& facts,
                                      const print::ReportFrame& frame);

// The note's two sentences: "Yukarıda yazılı yalnız " and the amount in
// words; the account number and " nolu hesabınıza alacak kaydedilmek üzere
// tahsil edilmiştir."
[[nodiscard]] QString amountSentence(Money amount);
[[nodiscard]] QString accountSentence(const QString& accountNumber);

// TQRTESMUZ "TESLİMAT MÜZEKKERESİ" on one A4 sheet: the note in its upper
// half, and again in the lower half when `twoHalves` ("İki Sayfa Yazdır").
[[nodiscard]] print::Report TQRTESMUZ(const DeliveryNote& note, bool twoHalves, const print::ReportFrame& frame);

// The height of one half of the note's sheet, in millimetres.
inline constexpr double kNoteHalfHeight = 135.0;

}  // namespace mrx::accounting

#pragma once
// The editing of one accrual voucher (TAHAK) and its lines (THKTHS): the
// description, the collection mode, lines added, changed, deleted and split.
// Everything stays in memory until save() writes it in one transaction; a
// voucher that is never saved leaves nothing behind.

#include <QDate>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "common/money.h"
#include "common/vat.h"
#include "data/database.h"
#include "session/audit_log.h"
#include "session/rights.h"

namespace mrx::desk {

// What an amount the edit cannot take says: one that is no amount, or one
// finer than the kuruş that the voucher's lines are kept to.
inline constexpr const char* kAccrualAmountFault = "DİKKAT! Tutar Hatalı..";

// What the save says when another desk changed the voucher or one of its
// lines since the screen read them: nothing of the edit is written.
inline constexpr const char* kAccrualChangedElsewhere =
    "DİKKAT! Bu Tahakkuk Fişi başka bir veznede değiştirilmiş. Fişi yeniden açınız..";

// Which voucher the entry screen opened.
struct AccrualKey {
    QString TUR;  // revenue type
    int TEKSICNO = 0;
    int MUKNO = 0;
    int THKFISNO = 0;
};

// What the edit needs from the running program.
struct AccrualEditSettings {
    QString YIL;                  // the work year (4 characters)
    VatSettings vat;
    session::RightLetters right;  // the letters of right "11"
};

struct AccrualHeader {
    QString TUR;
    int THKFISNO = 0, TEKSICNO = 0, MUKNO = 0;
    QDate TARIH;
    QString ACIK, DUZ, THSDUR, THKTUR;
    Money TUTAR;  // as stored when the voucher was opened
    int USRNO = 0, YFISNO = 0, IRSNO = 0;
};

struct AccrualLine {
    QString TUR;
    int HARNO = 0;  // 0 until the save draws a number
    int MUKNO = 0;
    QDate VTAR;
    QString YIL;
    int DONEM = 0, TAKNO = 0;
    QString YHKOD;
    Money TUTAR, KDV, GEC;
    int ILGNO = 0, THSFISNO = 0, MAKNO = 0, BELGENO = 0, TAKFISNO = 0, YFISNO = 0, YTAKNO = 0;

    bool changed = false;  // a stored line that the save must update
    bool posted = false;   // a new line that passed the posting rules
    bool keepVat = false;  // split off: its VAT stays as the split made it

    [[nodiscard]] Money total() const { return TUTAR + KDV; }
    [[nodiscard]] bool isNew() const { return HARNO == 0; }
    // "Ödendi" or "Taksit" (the instalment plan wins), else empty.
    [[nodiscard]] QString paymentState() const;
};

// A voucher split off in mode "T": written by the save with its one line.
struct SplitVoucher {
    AccrualHeader header;
    AccrualLine line;
};

// A revenue code of the voucher's type.
struct RevenueCode {
    QString YHADI;
    VatSwitches vat;
};

class AccrualEdit {
public:
    // Reads the voucher, its lines, the type's revenue codes and periods.
    AccrualEdit(data::Transaction& tr, const AccrualKey& key, AccrualEditSettings settings);

    [[nodiscard]] const AccrualHeader& header() const { return header_; }
    [[nodiscard]] const std::vector<AccrualLine>& lines() const { return lines_; }
    [[nodiscard]] const std::vector<SplitVoucher>& splitVouchers() const { return splits_; }
    [[nodiscard]] const std::map<QString, RevenueCode>& codes() const { return codes_; }
    [[nodiscard]] QString codeName(const QString& yhkod) const;

    // The accrual year, its period DON and the default last payment date.
    [[nodiscard]] const QString& accrualYear() const { return accrualYear_; }
    [[nodiscard]] int period() const { return period_; }
    [[nodiscard]] const QDate& defaultDueDate() const { return defaultDueDate_; }

    // Σ (TUTAR + KDV) and Σ KDV over the lines.
    [[nodiscard]] Money total() const;
    [[nodiscard]] Money vatTotal() const;

    // Whether the right allows saving and deleting.
    [[nodiscard]] bool maySave() const { return settings_.right.mayAdd(); }
    [[nodiscard]] bool mayDelete() const { return settings_.right.mayDelete(); }
    // The mode can no longer change once a line was split.
    [[nodiscard]] bool modeLocked() const { return modeLocked_; }

    // Header edits; each answers a refusal or an empty text. The description
    // is cut to its column.
    QString setDescription(const QString& text);
    QString setMode(const QString& thsdur);

    // Why line `i` may not be changed, or an empty text.
    [[nodiscard]] QString editRefusal(int i) const;
    // Line edits, refused as editRefusal says. The amount brings its VAT
    // and is refused (kAccrualAmountFault) when finer than the kuruş.
    QString setCode(int i, const QString& yhkod);
    QString setAmount(int i, Money tutar);
    QString setPeriod(int i, int donem);
    QString setYear(int i, const QString& yil);
    QString setDueDate(int i, const QDate& vtar);
    QString setInstalment(int i, int takno);

    // A new empty line at the end; its index.
    int addLine();
    // The posting rules of line `i`: defaults filled, a refusal when the
    // code or the amount is missing.
    QString post(int i);
    // "Kayıt Sil": refusal or empty; the line is gone from the edit.
    QString remove(int i);

    // "Tahakkuk Böl": why line `i` cannot be split at all, or empty.
    [[nodiscard]] QString splitRefusal(int i) const;
    // Splits the gross amount `c` off line `i` (into the same voucher in
    // mode "A", into a new voucher in mode "T"); refusal or empty. An amount
    // finer than the kuruş is refused (kAccrualAmountFault).
    QString split(int i, Money c);

    // "F5-Kayıt": writes everything in one transaction of the database the
    // voucher was read from. Empty when saved; else the message, and the
    // database is as it was.
    QString save();
    // The audit entry of a save.
    [[nodiscard]] session::AuditEntry auditEntry(const QString& name, const QString& occupation,
                                                 const QString& address) const;

    // The VAT of `net` on revenue code `yhkod` of the voucher's type.
    [[nodiscard]] Money vatOf(const QString& yhkod, Money net) const;

private:
    void readHeader(data::Transaction& tr, const AccrualKey& key);
    void readLines(data::Transaction& tr);
    void readCodesAndPeriods(data::Transaction& tr);
    [[nodiscard]] bool validIndex(int i) const;
    QString changeLine(int i, const std::function<void(AccrualLine&)>& change);
    QString writeAll(data::Transaction& tr);
    QString writeHeader(data::Transaction& tr);
    QString deleteRemoved(data::Transaction& tr);
    QString writeLines(data::Transaction& tr);
    void writeSplits(data::Transaction& tr, data::Statement& newLine);
    [[nodiscard]] const AccrualLine& asRead(int harno) const;
    [[nodiscard]] std::optional<QDate> periodDueDate(int don) const;

    data::Database* db_;
    AccrualEditSettings settings_;
    AccrualHeader header_;
    AccrualHeader headerRead_;                // as read: what the save expects to find
    std::map<int, AccrualLine> linesRead_;    // HARNO -> the stored line as read
    std::vector<AccrualLine> lines_;
    std::vector<AccrualLine> removed_;
    std::vector<SplitVoucher> splits_;
    std::map<QString, RevenueCode> codes_;
    std::map<int, std::pair<int, QDate>> periods_;  // DON -> (BASAY, VTAR)
    QString accrualYear_;
    int period_ = 0;
    QDate defaultDueDate_;
    bool modeLocked_ = false;
};

// The newest voucher of record `teksicno` not yet transferred to
// accounting, as the entry screen would open it.
[[nodiscard]] std::optional<AccrualKey> latestEditableVoucher(data::Transaction& tr, int teksicno);

// The VAT part of a gross amount `c` taken off a line of principal `tutar`
// and VAT `kdv`: c × kdv / (tutar + kdv) to the kuruş (halves away from
// zero); 0 for a line without VAT.
[[nodiscard]] Money splitVatPart(Money tutar, Money kdv, Money c);

}  // namespace mrx::desk

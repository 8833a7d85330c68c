#pragma once
// Enforcement files ("İCRA"): the files of a registry record with the
// surcharge of their open lines, and the closing of a file.
//
// Files are made elsewhere in the suite; a file's debt lines carry its
// number in THKTHS.ICRANO. Closing a file marks its ICRA row "K" with the
// closing description and date, and releases its lines once: each keeps the
// file's number in EICRNO and drops ICRANO; an open line also drops its
// surcharge (GEC 0), while a paid line keeps the surcharge its voucher holds
// and every other figure it was paid with. Closing a closed file again only
// rewrites its description and date.

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

#include "session/audit_after_commit.h"
#include "common/datetime.h"
#include "common/money.h"
#include "common/surcharge.h"
#include "data/database.h"

namespace mrx::session {
class Session;
}

namespace mrx::reports::lists {

// One row of "İCRA LİSTESİ": a file of the record per revenue type and
// subscriber.
struct EnforcementRow {
    QString TUR;
    int TEKSICNO = 0;
    int MUKNO = 0;
    QDate TARIH;  // the file's date (ICRA.TARIH)
    int ICRANO = 0;
    Money TUTAR;  // principal, VAT and surcharge of every line of the file
    Money GEC;    // today's surcharge of the file's open lines
    [[nodiscard]] Money TOPLAM() const { return TUTAR + GEC; }
};

struct EnforcementList {
    std::vector<EnforcementRow> rows;
    Money STTUT;
    Money STGEC;
    Money STTOP;
};

// The files of record `teksicno` at `now`. The surcharges come from one read
// of the open lines of all the files: a line is surcharged on its principal
// alone from its due date, or from its file's date when it has none; lines
// of an instalment plan are left out.
[[nodiscard]] EnforcementList readEnforcementList(data::Transaction& tr, const SurchargeRules& rules, int teksicno,
                                                  DateTime now);

// The file number of accrual voucher `thkfisno` of the record: the lowest
// number above 0 its lines carry, 0 when none is under enforcement.
[[nodiscard]] int enforcementFileOf(data::Transaction& tr, int thkfisno, const QString& tur, int teksicno);

// An ICRA row as the closing screen shows it.
struct EnforcementFile {
    int ICRANO = 0;
    QString TUR;
    int TEKSICNO = 0;
    int MUKNO = 0;
    QString KACIK;
    QDate KTARIH;
    QString DURUM;
    [[nodiscard]] bool closed() const { return DURUM.trimmed() == QLatin1String("K"); }
};
[[nodiscard]] std::optional<EnforcementFile> readEnforcementFile(data::Transaction& tr, int icrano);

// "Gelir Türü" of the closing screen: "Su Geliri", "Emlak Vergisi", ...,
// "Sulama Suyu" for "1".."7", empty for anything else.
[[nodiscard]] QString incomeText(const QString& tur);

// ICRA.KACIK: a longer description is cut to it.
inline constexpr int kClosingTextWidth = 50;

struct ClosingInput {
    int ICRANO = 0;
    QString KACIK;
    QString KTARIH;  // as typed, day.month.year
};

struct ClosingResult {
    bool done = false;
    bool linesReleased = false;  // the file was open: its lines were released now
    int lines = 0;               // how many
    QString message;             // the refusal or the failure; empty when done
    QString afterwards;          // trouble after the commit (the audit row)
};

// "F5-Kayıt" of "İcra Dosya Kapatma", once the cashier said Yes. Right
// "241" (letter D) is checked here when rights are in force. The work runs
// behind a savepoint of the main transaction and is committed whole, or
// taken back whole; the audit row follows a commit.
class EnforcementClosing {
public:
    explicit EnforcementClosing(session::Session& session);

    [[nodiscard]] ClosingResult close(const ClosingInput& input);
    // The refusal of a user without the right, empty when the closing may
    // be asked for; the closing checks again itself.
    [[nodiscard]] QString rightRefusal() const;

    static inline const QString kQuestion =
        QStringLiteral("DİKKAT!  Bu İcra İşlemleri Kapatılacaktır. Onaylıyormusunuz");
    static inline const QString kBadDate = QStringLiteral("DİKKAT! Kapatma Tarihi Hatalı..");
    static inline const QString kNotFound = QStringLiteral("DİKKAT! İcra Dosyası Bulunamadı..");
    static inline const QString kForeignLetters =
        QStringLiteral("DİKKAT! Türkçe Karakter Setinde Olmayan Karakter Kaydedilemez..");
    static inline const QString kFailure =
        QStringLiteral("DİKKAT! Bilinmeyen bir hatadan dolayı kayıt işlemi gerçekleşmedi...");
    static inline const QString kAuditNotWritten = QString::fromUtf8(session::kAuditNotWritten);

private:
    session::Session& session_;
};

}  // namespace mrx::reports::lists

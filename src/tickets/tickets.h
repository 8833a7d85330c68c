#pragma once
// Ticket collection: the money for numbered ticket books (revenue type "8")
// handed out to ticket payers. Another system fills the ticket tables
// (BLTMUK payers, BILET types, BLTTHK handed-out ranges); the desk collects
// one or more ranges of a payer with a voucher (TAHSIL, TUR "8") and one
// THKTHS line per range, and writes only BLTTHK.THSNO among those tables.
//
// A range is open while no line of type "8" with a voucher names it in
// ILGNO. The recording makes that test again in its write: the range's
// BLTTHK row is stamped with the voucher only while the range is still
// open, so that two desks never collect one range twice.
//
// Everything here runs on a transaction and needs no screen.

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

#include "common/char_page.h"
#include "common/money.h"
#include "data/database.h"
#include "desk/undo/voucher_undo.h"
#include "print/page_font.h"
#include "session/session.h"

namespace mrx::tickets {

// --- messages ------------------------------------------------------------------

extern const QString kTooManyLines;        // "DİKKAT!! 8 satırdan fazla hareket var. "
extern const QString kNothingChosen;       // "DİKKAT! Tahsilat Hareketi Girmelisiniz"
extern const QString kPaidElsewhere;       // "DİKKAT! Seçilen biletlerden biri başka bir veznede ..."
extern const QString kRecordFailed;        // "Hata!! Kayıt Yapılamadı"
extern const QString kBadReceiptNumber;    // "DİKKAT! Makbuz / Belge Numarası Hatalı.."
extern const QString kBadDate;             // "DİKKAT! Fiş Tarihi Hatalı.."
extern const QString kDeskNoCancel;        // "DİKKAT! Vezneden Yapılan Tahsilat İptal Edilemez."
extern const QString kDeskNoDelete;        // "DİKKAT! Vezneden Yapılan Tahsilatı Silemezsiniz."

// The questions and refusals a desk collection's undo puts the same way.
inline const QString& kCancelQuestion = desk::VoucherUndo::kCancelQuestion;
inline const QString& kDeleteQuestion = desk::VoucherUndo::kDeleteQuestion;
inline const QString& kCancelledAlready = desk::VoucherUndo::kCancelledAlready;
inline const QString& kUndoFailed = desk::VoucherUndo::kFailure;

// The most body lines a ticket receipt prints.
inline constexpr int kMaxReceiptLines = 8;

// --- the ticket list -------------------------------------------------------------

struct Payer {
    QString ADSOY;  // registry name, "ADI SOYADI"
    QString TCKNO;
    int TEKSICNO = 0;
    int MUKNO = 0;
};
// Every ticket payer with its registry name, in payer number order.
[[nodiscard]] std::vector<Payer> readPayers(data::Transaction& tr);

// An open range of the list ("TAHAKKUK LİSTESİ").
struct OpenRange {
    int THKNO = 0, MUKNO = 0, HARNO = 0;
    QDate TARIH;
    Money TUTAR;
    QString ACIK;     // ticket type name
    QString BILETNO;  // "BASNO-SONNO"
};
// The payer's open ranges, newest first.
[[nodiscard]] std::vector<OpenRange> openRanges(data::Transaction& tr, int MUKNO);
// " Tahakkuk Toplamı": the sum of the payer's open ranges.
[[nodiscard]] Money openTotal(data::Transaction& tr, int MUKNO);

// A ticket collection of the list ("TAHSİLAT LİSTESİ").
struct Collection {
    int THSFISNO = 0, MAKNO = 0, BELGENO = 0;
    QString ODTUR;
    QDate TARIH;
    QString ACIK;
    Money TUTAR;
    QString THSTUR;  // "N", or "İ" when cancelled
    QString VEZ;     // "E" when recorded at the desk
    int TEKSICNO = 0, MUKNO = 0;
    // "İPTAL" for a cancelled one, otherwise the first ticket type and its
    // ranges, "ACIK-first-last".
    QString description;
};
// The payer's ticket collections, newest first.
[[nodiscard]] std::vector<Collection> collections(data::Transaction& tr, int TEKSICNO, int MUKNO);
// " Tahsilat Toplamı".
[[nodiscard]] Money collectionTotal(data::Transaction& tr, int TEKSICNO, int MUKNO);

// What the list shows of one payer.
struct PayerTickets {
    std::vector<OpenRange> ranges;
    Money openTotal;  // " Tahakkuk Toplamı"
    std::vector<Collection> collections;
    Money collectionTotal;  // " Tahsilat Toplamı"
};

// The list's two reads, prepared once for the life of the list screen: the
// open ranges, and the collections with their descriptions. The totals are
// the sums of the rows read.
class TicketListQueries {
public:
    explicit TicketListQueries(data::Transaction& tr);
    // Runs in `tr`, the transaction the screen works in at the time.
    [[nodiscard]] PayerTickets read(data::Transaction& tr, int TEKSICNO, int MUKNO);

private:
    data::Statement ranges_, collections_;
};

// --- the collection screen ---------------------------------------------------------

struct ChosenRange;  // ticket_body.h

// A work row (BGECTHS): one open range offered for payment.
struct WorkRow {
    int MUKNO = 0, THKNO = 0, HARNO = 0, BASNO = 0, SONNO = 0;
    QString BKOD;
    QString ACIK;  // ticket type name
    Money TUTAR;
    bool SEC = false;  // chosen for payment ("X")
};

// What the cashier typed on the collection screen.
struct CollectionEntry {
    QString MAKNO;          // "Makbuz No": empty or not a number draws GEN_MAKNO
    QString TARIH;          // "Tarih" as typed (dd.MM.yyyy); empty records now
    bool grouped = true;    // "Grup Yazdır."
    QString YET;            // the user's description, printed at YET
};

struct RecordResult {
    bool done = false;
    QString message;  // the refusal or the failure; empty when done
    int THSFISNO = 0;
    int MAKNO = 0;    // the receipt number recorded (also when drawn)
    QDate TARIH;
    Money TUTAR;
};

// One opening of the collection screen of a payer: the payer's open ranges
// copied into BGECTHS under a work number drawn from GEN_GECNO, registered
// for the stale-work clean-up. Closing (or destroying) deletes the rows and
// commits (retaining).
class CollectionWork {
public:
    // Works on the session's main transaction.
    CollectionWork(session::Session& session, int TEKSICNO, int MUKNO);
    ~CollectionWork();
    CollectionWork(const CollectionWork&) = delete;
    CollectionWork& operator=(const CollectionWork&) = delete;

    // The work number; 0 when the payer had no open range (no rows).
    [[nodiscard]] int KAYNO() const { return kayno_; }
    [[nodiscard]] int TEKSICNO() const { return teksicno_; }
    [[nodiscard]] int MUKNO() const { return mukno_; }
    // "Bilet Mükellefi".
    [[nodiscard]] const QString& payerName() const { return payerName_; }

    // The work rows as they stand, ordered by type and first ticket.
    [[nodiscard]] std::vector<WorkRow> rows();
    // Double-click: SEC between "X" and empty for the row of that range.
    void toggle(const QString& BKOD, int BASNO);
    // "Tümünü Seç".
    void chooseAll();
    // "Toplam": the chosen rows' sum.
    [[nodiscard]] Money total();

    // The body lines the receipt would print for the chosen rows.
    [[nodiscard]] int bodyLines(bool grouped);

    // "F5-Kayıt": refuses an empty choice, more than eight body lines, a bad
    // receipt number or date; records and commits (retaining). A failure
    // takes back only the recording's writes; the chosen rows stay.
    [[nodiscard]] RecordResult save(const CollectionEntry& entry);
    // The checks of "F7-Fiş Yazdır" before the printer dialog: empty choice,
    // line limit, receipt number, date. Empty when it may go on.
    [[nodiscard]] QString printRefusal(const CollectionEntry& entry);
    // "F7-Fiş Yazdır" after the printer dialog: records and commits, exactly
    // as save(); the receipt is printed after this from receipt().
    [[nodiscard]] RecordResult saveForPrint(const CollectionEntry& entry) { return save(entry); }

    // "F6-Vazgeç" and every close: rolls back what is not committed (only
    // for F6: `discard`), deletes the work rows and commits (retaining).
    void close(bool discard = false);

private:
    // The chosen rows as they stand (none without a work number).
    [[nodiscard]] std::vector<ChosenRange> chosen();

    session::Session& session_;
    data::Transaction& tr_;
    int teksicno_, mukno_;
    int kayno_ = 0;
    // The read of the chosen rows, prepared once for the screen's life: its
    // total, line count and recording read them again and again.
    std::optional<data::Statement> chosen_;
    QString payerName_;
    bool open_ = false;
};

// --- the ticket receipt -----------------------------------------------------------

struct TicketReceipt {
    // One page with both copies, the second ARALIK lines lower (the layout
    // a new definitions screen starts from when no row is defined).
    std::vector<CharPage> sheets;
    print::PageFont font;
};

// The receipt of a recording on the collection screen, from its chosen
// work rows.
struct ReceiptHeader {
    QString MAKNO;
    QDate TARIH;
    int MUKNO = 0;
    QString ADSOY;
    QString YET;  // the user's description
};
[[nodiscard]] TicketReceipt collectionReceipt(data::Transaction& tr, int KAYNO, bool grouped,
                                              const ReceiptHeader& header);

// --- the detail and its reprint ---------------------------------------------------------

struct PaidRange {
    int THSFISNO = 0, MAKNO = 0, ILGNO = 0, TEKSICNO = 0, MUKNO = 0;
    QString ACIK;   // ticket type name
    Money TUTAR;
    QString BLTNO;  // "BASNO-SONNO"
};

// "BİLET TAHSİLAT DETAYI" of a voucher.
struct VoucherDetail {
    int THSFISNO = 0, MAKNO = 0, MUKNO = 0, TEKSICNO = 0;
    QDate TARIH;
    QString ADSOY;      // "Bilet Mükellefi"
    QString Tahsildar;  // the recording user's description
    Money TUTAR;        // "Toplam"
    std::vector<PaidRange> ranges;
};
[[nodiscard]] VoucherDetail readDetail(data::Transaction& tr, int THSFISNO);
// "Fiş Yazdır": the grouped receipt of this voucher's lines only.
[[nodiscard]] TicketReceipt reprint(data::Transaction& tr, const VoucherDetail& detail);

// --- cancel and delete ---------------------------------------------------------

struct UndoResult {
    bool done = false;
    QString message;     // the refusal or the failure; empty when done
    QString afterwards;  // trouble after the commit (the audit row)
};

// "Tahsilat İptal" and "Tahsilat Sil" of a ticket collection of the list.
// The refusals are for asking nothing when the answer is known; the action
// checks kind, VEZ and transfer again in its writes.
class CollectionUndo {
public:
    explicit CollectionUndo(session::Session& session);
    [[nodiscard]] QString cancelRefusal(const Collection& c);
    [[nodiscard]] QString deleteRefusal(const Collection& c);
    // After the cashier said Yes.
    [[nodiscard]] UndoResult cancel(const Collection& c);
    [[nodiscard]] UndoResult remove(const Collection& c);

private:
    session::Session& session_;
};

}  // namespace mrx::tickets

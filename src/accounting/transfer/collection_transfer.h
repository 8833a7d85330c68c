#pragma once
// The transfer of one batch of collections into the accounting database
// ("TAHSİLAT AKTARMA İŞLEMLERİ"): the work lines of the summary, the voucher
// of one of three variants, the bank's delivery note, the dispatch row and
// the marks on the collections, written in one two-phase transaction over
// both databases: in both or in neither, and a batch never booked twice.
//
//   WorkLines work = WorkLines::write(main, summary);     // on opening
//   TransferChoices choices = ...;                        // the screen's fields
//   TransferOutcome done = transferCollections(main, accounting, request);
//   work.remove();                                        // on closing
//
// Nothing here touches a widget; the screen and the tests call the same code.

#include <QDate>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "common/money.h"
#include "data/database.h"
#include "reports/dispatch/collection_summary.h"
#include "reports/dispatch/selection.h"

namespace mrx::accounting {

// Messages of the transfer, as the cashier sees them.
inline constexpr const char* kOpenDispatchOnly = "Aktarım için Açık İrsaliye Seçimi Yapınız.";
inline constexpr const char* kCannotOpenAccounting = "DİKKAT! Muhasebe Veritabanı Açılma Hatası..";
inline constexpr const char* kWorkLinesFailed = "DİKKAT! İşlem Yapılamadı.";
inline constexpr const char* kTransferFailed = "DİKKAT! HATA OLUŞTUĞUNDAN AKTARMA İŞLEMİ YAPILAMADI";
inline constexpr const char* kTransferDone = "AKTARMA İŞLEMİ TAMAMLANDI";
inline constexpr const char* kCommitCut =
    "DİKKAT! Aktarma işlemi tamamlanamadı; yarım kalan işlem aktarma ekranı yeniden açılınca çözülecek..";
inline constexpr const char* kSummaryChanged =
    "DİKKAT! İcmal gösterildikten sonra seçimdeki tahsilatlar değişti. İcmali yeniden alınız..";
inline constexpr const char* kDispatchDisagrees = "DİKKAT! İrsaliye ile İcmal Birbirini tutmamaktadır..";
inline constexpr const char* kNothingOpen = "DİKKAT! Seçimde aktarılacak açık tahsilat yok..";
inline constexpr const char* kVoucherUnbalanced =
    "DİKKAT! Muhasebe fişinin borç ve alacak toplamları tutmuyor. Aktarma yapılmadı..";
inline constexpr const char* kBadVoucherDate = "DİKKAT! Yevmiye tarihi geçersiz..";
inline constexpr const char* kOpenRange = "DİKKAT! Aktarım için aralığın son değerini giriniz..";
inline constexpr const char* kNotePrintFailed = "DİKKAT! Hata oluştuğunda Teslimat Müzekkeresi Yazdırılamadı.";
inline constexpr const char* kTransfersClosed =
    "DİKKAT! Muhasebe aktarımları kapatılmış. Aktarma yapılamadı..";
inline constexpr const char* kBadBankAccount = "DİKKAT! Banka Hesap Kodu Hatalı..";
inline constexpr const char* kBadCardAccount = "DİKKAT! Kredi Kartı Hesap Kodu Hatalı..";
inline constexpr const char* kRefundsAboveCollections =
    "DİKKAT! Nakit iadeler tahsilatlardan fazla; bankaya teslim edilecek tutar eksi olamaz. Aktarma yapılmadı..";
inline constexpr const char* kRevenueDisagrees =
    "DİKKAT! Muhasebe fişinin gelir tutarı İcmal toplamını tutmuyor. Aktarma yapılmadı..";

// The right of "F5-Aktar" ("Muhasebe Aktarma"), letter K.
inline constexpr const char* kTransferRight = "60";

// A transfer refused before anything was written: `what()` is one of the
// messages above, shown as it stands.
class TransferRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The commit failed after both sides were prepared: the work is in limbo
// and the recovery of the next opening finishes it (kCommitCut and the
// error's text are what the cashier sees).
class TransferCut : public data::DbError {
public:
    explicit TransferCut(const data::DbError& cause) : data::DbError(cause) {}
};

// ---------------------------------------------------------------------------
// Work lines (GECTHS under a work number of GEN_GECNO)

// Line kinds, stored in GECTHS.YIL.
inline constexpr const char* kRevenue = "N";
inline constexpr const char* kVat = "K";
inline constexpr const char* kSurcharge = "G";

// The accounts of VAT and surcharge of a revenue without its own.
inline constexpr const char* kDefaultVatAccount = "391";
inline constexpr const char* kDefaultSurchargeAccount = "600.05.03.04.01";

struct WorkLine {
    QString TUR;      // revenue type
    int HARNO = 0;    // 1, 2, ... in writing order
    int DONEM = 1;    // 0 earlier years, 1 the rest
    QString YHKOD;
    Money TUTAR;
    Money KDV;        // carried on revenue lines
    Money GEC;
    QString kind;     // kRevenue, kVat, kSurcharge (GECTHS.YIL)
    QString GECSTR;   // the line's accounting code
    QString MHKOD;    // the revenue's own account (HESKOD.HKOD of TUR, YHKOD)
    QString YHADI;    // the grid's description: the revenue's name,
                      // "Hesaplanan Kdv Tutarı" or "Gecikme Zammı"
};

// An earlier-years account: "12…" and "60…" become "121." and the code
// from its fifth character (600.01.01.01 → 121.01.01.01); others stay.
[[nodiscard]] QString earlierYearsAccount(const QString& hkod);
// Characters 5 to 19 of a code (600.01.01.01 → 01.01.01).
[[nodiscard]] QString accountTail(const QString& code);

// The work lines of a summary, in writing order: per row its earlier-years
// and working-year principal ("N"), VAT ("K", KDVHES of the row's TUR and
// YHKOD or "391") and surcharge ("G", GECHES or "600.05.03.04.01"), a
// negative part too; then one "N" line per revenue code of the instalment
// collections' plan lines, on its earlier-years account (a collection whose
// plans have no lines on the type's lowest code but the restructuring
// account "00"). Reads HESKOD once.
[[nodiscard]] std::vector<WorkLine> workLinesOf(data::Transaction& main,
                                                const reports::dispatch::CollectionSummary& summary);

// The set of work lines one screen owns; removed by remove() or, failing
// that, by the desk's stale-work clean-up.
class WorkLines {
public:
    // Takes a work number, writes the summary's lines and commits; throws
    // TransferRefused(kWorkLinesFailed) when it cannot (nothing is kept).
    [[nodiscard]] static WorkLines write(data::Database& main,
                                         const reports::dispatch::CollectionSummary& summary);
    // The same with the lines `make` gives (read in the same transaction),
    // stored with KAYNO `kayno`.
    using Maker = std::function<std::vector<WorkLine>(data::Transaction&)>;
    [[nodiscard]] static WorkLines write(data::Database& main, const Maker& make, int kayno);

    [[nodiscard]] int number() const { return number_; }
    [[nodiscard]] const std::vector<WorkLine>& lines() const { return lines_; }
    // "DELETE FROM GECTHS WHERE USRNO=:USR", committed.
    void remove(data::Database& main);

private:
    int number_ = 0;
    std::vector<WorkLine> lines_;
};

// ---------------------------------------------------------------------------
// The voucher

// "Hesapları Gurpla" off: line by line; on: grouped; with "Kdv,Gecikme
// Birleştir" also on: merged.
enum class Variant { LineByLine, Grouped, Merged };
[[nodiscard]] Variant variantOf(bool group, bool merge);

struct VoucherLine {
    QString HKOD;
    Money BORC;
    Money ALACAK;
};

struct Voucher {
    std::vector<VoucherLine> lines;  // in writing order (HARNO 1, 2, ...)
    Money TAH;                       // the header's collection amount
    Money revenue;                   // revenue, VAT and surcharge credits less debits
    Money bank;                      // the bank line, also the note's TUTAR
    [[nodiscard]] Money debits() const;
    [[nodiscard]] Money credits() const;
};

// The other figures of the voucher: cash refunds R, credit card C, offsets M,
// and the two accounts chosen on the screen.
struct VoucherFigures {
    Money refunds;
    Money card;
    Money offsets;
    QString bankAccount;  // "Banka Hesabı :", the text before ':'
    QString cardAccount;  // "Kredi Kartı Hes:"
};

// The lines of the chosen variant over the work lines, every amount to the
// kuruş, the revenue lines together the work lines' total rounded to the
// kuruş. Every variant balances: the bank line is what the credits leave
// after R, C (and M in the merged variant).
[[nodiscard]] Voucher buildVoucher(Variant variant, const std::vector<WorkLine>& work,
                                   const VoucherFigures& figures);

// ---------------------------------------------------------------------------
// Choice lists and remembered defaults

struct NamedCode {
    QString code;
    QString name;
};

// The screen's remembered defaults, main TANIM.
struct TransferDefaults {
    QString BRMKOD;       // spending unit (BIRIM.BKOD)
    QString BANKOD;       // bank account (BANKA.HESKOD)
    int CKOD = 0;         // current account
    QString KREDI;        // credit-card account
    bool TESYAZ = false;  // "Teslimat Yazdır /Aktar"
    bool preparatory = false;  // MUHFIS "H"
};
[[nodiscard]] TransferDefaults readDefaults(data::Transaction& main);
// "Bilgileri Kaydet": one update of main TANIM, committed by itself.
void saveDefaults(data::Database& main, const TransferDefaults& defaults);

// The accounting database's lists of the working year, in the screen's order
// (units by name, banks by account code, current accounts by name).
struct AccountingChoices {
    std::vector<NamedCode> units;
    std::vector<NamedCode> banks;     // name: the bank's name
    std::vector<NamedCode> accounts;  // code: CARI.CKOD as text
    bool transferAllowed = false;     // accounting TANIM.TMDUR is not "H"
};
[[nodiscard]] AccountingChoices readChoices(data::Transaction& accounting, int year);
// The accounting side's gate: TANIM.TMDUR is not "H".
[[nodiscard]] bool transfersOpen(data::Transaction& accounting);

// The description by revenue type ("GELİR TAHSİLATI", ...) and selection
// (" (01.12.2026)", " (Mak:1/20)", ...) the screen proposes.
[[nodiscard]] QString proposedDescription(const reports::dispatch::Selection& selection);

// ---------------------------------------------------------------------------
// One transfer

// What a voucher's header takes from a transfer screen.
struct VoucherChoices {
    QString voucherDate;     // "Yevmiye Tarihi :" as typed, dd.mm.yyyy
    QString description;     // "Fiş Açıklaması :"
    QString unitCode;        // BIRIM.BKOD
    int currentAccount = 0;  // CARI.CKOD
};

struct TransferChoices : VoucherChoices {
    QString bankAccount;   // BANKA.HESKOD
    QString cardAccount;   // "Kredi Kartı Hes:"
    bool writeNote = true;   // "Teslimat Yazdır /Aktar"
    Variant variant = Variant::Merged;
};

// Who transfers which selection, in either transfer.
struct TransferContext {
    reports::dispatch::Selection selection;  // as the dispatch list had it
    bool preparatory = false;  // program-wide MUHFIS "H" read at start-up
    int year = 0;              // working year
    int userNo = 0;            // USRNO
    QString userName;          // USRACIK
    bool mayTransfer = true;   // right "60" K, or login off
};

struct TransferRequest : TransferContext {
    reports::dispatch::CollectionSummary summary;   // as the summary screen showed it
    TransferChoices choices;
};

struct TransferOutcome {
    int IRSNO = 0;
    int KAYNO = 0;      // voucher record number (final or preparatory)
    int YEVNO = 0;      // 0 for a preparatory voucher
    int TESNO = 0;      // 0 when no note was written
    int SIRNO = 0;
    Money bank;         // the note's TUTAR
    Money TAH;
    int marked = 0;     // collection rows marked
    int refundsBooked = 0;
};

// F5: refuses (TransferRefused) a selection not limited to open collections,
// an invalid voucher date, an open-ended range, a user without the right,
// TMDUR "H" read again; then in one distributed transaction marks the open
// collections of the selection, recomputes the summary from exactly the rows
// marked (refused when it differs from `summary`, when nothing was marked, or
// when the marked total is not "TOPLAM"), books the refunds (IADEIRS), writes
// the voucher (checked to balance), the note (SIRNO under a lock of the
// bank's BANKA row) and the dispatch row, and commits both sides. Other
// errors come out as data::DbError; before both sides are prepared nothing
// is left anywhere; a commit cut after it is a TransferCut, whose work the
// recovery finishes.
[[nodiscard]] TransferOutcome transferCollections(data::Database& main, data::Database& accounting,
                                                  const TransferRequest& request);

// The delivery note as printed (TQRTESMUZ), read back from the accounting
// database with the officer's name and title; YEVNO is the final voucher's
// journal number, 0 for a note of a preparatory voucher (whose record
// numbers are a series of their own).
struct DeliveryNote {
    int TESNO = 0, SIRNO = 0, YEVNO = 0;
    Money TUTAR;
    QString BANKA, SUBE, BANHES, KIMYAT, TESNED, TARIH;
    QString SAY, SUNV;
};
[[nodiscard]] std::optional<DeliveryNote> readDeliveryNote(data::Transaction& accounting, int year, int tesno,
                                                          bool preparatory);

}  // namespace mrx::accounting

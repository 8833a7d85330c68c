#pragma once
// Allocating a card meter and a card to a water subscription ("Tahsis") and
// correcting the last allocation, without widgets: the allocation record
// (KSISLEM), the accrual lines of its voucher (THKTHS), the charges of
// template 4, the line rules, instalments, the checks before saving and the
// save itself. The work of one screen stays in memory until the save writes
// it in one transaction; the card is written last and the commit follows
// only its success.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include "common/money.h"
#include "data/database.h"
#include "session/rights.h"
#include "water/make.h"

namespace mrx {
class Clock;
}
namespace mrx::water::cardlib {
class CardDevice;
struct CardOutcome;
struct CardState;
}

namespace mrx::water::allocation {

// Texts of the opening and of the "Son İşlemi Düzelt" gate.
inline const QString kNoCardMeters = QStringLiteral("Kartlı Sayaç Tanımı Yapılmamıştır.");
inline const QString kChooseWater = QStringLiteral("DİKKAT! Su Abonesi Seçiniz.");
inline const QString kGateClosed = QStringLiteral("DİKKAT! Bu Su Abonesi Kapalıdır.");
inline const QString kGateNoCardMeter = QStringLiteral("DİKKAT! Bu Su Abonesi Kartlı Sayaç Kullanmamaktadır.");
inline const QString kGateNoRecord = QStringLiteral("DİKKAT! Bu Abone İçin İşlem Bulunamadı.");
inline const QString kClosed = QStringLiteral("DİKKAT! Bu Abone Kapalıdır.");
inline const QString kAllocatedAlready = QStringLiteral(
    "DİKKAT! Bu Abone İçin Cihaz Tahsisi Yapılmıştır..\rCihaz veya Kart Değişimi Yapabilirsiniz.");
inline const QString kRecordMissing = QStringLiteral("DİKAT HATA OLUŞTU");
inline const QString kNoSubscription = QStringLiteral("Abone İşlemleri Yapmadınız..");

// Texts of the line rules.
inline const QString kCodeEmpty = QStringLiteral("DİKKAT! Hesap Kodu boş olamaz..");
inline const QString kAmountEmpty = QStringLiteral("DİKKAT! Tahakkuk tutarı boş olamaz..1");
inline const QString kCodeWrong = QStringLiteral("DİKKAT! Hesap Kodunu Hatalı Girdiniz..");
inline const QString kDeleteQuestion =
    QStringLiteral("DİKKAT! Bu Tahakkuk Bilgisi Silinecektir.\rOnaylıyormusunuz...");
inline const QString kInstalmentQuestion =
    QStringLiteral("DİKKAT! Bu Tahakkuk Bilgisi için Taksit Yapılacaktır\rOnaylıyormusunuz...");
inline const QString kInstalmentsMade = QStringLiteral("Taksit İşlemi Yapıldı.");

// Texts of the checks and the save.
inline const QString kMeterMissing = QStringLiteral("DİKKAT! Sayaç Numarasını Belirtmelisiniz.");
inline const QString kCardMissing = QStringLiteral("DİKKAT! Kart Numarasını Belirtmelisiniz.");
inline const QString kZeroTotalQuestion =
    QStringLiteral("DİKKAT! Tahakkuk Girişi Yapmadınız\rTahakkuk Eklemeden Kaydedilsin mi");
inline const QString kPayDayWrong = QStringLiteral("DİKKAT! Ödeme Günü Hatalı ");
inline const QString kAccrualFailed =
    QStringLiteral("Bilinmeyen Hata Oluştuğundan. Tahakkuk Kayıt İşlemi Yapılamadı.");
inline const QString kAccrualUpdateFailed =
    QStringLiteral("DİKKAT! Bilinmeyen bir hata oluştuğundan Tahakkuk Güncellenemedi.");
inline const QString kTransferred = QStringLiteral("DİKKAT! Muhasebe kaydı yapılmış Tahakkuk Fişi Değiştirilemez.");
inline const QString kNoRight = QStringLiteral("Dikkat! İşlem Yetkiniz Yoktur..");
// "Bu Sayaç Numarası " / "Bu Kart Numarası " + ABONENO + this.
[[nodiscard]] QString meterTakenMessage(int ABONENO);
[[nodiscard]] QString cardTakenMessage(int ABONENO);
// A card made whose save could not be committed.
[[nodiscard]] QString cardMadeNotSavedMessage(const QString& cardNo, const QString& meterNo);
// What a Baylan card make shows on success.
[[nodiscard]] QString baylanCardMadeMessage(const QString& cardNo, const QString& meterNo);

// "İşlem Türü" of ISLTUR "1".
inline const QString kAllocationKind = QStringLiteral("SAYAÇ ve KART TAHSİS İŞLEMİ");
inline const QString kAllocationRemark = QStringLiteral("SAYAÇ/KART TAHSİSİ");

// Column widths typed text is cut to.
constexpr int kRemarkWidth = 30;    // "Fiş Bilgisi" (TAHAK.ACIK)
constexpr int kNameWidth = 30;      // DUZ, TESLIM
constexpr int kNumberWidth = 15;    // meter and card numbers
constexpr int kManasDigits = 10;    // what a Manas card carries

// The allocation kind CBCKDUR: "Sayaç-Kart", "Sayaç", "Kart" -> CKDUR "1", "2", "3".
[[nodiscard]] const std::vector<QString>& allocationKinds();
[[nodiscard]] QString ckdurOfKind(int index);
[[nodiscard]] int kindOfCkdur(const QString& CKDUR);
// "OCAK" … "ARALIK".
[[nodiscard]] const std::vector<QString>& monthNames();

// One KSISLEM row.
struct AllocationRecord {
    int KAYNO = 0;
    int ABONENO = 0;
    QDate TARIH;
    QString ISLTUR = QStringLiteral("1");
    Money TUTAR;
    int THKFISNO = 0;          // stored as text; 0 when there is no voucher
    QString ACIK;
    int SAYKOD = 0;
    QString DUZ;               // "Yetkili Adı Soyadı"
    QString KYAP = QStringLiteral("0");
    int SDKOD = 10;
    QString TESLIM;            // "Teslim Alan"
    QString CKDUR = QStringLiteral("1");
    int TAK = 0;               // instalment count chosen
    QString KARTNO;
    QString SAYACNO;
    QDate SGTAR;               // "Damga Tarihi"
};

// One accrual line of the voucher (THKTHS) with its grid values.
struct AllocationLine {
    int HARNO = 0;             // 0 until the save draws a number
    QString YHKOD;
    QString YIL;
    int DONEM = 0;
    int TAKNO = 0;
    QDate VTAR;
    Money TUTAR, KDV;
    int THSFISNO = 0, TAKFISNO = 0, YFISNO = 0, ICRANO = 0;
    bool typed = false;        // entered by the user (a template charge is not)
    bool changed = false;      // a stored line the save must update

    [[nodiscard]] Money TOPLAM() const { return TUTAR + KDV; }
    [[nodiscard]] bool isNew() const { return HARNO == 0; }
    // "İcra", "Taksit", "Ödendi", "V.Geçmiş" or empty.
    [[nodiscard]] QString ODUR(const QDateTime& now) const;
};

// The subscriber panel and what the save needs of the subscription.
struct AllocationSubscriber {
    int TEKSICNO = 0;
    int ABONENO = 0;
    QString ADSOY;             // KURUM when the holder is an institution
    QString TUR;
    QString SAYACNO, KARTNO, SAYDRM, KDUR;
    int SAYKOD = 0, SDKOD = 0, TKOD = 0;
    QString TURADI;
    QString MAHALLE, CADDE, APT, KAPI, DAIRE, KAT;
    [[nodiscard]] QString address() const;
    [[nodiscard]] bool closed() const { return KDUR == QLatin1String("K"); }
};

enum class Mode { New, Correction };

// How "Taksit Yap" splits a line.
struct InstalmentRequest {
    int count = 0;             // CBTAKSIT: 0 "Yok", 1 … 12
    int startMonth = 1;        // CBAY: 1 "OCAK" … 12 "ARALIK"
    int payDay = 20;           // EDODGUN; 0 when empty
    bool lastDayOfMonth = false;  // "Ayın Son Günü"
};

// The work of one screen.
struct AllocationWork {
    Mode mode = Mode::New;
    Make make = Make::Manas;
    AllocationSubscriber subscriber;
    AllocationRecord record;
    std::vector<AllocationLine> lines;
    std::vector<AllocationLine> removed;  // stored lines deleted on the screen
    int voucher = 0;           // THKFISNO drawn or read; 0 when none yet
    bool voucherStored = false;  // a TAHAK row exists for `voucher`
    QString remark;            // "Fiş Bilgisi" (TAHAK.ACIK)
    QDate dueDate;             // "Vade Tarihi"
    int period = 0;            // DONEM of new lines
    InstalmentRequest instalments;
    bool makeCard = false;     // "Kart Yap"

    [[nodiscard]] Money total() const;  // "Fiş Toplamı"
    [[nodiscard]] bool dirtyLines() const;
};

// What the running program gives the allocation.
struct AllocationSettings {
    QString YIL;               // the work year
    QString THK;               // DUZ of a new record
    QString THS;               // DUZ of a new accrual
    int USRNO = 0;
    bool UDUR = false;         // TANIM.UDUR "1": rights apply
    session::RightLetters right5;
    // The save is allowed: without UDUR always, else the D letter of right "5".
    [[nodiscard]] bool maySave() const { return !UDUR || right5.mayChange(); }
};

struct Opened {
    std::optional<AllocationWork> work;
    QString message;           // a refusal (nothing opened)
};

// Mode "2": loads the subscription, refuses a closed or already allocated
// one, draws KAYNO and the voucher number and fills the charges.
[[nodiscard]] Opened openNew(data::Database& db, Make make, int TEKSICNO, int ABONENO,
                             const AllocationSettings& settings, const Clock& clock);
// Mode "0": the record KAYNO with its voucher's remark and lines.
[[nodiscard]] Opened openCorrection(data::Database& db, Make make, int KAYNO, const AllocationSettings& settings,
                                    const Clock& clock);

// "Son İşlemi Düzelt": the newest allocation record of a subscription, or the
// gate's refusal.
struct LastAllocation {
    int KAYNO = 0;
    QString message;
};
[[nodiscard]] LastAllocation lastAllocation(data::Transaction& tr, int ABONENO);

// The subscription load and the charges, for openNew and tests.
[[nodiscard]] std::optional<AllocationSubscriber> loadSubscription(data::Transaction& tr, int TEKSICNO, int ABONENO);
// "Vade Tarihi" for an operation date: VTAR of the water period begun by its
// month when the date lies in the work year, else the date itself.
[[nodiscard]] QDate dueDateFor(data::Transaction& tr, const QDate& TARIH, const QString& YIL);
// The lines of template 4 priced for subscriber type TKOD; amounts above 0 only.
[[nodiscard]] std::vector<AllocationLine> templateCharges(data::Transaction& tr, int TKOD);
// The account name of a revenue code of type 1; empty when unknown.
[[nodiscard]] QString accountName(data::Transaction& tr, const QString& YHKOD);
// The meter makes of "Sayaç Markası".
struct MeterMake {
    int SAYKOD = 0;
    QString MARKA;
};
[[nodiscard]] std::vector<MeterMake> meterMakes(data::Transaction& tr);

// Line rules. Each answers a refusal or an empty text; a refused edit
// leaves the work as it was.
[[nodiscard]] QString editRefusal(const AllocationLine& line);
[[nodiscard]] QString deleteRefusal(const AllocationLine& line);
// A new empty line typed by the user; its index.
int addLine(AllocationWork& work);
// Typing an account code: checked against HESKOD of type 1.
QString setCode(data::Transaction& tr, AllocationWork& work, int i, const QString& YHKOD);
// Changing TUTAR sets KDV to 0. Negative amounts are refused as 0 is.
QString setAmount(AllocationWork& work, int i, Money TUTAR);
QString setDueDate(AllocationWork& work, int i, const QDate& VTAR);
QString setYearPeriod(AllocationWork& work, int i, const QString& YIL, int DONEM);
// The defaults and refusals before a line is stored.
QString storeLine(AllocationWork& work, int i);
// "Kayıt Sil" after the question was answered "Evet".
QString removeLine(AllocationWork& work, int i);

// Instalments as a pure calculation: the lines that replace `line`, or the
// refusal kPayDayWrong. `operationDate` is the earliest due date.
struct InstalmentPlan {
    std::vector<AllocationLine> lines;
    QString refusal;
};
[[nodiscard]] InstalmentPlan planInstalments(const AllocationLine& line, const InstalmentRequest& request,
                                             const QDate& operationDate);
// "Taksit Yap" on line i: replaces it when every instalment is built;
// otherwise the refusal and the work untouched.
QString makeInstalments(AllocationWork& work, int i, const QDate& operationDate);

// KONTROLET, in order. A question (check 3) answered "Evet" is passed by
// calling again with `zeroTotalAccepted`.
struct Check {
    enum class Kind { Passed, Refusal, Question } kind = Kind::Passed;
    int step = 0;
    QString message;
    [[nodiscard]] bool passed() const { return kind == Kind::Passed; }
};
[[nodiscard]] Check KONTROLET(data::Transaction& tr, const AllocationWork& work, bool zeroTotalAccepted);

// Field shortcuts: the lowest stock meter not allocated yet (compared as
// text); Baylan's next card number (numeric maximum of the all-digit card
// numbers + 1).
[[nodiscard]] QString lowestFreeStockMeter(data::Transaction& tr);
[[nodiscard]] QString nextBaylanCardNo(data::Transaction& tr);

struct SaveResult {
    enum class Outcome {
        Saved,
        Refused,            // a check, a right or a row that changed meanwhile
        Question,           // check 3: ask, then save again with zeroTotalAccepted
        CardFailed,         // the card could not be written; nothing kept
        CardMadeNotSaved,   // the card exists but the commit failed
        Failed,             // the database refused; nothing kept
    } outcome = Outcome::Failed;
    QString message;        // shown for every outcome but Saved
    QString notice;         // shown after a save (Baylan's card made)
    [[nodiscard]] bool saved() const { return outcome == Outcome::Saved; }
};

// "F5-Kayıt": one transaction of its own, serialised with every other
// allocation save by a lock on the TANIM row taken first. On success the work
// holds what was stored (numbers drawn, the Baylan card number, KYAP); on
// any other outcome nothing is kept and the work is as it was, for a retry.
class AllocationSave {
public:
    // `device` may be null when the work does not make a card.
    AllocationSave(data::Database& db, AllocationSettings settings, cardlib::CardDevice* device, const Clock& clock);
    [[nodiscard]] SaveResult save(AllocationWork& work, bool zeroTotalAccepted = false);

private:
    // Writes the card of the work; `made` is set once a card exists.
    cardlib::CardOutcome makeCard(data::Transaction& tr, AllocationWork& w, std::optional<cardlib::CardState>& made);

    data::Database* db_;
    AllocationSettings settings_;
    cardlib::CardDevice* device_;
    const Clock* clock_;
};

}  // namespace mrx::water::allocation

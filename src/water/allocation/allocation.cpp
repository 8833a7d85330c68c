/*
 * Loads and prepares meter and card allocation work from the database: the subscriber's details,
 * the voucher's lines, template charges with their prices, due dates, and lookups for a free meter
 * and the next card number. openNew and openCorrection each run in one transaction and return
 * either an AllocationWork or an error text. openNew draws new KAYNO and THKFISNO numbers from
 * generators and fills the lines from the TSABHAR template. openCorrection rebuilds the work from
 * a stored KSISLEM row and its THKTHS lines. Small helpers map between the kind list's index and
 * the CKDUR code, and build the warning texts.
 */
#include "water/allocation/allocation.h"

#include "common/clock.h"
#include "data/generators.h"

namespace mrx::water::allocation {

QString meterTakenMessage(int ABONENO) {
    return QStringLiteral("DİKKAT! Bu Sayaç Numarası ") + QString::number(ABONENO) +
           QStringLiteral(" nolu Aboneye Verilmiştir.");
}

QString cardTakenMessage(int ABONENO) {
    return QStringLiteral("DİKKAT! Bu Kart Numarası ") + QString::number(ABONENO) +
           QStringLiteral(" nolu Aboneye Verilmiştir.");
}

QString cardMadeNotSavedMessage(const QString& cardNo, const QString& meterNo) {
    // The lines of the message are separated by \r.
    return QStringLiteral("DİKKAT! Kart Yapıldı Ancak Kayıt Yapılamadı.\rKart No:") + cardNo +
           QStringLiteral("\rSayaç No:") + meterNo;
}

QString baylanCardMadeMessage(const QString& cardNo, const QString& meterNo) {
    return QStringLiteral("Yapılan Kart Bilgisi\rKart No:") + cardNo + QStringLiteral("\rSayaç No:") + meterNo;
}

const std::vector<QString>& allocationKinds() {
    // The order matters: ckdurOfKind maps index 0..2 to CKDUR "1".."3".
    static const std::vector<QString> kinds{QStringLiteral("Sayaç-Kart"), QStringLiteral("Sayaç"),
                                            QStringLiteral("Kart")};
    return kinds;
}

// An index out of range falls back to "1"; for example, 2 gives "3" and 5 gives "1".
QString ckdurOfKind(int index) { return QString::number(index >= 0 && index <= 2 ? index + 1 : 1); }

int kindOfCkdur(const QString& CKDUR) {
    // toInt gives 0 for text that is not a number, which also falls back to kind 0; for example, "
    // 3" gives 2.
    const int k = CKDUR.trimmed().toInt();
    return k >= 1 && k <= 3 ? k - 1 : 0;
}

const std::vector<QString>& monthNames() {
    static const std::vector<QString> names{
        QStringLiteral("OCAK"),    QStringLiteral("ŞUBAT"),   QStringLiteral("MART"),   QStringLiteral("NİSAN"),
        QStringLiteral("MAYIS"),   QStringLiteral("HAZİRAN"), QStringLiteral("TEMMUZ"), QStringLiteral("AĞUSTOS"),
        QStringLiteral("EYLÜL"),   QStringLiteral("EKİM"),    QStringLiteral("KASIM"),  QStringLiteral("ARALIK")};
    return names;
}

// The checks run in this order, so a line that has both ICRANO and THSFISNO shows "İcra". An
// unpaid line shows "V.Geçmiş" only once its due date has begun; otherwise the text is empty.
QString AllocationLine::ODUR(const QDateTime& now) const {
    if (ICRANO > 0) return QStringLiteral("İcra");
    if (TAKFISNO > 0) return QStringLiteral("Taksit");
    if (THSFISNO > 0) return QStringLiteral("Ödendi");
    // The start of the due day is compared, so a line becomes overdue from just after midnight on
    // the day it falls due.
    if (VTAR.isValid() && VTAR.startOfDay() < now) return QStringLiteral("V.Geçmiş");
    return {};
}

QString AllocationSubscriber::address() const {
    QStringList parts;
    // Empty parts are skipped so no extra spaces appear; for example, APT "Gül" and KAPI "5" alone
    // give "Gül Apt: K.No:5".
    for (const QString& p : {MAHALLE, CADDE}) {
        if (!p.isEmpty()) parts << p;
    }
    if (!APT.isEmpty()) parts << APT + QStringLiteral(" Apt:");
    if (!KAPI.isEmpty()) parts << QStringLiteral("K.No:") + KAPI;
    if (!KAT.isEmpty()) parts << QStringLiteral("Kat:") + KAT;
    if (!DAIRE.isEmpty()) parts << QStringLiteral("D:") + DAIRE;
    return parts.join(QLatin1Char(' '));
}

Money AllocationWork::total() const {
    Money sum;
    // Adds up the TOPLAM of each line still in `lines`; removed lines do not count.
    for (const AllocationLine& l : lines) sum += l.TOPLAM();
    return sum;
}

bool AllocationWork::dirtyLines() const {
    // Any removed line, new line or changed line makes the work dirty.
    if (!removed.empty()) return true;
    for (const AllocationLine& l : lines) {
        if (l.isNew() || l.changed) return true;
    }
    return false;
}

std::optional<AllocationSubscriber> loadSubscription(data::Transaction& tr, int TEKSICNO, int ABONENO) {
    data::Statement st(tr,
                       "SELECT S.TEKSICNO,A.ABONENO,S.ADI||' '||S.SOYADI ADSOY,S.TUR,S.KURUM,A.SAYACNO,A.SAYKOD,"
                       "A.SDKOD,D.SAYDRM,E.MAHALLE,C.CADDE,T.TURADI,A.APT,A.KAPI,A.DAIRE,A.KAT,A.TKOD,A.KDUR,A.KARTNO"
                       " FROM ABONE A"
                       " LEFT JOIN SICIL S ON(S.TEKSICNO=A.TEKSICNO)"
                       " LEFT JOIN MAHALLE E ON(E.TUR='1' AND E.MKOD=A.MKOD)"
                       " LEFT JOIN CADDE C ON(C.TUR='1' AND C.MKOD=A.MKOD AND C.CKOD=A.CKOD)"
                       " LEFT JOIN ATUR T ON(T.TKOD=A.TKOD)"
                       " LEFT JOIN SAYDRM D ON(D.SDKOD=A.SDKOD)"
                       " WHERE A.TEKSICNO=:SCN AND A.ABONENO=:ABN");
    st.bind("SCN", TEKSICNO).bind("ABN", ABONENO);
    // When atMostOne finds no row, nothing is returned.
    if (!st.atMostOne()) return std::nullopt;
    AllocationSubscriber s;
    s.TEKSICNO = TEKSICNO;
    s.ABONENO = ABONENO;
    s.TUR = st.text("TUR").trimmed();
    // TUR "G" or an empty KURUM takes the joined first and last name (ADSOY); otherwise KURUM is
    // used.
    s.ADSOY = s.TUR == QLatin1String("G") || st.text("KURUM").trimmed().isEmpty() ? st.text("ADSOY").trimmed()
                                                                                     : st.text("KURUM").trimmed();
    s.SAYACNO = st.text("SAYACNO").trimmed();
    s.KARTNO = st.text("KARTNO").trimmed();
    s.SAYKOD = st.integer("SAYKOD");
    s.SDKOD = st.integer("SDKOD");
    s.SAYDRM = st.text("SAYDRM").trimmed();
    s.MAHALLE = st.text("MAHALLE").trimmed();
    s.CADDE = st.text("CADDE").trimmed();
    s.TURADI = st.text("TURADI").trimmed();
    s.APT = st.text("APT").trimmed();
    s.KAPI = st.text("KAPI").trimmed();
    s.DAIRE = st.text("DAIRE").trimmed();
    s.KAT = st.text("KAT").trimmed();
    s.TKOD = st.integer("TKOD");
    s.KDUR = st.text("KDUR").trimmed();
    return s;
}

QDate dueDateFor(data::Transaction& tr, const QDate& TARIH, const QString& YIL) {
    // Only a date that falls in the YIL year looks a period up; any other date keeps TARIH as the
    // due date.
    if (QString::number(TARIH.year()) != YIL.trimmed()) return TARIH;
    // The period is the last one whose starting month BASAY is at or before TARIH's month.
    data::Statement period(tr, "SELECT MAX(DON) DON FROM DONEM WHERE TUR='1' AND BASAY<=:M");
    period.bind("M", TARIH.month()).one();
    // MAX over no rows gives null, so when there is no period yet, TARIH is kept.
    if (period.isNull("DON")) return TARIH;
    data::Statement due(tr, "SELECT VTAR FROM DONEM WHERE TUR='1' AND DON=:DN");
    due.bind("DN", period.integer("DON"));
    // A missing period row or a null VTAR keeps TARIH.
    if (!due.atMostOne() || due.isNull("VTAR")) return TARIH;
    return due.date("VTAR");
}

std::vector<AllocationLine> templateCharges(data::Transaction& tr, int TKOD) {
    data::Statement st(tr,
                       "SELECT T.YHKOD,H.YHADI,T.TUTAR,H.KDV,H.HKOD FROM TSABHAR T"
                       " LEFT JOIN HESKOD H ON(H.TUR='1' AND H.YHKOD=T.YHKOD)"
                       " WHERE T.SNO=4 ORDER BY T.YHKOD");
    // Prepared once and bound again for each template row.
    data::Statement price(tr, "SELECT FIYAT FROM ATFIYAT WHERE YHKOD=:HK AND TKOD=:TK");
    std::vector<AllocationLine> lines;
    while (st.next()) {
        AllocationLine l;
        l.YHKOD = st.text("YHKOD").trimmed();
        l.TUTAR = st.money("TUTAR");
        // A zero template amount is looked up in ATFIYAT by account code and the subscription's
        // TKOD.
        if (l.TUTAR == Money()) {
            price.bind("HK", l.YHKOD).bind("TK", TKOD);
            if (price.atMostOne()) l.TUTAR = price.money("FIYAT");
            // Closed so the statement can be bound again for the next row.
            price.close();
        }
        // Lines still at zero or below, such as those with no price row, are left out.
        if (l.TUTAR > Money()) lines.push_back(l);
    }
    return lines;
}

QString accountName(data::Transaction& tr, const QString& YHKOD) {
    data::Statement st(tr, "SELECT YHADI FROM HESKOD WHERE TUR='1' AND YHKOD=:YH");
    st.bind("YH", YHKOD.trimmed());
    // Returns an empty string when the account code has no HESKOD row.
    return st.atMostOne() ? st.text("YHADI").trimmed() : QString();
}

std::vector<MeterMake> meterMakes(data::Transaction& tr) {
    data::Statement st(tr, "SELECT SAYKOD,MARKA FROM SAYAC ORDER BY SAYKOD");
    std::vector<MeterMake> makes;
    while (st.next()) makes.push_back({st.integer("SAYKOD"), st.text("MARKA").trimmed()});
    return makes;
}

namespace {

void readLines(data::Transaction& tr, AllocationWork& w) {
    data::Statement st(tr,
                       "SELECT HARNO,YHKOD,YIL,DONEM,TAKNO,VTAR,TUTAR,KDV,THSFISNO,TAKFISNO,YFISNO,ICRANO FROM THKTHS"
                       " WHERE TUR='1' AND TEKSICNO=:TS AND THKFISNO=:TFN ORDER BY HARNO");
    st.bind("TS", w.subscriber.TEKSICNO).bind("TFN", w.voucher);
    while (st.next()) {
        AllocationLine l;
        l.HARNO = st.integer("HARNO");
        l.YHKOD = st.text("YHKOD").trimmed();
        l.YIL = st.text("YIL").trimmed();
        l.DONEM = st.integer("DONEM");
        l.TAKNO = st.integer("TAKNO");
        l.VTAR = st.date("VTAR");
        l.TUTAR = st.money("TUTAR");
        l.KDV = st.money("KDV");
        l.THSFISNO = st.integer("THSFISNO");
        l.TAKFISNO = st.integer("TAKFISNO");
        l.YFISNO = st.integer("YFISNO");
        l.ICRANO = st.integer("ICRANO");
        w.lines.push_back(l);
    }
}

}  // namespace

Opened openNew(data::Database& db, Make make, int TEKSICNO, int ABONENO, const AllocationSettings& settings,
               const Clock& clock) {
    data::Transaction tr(db);
    auto sub = loadSubscription(tr, TEKSICNO, ABONENO);
    // Each refusal here returns before nextId is called.
    if (!sub) return {std::nullopt, kNoSubscription};
    if (sub->closed()) return {std::nullopt, kClosed};
    if (sub->SDKOD == 10) return {std::nullopt, kAllocatedAlready};

    AllocationWork w;
    w.mode = Mode::New;
    w.make = make;
    w.subscriber = *sub;
    AllocationRecord& r = w.record;
    // Both numbers are drawn inside the transaction; the voucher number is taken even when the
    // template yields no charge.
    r.KAYNO = static_cast<int>(data::nextId(tr, data::Generator::KSKAYNO));
    w.voucher = static_cast<int>(data::nextId(tr, data::Generator::THKFISNO));
    r.ABONENO = ABONENO;
    r.TARIH = clock.today();
    // Cut to kNameWidth characters.
    r.DUZ = settings.THK.left(kNameWidth);
    r.SAYKOD = sub->SAYKOD;
    r.TESLIM = sub->ADSOY.left(kNameWidth);
    r.ACIK = kAllocationRemark;
    w.remark = kAllocationRemark;
    w.dueDate = dueDateFor(tr, r.TARIH, settings.YIL);
    w.period = r.TARIH.month();
    w.lines = templateCharges(tr, sub->TKOD);
    for (int i = 0; i < static_cast<int>(w.lines.size()); ++i) storeLine(w, i);
    tr.commit();
    return {std::move(w), {}};
}

Opened openCorrection(data::Database& db, Make make, int KAYNO, const AllocationSettings&, const Clock& clock) {
    data::Transaction tr(db);
    data::Statement st(tr,
                       "SELECT K.*,A.TEKSICNO FROM KSISLEM K LEFT JOIN ABONE A ON(A.ABONENO=K.ABONENO)"
                       " WHERE K.KAYNO=:KN");
    st.bind("KN", KAYNO);
    // A KAYNO with no KSISLEM row gives kRecordMissing.
    if (!st.atMostOne()) return {std::nullopt, kRecordMissing};
    AllocationWork w;
    w.mode = Mode::Correction;
    w.make = make;
    AllocationRecord& r = w.record;
    r.KAYNO = KAYNO;
    r.ABONENO = st.integer("ABONENO");
    r.TARIH = st.date("TARIH");
    r.ISLTUR = st.text("ISLTUR").trimmed();
    r.TUTAR = st.money("TUTAR");
    // THKFISNO is read as text and converted. Text that is not a number becomes 0, which skips the
    // voucher reading below.
    r.THKFISNO = st.text("THKFISNO").trimmed().toInt();
    r.ACIK = st.text("ACIK").trimmed();
    r.SAYKOD = st.integer("SAYKOD");
    r.DUZ = st.text("DUZ").trimmed();
    r.KYAP = st.text("KYAP").trimmed();
    r.SDKOD = st.integer("SDKOD");
    r.TESLIM = st.text("TESLIM").trimmed();
    r.CKDUR = st.text("CKDUR").trimmed();
    r.TAK = st.integer("TAK");
    r.KARTNO = st.text("KARTNO").trimmed();
    r.SAYACNO = st.text("SAYACNO").trimmed();
    r.SGTAR = st.date("SGTAR");
    const int TEKSICNO = st.integer("TEKSICNO");
    // Closed before loadSubscription runs its own statement in the same transaction.
    st.close();
    auto sub = loadSubscription(tr, TEKSICNO, r.ABONENO);
    if (!sub) return {std::nullopt, kRecordMissing};
    w.subscriber = *sub;
    w.voucher = r.THKFISNO;
    // A correction's due date is the record's TARIH, not a DONEM lookup.
    w.dueDate = r.TARIH;
    w.period = clock.today().month();  // new lines fall in the current month
    w.instalments.count = r.TAK;
    // Without a voucher number there are no lines or remark to read.
    if (w.voucher > 0) {
        data::Statement remark(tr, "SELECT ACIK FROM TAHAK WHERE TUR='1' AND TEKSICNO=:TS AND THKFISNO=:TF");
        remark.bind("TS", TEKSICNO).bind("TF", w.voucher);
        // voucherStored records whether a TAHAK header exists; the lines are read even when it
        // does not.
        w.voucherStored = remark.atMostOne();
        if (w.voucherStored) w.remark = remark.text("ACIK").trimmed();
        remark.close();
        readLines(tr, w);
    }
    tr.commit();
    return {std::move(w), {}};
}

LastAllocation lastAllocation(data::Transaction& tr, int ABONENO) {
    data::Statement sub(tr, "SELECT KDUR,SDKOD FROM ABONE A WHERE ABONENO=:ABN");
    sub.bind("ABN", ABONENO);
    // Each check returns KAYNO 0 with its reason, and the order of the checks decides which
    // message shows when several apply.
    if (!sub.atMostOne()) return {0, kChooseWater};
    if (sub.text("KDUR").trimmed() == QLatin1String("K")) return {0, kGateClosed};
    if (sub.integer("SDKOD") != 10) return {0, kGateNoCardMeter};
    // FIRST 1 with DESC gives the subscriber's highest KAYNO.
    data::Statement st(tr, "SELECT FIRST 1 KAYNO FROM KSISLEM WHERE ABONENO=:ABN ORDER BY KAYNO DESC");
    st.bind("ABN", ABONENO);
    if (!st.atMostOne()) return {0, kGateNoRecord};
    return {st.integer("KAYNO"), {}};
}

QString lowestFreeStockMeter(data::Transaction& tr) {
    data::Statement st(tr,
                       "SELECT MIN(CIHAZNO) CIHAZNO FROM SSTOKHAR S WHERE NOT EXISTS (SELECT 1 FROM KSISLEM K"
                       " WHERE K.SAYACNO IS NOT NULL AND K.SAYACNO=CAST(S.CIHAZNO AS VARCHAR(20)))");
    st.one();
    // The result is null when every stock device is taken or there are none, and then an empty
    // string is returned.
    return st.isNull("CIHAZNO") ? QString() : QString::number(st.int64("CIHAZNO"));
}

QString nextBaylanCardNo(data::Transaction& tr) {
    data::Statement st(tr, "SELECT KARTNO FROM KSISLEM WHERE KARTNO IS NOT NULL");
    qint64 highest = 0;
    while (st.next()) {
        const QString no = st.text("KARTNO").trimmed();
        // Up to 18 digits fit in a qint64 without overflow, so longer numbers are skipped.
        if (no.isEmpty() || no.size() > 18) continue;
        bool allDigits = true;
        // Only ASCII digits count; card numbers containing other characters are ignored.
        for (const QChar c : no) allDigits = allDigits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (allDigits) highest = std::max(highest, no.toLongLong());
    }
    // The result is one above the highest numeric card: cards 12, A7 and 30 give 31, and no
    // numeric cards give 1.
    return QString::number(highest + 1);
}

}  // namespace mrx::water::allocation

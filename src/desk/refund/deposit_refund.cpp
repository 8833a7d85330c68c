/*
 * Builds, checks and records the refund of a subscriber's deposit, then produces its audit entry
 * and printed slip. The constructor reads the subscriber header, the refund account's name and the
 * first paid deposit line whose voucher no ODEME row names yet, and pre-fills the public `row`
 * with that line's voucher and amount. The caller may then edit `row` before `save`, which runs
 * `check`, locks the deposit line, checks again for an existing refund and inserts one ODEME row.
 * `audit` and `TQRIADYAZ` should run after a successful `save`, because only then does `row.ODENO`
 * hold the new refund number.
 */
#include "desk/refund/deposit_refund.h"

#include <utility>

#include "common/bad_date.h"
#include "common/datetime.h"
#include "data/generators.h"

namespace mrx::desk {

const QString DepositRefundForm::kNoDepositLine = QStringLiteral("DİKKAT İade edilcek Tahsilat Fişi Bulunamadı");
const QString DepositRefundForm::kNoAmount = QStringLiteral("DİKKAT! İade Miktarını Girmelisiniz");
const QString DepositRefundForm::kAboveDeposit = QStringLiteral("DİKKAT! İade tutarı depozito tutarını aşamaz.");
const QString DepositRefundForm::kRefundedElsewhere =
    QStringLiteral("DİKKAT! Bu depozito başka bir veznede iade edilmiş. Kayıt yapılamadı.");

namespace {

// Column widths of ODEME.
constexpr int kAcikWidth = 60;
constexpr int kDuzWidth = 20;
constexpr int kYhkodWidth = 2;
constexpr int kOdeturWidth = 1;
constexpr int kAuditWidth = 150;

RefundHeader readHeader(data::Transaction& tr, int mukno) {
    RefundHeader h;
    data::Statement st(tr, "SELECT A.ABONENO,S.TEKSICNO,S.ADI||' '||S.SOYADI ADSOY,A.SAYACNO,S.BABA,A.SIRNO,"
                           "M.MAHALLE,T.TURADI,C.SAYDRM,A.SAYHAR,S.TUR,S.KURUM FROM ABONE A"
                           " LEFT JOIN SICIL S ON (A.TEKSICNO=S.TEKSICNO)"
                           " LEFT JOIN SAYDRM C ON (C.SDKOD=A.SDKOD)"
                           " LEFT JOIN MAHALLE M ON (M.TUR='1' AND A.MKOD=M.MKOD)"
                           " LEFT JOIN ATUR T ON (A.TKOD=T.TKOD)"
                           " WHERE A.ABONENO=:ABN");
    st.bind("ABN", mukno);
    // When no subscriber row comes back, the header keeps its default values and every text field
    // prints empty.
    if (!st.atMostOne()) return h;
    h.ABONENO = st.integer("ABONENO");
    // The SICIL join can yield a null TEKSICNO, which is stored as 0.
    h.TEKSICNO = st.isNull("TEKSICNO") ? 0 : st.integer("TEKSICNO");
    // A subscriber of type G shows its first name and surname. Any other type shows the KURUM
    // column.
    h.ADSOY = st.text("TUR").trimmed() == QLatin1String("G") ? st.text("ADSOY").trimmed() : st.text("KURUM").trimmed();
    h.BABA = st.text("BABA").trimmed();
    h.MAHALLE = st.text("MAHALLE").trimmed();
    h.TURADI = st.text("TURADI").trimmed();
    h.SAYACNO = st.text("SAYACNO").trimmed();
    return h;
}

}  // namespace

DepositRefundForm::DepositRefundForm(data::Transaction& tr, const RefundInputs& in) {
    header_ = readHeader(tr, in.MUKNO);
    {
        data::Statement st(tr, "SELECT YHKOD,YHADI,HKOD,KDV,GEC FROM HESKOD WHERE TUR='1' AND YHKOD=:YK");
        st.bind("YK", in.DHKOD);
        // Without a matching HESKOD row, account_ stays empty and the slip prints a blank refund
        // type.
        if (st.atMostOne()) account_ = RefundAccount{st.text("YHKOD").trimmed(), st.text("YHADI").trimmed()};
    }
    // Only a paid line (a voucher took it) that no refund names yet.
    data::Statement line(tr, "SELECT FIRST 1 TH.THSFISNO,TH.TUTAR,TH.THKFISNO,TH.HARNO FROM THKTHS TH"
                             " WHERE TH.TUR='1' AND TH.TEKSICNO=:TSN AND TH.MUKNO=:MN AND TH.YHKOD=:HK"
                             " AND TH.THSFISNO>0 AND NOT EXISTS (SELECT 1 FROM ODEME O WHERE O.THSFISNO=TH.THSFISNO)"
                             " ORDER BY TH.HARNO");
    line.bind("TSN", in.TEKSICNO).bind("MN", in.MUKNO).bind("HK", in.DHKOD).execute();
    // A line with a zero or negative amount counts as no deposit. It leaves deposit_ unset, so
    // `check` returns kNoDepositLine. THKFISNO and HARNO are kept so that `save` can lock this
    // exact line.
    if (line.atMostOne() && line.money("TUTAR") > Money()) {
        deposit_ = line.money("TUTAR");
        row.THSFISNO = line.integer("THSFISNO");
        row.TUTAR = *deposit_;
        depositThkfisno_ = line.integer("THKFISNO");
        depositHarno_ = line.integer("HARNO");
    }
    // These fields are filled whether or not a deposit line was found.
    row.TEKSICNO = in.TEKSICNO;
    row.MUKNO = in.MUKNO;
    row.YHKOD = in.DHKOD;
    row.TARIH = in.today;
    row.DUZ = in.THK;
    row.USRNO = in.USRNO;
    row.VEZNO = in.VEZNO;
}

QString DepositRefundForm::check() const {
    // A refund pays back a deposit taken: without one there is nothing to refund.
    if (!deposit_ || row.THSFISNO <= 0) return kNoDepositLine;
    // Rejects both zero and negative amounts.
    if (!(row.TUTAR > Money())) return kNoAmount;
    // The caller may lower the amount, but not raise it. With a 500 deposit, 300 passes and 600 is
    // refused.
    if (row.TUTAR > *deposit_) return kAboveDeposit;
    if (!row.TARIH.isValid()) return QString::fromUtf8(kBadDateText);
    return {};
}

QString DepositRefundForm::save(data::Transaction& tr) {
    if (QString refusal = check(); !refusal.isEmpty()) return refusal;
    // The deposit line stays locked to the commit: a second desk waits
    // here and then finds this refund, or fails on the lock.
    try {
        data::Statement lock(tr, "SELECT THSFISNO FROM THKTHS WHERE TUR='1' AND TEKSICNO=:TSN AND"
                                 " THKFISNO=:TKF AND HARNO=:HN WITH LOCK");
        lock.bind("TSN", row.TEKSICNO).bind("TKF", depositThkfisno_).bind("HN", depositHarno_).execute();
        // The line must still exist and still carry the voucher read at construction. Otherwise it
        // is reported as missing.
        if (!lock.atMostOne() || lock.integer("THSFISNO") != row.THSFISNO) return kNoDepositLine;
    } catch (const data::DbError& e) {
        // Only an update conflict means another desk holds the line. Any other database error
        // propagates.
        if (!e.isUpdateConflict()) throw;
        return kRefundedElsewhere;
    }
    // The constructor's NOT EXISTS may be stale. A refund another desk committed between
    // construction and this lock is caught by this recount.
    data::Statement taken(tr, "SELECT COUNT(*) FROM ODEME WHERE THSFISNO=:THS");
    taken.bind("THS", row.THSFISNO);
    taken.one();
    if (taken.int64(0) > 0) return kRefundedElsewhere;
    // Text is cut to the ODEME column widths before the insert. For example, a 75-character ACIK
    // keeps its first 60 characters.
    row.ACIK = row.ACIK.left(kAcikWidth);
    row.DUZ = row.DUZ.left(kDuzWidth);
    row.YHKOD = row.YHKOD.left(kYhkodWidth);
    row.ODETUR = row.ODETUR.left(kOdeturWidth);
    // The number is taken from the generator before the insert. It is copied into row.ODENO only
    // after the insert succeeds, so a failed insert leaves ODENO unchanged.
    const int odeno = static_cast<int>(data::nextId(tr, data::Generator::ODENO));
    data::Statement insert(tr, "INSERT INTO ODEME (TUR,TEKSICNO,MUKNO,ODENO,THSFISNO,ODETUR,VEZNO,USRNO,TARIH,YHKOD,"
                               "TUTAR,ACIK,DUZ) VALUES ('1',:TSN,:MN,:ODENO,:THS,:OT,:VZ,:USR,:TAR,:HK,:TUT,:ACK,:DUZ)");
    insert.bind("TSN", row.TEKSICNO).bind("MN", row.MUKNO).bind("ODENO", odeno).bind("THS", row.THSFISNO);
    insert.bind("OT", row.ODETUR).bind("VZ", row.VEZNO).bind("USR", row.USRNO).bind("TAR", row.TARIH);
    insert.bind("HK", row.YHKOD).bind("TUT", row.TUTAR).bind("ACK", row.ACIK).bind("DUZ", row.DUZ);
    (void)insert.execute();
    row.ODENO = odeno;
    return {};
}

// The text is limited to 150 characters, so a long name or ACIK cuts off the amount at the end.
session::AuditEntry DepositRefundForm::audit() const {
    const QString text = QStringLiteral("Ad:") + header_.ADSOY + QStringLiteral(" A.Türü") + header_.TURADI +
                         QStringLiteral(" Mah:") + header_.MAHALLE + QStringLiteral(" Fiş No:") +
                         QString::number(row.ODENO) + QStringLiteral(" Tar:") + formatDate(row.TARIH) +
                         QStringLiteral(" Açık:") + row.ACIK + QStringLiteral(" Tut:") + formatMoney(row.TUTAR);
    return {text.left(kAuditWidth), QStringLiteral("İADE"), QStringLiteral("Y"), row.MUKNO, row.TEKSICNO};
}

// Lays out the refund slip from the form's header and row. It reads row.ODENO, so it should be
// called after `save` has filled it.
print::Report TQRIADYAZ(const DepositRefundForm& refund, const print::ReportFrame& frame) {
    using print::Align;
    using print::placed;
    const RefundHeader& h = refund.header();
    const RefundRow& r = refund.row;
    const auto caption = [](double left, double top, double width, const char* text) {
        return print::placedCaption(left, top, width, QString::fromUtf8(text), true);
    };
    const auto value = [](double left, double top, double width, print::ReportValue v, Align align = Align::Left) {
        return placed(left, top, width, std::move(v), align, false, true);
    };
    print::Report report = print::framedReport(QStringLiteral("VEZNE İADE FİŞİ"), frame);
    print::PlacedLayout form;
    form.headerHeight = 75.0;
    form.header = {
        print::placedLogo(13.7, 3.1, 20.5, 15.0),
        placed(65.9, 3.1, 57.8, frame.institution, Align::Center, true),
        placed(43.9, 8.6, 102.1, QStringLiteral("VEZNE İADE FİŞİ"), Align::Center, true),
        caption(4.6, 22.7, 31.9, "Abone No........:"),
        value(37.0, 22.7, 78.4, std::int64_t{r.MUKNO}),
        caption(4.6, 27.6, 31.9, "Adı ve Soyadı..:"),
        value(37.0, 27.6, 78.4, h.ADSOY),
        caption(4.6, 32.6, 31.9, "Abone Türü.....:"),
        value(37.0, 32.6, 53.9, h.TURADI),
        caption(4.6, 37.5, 31.9, "Adresi..............:"),
        value(37.0, 37.5, 78.4, h.MAHALLE),
        caption(122.3, 19.1, 32.0, "Fiş Tarihi.........:"),
        value(154.8, 19.1, 19.7, r.TARIH),
        caption(122.4, 24.0, 32.0, "Fiş Numarası...:"),
        value(154.8, 24.0, 20.0, std::int64_t{r.ODENO}),
        caption(122.3, 29.2, 32.0, "Sayaç No..........:"),
        value(154.8, 29.2, 20.0, h.SAYACNO),
        placed(41.2, 44.8, 43.0, QStringLiteral("İade Türü"), Align::Center, true),
        placed(107.6, 44.8, 17.2, QStringLiteral("Tutarı"), Align::Center, true),
        value(32.4, 51.8, 68.4, refund.account() ? refund.account()->YHADI : QString()),
        value(104.1, 51.8, 30.2, r.TUTAR, Align::Right),
        caption(13.0, 64.2, 35.3, "Düzenleyen Memur :"),
        value(48.3, 64.2, 33.1, r.DUZ),
    };
    report.placed = std::move(form);
    return report;
}

}  // namespace mrx::desk

/*
 * Edits one accrual voucher, held as a TAHAK row with its THKTHS lines, in memory and writes the
 * result back. The constructor reads the header, the account codes and periods of its type, and
 * the lines, keeping a snapshot of each as read. The setters, post, remove and split change only
 * the in-memory copies; each returns a message when it refuses and an empty string when it
 * accepts. save opens its own transaction and writes the header, deletes, updates, inserts and
 * split vouchers. Every stored row is touched only while it still holds the snapshot values. After
 * a successful save the snapshots are refreshed.
 */
#include "desk/accrual_edit/accrual_edit.h"

#include "common/vat.h"
#include "common/win1254.h"
#include "data/conflicts.h"
#include "data/generators.h"
#include "session/rights_rules.h"

namespace mrx::desk {

namespace {

// Descriptions are cut to this many characters, both when set and when a split voucher appends its
// suffix.
constexpr int kDescriptionWidth = 30;  // TAHAK.ACIK

const char* const kPaidNoChange = "DİKKAT! Bu Kayıt için tahsilat yapılmıştır. Değişiklik Yapamazsınız.";
const char* const kDeclarationNoChange = "DİKKAT! Bu Fiş Beyan İşlemiyle Oluşturulmuştur Değiştiremezsiniz";
const char* const kPlanNoChange = "DİKKAT! Bu Fiş için Taksit Yapılmıştır Değiştiremezsiniz";
const char* const kPaidNoDelete = "DİKKAT! Bu Kayıt için tahsilat yapılmıştır. silemezsiniz";
const char* const kTransferredNoDelete = "DİKKAT! Muhasebe kaydı yapılmış Tahakkuk Kaydını Silemezsiniz.";
const char* const kDeclarationNoDelete = "DİKKAT! Bu Fiş Beyan İşlemiyle Oluşturulmuştur Silemezsiniz";
const char* const kPlanNoDelete = "DİKKAT! Bu Fiş için Taksit Yapılmıştır Silemezsiniz";
const char* const kTransferredVoucher = "DİKKAT! Muhasebe kaydı yapılmış Tahakkuk Fişi Değiştirilemez.";
const char* const kUnknownFailure = "DİKKAT! Bilinmeyen bir hata oluştuğundan kayıt yapılamadı.";
const char* const kForeignLetters = "DİKKAT! Türkçe Karakter Setinde Olmayan Karakter Kaydedilemez..";

// The message constants are UTF-8 source text, so they are decoded as UTF-8 into QString.
QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// The lines keep their amounts to the kuruş.
bool finerThanKurus(Money amount) { return amount.roundedToKurus() != amount; }

// The message for a stored line the save could not touch: what it now is.
// A line gone, or holding other values than the screen read, was changed
// at another desk.
QString whyLineGone(data::Transaction& tr, const AccrualKey& key, int harno, bool deleting) {
    // Reads the line's current state after a guarded write changed no row, to choose which refusal
    // to show.
    data::Statement st(tr,
                       "SELECT THSFISNO,TAKFISNO FROM THKTHS WHERE TEKSICNO=:TS AND HARNO=:HN AND THKFISNO=:TF");
    st.bind("TS", key.TEKSICNO).bind("HN", harno).bind("TF", key.THKFISNO);
    // No row left under this key means the line was deleted elsewhere.
    if (!st.atMostOne()) return text(kAccrualChangedElsewhere);
    // A payment is reported before an instalment plan. The deleting flag only picks the wording.
    if (st.integer("THSFISNO") > 0) return text(deleting ? kPaidNoDelete : kPaidNoChange);
    if (!st.isNull("TAKFISNO") && st.integer("TAKFISNO") > 0) return text(deleting ? kPlanNoDelete : kPlanNoChange);
    return text(kAccrualChangedElsewhere);
}

// A stored line still open and holding the values the screen read; the
// :O... parameters carry them (bindAsRead).
constexpr const char* kLineAsRead =
    " WHERE TEKSICNO=:TS AND HARNO=:HN AND THKFISNO=:TF AND THSFISNO=0 AND COALESCE(TAKFISNO,0)=0"
    " AND COALESCE(ILGNO,0)=:OILG AND ABS(COALESCE(TUTAR,0)-:OTUT)<0.00005 AND ABS(COALESCE(KDV,0)-:OKDV)<0.00005"
    " AND COALESCE(TRIM(YHKOD),'')=COALESCE(TRIM(CAST(:OYH AS VARCHAR(10))),'')"
    " AND COALESCE(TRIM(YIL),'')=COALESCE(TRIM(CAST(:OYIL AS VARCHAR(10))),'')"
    " AND COALESCE(DONEM,0)=:ODON AND COALESCE(TAKNO,0)=:OTAK AND VTAR IS NOT DISTINCT FROM :OVT";

// Binds the key together with every value the screen read. Money is bound as a double, which is
// why kLineAsRead compares amounts within 0.00005 instead of testing equality.
void bindAsRead(data::Statement& st, const AccrualKey& key, const AccrualLine& read) {
    st.bind("TS", key.TEKSICNO).bind("HN", read.HARNO).bind("TF", key.THKFISNO).bind("OILG", read.ILGNO);
    st.bind("OTUT", read.TUTAR).bind("OKDV", read.KDV).bind("OYH", read.YHKOD).bind("OYIL", read.YIL);
    st.bind("ODON", read.DONEM).bind("OTAK", read.TAKNO).bind("OVT", read.VTAR);
}

// Runs a write of one row, waiting for a desk that holds it; the number of
// rows it wrote.
std::int64_t writeOneRow(data::Statement& st) {
    // Callers treat any count other than 1 as a line or header that another desk changed or
    // removed.
    return data::afterOtherDesks([&st] { return st.execute(); });
}

// The insert of a new line, prepared once for a save's new lines.
data::Statement lineInsert(data::Transaction& tr) {
    // GEC, THSFISNO, MAKNO, BELGENO and TAKFISNO are written as literal zeros, because a new line
    // starts unpaid and unplanned.
    return data::Statement(tr,
                           "INSERT INTO THKTHS(TUR,THKFISNO,TEKSICNO,HARNO,MUKNO,VTAR,YIL,DONEM,YHKOD,KDV,TUTAR,GEC,"
                           "ILGNO,THSFISNO,MAKNO,BELGENO,TAKFISNO,TAKNO,YFISNO,YTAKNO)"
                           " VALUES (:TUR,:TF,:TS,:HN,:MK,:VT,:YIL,:DON,:YH,:KDV,:TUT,0,:ILG,0,0,0,0,:TAK,:YF,:YT)");
}

// The line's own HARNO is ignored and a fresh number is drawn from the generator. Every parameter
// is rebound on each call, so one prepared insert serves all the new lines of a save, split lines
// included.
void insertLine(data::Transaction& tr, data::Statement& st, int thkfisno, int teksicno, const AccrualLine& l) {
    st.bind("TUR", l.TUR).bind("TF", thkfisno).bind("TS", teksicno).bind("MK", l.MUKNO);
    st.bind("VT", l.VTAR).bind("YIL", l.YIL).bind("DON", l.DONEM).bind("YH", l.YHKOD);
    st.bind("KDV", l.KDV).bind("TUT", l.TUTAR).bind("ILG", l.ILGNO).bind("TAK", l.TAKNO);
    st.bind("YF", l.YFISNO).bind("YT", l.YTAKNO);
    st.bind("HN", static_cast<int>(data::nextId(tr, data::Generator::HARNO)));
    st.execute();
}

}  // namespace

// The VAT part of `c` split off a line: the line's VAT share of it, by the
// rule a partial payment divides a line with.
Money splitVatPart(Money tutar, Money kdv, Money c) {
    // Zero or negative VAT, or a non-positive gross, gives no VAT part, so all of c is then
    // treated as net.
    const Money gross = tutar + kdv;
    if (kdv <= Money() || gross <= Money()) return {};
    return shareToKurus(kdv, c, gross);
}

// Picks the voucher with the highest THKFISNO for the taxpayer whose IRSNO is null or 0. FIRST 1
// keeps atMostOne from ever seeing two rows, and a taxpayer with no such voucher gives nullopt.
std::optional<AccrualKey> latestEditableVoucher(data::Transaction& tr, int teksicno) {
    data::Statement st(tr,
                       "SELECT FIRST 1 TUR,MUKNO,THKFISNO FROM TAHAK WHERE TEKSICNO=:TS AND COALESCE(IRSNO,0)=0"
                       " ORDER BY THKFISNO DESC");
    st.bind("TS", teksicno);
    if (!st.atMostOne()) return std::nullopt;
    return AccrualKey{st.text("TUR").trimmed(), teksicno, st.integer("MUKNO"), st.integer("THKFISNO")};
}

// An instalment plan is reported ahead of a payment. A line with neither gives an empty text.
QString AccrualLine::paymentState() const {
    if (TAKFISNO > 0) return QStringLiteral("Taksit");
    if (THSFISNO > 0) return QStringLiteral("Ödendi");
    return {};
}

// The database is kept so save can open its own transaction later; tr is used only here. The
// header must be read first, because the codes, periods and lines are all selected by its TUR,
// TEKSICNO and THKFISNO.
AccrualEdit::AccrualEdit(data::Transaction& tr, const AccrualKey& key, AccrualEditSettings settings)
    : db_(&tr.database()), settings_(std::move(settings)) {
    readHeader(tr, key);
    readCodesAndPeriods(tr);
    readLines(tr);
}

void AccrualEdit::readHeader(data::Transaction& tr, const AccrualKey& key) {
    data::Statement st(tr,
                       "SELECT TUR,THKFISNO,TEKSICNO,MUKNO,TARIH,ACIK,DUZ,THSDUR,THKTUR,TUTAR,USRNO,YFISNO,IRSNO"
                       " FROM TAHAK WHERE TUR=:TU AND TEKSICNO=:TSN AND THKFISNO=:TFN");
    // one() insists on exactly one header row and raises otherwise, so the object is never built
    // around a missing voucher.
    st.bind("TU", key.TUR).bind("TSN", key.TEKSICNO).bind("TFN", key.THKFISNO).one();
    AccrualHeader& h = header_;
    h.TUR = st.text("TUR").trimmed();
    h.THKFISNO = st.integer("THKFISNO");
    h.TEKSICNO = st.integer("TEKSICNO");
    h.MUKNO = st.integer("MUKNO");
    h.TARIH = st.date("TARIH");
    h.ACIK = st.text("ACIK").trimmed();
    h.DUZ = st.text("DUZ").trimmed();
    h.THSDUR = st.text("THSDUR").trimmed();
    h.THKTUR = st.text("THKTUR").trimmed();
    h.TUTAR = st.money("TUTAR");
    h.USRNO = st.integer("USRNO");
    h.YFISNO = st.integer("YFISNO");
    h.IRSNO = st.integer("IRSNO");
    // This snapshot supplies the old description and mode that writeHeader requires the stored row
    // to still hold.
    headerRead_ = h;
}

void AccrualEdit::readCodesAndPeriods(data::Transaction& tr) {
    data::Statement codes(tr, "SELECT YHKOD,YHADI,KDV,KDVOR FROM HESKOD WHERE TUR=:TT");
    codes.bind("TT", header_.TUR);
    while (codes.next()) {
        // Codes are keyed trimmed, so lookups must trim too; a repeated code keeps the last row
        // read.
        codes_[codes.text("YHKOD").trimmed()] = {codes.text("YHADI").trimmed(),
                                                 {codes.text("KDV").trimmed(), codes.real("KDVOR")}};
    }
    data::Statement periods(tr, "SELECT DON,BASAY,VTAR FROM DONEM WHERE TUR=:TU");
    periods.bind("TU", header_.TUR);
    while (periods.next()) periods_[periods.integer("DON")] = {periods.integer("BASAY"), periods.date("VTAR")};
    // The voucher's period: the last one begun by the month of its date.
    const int month = header_.TARIH.isValid() ? header_.TARIH.month() : 0;
    // Takes the highest DON whose start month has been reached. For example, with starts 1, 4 and
    // 7 and a voucher dated in May (month 5), periods 1 and 2 qualify and period_ becomes 2. A
    // null voucher date gives month 0.
    for (const auto& [don, p] : periods_) {
        if (p.first <= month && don > period_) period_ = don;
    }
    accrualYear_ = header_.TARIH.isValid() ? QString::number(header_.TARIH.year()) : QString();
    // Only a voucher of the settings' year takes its default due date from its period. Any other
    // voucher falls back to its own date. An unknown period gives a null date.
    if (accrualYear_ != settings_.YIL) {
        defaultDueDate_ = header_.TARIH;
    } else {
        defaultDueDate_ = periodDueDate(period_).value_or(QDate());
    }
}

// nullopt means the period does not exist; a period that exists may still carry a null due date.
std::optional<QDate> AccrualEdit::periodDueDate(int don) const {
    const auto it = periods_.find(don);
    if (it == periods_.end()) return std::nullopt;
    return it->second.second;
}

void AccrualEdit::readLines(data::Transaction& tr) {
    data::Statement st(tr,
                       "SELECT TUR,HARNO,MUKNO,VTAR,YIL,DONEM,TAKNO,YHKOD,TUTAR,KDV,GEC,ILGNO,THSFISNO,MAKNO,BELGENO,"
                       "TAKFISNO,YFISNO,YTAKNO FROM THKTHS WHERE THKFISNO=:TF AND TUR=:TU AND TEKSICNO=:TS"
                       " ORDER BY THKFISNO,TEKSICNO,HARNO");
    st.bind("TF", header_.THKFISNO).bind("TU", header_.TUR).bind("TS", header_.TEKSICNO);
    while (st.next()) {
        AccrualLine l;
        l.TUR = st.text("TUR").trimmed();
        l.HARNO = st.integer("HARNO");
        l.MUKNO = st.integer("MUKNO");
        l.VTAR = st.date("VTAR");
        l.YIL = st.text("YIL").trimmed();
        l.DONEM = st.integer("DONEM");
        l.TAKNO = st.integer("TAKNO");
        l.YHKOD = st.text("YHKOD").trimmed();
        l.TUTAR = st.money("TUTAR");
        l.KDV = st.money("KDV");
        l.GEC = st.money("GEC");
        l.ILGNO = st.integer("ILGNO");
        l.THSFISNO = st.integer("THSFISNO");
        l.MAKNO = st.integer("MAKNO");
        l.BELGENO = st.integer("BELGENO");
        l.TAKFISNO = st.integer("TAKFISNO");
        l.YFISNO = st.integer("YFISNO");
        l.YTAKNO = st.integer("YTAKNO");
        // Stored lines count as posted. linesRead_ keeps each one by HARNO for the guarded update
        // and delete.
        l.posted = true;
        linesRead_[l.HARNO] = l;
        lines_.push_back(l);
    }
}

QString AccrualEdit::codeName(const QString& yhkod) const {
    const auto it = codes_.find(yhkod);
    return it == codes_.end() ? QString() : it->second.YHADI;
}

Money AccrualEdit::vatOf(const QString& yhkod, Money net) const {
    const auto it = codes_.find(yhkod);
    // An unknown code passes a null pointer, leaving the calculation to settings_.vat alone.
    return KDVHESAPLA(it == codes_.end() ? nullptr : &it->second.vat, settings_.vat, net);
}

Money AccrualEdit::total() const {
    Money sum;
    for (const AccrualLine& l : lines_) sum += l.total();
    return sum;
}

Money AccrualEdit::vatTotal() const {
    Money sum;
    for (const AccrualLine& l : lines_) sum += l.KDV;
    return sum;
}

QString AccrualEdit::setDescription(const QString& value) {
    // The check is made on the full text, before it is cut to the column width.
    if (!inWin1254(value)) return text(kForeignLetters);
    header_.ACIK = value.left(kDescriptionWidth);
    return {};
}

QString AccrualEdit::setMode(const QString& thsdur) {
    // Values other than "T" and "A", and any change after a split has locked the mode, are ignored
    // silently, with no message.
    if (modeLocked_ || (thsdur != QLatin1String("T") && thsdur != QLatin1String("A"))) return {};
    header_.THSDUR = thsdur;
    return {};
}

bool AccrualEdit::validIndex(int i) const { return i >= 0 && i < static_cast<int>(lines_.size()); }

// An invalid index gives no refusal, and changeLine then does nothing. Payment is checked first,
// then declaration, then instalment plan.
QString AccrualEdit::editRefusal(int i) const {
    if (!validIndex(i)) return {};
    const AccrualLine& l = lines_[static_cast<std::size_t>(i)];
    if (l.THSFISNO >= 1) return text(kPaidNoChange);
    if (l.ILGNO >= 1) return text(kDeclarationNoChange);
    if (l.TAKFISNO >= 1) return text(kPlanNoChange);
    return {};
}

// Only stored lines are flagged as changed; new lines are inserted whole, whatever their flag.
QString AccrualEdit::changeLine(int i, const std::function<void(AccrualLine&)>& change) {
    if (!validIndex(i)) return {};
    if (QString refusal = editRefusal(i); !refusal.isEmpty()) return refusal;
    AccrualLine& l = lines_[static_cast<std::size_t>(i)];
    change(l);
    if (!l.isNew()) l.changed = true;
    return {};
}

QString AccrualEdit::setCode(int i, const QString& yhkod) {
    // The code is validated only for a line that may be edited, so a locked line reports its lock
    // through changeLine rather than a code error.
    if (validIndex(i) && editRefusal(i).isEmpty() && !codes_.contains(yhkod.trimmed())) {
        return QStringLiteral("DİKKAT! Hesap Kodunu Hatalı Girdiniz..");
    }
    return changeLine(i, [&](AccrualLine& l) { l.YHKOD = yhkod.trimmed(); });
}

QString AccrualEdit::setAmount(int i, Money tutar) {
    // VAT is recomputed from the code the line holds at this moment. Clearing keepVat lets post
    // recompute it again for a new line.
    if (validIndex(i) && editRefusal(i).isEmpty() && finerThanKurus(tutar)) return text(kAccrualAmountFault);
    return changeLine(i, [&](AccrualLine& l) {
        l.TUTAR = tutar;
        l.KDV = vatOf(l.YHKOD, tutar);
        l.keepVat = false;
    });
}

QString AccrualEdit::setPeriod(int i, int donem) {
    return changeLine(i, [&](AccrualLine& l) {
        l.DONEM = donem;
        // The due date and year follow the period only for a positive period in the settings'
        // year, and only when that period has a valid due date.
        if (donem <= 0 || accrualYear_ != settings_.YIL) return;
        if (const std::optional<QDate> due = periodDueDate(donem); due && due->isValid()) {
            l.VTAR = *due;
            l.YIL = QString::number(due->year());
        }
    });
}

QString AccrualEdit::setYear(int i, const QString& yil) {
    if (!inWin1254(yil)) return text(kForeignLetters);
    // The check sees the untrimmed input; the year is then trimmed and cut to four characters.
    return changeLine(i, [&](AccrualLine& l) { l.YIL = yil.trimmed().left(4); });
}

QString AccrualEdit::setDueDate(int i, const QDate& vtar) {
    return changeLine(i, [&](AccrualLine& l) { l.VTAR = vtar; });
}

QString AccrualEdit::setInstalment(int i, int takno) {
    return changeLine(i, [&](AccrualLine& l) { l.TAKNO = takno; });
}

// The new line goes at the end and carries only the voucher's TUR and MUKNO; post fills in the
// rest.
int AccrualEdit::addLine() {
    AccrualLine l;
    l.TUR = header_.TUR;
    l.MUKNO = header_.MUKNO;
    lines_.push_back(l);
    return static_cast<int>(lines_.size()) - 1;
}

// Defaults are filled before the amount check, so a line refused for a zero amount still keeps the
// year, period and due date it was given.
QString AccrualEdit::post(int i) {
    if (!validIndex(i)) return {};
    AccrualLine& l = lines_[static_cast<std::size_t>(i)];
    if (l.YHKOD.isEmpty()) return QStringLiteral("DİKKAT! Hesap Kodu boş olamaz..");
    if (l.YIL.isEmpty()) l.YIL = accrualYear_;
    if (l.DONEM == 0) l.DONEM = period_;
    if (!l.VTAR.isValid()) l.VTAR = defaultDueDate_;
    if (l.TUTAR.isZero()) return QStringLiteral("DİKKAT! Tahakkuk tutarı boş olamaz..");
    // Only a new line posted for the first time is reset. A split part arrives with keepVat set,
    // so its computed VAT share survives.
    if (l.isNew() && !l.posted) {
        l.TUR = header_.TUR;
        l.MUKNO = header_.MUKNO;
        l.THSFISNO = l.BELGENO = l.TAKFISNO = l.MAKNO = l.ILGNO = 0;
        l.GEC = Money();
        if (!l.keepVat) l.KDV = vatOf(l.YHKOD, l.TUTAR);
    }
    l.posted = true;
    return {};
}

QString AccrualEdit::remove(int i) {
    if (!validIndex(i)) return {};
    // A stored line goes to removed_ for deleteRemoved; a new line is simply dropped. The checks
    // run in order: paid, voucher transferred, declaration, plan.
    if (!mayDelete()) return text(session::kNoPermissionMessage);
    const AccrualLine& l = lines_[static_cast<std::size_t>(i)];
    // A paid line stays, whether or not a receipt number came with it.
    if (l.THSFISNO >= 1) return text(kPaidNoDelete);
    if (header_.IRSNO > 0) return text(kTransferredNoDelete);
    if (l.ILGNO >= 1) return text(kDeclarationNoDelete);
    if (l.TAKFISNO >= 1) return text(kPlanNoDelete);
    if (!l.isNew()) removed_.push_back(l);
    lines_.erase(lines_.begin() + i);
    return {};
}

QString AccrualEdit::splitRefusal(int i) const {
    if (!validIndex(i)) return {};
    const AccrualLine& l = lines_[static_cast<std::size_t>(i)];
    // Lines of type "2" are never split.
    if (l.TUR == QLatin1String("2")) return QStringLiteral("Dikkat! Emlak Vergi Tahakkuku bölünemez.");
    if (l.THSFISNO >= 1) return QStringLiteral("Dikkat! Ödenmiş Tahakkuk bölünemez.");
    if (l.TAKFISNO >= 1) return QStringLiteral("Dikkat! Taksit Tahakkuku bölünemez.");
    return {};
}

QString AccrualEdit::split(int i, Money c) {
    if (!validIndex(i)) return {};
    if (QString refusal = splitRefusal(i); !refusal.isEmpty()) return refusal;
    if (c <= Money()) return QStringLiteral("Dikkat! Bölünecek tutar sıfırdan büyük olmalıdır.");
    if (finerThanKurus(c)) return text(kAccrualAmountFault);
    AccrualLine& line = lines_[static_cast<std::size_t>(i)];
    if (c >= line.total()) return QStringLiteral("Dikkat! Tahakkuk tutarından küçük değer girmelisiniz.");
    // Once a split is made the mode can no longer change, because the mode decides how the split
    // is handled below.
    modeLocked_ = true;
    // For example, with TUTAR 100, KDV 18, c 59 and a VAT share of 9.00, the part gets 50 + 9 and
    // the line keeps 50 + 9. The gross of the two together stays 118.
    const Money vat = splitVatPart(line.TUTAR, line.KDV, c);
    AccrualLine part;
    part.TUR = line.TUR;
    part.MUKNO = line.MUKNO;
    part.YHKOD = line.YHKOD;
    part.YIL = line.YIL;
    part.DONEM = line.DONEM;
    part.TAKNO = line.TAKNO;
    part.YFISNO = line.YFISNO;
    part.YTAKNO = line.YTAKNO;
    part.VTAR = line.VTAR;
    part.TUTAR = c - vat;
    part.KDV = vat;
    part.keepVat = true;
    line.TUTAR -= part.TUTAR;
    line.KDV -= vat;
    if (!line.isNew()) line.changed = true;
    // In mode "A" the part stays on this voucher as a new line. Otherwise it becomes a new voucher
    // in mode "T", built from a copy of the header: the description gets "(B)", the amount is c
    // and IRSNO is 0. writeSplits creates that voucher when the voucher is saved.
    if (header_.THSDUR == QLatin1String("A")) {
        lines_.push_back(part);
        return post(static_cast<int>(lines_.size()) - 1);
    }
    SplitVoucher v;
    v.header = header_;
    v.header.THSDUR = QStringLiteral("T");
    v.header.ACIK = (header_.ACIK + QStringLiteral("(B)")).left(kDescriptionWidth);
    v.header.TUTAR = c;
    v.header.DUZ.clear();
    v.header.IRSNO = 0;
    part.ILGNO = line.ILGNO;
    part.posted = true;
    v.line = part;
    splits_.push_back(v);
    return {};
}

// The first line that post refuses stops the save before anything is written. The whole write is
// one transaction. A refusal rolls it back, and a database error abandons it and shows a generic
// message. Pending removals and splits are cleared only after a commit, so a failed save can be
// tried again.
QString AccrualEdit::save() {
    if (!maySave()) return text(session::kNoPermissionMessage);
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
        const AccrualLine& l = lines_[static_cast<std::size_t>(i)];
        if (l.isNew() || l.changed) {
            if (QString refusal = post(i); !refusal.isEmpty()) return refusal;
        }
    }
    if (total().isZero()) return QStringLiteral("DİKKAT! Tahakkuk Hareketi Girmelisiniz");
    if (!inWin1254(header_.ACIK)) return text(kForeignLetters);
    data::Transaction tr(*db_);
    try {
        if (QString refusal = writeAll(tr); !refusal.isEmpty()) {
            tr.rollback();
            return refusal;
        }
        tr.commit();
    } catch (const data::DbError&) {
        tr.abandon();
        return text(kUnknownFailure);
    }
    removed_.clear();
    splits_.clear();
    // The read snapshots now match what was committed, so the next save's guards compare against
    // these values.
    headerRead_ = header_;
    for (AccrualLine& l : lines_) {
        l.changed = false;
        if (!l.isNew()) linesRead_[l.HARNO] = l;
    }
    return {};
}

// std::map::at throws std::out_of_range for a HARNO that was never read.
const AccrualLine& AccrualEdit::asRead(int harno) const { return linesRead_.at(harno); }

QString AccrualEdit::writeAll(data::Transaction& tr) {
    // The header goes first, so a voucher that was transferred meanwhile stops the save before any
    // line is touched.
    if (QString refusal = writeHeader(tr); !refusal.isEmpty()) return refusal;
    if (QString refusal = deleteRemoved(tr); !refusal.isEmpty()) return refusal;
    if (QString refusal = writeLines(tr); !refusal.isEmpty()) return refusal;
    // The voucher's amount is what its lines hold now.
    data::Statement sum(tr,
                        "UPDATE TAHAK T SET T.TUTAR=(SELECT COALESCE(SUM(TH.TUTAR+TH.KDV),0) FROM THKTHS TH"
                        " WHERE TH.TUR=T.TUR AND TH.TEKSICNO=T.TEKSICNO AND TH.THKFISNO=T.THKFISNO)"
                        " WHERE T.TUR=:TU AND T.TEKSICNO=:TS AND T.THKFISNO=:TF");
    sum.bind("TU", header_.TUR).bind("TS", header_.TEKSICNO).bind("TF", header_.THKFISNO);
    // Only this voucher is recomputed. Each split voucher's amount is set directly by writeSplits.
    sum.execute();
    return {};
}

// The voucher's row first, and only while no dispatch holds it and it
// still has the description and mode the screen read: a transfer stamping
// it meanwhile makes this wait, then find it stamped.
QString AccrualEdit::writeHeader(data::Transaction& tr) {
    // The header is updated only while no dispatch number is set and the description and mode
    // still match headerRead_.
    data::Statement head(tr,
                         "UPDATE TAHAK SET ACIK=:AC,THSDUR=:TD WHERE TUR=:TU AND TEKSICNO=:TS AND THKFISNO=:TF"
                         " AND (IRSNO IS NULL OR IRSNO=0)"
                         " AND COALESCE(TRIM(ACIK),'')=COALESCE(TRIM(CAST(:OAC AS VARCHAR(100))),'')"
                         " AND COALESCE(TRIM(THSDUR),'')=COALESCE(TRIM(CAST(:OTD AS VARCHAR(10))),'')");
    head.bind("AC", header_.ACIK).bind("TD", header_.THSDUR);
    head.bind("TU", header_.TUR).bind("TS", header_.TEKSICNO).bind("TF", header_.THKFISNO);
    head.bind("OAC", headerRead_.ACIK).bind("OTD", headerRead_.THSDUR);
    if (writeOneRow(head) == 1) return {};
    data::Statement why(tr, "SELECT COALESCE(IRSNO,0) FROM TAHAK WHERE TUR=:TU AND TEKSICNO=:TS AND THKFISNO=:TF");
    why.bind("TU", header_.TUR).bind("TS", header_.TEKSICNO).bind("TF", header_.THKFISNO);
    // If no row was updated, IRSNO is read again. A stamped voucher gets its own message, and any
    // other cause, a vanished row included, counts as a change made elsewhere.
    const bool transferred = why.atMostOne() && why.integer(0) > 0;
    return text(transferred ? kTransferredVoucher : kAccrualChangedElsewhere);
}

// Only a line nothing depends on, and as the screen read it, is deleted;
// one paid, planned or changed at another desk meanwhile stops the save.
QString AccrualEdit::deleteRemoved(data::Transaction& tr) {
    const AccrualKey key{header_.TUR, header_.TEKSICNO, header_.MUKNO, header_.THKFISNO};
    // The delete is guarded by the full as-read condition, so a line paid, planned or edited
    // elsewhere is not deleted.
    data::Statement del(tr, std::string("DELETE FROM THKTHS") + kLineAsRead);
    for (const AccrualLine& l : removed_) {
        bindAsRead(del, key, asRead(l.HARNO));
        if (writeOneRow(del) != 1) return whyLineGone(tr, key, l.HARNO, true);
    }
    return {};
}

// New lines are inserted; a changed line is updated only while it holds
// what the screen read.
QString AccrualEdit::writeLines(data::Transaction& tr) {
    const AccrualKey key{header_.TUR, header_.TEKSICNO, header_.MUKNO, header_.THKFISNO};
    // Each statement is prepared once and rebound for every line: first the new values, then the
    // key and the as-read values used by the guard.
    data::Statement upd(tr, std::string("UPDATE THKTHS SET YHKOD=:YH,TUTAR=:TUT,KDV=:KDV,YIL=:YIL,DONEM=:DON,VTAR=:VT,"
                                        "TAKNO=:TAK") +
                                kLineAsRead);
    data::Statement newLine = lineInsert(tr);
    for (const AccrualLine& l : lines_) {
        // New lines are inserted whatever their changed flag.
        if (l.isNew()) {
            insertLine(tr, newLine, header_.THKFISNO, header_.TEKSICNO, l);
            continue;
        }
        if (!l.changed) continue;
        upd.bind("YH", l.YHKOD).bind("TUT", l.TUTAR).bind("KDV", l.KDV).bind("YIL", l.YIL);
        upd.bind("DON", l.DONEM).bind("VT", l.VTAR).bind("TAK", l.TAKNO);
        bindAsRead(upd, key, asRead(l.HARNO));
        if (writeOneRow(upd) != 1) return whyLineGone(tr, key, l.HARNO, false);
    }
    // Split vouchers are written last, after their source lines have been reduced by the amounts
    // split off.
    writeSplits(tr, newLine);
    return {};
}

void AccrualEdit::writeSplits(data::Transaction& tr, data::Statement& newLine) {
    data::Statement ins(tr,
                        "INSERT INTO TAHAK(TUR,THKFISNO,TEKSICNO,THSDUR,TARIH,MUKNO,ACIK,TUTAR,THKTUR,USRNO,YFISNO)"
                        " VALUES (:TU,:TF,:TS,'T',:TAR,:MK,:AC,:TUT,:THKTUR,:USR,:YF)");
    for (const SplitVoucher& v : splits_) {
        // Each split gets a fresh THKFISNO from the generator. Its header amount is the single
        // line's total, and the line is inserted under that new number.
        const int thkfisno = static_cast<int>(data::nextId(tr, data::Generator::THKFISNO));
        ins.bind("TU", v.header.TUR).bind("TF", thkfisno).bind("TS", v.header.TEKSICNO);
        ins.bind("TAR", v.header.TARIH).bind("MK", v.header.MUKNO).bind("AC", v.header.ACIK);
        ins.bind("TUT", v.line.total()).bind("THKTUR", v.header.THKTUR).bind("USR", v.header.USRNO);
        ins.bind("YF", v.header.YFISNO);
        ins.execute();
        insertLine(tr, newLine, thkfisno, v.header.TEKSICNO, v.line);
    }
}

// The audit text joins the party's details with the voucher's number, date (dd.MM.yyyy),
// description and current total, and is cut to 150 characters. MUKNO and TEKSICNO serve as the
// record numbers.
session::AuditEntry AccrualEdit::auditEntry(const QString& name, const QString& occupation,
                                            const QString& address) const {
    session::AuditEntry e;
    e.IZLACIK = (QStringLiteral("Ad:") + name + QStringLiteral(" Mesleği") + occupation + QStringLiteral(" Adresi:") +
                 address + QStringLiteral(" Fiş No:") + QString::number(header_.THKFISNO) + QStringLiteral(" Tar:") +
                 header_.TARIH.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" Açık:") + header_.ACIK +
                 QStringLiteral(" Tut:") + formatMoney(total()))
                    .left(150);
    e.IZLBOLUM = QStringLiteral("TAHAKKUK");
    e.IZLTUR = QStringLiteral("D");
    e.IZLKAYNO1 = header_.MUKNO;
    e.IZLKAYNO2 = header_.TEKSICNO;
    return e;
}

}  // namespace mrx::desk

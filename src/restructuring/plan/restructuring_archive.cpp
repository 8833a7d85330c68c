#include "restructuring/plan/restructuring_archive.h"

#include "common/datetime.h"

namespace mrx::restructuring {

namespace {

inline constexpr const char* kAuditSection = "6111";

// The restructuring's rows of TUR, TEKSICNO, MUKNO and YFISNO.
void bindKey(data::Statement& st, const RestructuringKey& key) {
    st.bind("TT", key.TUR).bind("TSN", key.TEKSICNO).bind("MN", key.MUKNO).bind("YF", key.YFISNO);
}

}  // namespace

void archiveLines(data::Transaction& tr, const RestructuringKey& key, int yfisno, const std::vector<DebtLine>& lines) {
    data::Statement st(tr,
                       "INSERT INTO ESTHK(TUR,TEKSICNO,HARNO,THKFISNO,THKTAR,THKTUR,THSDUR,MUKNO,VTAR,YIL,DONEM,"
                       "YHKOD,TUTAR,KDV,ILGNO,YFISNO,IRSNO)"
                       " VALUES(:X0,:X1,:X2,:X3,:X4,:X5,:X6,:X7,:X8,:X9,:X10,:X11,:X12,:X13,:X14,:X15,:X16)");
    for (const DebtLine& l : lines) {
        st.bind("X0", key.TUR).bind("X1", key.TEKSICNO).bind("X2", l.HARNO).bind("X3", l.THKFISNO);
        st.bind("X4", l.TARIH).bind("X5", l.THKTUR).bind("X6", l.THSDUR).bind("X7", key.MUKNO).bind("X8", l.VTAR);
        st.bind("X9", l.YIL).bind("X10", l.DONEM).bind("X11", l.YHKOD).bind("X12", l.TUTAR).bind("X13", l.KDV);
        st.bind("X14", l.ILGNO).bind("X15", yfisno).bind("X16", l.IRSNO);
        st.execute();
    }
}

namespace {

struct ArchivedAccrual {
    int THKFISNO = 0;
    QDate THKTAR;
    QString THKTUR, THSDUR;
    int IRSNO = 0;
    Money TUT;
};

std::vector<ArchivedAccrual> archivedAccruals(data::Transaction& tr, const RestructuringKey& key) {
    data::Statement st(tr,
                       "SELECT THKFISNO,THKTAR,THKTUR,THSDUR,MAX(IRSNO) IRSNO,SUM(TUTAR+KDV) TUT FROM ESTHK"
                       " WHERE TUR=:TT AND TEKSICNO=:TSN AND MUKNO=:MN AND YFISNO=:YF"
                       " GROUP BY THKFISNO,THKTAR,THKTUR,THSDUR");
    bindKey(st, key);
    std::vector<ArchivedAccrual> accruals;
    while (st.next()) {
        accruals.push_back({st.integer("THKFISNO"), st.date("THKTAR"), st.text("THKTUR").trimmed(),
                            st.text("THSDUR").trimmed(), st.integer("IRSNO"), st.money("TUT")});
    }
    return accruals;
}

// Adds `sum` to the header's TUTAR; false when no header is left.
bool addToHeader(data::Transaction& tr, const RestructuringKey& key, int thkfisno, Money sum) {
    data::Statement read(tr, "SELECT TUTAR FROM TAHAK WHERE TUR=:TT AND TEKSICNO=:TSN AND THKFISNO=:TF WITH LOCK");
    read.bind("TT", key.TUR).bind("TSN", key.TEKSICNO).bind("TF", thkfisno);
    if (!read.atMostOne()) return false;
    const Money tutar = read.money("TUTAR") + sum;
    read.close();
    data::Statement write(tr, "UPDATE TAHAK SET TUTAR=:TU WHERE TUR=:TT AND TEKSICNO=:TSN AND THKFISNO=:TF");
    write.bind("TU", tutar).bind("TT", key.TUR).bind("TSN", key.TEKSICNO).bind("TF", thkfisno).execute();
    return true;
}

void insertHeader(data::Transaction& tr, const RestructuringKey& key, const Actor& actor, const QString& description,
                  const ArchivedAccrual& a) {
    data::Statement st(tr,
                       "INSERT INTO TAHAK(TUR,THKFISNO,TEKSICNO,THSDUR,TARIH,MUKNO,DUZ,ACIK,TUTAR,THKTUR,USRNO,YFISNO,IRSNO)"
                       " VALUES(:TT,:TF,:TSN,:THSD,:TAR,:MN,:DUZ,:ACK,:TUT,:THKT,:USR,0,:IRS)");
    st.bind("TT", key.TUR).bind("TF", a.THKFISNO).bind("TSN", key.TEKSICNO).bind("THSD", a.THSDUR);
    st.bind("TAR", a.THKTAR).bind("MN", key.MUKNO).bind("DUZ", actor.USRACIK.left(20)).bind("ACK", description);
    st.bind("TUT", a.TUT).bind("THKT", a.THKTUR).bind("USR", actor.USRNO);
    if (a.IRSNO > 0) {
        st.bind("IRS", a.IRSNO);
    } else {
        st.bind("IRS", data::Null{});
    }
    st.execute();
}

}  // namespace

int restoreArchive(data::Transaction& tr, const RestructuringKey& key, const Actor& actor, const QString& description) {
    for (const ArchivedAccrual& a : archivedAccruals(tr, key)) {
        if (!addToHeader(tr, key, a.THKFISNO, a.TUT)) insertHeader(tr, key, actor, description, a);
    }
    data::Statement lines(tr,
                          "INSERT INTO THKTHS(TUR,THKFISNO,TEKSICNO,HARNO,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,GEC,"
                          "ILGNO,THSFISNO,MAKNO,BELGENO,TAKFISNO,YFISNO,YTAKNO)"
                          " SELECT TUR,THKFISNO,TEKSICNO,HARNO,MUKNO,VTAR,YIL,DONEM,YHKOD,TUTAR,KDV,0,ILGNO,0,0,0,0,0,0"
                          " FROM ESTHK WHERE TUR=:TT AND TEKSICNO=:TSN AND MUKNO=:MN AND YFISNO=:YF");
    bindKey(lines, key);
    return static_cast<int>(lines.execute());
}

InstalmentState lockInstalments(data::Transaction& tr, const RestructuringKey& key) {
    data::Statement st(tr,
                       "SELECT THSFISNO,TUTAR,KDV FROM THKTHS"
                       " WHERE TUR=:TT AND TEKSICNO=:TSN AND MUKNO=:MN AND YFISNO=:YF WITH LOCK");
    bindKey(st, key);
    InstalmentState s;
    while (st.next()) {
        ++s.lines;
        if (st.integer("THSFISNO") > 0) {
            s.paid += st.money("TUTAR") + st.money("KDV");
        } else {
            ++s.unpaid;
        }
    }
    return s;
}

AccrualFacts accrualFacts(data::Transaction& tr, const RestructuringKey& key) {
    data::Statement st(tr, "SELECT TARIH,TUTAR FROM TAHAK WHERE TUR=:TT AND TEKSICNO=:TSN AND MUKNO=:MN AND YFISNO=:YF");
    bindKey(st, key);
    if (!st.atMostOne()) return {};
    return {st.date("TARIH"), st.money("TUTAR")};
}

session::AuditEntry saveAuditEntry(const QString& name, const RestructuringKey& key, const QDate& date, Money anaborc,
                                   Money ytutar) {
    const QString text = QStringLiteral("Ad:") + name + QStringLiteral(" Abn No") + QString::number(key.TEKSICNO) +
                         QStringLiteral(" Fiş No:") + QString::number(key.YFISNO) + QStringLiteral(" Tar:") +
                         formatDate(date) + QStringLiteral(" Es.Tut:") + formatMoney(anaborc, MoneyFormat::Plain) +
                         QStringLiteral(" Y.Tut:") + formatMoney(ytutar, MoneyFormat::Plain);
    return {text.left(150), QString::fromLatin1(kAuditSection), QStringLiteral("Y"), key.MUKNO, key.TEKSICNO};
}

session::AuditEntry removalAuditEntry(bool cancelling, const QString& name, const RestructuringKey& key,
                                      const AccrualFacts& facts) {
    const QString text = (cancelling ? QStringLiteral("Mük No:") : QStringLiteral("Abone No:")) +
                         QString::number(key.MUKNO) + QStringLiteral("Abone Adı:") + name + QStringLiteral(" Fiş No:") +
                         QString::number(key.YFISNO) + QStringLiteral(" Tarih:") + formatDate(facts.TARIH) +
                         QStringLiteral(" Tutar:") + formatMoney(facts.TUTAR, MoneyFormat::Plain);
    return {text.left(150), QString::fromLatin1(kAuditSection), QStringLiteral("S"), key.MUKNO, key.YFISNO};
}

}  // namespace mrx::restructuring

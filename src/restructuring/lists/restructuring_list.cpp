/*
 * Builds and runs the query for the restructuring list and answers the form's lookups on its rows.
 * A table of program types, indexed by the numeric TUR text, gives the combo's items, the grid's
 * label and the printout's title; typeOf turns a TUR into an entry of that table or null. listSql
 * assembles a grouped subquery over TAHAK and THKTHS, narrowed by type and by highest instalment
 * number when asked, and wraps it in a join to SICIL for the names. SORGULA binds exactly the
 * parameters listSql added, so the two must change together.
 */
#include "restructuring/lists/restructuring_list.h"

#include "session/registry_name.h"

namespace mrx::restructuring {

namespace {

// One program type: its combo text, its grid label (empty for "Tümü") and its printout title.
struct ProgramType {
    const char* item;   // "Prgram Bölümü"
    const char* grid;   // the list's grid
    const char* title;  // the printout's title
};

// Index = program type; "Tümü" prints as the general accruals do.
constexpr ProgramType kTypes[] = {
    {"Tümü", "", "6552 S.K. GENEL BORÇLAR  YAPILANDIRMA LİSTESİ"},
    {"Su Hizmetleri", "Su Hizmetleri Geliri", "6552 S.K. SU BORÇLARI  YAPILANDIRMA LİSTESİ"},
    {"Emlak Vergisi", "Emlak Vergisi", "6552 S.K. EMLAK BORÇLARI  YAPILANDIRMA LİSTESİ"},
    {"Kira Programı", "Kira Gelirleri", "6552 S.K. KİRA BORÇLARI  YAPILANDIRMA LİSTESİ"},
    {"İlan & Reklam", "İlan / Reklam", "6552 S.K. İlan/Reklam BORÇLARI  YAPILANDIRMA LİSTESİ"},
    {"Ç.T.Vergisi", "Ç.T.Vergisi", "6552 S.K. Ç.T.V BORÇLARI  YAPILANDIRMA LİSTESİ"},
    {"Genel Tahakkuk", "Genel Tahakkuk", "6552 S.K. GENEL BORÇLAR  YAPILANDIRMA LİSTESİ"},
};

// "3" gives kTypes[3] ("Kira Programı"); "7", "-1" or a non-number give nullptr, because toInt
// fails or the index falls outside the table.
const ProgramType* typeOf(const QString& TUR) {
    bool ok = false;
    const int i = TUR.toInt(&ok);
    return ok && i >= 0 && i < static_cast<int>(std::size(kTypes)) ? &kTypes[i] : nullptr;
}

// Empty or exactly "0" means no type filter; listSql and SORGULA both ask this, so the condition
// and its bind stay in step.
bool anyType(const QString& TUR) { return TUR.isEmpty() || TUR == QLatin1String("0"); }

// The restructuring accruals grouped with their lines, then named by one
// join to SICIL. The lines are joined on the accrual's whole key: a voucher
// number may repeat under another revenue type.
constexpr const char* kGrouped =
    "SELECT T.TUR,T.TEKSICNO,T.YFISNO,T.TARIH,T.MUKNO,T.TUTAR,MAX(H.YTAKNO) TSAY FROM TAHAK T"
    " LEFT JOIN THKTHS H ON(H.TEKSICNO=T.TEKSICNO AND H.THKFISNO=T.THKFISNO AND H.TUR=T.TUR)"
    " WHERE T.YFISNO>0 AND T.TARIH>:FROMDATE";

}  // namespace

// Built once on the first call, in kTypes order, so a combo index equals the program type it
// stands for.
const QStringList& programTypeItems() {
    static const QStringList items = [] {
        QStringList l;
        for (const ProgramType& t : kTypes) l << QString::fromUtf8(t.item);
        return l;
    }();
    return items;
}

// "Tümü" has an empty grid label, so "0" comes back unchanged, as does any TUR that typeOf
// rejects.
QString programTypeText(const QString& TUR) {
    const ProgramType* t = typeOf(TUR);
    return t && *t->grid ? QString::fromUtf8(t->grid) : TUR;
}

const std::vector<InstalmentItem>& instalmentItems() {
    static const std::vector<InstalmentItem> items = {
        {"Tümü", 0},       {"Peşin", 1},      {"6 Taksit", 6},   {"9 Taksit", 9},   {"12 Taksit", 12},
        {"18 Taksit", 18}, {"24 Taksit", 24}, {"30 Taksit", 30}, {"36 Taksit", 36}};
    return items;
}

// An unknown or rejected TUR falls back to the first entry's title.
QString listTitle(const QString& TUR) {
    const ProgramType* t = typeOf(TUR);
    return QString::fromUtf8((t ? *t : kTypes[0]).title);
}

// The instalment filter goes in HAVING on MAX(YTAKNO), so it tests the highest instalment over all
// of an accrual's lines; TSAY 12 keeps accruals whose highest YTAKNO is 12.
std::string listSql(const ListFilter& filter) {
    std::string grouped = kGrouped;
    if (!anyType(filter.TUR)) grouped += " AND T.TUR=:TT";
    grouped += " GROUP BY T.TUR,T.TEKSICNO,T.YFISNO,T.TARIH,T.MUKNO,T.TUTAR";
    if (filter.TSAY > 0) grouped += " HAVING MAX(H.YTAKNO)=:TS";
    // The names are joined after grouping, so each group is looked up once, and the LEFT JOIN
    // keeps accruals that have no SICIL row.
    std::string sql = std::string("SELECT L.TUR,L.TEKSICNO,L.YFISNO,L.TARIH,L.MUKNO,L.TUTAR,L.TSAY,") +
                      session::kRegistryNameColumns + " FROM (" + grouped +
                      ") L LEFT JOIN SICIL S ON(S.TEKSICNO=L.TEKSICNO)";
    sql += filter.order == ListOrder::MUKNO ? " ORDER BY L.MUKNO,L.YFISNO" : " ORDER BY L.YFISNO";
    return sql;
}

// Each bind below matches a condition listSql adds for the same filter.
RestructuringList SORGULA(data::Transaction& tr, const ListFilter& filter) {
    data::Statement st(tr, listSql(filter));
    // Only restructurings dated after 1 January 2014.
    st.bind("FROMDATE", QDate(2014, 1, 1));
    if (!anyType(filter.TUR)) st.bind("TT", filter.TUR);
    if (filter.TSAY > 0) st.bind("TS", filter.TSAY);
    RestructuringList list;
    while (st.next()) {
        ListRow r{st.text("TUR").trimmed(), st.integer("TEKSICNO"), st.integer("YFISNO"), st.date("TARIH"),
                  st.integer("MUKNO"),      st.money("TUTAR"),      st.integer("TSAY"),   session::BILGI(st)};
        list.STTOPLAM += r.TUTAR;
        list.rows.push_back(std::move(r));
    }
    list.LSAY = static_cast<int>(list.rows.size());
    return list;
}

// Index of the first row with this YFISNO, by a linear scan.
int rowOfRestructuring(const std::vector<ListRow>& rows, int YFISNO) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].YFISNO == YFISNO) return static_cast<int>(i);
    return -1;
}

// Compares MUKNO or TEKSICNO as byMUKNO chooses and returns the first match.
int rowOfSearch(const std::vector<ListRow>& rows, int number, bool byMUKNO) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if ((byMUKNO ? rows[i].MUKNO : rows[i].TEKSICNO) == number) return static_cast<int>(i);
    return -1;
}

}  // namespace mrx::restructuring

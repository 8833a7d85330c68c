/*
 * Builds the registry list's condition from the filter (kind of subscription and occupation) and
 * reuses that one condition both to list SICIL records and to test whether a single record falls
 * inside the list. condition() must run before each statement is prepared, because it supplies
 * both the SQL tail and the occupation code that bindCondition() later binds as ":MK".
 */
#include "desk/entry/entry_list.h"

namespace mrx::desk {

namespace {

// The list's condition; the occupation code, when one is chosen, is looked
// up by its name (an unknown name matches no record).
struct Condition {
    std::string sql;
    std::optional<int> meskod;
};

Condition condition(data::Transaction& tr, const RegistryFilter& f) {
    Condition c;
    // APTUR "1" keeps records with an ABONE row and "2" those with a MUKELLEF row; allRecords or
    // any other APTUR adds no clause at all.
    if (!f.allRecords && f.APTUR == QLatin1String("1")) c.sql = " WHERE S.TEKSICNO IN (SELECT TEKSICNO FROM ABONE)";
    if (!f.allRecords && f.APTUR == QLatin1String("2")) {
        c.sql = " WHERE S.TEKSICNO IN (SELECT TEKSICNO FROM MUKELLEF)";
    }
    if (f.occupation.isEmpty()) return c;
    data::Statement st(tr, "SELECT MESKOD FROM MESLEK WHERE MESLEK=:M");
    st.bind("M", f.occupation).execute();
    // A missing name binds -1 rather than dropping the clause, so the occupation filter stays in
    // force.
    c.meskod = st.next() ? st.integer("MESKOD") : -1;
    st.close();
    // The occupation test joins whatever clause is already there; for example, APTUR "1" with an
    // occupation gives " WHERE S.TEKSICNO IN (...) AND S.MESKOD=:MK".
    c.sql += c.sql.empty() ? " WHERE S.MESKOD=:MK" : " AND S.MESKOD=:MK";
    return c;
}

void bindCondition(data::Statement& st, const Condition& c) {
    // ":MK" appears in the SQL only when meskod is set, so binding it unconditionally would name a
    // parameter the statement lacks.
    if (c.meskod) st.bind("MK", *c.meskod);
}

}  // namespace

std::vector<RegistryRow> registryList(data::Transaction& tr, const RegistryFilter& filter) {
    const Condition c = condition(tr, filter);
    data::Statement st(tr, "SELECT S.TEKSICNO,S.TCKNO,S.ADI,S.SOYADI,S.TUR,S.KURUM FROM SICIL S" + c.sql +
                               (filter.byName ? " ORDER BY S.ADI,S.SOYADI,S.TEKSICNO" : " ORDER BY S.TEKSICNO"));
    bindCondition(st, c);
    st.execute();
    std::vector<RegistryRow> rows;
    while (st.next()) {
        rows.push_back({st.integer("TEKSICNO"), st.text("TCKNO"), st.text("ADI"), st.text("SOYADI"), st.text("TUR"),
                        st.text("KURUM")});
    }
    return rows;
}

std::vector<QString> occupations(data::Transaction& tr) {
    data::Statement st(tr, "SELECT MESLEK FROM MESLEK ORDER BY MESLEK");
    st.execute();
    std::vector<QString> names;
    while (st.next()) names.push_back(st.text("MESLEK"));
    return names;
}

QString outsideFilter(data::Transaction& tr, const RegistryFilter& filter, int teksicno) {
    const Condition c = condition(tr, filter);
    // With an empty condition this becomes " WHERE S.TEKSICNO=:TSN", so SAY counts at most the one
    // record.
    data::Statement st(tr, "SELECT COUNT(*) SAY FROM SICIL S" + c.sql +
                               (c.sql.empty() ? " WHERE" : " AND") + " S.TEKSICNO=:TSN");
    bindCondition(st, c);
    st.bind("TSN", teksicno).execute();
    st.one();
    if (st.integer("SAY") > 0) return {};
    // The text is chosen by APTUR alone, so any mode other than "1" gets the taxpayer wording.
    return filter.APTUR == QLatin1String("1") ? QStringLiteral("Bu Abone Seçmiş olduğunuz filtreye uygun değil.")
                                              : QStringLiteral("Bu Mükellef Seçmiş olduğunuz filtreye uygun değil.");
}

}  // namespace mrx::desk

/*
 * Reads the revenue accounts of one TUR whose ITUR is '2', ordered by YHKOD. findAccount searches
 * the rows that readAccounts returns, after turkishUpper has upper-cased both the search text and
 * each YHADI.
 */
#include "admin/account_list.h"

namespace mrx::admin {

std::vector<AccountRow> readAccounts(data::Transaction& tr, const QString& tur) {
    data::Statement st(tr,
                       "SELECT H.YHKOD,H.YHADI,H.GEC,H.KDV FROM HESKOD H "
                       "WHERE H.TUR=:TT AND H.ITUR='2' ORDER BY H.YHKOD");
    st.bind("TT", tur);
    std::vector<AccountRow> rows;
    while (st.next()) rows.push_back({st.text("YHKOD"), st.text("YHADI"), st.text("GEC"), st.text("KDV")});
    return rows;
}

QString turkishUpper(const QString& text) {
    QString upper;
    upper.reserve(text.size());
    for (const QChar ch : text) {
        // QChar::toUpper takes no locale and turns 'i' into dotless 'I', so i is mapped to İ by
        // hand and ı to I.
        if (ch == u'i') {
            upper += u'\u0130';
        } else if (ch == u'\u0131') {
            upper += u'I';
        } else {
            upper += ch.toUpper();
        }
    }
    return upper;
}

int findAccount(const std::vector<AccountRow>& rows, const QString& text) {
    const QString wanted = turkishUpper(text);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (turkishUpper(rows[i].YHADI).startsWith(wanted)) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace mrx::admin

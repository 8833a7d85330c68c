/*
 * Turns a choice and its ΣYTUTAR into dated instalment rows, stores them in GECTHS under a work
 * number and reads them back. paymentTable computes the rows, GECDOLDUR writes them and tableRows
 * reads them in KAYNO order.
 */
#include "restructuring/plan/payment_table.h"

namespace mrx::restructuring {

// For one payment amounts.lines is 1, so the table holds a single row due on the first date;
// line(k) gives the last amount when k equals lines.
std::vector<TableRow> paymentTable(const InstalmentChoice& choice, Money sumYTUTAR, const QDate& first) {
    const InstalmentAmounts amounts = instalmentAmounts(choice, sumYTUTAR);
    std::vector<TableRow> rows;
    int k = 0;
    for (const QDate& due : dueDates(first, amounts.lines)) {
        ++k;
        rows.push_back({k, due, amounts.line(k)});
    }
    return rows;
}

void GECDOLDUR(data::Transaction& tr, int gecno, const std::vector<TableRow>& rows) {
    data::Statement st(tr, "INSERT INTO GECTHS(USRNO,KAYNO,HARNO,THKTAR,TUTAR) VALUES(:X0,:X1,:X2,:X3,:X4)");
    for (const TableRow& r : rows) {
        // The instalment number k is written both as KAYNO and as HARNO.
        st.bind("X0", gecno).bind("X1", r.KAYNO).bind("X2", r.KAYNO).bind("X3", r.THKTAR).bind("X4", r.TUTAR);
        st.execute();
    }
}

std::vector<TableRow> tableRows(data::Transaction& tr, int gecno) {
    data::Statement st(tr, "SELECT KAYNO,THKTAR,TUTAR FROM GECTHS WHERE USRNO=:USR ORDER BY KAYNO");
    st.bind("USR", gecno);
    std::vector<TableRow> rows;
    while (st.next()) rows.push_back({st.integer("KAYNO"), st.date("THKTAR"), st.money("TUTAR")});
    return rows;
}

}  // namespace mrx::restructuring

#pragma once
// Rows of a query as text, for comparing what two runs wrote.

#include <QString>
#include <QStringList>

#include "data/database.h"

namespace mrx::test {

// Every row `st` reads, its columns as text joined by "|" (NULL as <null>);
// the columns are best cast to text in the query.
inline QStringList rowsAsText(data::Statement& st) {
    QStringList rows;
    while (st.next()) {
        QString row;
        for (int c = 0; c < st.columnCount(); ++c) row += (st.isNull(c) ? QStringLiteral("<null>") : st.text(c)) + '|';
        rows << row;
    }
    return rows;
}

}  // namespace mrx::test

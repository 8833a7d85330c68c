/*
 * Builds a registry record's display name from the SICIL columns of a statement's current row.
 */
#include "session/registry_name.h"

namespace mrx::session {

QString BILGI(const data::Statement& st) {
    // For a person, the outer trim drops the joining blank when ADI or SOYADI is empty.
    if (st.text("STUR").trimmed() == QLatin1String("G"))
        return (st.text("ADI").trimmed() + QLatin1Char(' ') + st.text("SOYADI").trimmed()).trimmed();
    return st.text("KURUM").trimmed();
}

}  // namespace mrx::session

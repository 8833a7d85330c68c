/*
 * Reads and writes the desks (VEZNE) and their user links (VEZUSR) inside the caller's
 * transaction. It also checks typed desk numbers, counters and text lengths, and builds the user
 * list offered for a desk. Only reloadOwnDesk opens and commits a transaction of its own, to copy
 * the workstation desk's series and counter into the session.
 */
#include "admin/desk_definitions.h"

#include <algorithm>

#include "admin/general_definitions.h"
#include "session/desk_checks.h"
#include "session/session.h"

namespace mrx::admin {

namespace {

// Both selects name their columns HNO and ACIK, so this one reader serves readDeskUsers and
// readAllUsers.
std::vector<UserChoice> readUsers(data::Statement& st) {
    std::vector<UserChoice> users;
    while (st.next()) users.push_back({st.integer("HNO"), st.text("ACIK")});
    return users;
}

}  // namespace

std::optional<int> parseDeskNumber(const QString& text) {
    // The receipt-number parser reads the trimmed text, and only 1..kDeskNumberMax is kept: " 12 "
    // gives 12, while "0" or "40000" gives nothing.
    const std::optional<int> number = parseReceiptNumber(text.trimmed());
    if (!number || *number <= 0 || *number > kDeskNumberMax) return std::nullopt;
    return number;
}

std::optional<int> parseDeskCounter(const QString& text) {
    const QString typed = text.trimmed();
    // A blank or whitespace-only cell counts as counter 0; any other text is left to the general
    // definitions' parser.
    return typed.isEmpty() ? std::optional<int>(0) : parseReceiptNumber(typed);
}

bool deskTextsFit(const DeskRow& desk) {
    // Lengths are counted in QString characters, so a 26-character name or a 5-character series
    // fails.
    return desk.VEZNE.size() <= kDeskNameLength && desk.SERI.size() <= kSeriesLength;
}

std::vector<DeskRow> readDesks(data::Transaction& tr) {
    data::Statement st(tr, "SELECT VEZNO,VEZNE,SERI,MAKNO FROM VEZNE ORDER BY VEZNO");
    std::vector<DeskRow> desks;
    while (st.next()) desks.push_back({st.integer("VEZNO"), st.text("VEZNE"), st.text("SERI"), st.integer("MAKNO")});
    return desks;
}

std::vector<UserChoice> readDeskUsers(data::Transaction& tr, int vezno) {
    data::Statement st(tr,
                       "SELECT V.USRNO HNO,U.ACIK FROM VEZUSR V LEFT JOIN USERS U ON U.HNO=V.USRNO "
                       "WHERE V.VEZNO=:VN ORDER BY V.USRNO");
    st.bind("VN", vezno);
    return readUsers(st);
}

std::vector<UserChoice> readAllUsers(data::Transaction& tr) {
    data::Statement st(tr, "SELECT HNO,ACIK FROM USERS ORDER BY HNO");
    return readUsers(st);
}

std::vector<UserChoice> deskUserChoices(data::Transaction& tr, bool loginOn) {
    std::vector<UserChoice> users = readAllUsers(tr);
    // The check stops user 0 from being listed twice when USERS already has a row numbered 0.
    const bool hasZero = std::ranges::any_of(users, [](const UserChoice& u) { return u.HNO == 0; });
    // The login-off user is put at the front of the drop-down, and only while login is off.
    if (!loginOn && !hasZero) users.insert(users.begin(), {0, QString::fromUtf8(kLoginOffUser)});
    return users;
}

bool insertDesk(data::Transaction& tr, const DeskRow& desk) {
    data::Statement st(tr, "INSERT INTO VEZNE (VEZNO,VEZNE,SERI,MAKNO) VALUES (:VN,:VEZNE,:SERI,:MK)");
    st.bind("VN", desk.VEZNO).bind("VEZNE", desk.VEZNE).bind("SERI", desk.SERI).bind("MK", desk.MAKNO);
    try {
        st.execute();
    } catch (const data::DbError& e) {
        // Only a duplicate key turns into false; every other database error is rethrown to the
        // caller.
        if (e.isDuplicateKey()) return false;  // the number is taken
        throw;
    }
    return true;
}

void updateDesk(data::Transaction& tr, const DeskRow& desk) {
    data::Statement st(tr, "UPDATE VEZNE SET VEZNE=:VEZNE,SERI=:SERI,MAKNO=:MK WHERE VEZNO=:VN");
    st.bind("VN", desk.VEZNO).bind("VEZNE", desk.VEZNE).bind("SERI", desk.SERI).bind("MK", desk.MAKNO);
    st.execute();
}

void deleteDesk(data::Transaction& tr, int vezno) {
    // The VEZUSR rows are deleted before the VEZNE row, in the same transaction, so no user link
    // is left for the removed desk number.
    for (const char* sql : {"DELETE FROM VEZUSR WHERE VEZNO=:VN", "DELETE FROM VEZNE WHERE VEZNO=:VN"}) {
        data::Statement st(tr, sql);
        st.bind("VN", vezno);
        st.execute();
    }
}

void insertDeskUser(data::Transaction& tr, int vezno, int usrno) {
    data::Statement st(tr, "INSERT INTO VEZUSR (VEZNO,USRNO) VALUES (:VN,:US)");
    st.bind("VN", vezno).bind("US", usrno);
    st.execute();
}

void changeDeskUser(data::Transaction& tr, int vezno, int from, int to) {
    // Only the link that matches both the desk and the old user changes; when none matches, the
    // statement changes nothing.
    data::Statement st(tr, "UPDATE VEZUSR SET USRNO=:TOUS WHERE VEZNO=:VN AND USRNO=:FROMUS");
    st.bind("VN", vezno).bind("FROMUS", from).bind("TOUS", to);
    st.execute();
}

void deleteDeskUser(data::Transaction& tr, int vezno, int usrno) {
    data::Statement st(tr, "DELETE FROM VEZUSR WHERE VEZNO=:VN AND USRNO=:US");
    st.bind("VN", vezno).bind("US", usrno);
    st.execute();
}

void reloadOwnDesk(session::Session& session) {
    data::Transaction tr(session.IBDATABASE(), {.readOnly = true});
    const int vezno = session.settings.VEZNO;
    // When the desk number is not in VEZNE, the session's SERI and MAKNO keep their values; the
    // read-only transaction is committed either way.
    if (session::deskExists(tr, vezno)) {
        const session::DeskInfo desk = session::loadDesk(tr, vezno, session.definitions.MAKNODUR);
        session.run.SERI = desk.SERI;
        session.run.MAKNO = static_cast<int>(desk.MAKNO);
    }
    tr.commit();
}

}  // namespace mrx::admin

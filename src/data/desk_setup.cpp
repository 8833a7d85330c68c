/*
 * Checks and writes new users and the first desk, all inside a transaction the caller owns.
 * addUser first runs check(), so bad input is refused before anything is written. It then takes
 * the next user number, writes the USERS row, places the user at a desk and writes one RIGHTS row
 * for each row of the named set. Last, it sets TANIM.UDUR to '1'. A UserRefused thrown after the
 * first insert leaves earlier rows in the transaction for the caller to roll back.
 */
#include "data/desk_setup.h"

#include <array>

#include "common/names.h"
#include "common/scramble.h"
#include "common/win1254.h"

namespace mrx::data {

namespace {

constexpr int kLoginLength = 10;  // USERS.USR
constexpr int kNameLength = 30;   // USERS.ACIK, ACIK1

// Eighteen right codes, each with the same letter in all four of G, K, D and S.
constexpr std::array<RightRow, 18> kAllRights{{
    {"1", "E", "E", "E", "E"},   {"5", "E", "E", "E", "E"},   {"11", "E", "E", "E", "E"},
    {"17", "E", "E", "E", "E"},  {"18", "E", "E", "E", "E"},  {"21", "E", "E", "E", "E"},
    {"22", "E", "E", "E", "E"},  {"23", "E", "E", "E", "E"},  {"24", "E", "E", "E", "E"},
    {"42", "E", "E", "E", "E"},  {"50", "E", "E", "E", "E"},  {"53", "E", "E", "E", "E"},
    {"55", "E", "E", "E", "E"},  {"60", "E", "E", "E", "E"},  {"218", "E", "E", "E", "E"},
    {"225", "E", "E", "E", "E"}, {"228", "E", "E", "E", "E"}, {"241", "E", "E", "E", "E"},
}};
// Collects and records, may not delete a collection; opens the surcharge
// items without changing them; changes the own password.
constexpr std::array<RightRow, 4> kCashierRights{{
    {"21", "E", "E", "E", "H"},
    {"23", "E", "E", "E", "E"},
    {"24", "E", "E", "H", "H"},
    {"50", "E", "E", "E", "E"},
}};

// Sizes count QString code units, so "Ayşe" has size 4; the text must also be encodable in
// Windows-1254.
bool fits(const QString& text, int least, int most) {
    return text.size() >= least && text.size() <= most && inWin1254(text);
}

void check(const NewUser& u) {
    if (hasControlCharacter(u.USR) || hasControlCharacter(u.ACIK) || hasControlCharacter(u.ACIK1)) {
        throw UserRefused(kControlInName);
    }
    // Leading or trailing whitespace is refused: " ali" fails because its trimmed form differs.
    if (!fits(u.USR, 1, kLoginLength) || u.USR.trimmed() != u.USR) {
        throw UserRefused("DİKKAT! Kullanıcı adı boşluksuz 1 ile 10 karakter olmalı..");
    }
    // The title may be empty (least 0); the full name may not.
    if (!fits(u.ACIK, 1, kNameLength) || !fits(u.ACIK1, 0, kNameLength)) {
        throw UserRefused("DİKKAT! Adı Soyadı 1 ile 30, unvanı en çok 30 karakter olmalı..");
    }
    if (!fits(u.password, 1, kPasswordLength)) {
        throw UserRefused("DİKKAT! Şifre 1 ile 5 karakter olmalı..");
    }
    // An unknown set name gives no rows, so it is refused here rather than producing a user
    // without rights.
    if (namedRights(u.rights).empty()) {
        throw UserRefused("DİKKAT! Yetki takımı all veya cashier olmalı..");
    }
}

}  // namespace

void writeFirstDesk(Transaction& tr) {
    Statement desk(tr,
                   "INSERT INTO VEZNE (VEZNO,VEZNE,SERI,MAKNO) SELECT :VN,:VEZNE,'A',0 FROM RDB$DATABASE "
                   "WHERE NOT EXISTS (SELECT 1 FROM VEZNE)");
    desk.bind("VN", kFirstDesk).bind("VEZNE", "Merkez Vezne");
    // execute() returns the affected rows; 0 means some desk already existed, so user 0 is not
    // placed a second time.
    if (desk.execute() == 0) return;
    Statement user(tr, "INSERT INTO VEZUSR (VEZNO,USRNO,SERI,MAKNO) VALUES (:VN,0,'A',0)");
    user.bind("VN", kFirstDesk).execute();
}

std::vector<RightRow> namedRights(const QString& name) {
    if (name == QLatin1String("all")) return {kAllRights.begin(), kAllRights.end()};
    if (name == QLatin1String("cashier")) return {kCashierRights.begin(), kCashierRights.end()};
    return {};
}

QStringList rightSetNames() { return {QStringLiteral("all"), QStringLiteral("cashier")}; }

AddedUser addUser(Transaction& tr, const NewUser& u) {
    check(u);
    AddedUser added;
    // COALESCE makes the first user of an empty table number 1.
    Statement next(tr, "SELECT COALESCE(MAX(HNO),0)+1 HNO FROM USERS");
    next.one();
    added.HNO = next.integer("HNO");
    // The name is free when the row is written: checked in the insert itself.
    Statement user(tr,
                   "INSERT INTO USERS (HNO,USR,PSSWD,ACIK,ACIK1,OZEL) SELECT :HNO,:USR,:PW,:ACIK,:ACIK1,0 "
                   "FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM USERS WHERE USR=:USR)");
    user.bind("HNO", added.HNO).bind("USR", u.USR).bind("ACIK", u.ACIK).bind("ACIK1", u.ACIK1);
    user.bindBytes("PW", scramblePassword(u.password, u.offset));
    if (user.execute() != 1) throw UserRefused("DİKKAT! Bu kullanıcı adı zaten var..");

    // The desk's own SERI is copied; a missing desk inserts no row.
    Statement desk(tr, "INSERT INTO VEZUSR (VEZNO,USRNO,SERI,MAKNO) SELECT VEZNO,:HNO,SERI,0 FROM VEZNE "
                       "WHERE VEZNO=:VN");
    desk.bind("HNO", added.HNO).bind("VN", u.desk);
    if (desk.execute() != 1) throw UserRefused("DİKKAT! Vezne bulunamadı..");

    Statement rights(tr, "INSERT INTO RIGHTS (HNO,KOD,G,K,D,S) VALUES (:HNO,:KOD,:G,:K,:D,:S)");
    rights.bind("HNO", added.HNO);
    // HNO stays bound; only the code and its letters are rebound for each row.
    for (const RightRow& r : namedRights(u.rights)) {
        rights.bind("KOD", r.KOD).bind("G", r.G).bind("K", r.K).bind("D", r.D).bind("S", r.S).execute();
    }
    Statement login(tr, "UPDATE TANIM SET UDUR='1' WHERE UDUR IS DISTINCT FROM '1'");
    // IS DISTINCT FROM also matches a NULL, so a row counts whenever UDUR was anything but '1'.
    added.loginSwitchedOn = login.execute() > 0;
    return added;
}

}  // namespace mrx::data

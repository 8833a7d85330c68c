/*
 * Writes the demo's enforcement files, usage classes and property declaration details, then closes
 * one file at the desk. The first three steps share one transaction on a connection attached with
 * the caller's parameters, and that transaction commits before the closing starts. The closing
 * runs through a session logged in at desk 1, which opens its own connection and must find the
 * ICRA rows already there. Any failed step throws a DbError from fail().
 */
#include "sample/demo_enforcement.h"

#include <QSettings>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "common/datetime.h"
#include "reports/lists/enforcement.h"
#include "session/desk_checks.h"
#include "session/session.h"

namespace mrx::sample::demo {

namespace {

// The file closed at the desk. writeFiles makes an ICRA row for it only if some THKTHS line
// carries ICRANO 41.
constexpr int kClosedFile = 41;

// Each failure becomes a DbError under "demo" with the text "what: why", e.g. "file 41: " followed
// by the closing's message.
[[noreturn]] void fail(const QString& what, const QString& why) {
    throw data::DbError("demo", (what + ": " + why).toStdString());
}

// One ICRA row per file number the lines carry, dated a month after its
// earliest due date; every file open.
void writeFiles(data::Transaction& tr) {
    // Groups the lines by file number and skips lines with ICRANO 0. Each file takes the smallest
    // TUR, record and subscriber of its lines. Its date is a month after its earliest due date,
    // e.g. lines due 15.03 and 20.04 give 15.04.
    data::executeImmediate(tr,
                           "INSERT INTO ICRA (ICRANO,TUR,TEKSICNO,MUKNO,TARIH,DURUM)"
                           " SELECT ICRANO,MIN(TUR),MIN(TEKSICNO),MIN(MUKNO),DATEADD(1 MONTH TO MIN(VTAR)),'A'"
                           " FROM THKTHS WHERE ICRANO>0 GROUP BY ICRANO");
}

// Codes "1" to "3", the same texts writeDeclarationDetails gives buildings through
// CAST(MOD(BHARNO,3)+1).
void writeUsageClasses(data::Transaction& tr) {
    data::Statement st(tr, "INSERT INTO KULSEK (KSKOD,ACIK) VALUES (:KS,:ACIK)");
    const char* const kClasses[] = {"Mesken", "İşyeri", "Sanayi"};
    int code = 0;
    for (const char* text : kClasses) st.bind("KS", QString::number(++code)).bind("ACIK", text).execute();
}

// The declarations of the working year: quarters and streets spread over
// the property office's, usage classes over buildings, land classes over
// fields; then taxpayer 20001's flat, in the quarter after its field's and
// on the same street code.
void writeDeclarationDetails(data::Transaction& tr, int year) {
    // The inner query counts the type "2" streets of each quarter. NM is the number of such
    // quarters and NC the smallest of those counts, so a street code of 1..NC stays within every
    // quarter's count.
    data::Statement places(tr,
                           "SELECT COUNT(DISTINCT MKOD) NM,MIN(N) NC FROM (SELECT MKOD,COUNT(*) N FROM CADDE"
                           " WHERE TUR='2' GROUP BY MKOD)");
    places.one();
    const int quarters = places.integer("NM");
    const int streets = places.integer("NC");
    // Two quarters are needed for the flat to lie in a quarter other than its field's; with NM 1,
    // MOD(x,1)+1 is always 1.
    if (quarters < 2 || streets < 1) fail(QStringLiteral("declarations"), QStringLiteral("no property streets"));
    places.close();
    // Spreads every declaration by its number. With NM 4 and BHARNO 10, MKOD is 3. Only buildings
    // (EMTUR '1') get KULSEK, only fields ('3') get ACKOD, and other kinds get NULL or 0.
    data::Statement all(tr,
                        "UPDATE BEYAN SET YIL=:YL,MKOD=MOD(BHARNO,:NM)+1,CKOD=MOD(BHARNO,:NC)+1,"
                        "KULSEK=IIF(EMTUR='1',CAST(MOD(BHARNO,3)+1 AS VARCHAR(30)),NULL),"
                        "ACKOD=IIF(EMTUR='3',MOD(BHARNO,3)+1,0)");
    all.bind("YL", QString::number(year)).bind("NM", quarters).bind("NC", streets).execute();
    // Copies the taxpayer's lowest-numbered declaration as a new building numbered one past the
    // table's highest. MOD(MKOD,NM)+1 moves it to the next quarter and wraps round, e.g. with NM
    // 4, quarter 4 becomes 1. It keeps the same CKOD.
    data::Statement flat(tr,
                         "INSERT INTO BEYAN (MUKNO,BHARNO,EMTUR,EMHARNO,YIL,MKOD,CKOD,PAFTA,ADA,PARSEL,CILT,SAYFA,"
                         "APT,KAPI,DAIRE,KULSEK,ACKOD,ACIK,YUZOLC,VERMAT,THKTUT,HESTUR,THKFISNO)"
                         " SELECT B.MUKNO,(SELECT MAX(BHARNO)+1 FROM BEYAN),'1',B.BHARNO+1,B.YIL,MOD(B.MKOD,:NM)+1,"
                         "B.CKOD,'14','212','9','4','37','Gül Apt.','12','4','1',0,'Mesken',120,2400000,2400,'1',0"
                         " FROM BEYAN B WHERE B.MUKNO=:MN AND B.BHARNO=(SELECT MIN(BHARNO) FROM BEYAN WHERE MUKNO=:MN)");
    flat.bind("NM", quarters).bind("MN", kDeclaringTaxpayer);
    // A count other than 1 means the taxpayer has no declaration to copy.
    if (flat.execute() != 1) fail(QStringLiteral("declarations"), QString::number(kDeclaringTaxpayer));
}

// The chief cashier closes file 41 at desk 1, as the desk's "İcra Kapat" does.
void closeFile(const data::Database& db, const QDate& today) {
    // The session's settings go to a file in a temporary directory, which is removed with its
    // contents when closeFile returns.
    QTemporaryDir dir;
    session::Session s(std::make_unique<QSettings>(dir.filePath("MRX.conf"), QSettings::IniFormat));
    s.settings.YIL = QString::number(today.year());
    s.settings.VEZNO = 1;
    s.switchDatabase(db.params());
    // An empty text means the login succeeded; otherwise it is the refusal shown to the user.
    const QString refused = session::logInAtDesk(s, QStringLiteral("SOZTURK"), QStringLiteral("1234"));
    if (!refused.isEmpty()) fail(QStringLiteral("SOZTURK"), refused);
    const reports::lists::ClosingResult closed = reports::lists::EnforcementClosing(s).close(
        {kClosedFile, QStringLiteral("Borç icra dairesine ödendi"), formatDate(today.addMonths(-1))});
    // Both checks are needed, because the closing can succeed without releasing the file's lines.
    if (!closed.done || !closed.linesReleased) fail(QStringLiteral("file 41"), closed.message);
}

}  // namespace

// The inner scope ends the transaction and its connection after the commit, before closeFile logs
// in on a connection of its own.
void writeEnforcementAndDeclarations(const data::Database& db, const QDate& today) {
    {
        data::Database own = data::Database::attach(db.params());
        data::Transaction tr(own);
        writeFiles(tr);
        writeUsageClasses(tr);
        writeDeclarationDetails(tr, today.year());
        tr.commit();
    }
    closeFile(db, today);
}

}  // namespace mrx::sample::demo

/*
 * Tests how workstation settings are read, filled with defaults, narrowed and written back, and
 * how database credentials, connection parameters and installation codes are derived.
 * readWorkstationSettings writes a default for every missing key into the store and returns typed,
 * trimmed values. writeClosingSettings writes back only some of those values. readCredential
 * prefers the environment over the store. The fixture gives each test its own INI file in a
 * temporary folder, a clock fixed at 2027-03-04 that sets the default year, and a fixed program
 * folder that sets the default data path.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include "session/installation.h"
#include "session/settings.h"
#include "common/clock.h"
#include "support/env_guard.h"
#include "support/test_db.h"

namespace mrx::session {
namespace {

class SettingsStore : public testing::Test {
protected:
    QTemporaryDir dir{test::testTempRoot() + "/settings-XXXXXX"};
    QSettings store{dir.filePath("MRX.conf"), QSettings::IniFormat};
    // The clock fixes the year default: 2027 here, so YIL defaults to "2027".
    FixedClock clock{QDateTime(QDate(2027, 3, 4), QTime(9, 5, 33))};
    // YOL defaults to this folder plus "/DATA", in native separators.
    QString here = QStringLiteral("/kurum/vezne");
};

TEST_F(SettingsStore, EmptyStoreGetsEveryValueWithItsDefault) {
    const session::WorkstationSettings s = session::readWorkstationSettings(store, clock, here);
    const QString folder = QDir::toNativeSeparators(here + "/DATA");
    const std::vector<std::pair<const char*, QVariant>> expected{
        {"YIL", "2027"},   {"YOL", folder},    {"SRV", ""},       {"BFORM", ""},
        {"ABNFRM", "0"},   {"THKFRM", "0"},    {"THSFRM", "0"},   {"ARAABN", "0"},
        {"ARASIC", "0"},   {"ARATUR", "U"},    {"ARASEK", "H"},   {"VEZNO", "0"},
        {"NVIYOL", ""},    {"KPSVER", ""},     {"STSAT", "H"},    {"TCKONT", "E"},
        {"THSARA", ""},    {"GICMAL", "E"},    {"MAKBUZPRN", -1}, {"APTUR", "0"},
        {"BORCGEC", "H"},  {"USR", ""},        {"ASitil", "Windows"}, {"ChSet", ""},
        // Beside the index the printer's name, since the list's order changes;
        // the password offset of a new installation.
        {"MAKBUZPRNAD", ""}, {"SFRKAY", 7},
        // The standard program: no feature of one installation.
        {"KURULUM", ""}, {"SERVISUSR", "DORVA"},
        // No card library and no simulated reader until one is set.
        {"KARTLIB", ""}, {"KARTSIM", ""}, {"KARTKOD", ""}, {"KARTTAHSIS", ""}, {"KARTBAKIM", ""},
    };
    // A second QSettings object on the same file checks what the read stored, not only what it
    // returned.
    QSettings reread(store.fileName(), QSettings::IniFormat);
    for (const auto& [name, value] : expected) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(reread.contains(name));
        EXPECT_EQ(reread.value(name).toString(), value.toString());
    }
    // The count proves no key beyond the listed ones was written.
    EXPECT_EQ(reread.allKeys().size(), static_cast<qsizetype>(expected.size()));
    EXPECT_EQ(s.YIL, "2027");
    EXPECT_EQ(s.YOL, folder);
    EXPECT_EQ(s.MAKBUZPRN, -1);
    EXPECT_EQ(s.STIL, "Windows");
}

TEST_F(SettingsStore, StoredValuesWinOverDefaultsAndAreCut) {
    store.setValue("YIL", "20245");
    store.setValue("BFORM", "12");
    store.setValue("ChSet", "1x");
    store.setValue("ARATUR", "K");
    store.setValue("VEZNO", "3");
    store.setValue("ASitil", "Luna");
    const session::WorkstationSettings s = session::readWorkstationSettings(store, clock, here);
    // BFORM "12" gives PENCERE "1" and ChSet "1x" gives CHSET "1": only the first character is
    // kept.
    EXPECT_EQ(s.YIL, "20245");  // never cut: cut, it would open another year's file; the session refuses it
    EXPECT_EQ(s.PENCERE, "1");
    EXPECT_EQ(s.CHSET, "1");
    EXPECT_EQ(s.ARATUR, "K");
    EXPECT_EQ(s.VEZNO, 3);
    EXPECT_EQ(s.STIL, "Luna");
    // A stored value that differs from the default is left as it is in the store.
    EXPECT_EQ(store.value("ARATUR").toString(), "K");
}

TEST_F(SettingsStore, ReceiptPrinterFallsBackToMinusOne) {
    // Non-numeric, empty, partly numeric ("2x") and absent values all give -1. "2" and the integer
    // 3 are parsed. "-1" stays -1. Each case sets or removes the key itself, so the order of the
    // cases doesn't matter.
    const std::vector<std::pair<QVariant, int>> cases{
        {"abc", -1}, {"", -1}, {"2x", -1}, {QVariant(), -1}, {"2", 2}, {3, 3}, {"-1", -1},
    };
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored.toString().toStdString());
        if (stored.isValid()) store.setValue("MAKBUZPRN", stored);
        else store.remove("MAKBUZPRN");
        EXPECT_EQ(session::readWorkstationSettings(store, clock, here).MAKBUZPRN, expected);
    }
}

TEST_F(SettingsStore, DeskThatIsNotANumberIsNoDesk) {
    store.setValue("VEZNO", "abc");
    // A desk number that fails to parse becomes 0, not an error.
    EXPECT_EQ(session::readWorkstationSettings(store, clock, here).VEZNO, 0);
}

TEST_F(SettingsStore, ClosingKeepsServerFolderIdentitySwitchAndCharacterSet) {
    store.setValue("SRV", "eski");
    store.setValue("YOL", "/eski/yol");
    store.setValue("TCKONT", "H");
    store.setValue("ChSet", "1");
    session::WorkstationSettings s;
    s.YIL = "2030";
    s.SRV = "yeni";
    s.YOL = "/yeni/yol";
    s.TCKONT = "E";
    s.CHSET = "";
    s.USR = "AYSE";
    s.VEZNO = 4;
    s.MAKBUZPRN = 2;
    s.STIL = "Auric";
    // Only YIL, USR, VEZNO, MAKBUZPRN and ASitil come from s. The new SRV, YOL, TCKONT and CHSET
    // values ("yeni", "/yeni/yol", "E", "") are ignored, and the stored ones stay.
    session::writeClosingSettings(store, s);
    EXPECT_EQ(store.value("SRV").toString(), "eski");
    EXPECT_EQ(store.value("YOL").toString(), "/eski/yol");
    EXPECT_EQ(store.value("TCKONT").toString(), "H");
    EXPECT_EQ(store.value("ChSet").toString(), "1");
    EXPECT_EQ(store.value("YIL").toString(), "2030");
    EXPECT_EQ(store.value("USR").toString(), "AYSE");
    EXPECT_EQ(store.value("VEZNO").toString(), "4");
    EXPECT_EQ(store.value("MAKBUZPRN").toInt(), 2);
    EXPECT_EQ(store.value("ASitil").toString(), "Auric");
}

TEST_F(SettingsStore, TheFileIsTheUsersAloneAfterAStart) {
    // A new workstation's file and the folder made for it, and an older
    // installation's file that everybody could read.
    constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    // Neither "yeni" nor "yeni/DORVA" exists yet, so the read must create both folders as
    // owner-only with execute, and the file as owner read/write only.
    const QString fresh = dir.filePath("yeni/DORVA/MRX.conf");
    QSettings freshStore(fresh, QSettings::IniFormat);
    (void)session::readWorkstationSettings(freshStore, clock, here);
    EXPECT_EQ(QFileInfo(fresh).permissions(), kOwnerOnly);
    EXPECT_EQ(QFileInfo(dir.filePath("yeni/DORVA")).permissions(), kOwnerOnly | QFile::ExeOwner | QFile::ExeUser);
    EXPECT_EQ(QFileInfo(dir.filePath("yeni")).permissions(), kOwnerOnly | QFile::ExeOwner | QFile::ExeUser);

    store.setValue("USR", "AYSE");
    // sync makes sure the file exists on disk before its mode is widened to readable by group and
    // others.
    store.sync();
    ASSERT_TRUE(QFile::setPermissions(store.fileName(), kOwnerOnly | QFile::ReadGroup | QFile::ReadOther));
    (void)session::readWorkstationSettings(store, clock, here);
    EXPECT_EQ(QFileInfo(store.fileName()).permissions(), kOwnerOnly);
    // Narrowing the mode keeps the file's contents.
    EXPECT_EQ(store.value("USR").toString(), "AYSE");
}

using test::EnvGuard;

// Without a keychain (these tests have no application object to ask one
// with) the store's password is the one an older installation left there.
TEST_F(SettingsStore, FirebirdsVariablesOverrideTheStoresCredentialWhichIsNeverWritten) {
    EnvGuard user("ISC_USER");
    EnvGuard password("ISC_PASSWORD");
    qunsetenv("ISC_USER");
    qunsetenv("ISC_PASSWORD");
    // With neither the variables nor the store set, the user is "SYSDBA" and the password is
    // empty.
    session::Credential c = session::readCredential(store);
    EXPECT_EQ(c.user, "SYSDBA");
    EXPECT_EQ(c.password, "");

    qputenv("ISC_USER", "VEZNE");
    qputenv("ISC_PASSWORD", "ortam");
    c = session::readCredential(store);
    EXPECT_EQ(c.user, "VEZNE");
    EXPECT_EQ(c.password, "ortam");

    store.setValue("DBUSER", "KASA");
    store.setValue("DBPASS", "ayar");
    // The store's DBUSER/DBPASS are used only once the variables are unset, as the next read
    // shows.
    c = session::readCredential(store);
    EXPECT_EQ(c.user, "VEZNE");
    EXPECT_EQ(c.password, "ortam");
    qunsetenv("ISC_USER");
    qunsetenv("ISC_PASSWORD");
    c = session::readCredential(store);
    EXPECT_EQ(c.user, "KASA");
    EXPECT_EQ(c.password, "ayar");

    store.remove("DBUSER");
    store.remove("DBPASS");
    session::WorkstationSettings s = session::readWorkstationSettings(store, clock, here);
    // A full read and closing write must not add the credential keys back.
    session::writeClosingSettings(store, s);
    EXPECT_FALSE(store.contains("DBUSER"));
    EXPECT_FALSE(store.contains("DBPASS"));
}

TEST(ConnectParams, CharacterSetOnlyForOne) {
    const session::Credential cred{"SYSDBA", ""};
    // Only the character-set value "1" turns on win1254. "" and "2" leave it off, and the database
    // string, including a "srv:" prefix, passes through unchanged.
    EXPECT_TRUE(session::connectParams("/v/MRX2026.GDB", "1", cred).win1254);
    EXPECT_FALSE(session::connectParams("/v/MRX2026.GDB", "", cred).win1254);
    EXPECT_FALSE(session::connectParams("/v/MRX2026.GDB", "2", cred).win1254);
    EXPECT_EQ(session::connectParams("srv:/v/MRX2026.GDB", "1", cred).database, "srv:/v/MRX2026.GDB");
}

TEST(InstallationFeatures, CodesInAnyCaseAndSeparatorUnknownOnesKept) {
    const session::Installation none = session::installationFeatures(QString());
    EXPECT_FALSE(none.entryScreen4 || none.hideDelete || none.ticketCollection || none.voucherCheck ||
                 none.shortDescription || none.accrualLine);
    // Codes are split on spaces, semicolons and commas and matched in any case. Four of the flags
    // are set and two stay off. The one unmatched code, "KASA", is kept in its original case.
    const session::Installation some = session::installationFeatures(QStringLiteral(" thslst4; SILYOK ,acik30 KASA thkacik"));
    EXPECT_TRUE(some.entryScreen4);
    EXPECT_TRUE(some.hideDelete);
    EXPECT_TRUE(some.shortDescription);
    EXPECT_TRUE(some.accrualLine);
    EXPECT_FALSE(some.ticketCollection);
    EXPECT_FALSE(some.voucherCheck);
    EXPECT_EQ(some.unknown, QStringList{QStringLiteral("KASA")});
}

TEST_F(SettingsStore, InstallationCodesAreReadButNeverRewrittenAtClose) {
    store.setValue("KURULUM", "BILET");
    session::WorkstationSettings s = session::readWorkstationSettings(store, clock, here);
    EXPECT_EQ(s.KURULUM, "BILET");
    s.KURULUM = "FISKONT";
    // KURULUM is read into s, but the closing write leaves the stored "BILET" in place.
    session::writeClosingSettings(store, s);
    EXPECT_EQ(store.value("KURULUM").toString(), "BILET");
}

}  // namespace
}  // namespace mrx::session

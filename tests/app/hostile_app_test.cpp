// Hostile text typed into the login, the password change and the system
// settings: the screen's own message or what was typed stored exactly, never
// a raw database error, never a write of a refused value, and never a file
// made where the operator did not point.

#include "support/screen_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include "session/database_file.h"
#include "app/frm_pasdeg.h"
#include "app/frm_psswd.h"
#include "app/frm_system.h"
#include "session/passwords.h"
#include "support/fb_server.h"
#include "support/hostile.h"

namespace mrx::app {
namespace {

using test::find;

// Every file under `folder`, with its size.
QStringList filesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        files << it.filePath() + "=" + QString::number(it.fileInfo().size());
    }
    files.sort();
    return files;
}

class HostileAppInput : public test::ScreenTest {
protected:
    void SetUp() override {
        test::ScreenTest::SetUp();
        test::execute(db.db(), "INSERT INTO USERS (HNO,USR,ACIK) VALUES (1,'AYILMAZ','Ayşe Yılmaz')");
        setPassword("1234");
    }
    void setPassword(const QString& plain) {
        data::Transaction tr(db.db());
        ASSERT_TRUE(session::storePassword(tr, "AYILMAZ", plain, session.settings.SFRKAY));
        tr.commit();
    }
    QByteArray committedPassword() {
        data::Transaction tr(db.db(), {.readOnly = true});
        return session::storedPassword(tr, "AYILMAZ").value_or("(none)");
    }
    // One press of "Tamam"; the message it gave.
    QString login(const QString& name, const QString& password) {
        messages.clear();
        TFRMPSSWD screen(session);
        find<QLineEdit>(screen, "Edit1")->setText(name);
        find<QLineEdit>(screen, "Edit2")->setText(password);
        screen.BitBtn2Click();
        return screen.loginResult() == kLoginAccepted ? QString() : messages.shown().join('|');
    }
};

// ------------------------------------------------------------------ login

TEST_F(HostileAppInput, LoginRefusesHostileNamesAndPasswords) {
    mrx::test::expectNothingWritten(db.db(), messages, "Edit1", [&](const QString& v) {
        EXPECT_EQ(login(v, "1234"), QString::fromUtf8(kUnknownUser)) << v.left(40).toStdString();
    });
    mrx::test::expectNothingWritten(db.db(), messages, "Edit2", [&](const QString& v) {
        EXPECT_EQ(login("AYILMAZ", v), QString::fromUtf8(kWrongPassword)) << v.left(40).toStdString();
    });
}

TEST_F(HostileAppInput, APasswordWithLettersTheCodePageLacksNeverMatches) {
    // Stored by another module of the suite: a question mark is a password
    // character like any other.
    setPassword("?1");
    EXPECT_EQ(login("AYILMAZ", "?1"), QString());
    for (const char* typed : {"中1", "ب1"}) {
        EXPECT_EQ(login("AYILMAZ", QString::fromUtf8(typed)), QString::fromUtf8(kWrongPassword)) << typed;
    }
}

// -------------------------------------------------------- password change

TEST_F(HostileAppInput, OldPasswordThatIsHostileChangesNothing) {
    TFRMPASDEG screen(session);
    mrx::test::expectNothingWritten(db.db(), messages, "Edit2", [&](const QString& v) {
        screen.prepare("AYILMAZ", true);
        find<QLineEdit>(screen, "Edit2")->setText(v);
        find<QLineEdit>(screen, "DBEdit3")->setText("5678");
        find<QLineEdit>(screen, "Edit1")->setText("5678");
        screen.BitBtn1Click();
        EXPECT_EQ(messages.shown(), QStringList{QString::fromUtf8(kOldPasswordWrong)}) << v.left(40).toStdString();
    });
}

TEST_F(HostileAppInput, NewPasswordIsStoredExactlyOrRefused) {
    TFRMPASDEG screen(session);
    QLineEdit* fresh = find<QLineEdit>(screen, "DBEdit3");
    QString current = "1234";
    mrx::test::typeEach(messages, "DBEdit3", [&](const QString& v) {
        SCOPED_TRACE(v.left(40).toStdString());
        screen.prepare("AYILMAZ", true);
        find<QLineEdit>(screen, "Edit2")->setText(current);
        fresh->setText(v);  // the box holds five characters
        const QString typed = fresh->text();
        find<QLineEdit>(screen, "Edit1")->setText(typed);
        const QByteArray before = committedPassword();
        screen.BitBtn1Click();
        // A character the code page lacks would be stored as '?'; every other
        // hostile value, cut to the box's five characters, becomes the password.
        if (v.isEmpty() || v == QStringLiteral("中文字符 العربية עברית")) {
            EXPECT_EQ(messages.shown(), QStringList{QString::fromUtf8(kCheckPassword)});
            EXPECT_EQ(screen.tag(), 0);
            EXPECT_EQ(committedPassword(), before);
            return;
        }
        EXPECT_TRUE(messages.shown().isEmpty()) << messages.last().toStdString();
        EXPECT_EQ(screen.tag(), 1);
        EXPECT_EQ(committedPassword(), scramblePassword(typed, session.settings.SFRKAY));
        EXPECT_EQ(login("AYILMAZ", typed), QString());
        current = typed;
    });
    EXPECT_NE(current, "1234");  // some hostile text did become a password
}

// ------------------------------------------------------------ system settings

class HostileSettings : public HostileAppInput {
protected:
    void SetUp() override {
        HostileAppInput::SetUp();
        screen.prepare();
    }
    struct Snapshot {
        std::string database;
        QStringList store;
        QStringList files;
    };
    Snapshot snapshot(const QString& folder) {
        QStringList store;
        for (const char* key : {"YIL", "SRV", "YOL", "ChSet"}) store << session.store().value(key).toString();
        return {session.IBDATABASE().params().database, store, filesUnder(folder)};
    }
    // Types each value into `field` over the stored settings and saves. The
    // values in `taken` (every value when `refusal` is null) put the program
    // on the typed database and the store holds what was typed; every other
    // value is refused with `refusal` and nothing changes. No file appears in
    // `folder`, nor the file the settings name.
    void drive(const char* field, const QString& folder, const char* refusal, const QStringList& taken = {},
               const std::function<bool(const QString&)>& dialled = {}) {
        mrx::test::typeEach(messages, field, [&](const QString& v) {
            if (dialled && !dialled(v)) return;
            SCOPED_TRACE(std::string(field) + " <- " + v.left(40).toStdString());
            screen.prepare();
            screen.setTag(0);
            find<QLineEdit>(screen, field)->setText(v);
            const QString full = find<QLabel>(screen, "STFULL")->text();
            const bool existed = QFileInfo::exists(full);
            const Snapshot before = snapshot(folder);
            screen.BitBtn2Click();
            EXPECT_EQ(QFileInfo::exists(full), existed) << full.left(80).toStdString();
            if (refusal != nullptr && !taken.contains(v)) {
                EXPECT_EQ(screen.tag(), 0);
                EXPECT_EQ(messages.shown(), QStringList{QString::fromUtf8(refusal)});
                const Snapshot after = snapshot(folder);
                EXPECT_EQ(after.database, before.database);
                EXPECT_EQ(after.store, before.store);
                EXPECT_EQ(after.files, before.files);
                return;
            }
            EXPECT_EQ(screen.tag(), 1);
            EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
            EXPECT_EQ(QString::fromStdString(session.IBDATABASE().params().database), full);
            const QStringList typed{find<QLineEdit>(screen, "MaskEdit1")->text().remove(' '),
                                    find<QLineEdit>(screen, "Edit1")->text(), find<QLineEdit>(screen, "Edit2")->text(),
                                    find<QLineEdit>(screen, "EDCSET")->text()};
            EXPECT_EQ(snapshot(folder).store, typed);
        });
    }

    TFRMSYSTEM screen{session};
};

TEST_F(HostileSettings, LocalFolderYearAndCharacterSet) {
    // No hostile value names an existing folder, nor a year of an existing
    // file; the character set is stored as typed.
    drive("Edit2", db.folder(), "DİKKAT! Veritabanı Yolu Bulunamadı..!");
    drive("MaskEdit1", db.folder(), "DİKKAT! Veritabanı Dosyası Bulunamadı..!");
    drive("EDCSET", db.folder(), nullptr);
    EXPECT_TRUE(session.connected());
}

TEST_F(HostileSettings, ServerNamesAreRefusedAndNoneIsTheLocalFile) {
    // A name of digits and full stops is an address on the network
    // ("31.02.2026" is 31.2.7.234): a test dials no such place.
    static const QRegularExpression address(QStringLiteral("^[0-9.]+$"));
    // An empty server name is the local file.
    drive("Edit1", db.folder(), "Veritabanı Tanımlarında Hata Var", {QString()},
          [](const QString& v) { return !address.match(v).hasMatch(); });
    EXPECT_TRUE(session.connected());
}

TEST_F(HostileSettings, FolderAndYearOnAServerOpenNoOtherFile) {
    if (!mrx::test::FirebirdServer::available()) GTEST_SKIP() << "no Firebird server package";
    QTemporaryDir served(mrx::test::testTempRoot() + "/served-XXXXXX");
    mrx::test::FirebirdServer server(served.path());
    const data::ConnectParams params = server.params(served.filePath("MRX2026.GDB"));
    data::Database::create(params).detach();
    session.store().setValue("DBUSER", QString::fromStdString(params.user));
    session.store().setValue("DBPASS", QString::fromStdString(params.password));
    session.store().setValue("SRV", QStringLiteral("127.0.0.1/%1").arg(server.port()));
    session.store().setValue("YOL", served.path());
    for (const char* field : {"Edit2", "MaskEdit1"}) drive(field, served.path(), "Veritabanı Tanımlarında Hata Var");
    // The settings as stored do reach the served database.
    screen.prepare();
    screen.BitBtn2Click();
    EXPECT_EQ(screen.tag(), 1) << messages.last().toStdString();
    EXPECT_EQ(session.IBDATABASE().params().database, server.connectionString(served.filePath("MRX2026.GDB")));
    session.disconnect();
    data::Database::attach(params).drop();  // a server holding no database stops at once
}

}  // namespace
}  // namespace mrx::app

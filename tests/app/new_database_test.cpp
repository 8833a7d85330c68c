// A work year made in an empty folder with the operator's tool alone, as the
// README tells, opened by the program with the user the tool added.

#include "support/screen_fixture.h"

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QTableWidget>

#include "session/desk_checks.h"
#include "app/frm_menu.h"
#include "app/program_screens.h"
#include "session/rights_rules.h"
#include "common/clock.h"
#include "support/screen_hooks.h"

namespace mrx::app {
namespace {

struct AdminRun {
    int exitCode = -1;
    QString output;
    QString errors;
};

// Runs the operator's tool with `input` on its standard input and its
// workstation settings in `configHome`.
AdminRun runAdmin(const QStringList& arguments, const QString& configHome, const QByteArray& input = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", configHome);
    process.setProcessEnvironment(environment);
    process.start(MRX_ADMIN_PATH, arguments);
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Chooses the first desk of the desk choice once it is shown.
void chooseFirstDesk(QObject* context) {
    auto* poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, context, [poll] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != QLatin1String("FRMVEZ")) return;
        poll->stop();
        dialog->findChild<QTableWidget*>("DBGrid1")->setCurrentCell(0, 0);
        dialog->findChild<QPushButton*>("BitBtn1")->click();  // "F5-Seç"
    });
    poll->start(20);
}

TEST(NewDatabase, OpensAtTheHomeScreenWithTheUserTheToolAdded) {
    ui::RecordingMessages messages;
    FixedClock clock{QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC)};
    mrx::test::ScreenHooks hooks(messages, clock);
    QTemporaryDir dir(mrx::test::testTempRoot() + "/newdb-XXXXXX");
    const QString folder = QDir(dir.path()).filePath("DATA");
    const QString config = QDir(dir.path()).filePath("config");

    const AdminRun created = runAdmin({"create", "--year", "2026", "--folder", folder}, config);
    ASSERT_EQ(created.exitCode, 0) << created.errors.toStdString();
    const AdminRun added = runAdmin({"user", "add", "--year", "2026", "--folder", folder, "--user", "VEZNEDAR",
                                     "--name", "Yeni Veznedar", "--desk", "1", "--rights", "cashier"},
                                    config, "4321\n");
    ASSERT_EQ(added.exitCode, 0) << added.errors.toStdString();

    // A workstation that has never chosen a desk.
    auto store = test::storeFor(dir, folder);
    store->remove("VEZNO");
    session::Session session(std::move(store));
    TFRMMENU menu(session, test::programScreens());
    test::logInAs(&menu, "VEZNEDAR", "4321");
    chooseFirstDesk(&menu);
    QSignalSpy started(&menu, &TFRMMENU::started);
    menu.show();
    ASSERT_TRUE(started.wait(30000));
    EXPECT_TRUE(started.first().first().toBool()) << messages.shown().join('|').toStdString();

    EXPECT_EQ(messages.shown(), QStringList{QString::fromUtf8(session::kChooseDeskMessage)});
    EXPECT_EQ(test::find<QLabel>(menu, "LUSRACK")->text(), "Yeni Veznedar");
    EXPECT_EQ(test::find<QLabel>(menu, "LVEZNE")->text(), "1 / Merkez Vezne");
    EXPECT_EQ(session.settings.VEZNO, 1);
    EXPECT_EQ(session.run.USRNO, 1);
    EXPECT_TRUE(session::mayEnterCollectionEntry(session.rights));
    session.run.KAPAT = true;
}

}  // namespace
}  // namespace mrx::app

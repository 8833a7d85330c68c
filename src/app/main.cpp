// Program entry: splash, style, main form, message loop.
//
//   mrx                          the program
//   mrx --screenshot shot.png    runs the start sequence, saves a picture of
//                                the main form and ends (0 when it is ready)
//       [--login USER]           and answers the login dialog as USER, with
//                                the password read from standard input
//       [--open TFRMSICARA --text T]  pictures the registry search with T
//                                searched instead of the main form
//       [--open TFRMTHSLST1 --text N]  pictures the collection entry screen
//                                on registry record N
//       [--open TFRMTAHSIL --text N]  pictures the collection screen on
//                                record N with every debt picked
//       [--open TQRBORCDOK --text N]  pictures the preview of record N's
//                                debt statement
//       [--open TFRMTHSDET|TFRMTAKTHS|TFRMSICBIL|TFRMTAHAK --text N]  the
//                                voucher detail, instalments, registry record
//                                or accrual voucher of record N
//       [--open TFRMNONAY --text N]  the identity-query answer for record N
//       [--open TFRMTHSICM2|TFRMTHSMUHAKT]  the collection summary of the
//                                day's open collections, or their transfer
//       [--open TFRMTHSKONT]         the collection control over the day list
//                                of the whole work year
//       [--open TFRMYAPDET --text N]  a new restructuring of record N's
//                                general debts

#include <QApplication>
#include <QCommandLineParser>
#include <QLineEdit>
#include <QTextStream>
#include <QSettings>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

#include "app/frm_menu.h"
#include "app/frm_psswd.h"
#include "app/shell_screens.h"
#include "session/session.h"
#include "app/single_instance.h"
#include "app/splash.h"
#include "app/styles.h"
#include "accounting/accounting_database.h"
#include "common/owner_only.h"
#include "accounting/screens/accounting_screens.h"
#include "admin/admin_screens.h"
#include "desk/screens/desk_screens.h"
#include "water/credit/credit_ledger.h"
#include "water/screens/water_screens.h"
#include "registry/registry_screens.h"
#include "reports/reports_screens.h"
#include "tickets/screens/ticket_screens.h"
#include "restructuring/screens/restructuring_screens.h"
#include "ui/guard.h"
#include "ui/messages.h"
#include "ui/modal_screen.h"
#include "ui/screen_registry.h"

namespace {

// How long the screenshot run waits for the start sequence; a screen that
// waits for input is pictured instead.
constexpr int kScreenshotPatienceMs = 60000;

void saveScreenshot(QWidget& window, const QString& file, int code) {
    QCoreApplication::processEvents();  // lay out the texts the start put in
    QWidget* shown = QApplication::activeModalWidget();
    if (!shown) shown = &window;
    if (!shown->grab().save(file)) {
        std::fprintf(stderr, "mrx: cannot write %s\n", qPrintable(file));
        code = 1;
    }
    QCoreApplication::exit(code);
}

// `subject` gives the widget to picture once the start sequence is done
// (the main form when it gives none).
void arrangeScreenshot(mrx::app::TFRMMENU& menu, const QString& file, std::function<QWidget*()> subject) {
    QObject::connect(&menu, &mrx::app::TFRMMENU::started, &menu, [&menu, file, subject](bool ready) {
        if (!ready) {
            std::fprintf(stderr, "mrx: the start sequence ended the program\n");
            saveScreenshot(menu, file, 1);
            return;
        }
        QWidget* shown = subject ? subject() : nullptr;
        if (!shown) {
            saveScreenshot(menu, file, 0);
            return;
        }
        shown->show();
        QCoreApplication::processEvents();
        if (!shown->grab().save(file)) std::fprintf(stderr, "mrx: cannot write %s\n", qPrintable(file));
        QCoreApplication::exit(0);
    });
    QTimer::singleShot(kScreenshotPatienceMs, &menu, [&menu, file] {
        std::fprintf(stderr, "mrx: a screen is waiting for input; pictured as it stands\n");
        saveScreenshot(menu, file, 2);
    });
}

// Answers the login dialog once, for a run without anybody at the keyboard.
void arrangeLogin(mrx::app::TFRMMENU& menu, const QString& user, const QString& password) {
    auto* poll = new QTimer(&menu);
    QObject::connect(poll, &QTimer::timeout, &menu, [poll, user, password] {
        auto* dialog = qobject_cast<mrx::app::TFRMPSSWD*>(QApplication::activeModalWidget());
        if (!dialog) return;
        poll->stop();
        dialog->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(user);
        dialog->findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(password);
        dialog->BitBtn2Click();
    });
    poll->start(100);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("DORVA"));
    QCoreApplication::setApplicationName(QStringLiteral("MRX"));
    mrx::ui::installQtTurkish();

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Save the main form to <file> and end."),
                                        QStringLiteral("file"));
    parser.addOption(screenshot);
    const QCommandLineOption login(QStringLiteral("login"),
                                   QStringLiteral("With --screenshot: log in as <user>, the password "
                                                  "read from standard input."),
                                   QStringLiteral("user"));
    parser.addOption(login);
    const QCommandLineOption open(QStringLiteral("open"),
                                  QStringLiteral("With --screenshot: picture this screen (TFRMSICARA, TFRMTHSLST1, TFRMTAHSIL, TQRBORCDOK, "
                                                 "TFRMTHSDET, TFRMTAKTHS, TFRMSICBIL, TFRMNONAY, TFRMTAHAK, TFRMTHSICM2, TFRMTHSMUHAKT, TFRMTHSKONT)."),
                                  QStringLiteral("screen"));
    const QCommandLineOption text(QStringLiteral("text"), QStringLiteral("The text searched on that screen."),
                                  QStringLiteral("text"));
    parser.addOption(open);
    parser.addOption(text);
    parser.process(app);

    std::unique_ptr<QSplashScreen> splash = mrx::app::makeSplash();
    splash->show();
    QApplication::processEvents();
    mrx::app::applyStyle(QString::fromUtf8(mrx::app::kEntryStyle));  // try only

    mrx::app::SingleInstance instance;
    if (!instance.acquire()) {
        splash->hide();
        mrx::ui::messages().show(nullptr, QString::fromUtf8(mrx::app::kAlreadyRunning));
        return 0;
    }

    mrx::session::Session session(std::make_unique<QSettings>(QStringLiteral("DORVA"), QStringLiteral("MRX")));
    // The card sales waiting for the database are the user's alone, also
    // in a file an older version left readable (the settings file is
    // looked after by the start sequence).
    mrx::repairOwnerOnly(mrx::water::credit::defaultPendingFile());
    mrx::ui::followColourScheme(session);
    mrx::accounting::settleCutTransfersOnConnecting(session);
    mrx::ui::ScreenRegistry& screens = mrx::ui::screens();
    mrx::app::registerShellScreens(screens);
    mrx::admin::registerAdminScreens(screens);
    mrx::registry::registerRegistryScreens(screens);
    mrx::desk::registerDeskScreens(screens);
    mrx::water::registerWaterScreens(screens);
    mrx::reports::registerReportScreens(screens);
    mrx::accounting::registerAccountingScreens(screens);
    mrx::tickets::registerTicketScreens(screens);
    mrx::restructuring::registerRestructuringScreens(screens);
    mrx::app::TFRMMENU menu(session, screens);
    // A lost connection: the screen that met it waits here until the
    // database answers again (or the cashier gives up), and goes on.
    mrx::ui::setReconnection([&session](QWidget* screen) {
        return mrx::ui::waitForConnection(screen, [&session] { return session.reconnect(); });
    });
    std::unique_ptr<QWidget> pictured;
    if (parser.isSet(screenshot)) {
        // A screen without a picture leaves the main form to be pictured.
        const std::function<QWidget*()> subject = [&, name = parser.value(open), searched = parser.value(text)] {
            pictured = screens.picture(name, {session, 0, {{QStringLiteral("TEXT"), searched}}});
            return pictured.get();
        };
        arrangeScreenshot(menu, parser.value(screenshot), subject);
        if (parser.isSet(login)) arrangeLogin(menu, parser.value(login), QTextStream(stdin).readLine());
    }
    // The splash goes when the main form is shown. (Waiting for the form to
    // be exposed, as a splash's finish() does, costs up to a second where
    // nothing exposes it, and runs the start sequence outside the loop.)
    menu.show();
    splash->close();
    splash.reset();
    return QApplication::exec();
}

/*
 * Sets up the main window: a clock that ticks once a minute, a hidden Ctrl+V system menu, and the
 * callbacks that the start sequence calls back into. The constructor then opens the database. On
 * the first show the window centres itself and, once the event loop runs, executes the start
 * sequence and emits started with its result. Shell screens such as settings, login, the about box
 * and desk choice are opened by name through the screen registry, together with the session, a Tag
 * and hand-over values. Closing is refused until run.KAPAT is set; at that point the user and
 * style are saved and the session is closed.
 */
#include "app/frm_menu.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QSettings>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "session/definitions.h"
#include "session/desk_checks.h"
#include "session/receipt_numbers.h"
#include "app/frm_psswd.h"
#include "session/session.h"
#include "app/styles.h"
#include "app/updater.h"
#include "session/version.h"
#include "common/clock.h"
#include "common/datetime.h"
#include "data/database.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/messages.h"
#include "ui/modal_screen.h"
#include "ui/screen_registry.h"

namespace mrx::app {


TFRMMENU::TFRMMENU(session::Session& session, ui::ScreenRegistry& screens, QWidget* parent)
    : QMainWindow(parent), session_(session), screens_(screens) {
    setObjectName(QStringLiteral("FRMMENU"));
    setWindowTitle(QStringLiteral("Dorva Yazılım - Vezne tahsilat programı"));
    buildWidgets();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // A tick every 60000 ms is enough for the HH:mm clock; the showTime step calls the same slot
    // so the label is filled without waiting a minute.
    Timer1->setInterval(60000);
    connect(Timer1, &QTimer::timeout, this, &TFRMMENU::Timer1Timer);
    Timer1->start();

    // The hidden menu: only the shortcut reaches "SYSTEM".
    auto* system = new QAction(QStringLiteral("SYSTEM"), this);
    system->setObjectName(QStringLiteral("SYSTEM1"));
    system->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    system->setShortcutContext(Qt::WindowShortcut);
    connect(system, &QAction::triggered, this, &TFRMMENU::SYSTEM1Click);
    addAction(system);

    // If no system screen is registered, the result is treated as 0, the same as cancelling it.
    steps_.systemScreen = [this] { return openShell("TFRMSYSTEM", 1).value_or(0); };
    steps_.showTime = [this] { Timer1Timer(); };
    steps_.windowState = [this](const QString& pencere) { applyWindowState(pencere); };
    steps_.login = [this] { return login(); };
    steps_.dateTexts = [this] { showDateTexts(); };
    steps_.deskChecks = [this] { return deskChecks(); };
    steps_.summary = [this] { ICMALSORGU(); };
    steps_.offerUpdate = [this] {
        (void)PRGGUNCELLE(QLatin1Char('0'), Updater(updateServer(session_.store())), ui::messages(), this);
    };

    // The widgets from buildWidgets already exist, so IBASEAC can fill them here, before the form
    // is shown.
    IBASEAC();
    chooseDesk_ = [this](int current) {
        // If no desk-choice screen is registered, the current desk is returned; runDeskChecks then
        // checks that desk again.
        return openShell("TFRMVEZ", 0, {{QStringLiteral("VEZNO"), current}}).value_or(current);
    };
}

TFRMMENU::~TFRMMENU() = default;

std::optional<int> TFRMMENU::openShell(const char* name, int tag, const QVariantMap& values) {
    return screens_.open(QLatin1String(name), this, {session_, tag, values});
}

void TFRMMENU::IBASEAC() {
    session_.IBASEAC();
    LUSR->setText(session_.settings.USR);
    applyStyle(session_.settings.STIL);
    fillStyles();
    LSRV->setText(session_.settings.SRV);
    // After a failed connection the definitions are not shown, so KURUM and the logo keep what
    // they had.
    if (!session_.run.databaseFailed) showDefinitions();
    LBLYIL->setText(session_.settings.YIL);
    applyColours();
}

void TFRMMENU::showDefinitions() {
    const session::Definitions& d = session_.definitions;
    KURUM->setText(d.KURUM);
    QPixmap logo;
    if (!d.LOGO.isEmpty() && logo.loadFromData(d.LOGO)) {
        // Only taller pictures are shrunk. A 200 px tall logo becomes 64 px tall; a 48 px one is
        // shown as it is.
        Image2->setPixmap(logo.height() > kLogoSize ? logo.scaledToHeight(kLogoSize, Qt::SmoothTransformation) : logo);
    } else {
        Image2->clear();  // a missing or unreadable picture is ignored
    }
}

void TFRMMENU::fillStyles() {
    CBStil->clear();
    CBStil->addItems(styleNames());
    CBStil->setCurrentText(session_.settings.STIL);
}

void TFRMMENU::applyColours() {
    // "0" keeps the designed colours of the form and its panel.
    const QColor main = ui::schemeColour(session_.definitions.scheme.ANARENK);
    const QColor panel = ui::schemeColour(session_.definitions.scheme.PANELRENK);
    // An invalid main colour falls back to the palette's window colour, and an invalid panel
    // colour falls back to whatever the form uses.
    const QColor ground = main.isValid() ? main : QPalette().color(QPalette::Window);
    ui::paintGround(this, ground);
    ui::paintGround(Panel1, panel.isValid() ? panel : ground);
}

// Values other than "1" and "2" leave the window state unchanged.
void TFRMMENU::applyWindowState(const QString& pencere) {
    if (pencere == QLatin1String("1")) {
        // Maximised, the window leaves its one size.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    if (pencere == QLatin1String("2")) {
        setWindowState(windowState() & ~Qt::WindowMaximized);
        // Not maximised, the window is locked to kMenuSize, 941 × 485.
        setFixedSize(kMenuSize);
    }
}

bool TFRMMENU::FormActivate() {
    StartSequence sequence(session_, ui::messages(), this, steps_);
    bool ready = false;
    try {
        // Any exception from a step is shown and sets KAPAT, so the close() below is accepted by
        // closeEvent.
        ready = sequence.run();
    } catch (const std::exception& e) {
        // A database that answers but is not a database of this program.
        ui::messages().show(this, ui::failureText(e));
        session_.run.KAPAT = true;
    }
    if (ready) {
        LBLYIL->setText(session_.settings.YIL);
        showDefinitions();
        applyColours();
    } else {
        // close() goes through closeEvent, which lets the window close only once run.KAPAT has
        // been set.
        close();
    }
    return ready;
}

void TFRMMENU::SYSTEM1Click() {
    // Cancelling, or a missing system screen, changes nothing. Otherwise the year is stored, the
    // connection is reopened and the whole start sequence runs again.
    if (openShell("TFRMSYSTEM", 2).value_or(0) == 0) return;
    session_.store().setValue("YIL", session_.settings.YIL);
    IBASEAC();
    FormActivate();
}

bool TFRMMENU::login() {
    // The login screen logs the user it accepts into the session.
    if (openShell("TFRMPSSWD", 0, {{QStringLiteral("USR"), LUSR->text()}}) != kLoginAccepted) return false;
    LUSR->setText(session_.settings.USR);
    LUSRACK->setText(session_.run.user.USRACIK);
    MENUYAP();
    return true;
}

void TFRMMENU::showDateTexts() {
    const DateTexts t = TARIHBUL(formatDate(programClock().today()));
    session::RunValues& run = session_.run;
    run.GUN = t.GUN;
    run.AY = t.AY;
    run.CARIYIL = t.YIL;
    run.AYADI = t.AYADI;
    run.GUNADI = t.GUNADI;
    // For example, GUN 5, AYADI "Mart", AY 3 and YIL Y give "5-Mart(3)-Y".
    LBLTARIH->setText(QStringLiteral("%1-%2(%3)-%4").arg(t.GUN).arg(t.AYADI).arg(t.AY).arg(t.YIL));
    LBLGUN->setText(t.GUNADI);
}

bool TFRMMENU::deskChecks() {
    session::DeskInfo desk;
    if (!runDeskChecks(session_, ui::messages(), this, chooseDesk_, desk)) return false;
    LVEZNE->setText(desk.LVEZNE);
    LSERI->setText(desk.SERI);
    LMAKBUZ->setText(QString::number(desk.MAKNO));
    return true;
}

void TFRMMENU::MAKNOGOSTER() {
    // The counter combines the counter mode, the desk from the settings and the receipt number
    // kept in the session.
    const session::DeskCounter counter{session_.definitions.MAKNODUR, session_.settings.VEZNO, session_.run.MAKNO};
    // The generator's value (mode "G") is read from the database.
    ui::guarded(this, [&] { LMAKBUZ->setText(QString::number(session::MAKNOGOSTER(session_.IBTransaction1(), counter))); });
}

void TFRMMENU::LMAKBUZDblClick() {
    session::DeskCounter counter{session_.definitions.MAKNODUR, session_.settings.VEZNO, session_.run.MAKNO};
    const bool done = ui::guarded(this, [&] {
        const std::int64_t makno =
            session::LMAKBUZDblClick(session_.IBTransaction1(), counter, session_.settings.YIL.toInt());
        session_.run.MAKNO = static_cast<int>(makno);
        LMAKBUZ->setText(QString::number(makno));
    });
    // guarded returns false when the work threw. The transaction is then rolled back with its
    // context retained, and that rollback is guarded too.
    if (!done) ui::guarded(this, [this] { session_.IBTransaction1().rollbackRetaining(); });
}

bool TFRMMENU::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LMAKBUZ && event->type() == QEvent::MouseButtonDblClick) {
        LMAKBUZDblClick();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        // Enter presses the focused button of the button row, as Space does.
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* button = qobject_cast<QToolButton*>(watched);
        // A disabled button ignores Enter as well; keys on any other widget go on to the base
        // filter.
        if (button != nullptr && button->isEnabled() && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            button->click();
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease && (watched == Image1 || watched == LVER)) {
        if (watched == Image1) Image1Click();
        else LVERClick();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFRMMENU::Timer1Timer() { STSAAT->setText(programClock().time().toString(QStringLiteral("HH:mm"))); }

void TFRMMENU::showEvent(QShowEvent* event) {
    ui::tabBetweenWidgets(this);
    QMainWindow::showEvent(event);
    // tabBetweenWidgets runs on every show, but centring, focus and the start sequence run only on
    // the first one.
    if (shownOnce_) return;
    shownOnce_ = true;
    centre();
    SpeedButton2->setFocus();  // "Tahsilat Giriş": the keyboard starts where the day's work does
    // After the form is on the screen, so that the sequence's screens sit on it.
    QTimer::singleShot(0, this, [this] { emit started(FormActivate()); });
}

void TFRMMENU::closeEvent(QCloseEvent* event) {
    // Without KAPAT, for example when the title bar's close button is used, the window stays open.
    if (!session_.run.KAPAT) {
        event->ignore();
        return;
    }
    // The user and style are copied into the settings before session_.close().
    session_.settings.USR = LUSR->text();
    session_.settings.STIL = CBStil->currentText();
    session_.close();
    event->accept();
}

}  // namespace mrx::app

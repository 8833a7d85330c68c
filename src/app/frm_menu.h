#pragma once
// The main form: the clock, the start sequence, the home screen's buttons
// and menus and the collection summary. Every screen it shows, its own
// settings, login and desk choice too, is opened by name from the registry.

#include <QMainWindow>
#include <QSize>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "app/start_sequence.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLayout;
class QMenu;
class QTableWidget;
class QTimer;
class QToolButton;

namespace mrx::ui {
class ScreenRegistry;
}

namespace mrx::app {

class Session;

// The home screen's size and the height of the logos on it.
inline constexpr QSize kMenuSize{941, 485};
inline constexpr int kLogoSize = 64;

class TFRMMENU : public QMainWindow {
    Q_OBJECT
public:
    // The screens are opened by name from `screens`.
    TFRMMENU(session::Session& session, ui::ScreenRegistry& screens, QWidget* parent = nullptr);
    ~TFRMMENU() override;

    // Settings, connection and definitions, then the widgets that show them.
    void IBASEAC();
    // The start sequence; closes the form when the program must end.
    bool FormActivate();
    // Ctrl+V: the system settings, then everything again.
    void SYSTEM1Click();
    void Timer1Timer();
    // The last receipt number of the desk into LMAKBUZ.
    void MAKNOGOSTER();
    // Double-click on LMAKBUZ: the desk's counter taken again from its receipts.
    void LMAKBUZDblClick();
    // The month's and the day's collections by revenue type (hidden and not
    // read when GICMAL is "H").
    void ICMALSORGU();

    // The home screen's buttons and menu items.
    void SpeedButton2Click();  // "Tahsilat Giriş"
    void SpeedButton3Click();  // "Program Çıkış"
    void YapilandirmaListesiClick();  // "Yapılandırma Listesi" (right "218")
    void GenelTanimlarClick();
    void MakbuzTanimlariClick();
    void VezneTanimlariClick();
    void SifreDegisClick();
    void Image1Click();        // the about box
    void LVERClick();          // the version window

    // The main form's Tag: an entry screen sets it to 1 to be opened again
    // (possibly as the other kind), to 0 to return to the menu.
    [[nodiscard]] int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Steps of the start sequence that screens of later work fill in
    // (login, date texts, desk checks, collection summary).
    [[nodiscard]] StartSteps& startSteps() { return steps_; }
    [[nodiscard]] session::Session& session() { return session_; }

signals:
    // The first start sequence has run; false when the program ends.
    void started(bool ready);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWidgets();
    // In the middle of the desktop, frame included.
    void centre();
    QWidget* buildTopPanel();
    QLayout* buildButtonRow();
    QWidget* buildInfoPanel();
    QWidget* buildSummaryPanel();
    QLayout* buildStatusRow();
    void connectButtons();
    QMenu* popupMenu(const char* name, const std::vector<std::pair<QString, std::function<void()>>>& items);
    // A list screen of the menus: LISTEGERI cleared first where the list
    // restarts; a screen not yet in the program says so.
    void openList(const char* screen, bool clearListFlag);
    // Opens a screen by its name; a screen not in the program says so, a
    // database failure is shown. False when nothing was opened.
    bool openNamed(const QString& name);
    // One pass of the collection entry: the entry screen `name`, its Tag
    // kept as the main form's; false when the program has no such screen.
    bool openEntry(const char* name);
    // A screen of the shell (settings, login, desk choice, ...) with the Tag
    // and hand-over values it is shown with; nothing when none is registered.
    std::optional<int> openShell(const char* name, int tag = 0, const QVariantMap& values = {});
    void showDefinitions();
    void fillStyles();
    void applyColours();
    void applyWindowState(const QString& pencere);
    [[nodiscard]] bool login();
    void MENUYAP() {}  // called after a login; nothing to build
    void showDateTexts();
    [[nodiscard]] bool deskChecks();

    session::Session& session_;
    StartSteps steps_;
    // The desk choice of the desk checks: returns the desk then chosen.
    std::function<int(int)> chooseDesk_;
    ui::ScreenRegistry& screens_;
    int tag_ = 0;
    bool shownOnce_ = false;

    QFrame* Panel1 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Image1 = nullptr;
    QGroupBox* PNLICMAL = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QLabel* STAY = nullptr;
    QLabel* STGUN = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QToolButton* SpeedButton6 = nullptr;
    QToolButton* SpeedButton7 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QMenu* PopupMenu3 = nullptr;
    QMenu* PopupMenu4 = nullptr;
    QLabel* KURUM = nullptr;
    QLabel* LBLYIL = nullptr;
    QLabel* LBLTARIH = nullptr;
    QLabel* LBLGUN = nullptr;
    QLabel* STSAAT = nullptr;
    QLabel* LUSR = nullptr;
    QLabel* LUSRACK = nullptr;
    QLabel* LVER = nullptr;
    QLabel* LGUNC = nullptr;
    QLabel* LSRV = nullptr;
    QLabel* LVEZNE = nullptr;
    QLabel* LSERI = nullptr;
    QLabel* LMAKBUZ = nullptr;
    QLabel* Image2 = nullptr;
    QComboBox* CBStil = nullptr;
    QTimer* Timer1 = nullptr;
};

}  // namespace mrx::app

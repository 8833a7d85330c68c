#pragma once
// The main form: owner of the session's screens, the clock and the start
// sequence. Its menu and collection summary are added by later work.

#include <QMainWindow>

#include <functional>

#include "app/start_sequence.h"

class QComboBox;
class QFrame;
class QLabel;
class QTimer;

namespace mrx::app {

class Session;
class TFRMPASDEG;
class TFRMPSSWD;
class TFRMSYSTEM;
class TFRMVEZ;

class TFRMMENU : public QMainWindow {
    Q_OBJECT
public:
    explicit TFRMMENU(Session& session, QWidget* parent = nullptr);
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

    // Steps of the start sequence that screens of later work fill in
    // (login, date texts, desk checks, collection summary).
    [[nodiscard]] StartSteps& startSteps() { return steps_; }
    [[nodiscard]] TFRMSYSTEM& FRMSYSTEM() { return *system_; }
    [[nodiscard]] TFRMPSSWD& FRMPSSWD() { return *psswd_; }
    [[nodiscard]] TFRMPASDEG& FRMPASDEG() { return *pasdeg_; }
    [[nodiscard]] TFRMVEZ& FRMVEZ() { return *vez_; }
    [[nodiscard]] Session& session() { return session_; }

signals:
    // The first start sequence has run; false when the program ends.
    void started(bool ready);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWidgets();
    void showDefinitions();
    void fillStyles();
    void applyColours();
    void applyWindowState(const QString& pencere);
    [[nodiscard]] bool login();
    void MENUYAP() {}  // called after a login; nothing to build
    void showDateTexts();
    [[nodiscard]] bool deskChecks();

    Session& session_;
    StartSteps steps_;
    // The desk choice of the desk checks: returns the desk then chosen.
    std::function<int(int)> chooseDesk_;
    TFRMSYSTEM* system_ = nullptr;
    TFRMPSSWD* psswd_ = nullptr;
    TFRMPASDEG* pasdeg_ = nullptr;
    TFRMVEZ* vez_ = nullptr;
    bool shownOnce_ = false;

    QFrame* Panel1 = nullptr;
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

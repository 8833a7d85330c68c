#pragma once
// The start sequence of the main form: runs at its first showing and again
// after "SYSTEM", never on a mere window activation.

#include <QString>

#include <functional>

class QWidget;

namespace mrx::ui {
class Messages;
}

namespace mrx::session {
class Session;
struct DeskInfo;
}  // namespace mrx::session

namespace mrx::app {

inline constexpr const char* kModuleOffMessage =
    "DİKKAT! Su Programı için VEZNE modülü kullanılmamaktadır..";

// The steps that belong to screens or to later parts of the program. An
// empty step is skipped (and a check that is skipped passes).
struct StartSteps {
    // The system settings screen after a failed connection; its tag.
    std::function<int()> systemScreen;
    // Puts the time into STSAAT.
    std::function<void()> showTime;
    // The login when UDUR is "1": sets USRNO, the user's names and rights;
    // false when the user chose "Çıkış".
    std::function<bool()> login;
    // TARIHBUL on today's date: GUN, AY, CARIYIL, AYADI, GUNADI and labels.
    std::function<void()> dateTexts;
    // PENCERE: "1" maximised, "2" normal.
    std::function<void(const QString& pencere)> windowState;
    // Desk and desk-user checks, receipt series and counter; false ends.
    std::function<bool()> deskChecks;
    // The collection summary of the main screen (ICMALSORGU).
    std::function<void()> summary;
    // PRGGUNCELLE("0"): the update offer when the database is newer.
    std::function<void()> offerUpdate;
};

class StartSequence {
public:
    StartSequence(session::Session& session, ui::Messages& messages, QWidget* parent, StartSteps steps);

    // Runs every step; false when the program must end (KAPAT is then set).
    [[nodiscard]] bool run();

private:
    [[nodiscard]] bool connectionReady();
    // TANIM.VER, then this program's level of its additions.
    [[nodiscard]] bool versionAccepted();
    [[nodiscard]] bool schemaCurrent();
    [[nodiscard]] bool end();

    session::Session& session_;
    ui::Messages& messages_;
    QWidget* parent_;
    StartSteps steps_;
};

// Runs the checks on the session; `chooseDesk` shows the desk choice and
// returns the desk then chosen (the current one when the cashier left it).
// False when the program must end; the message has then been shown.
[[nodiscard]] bool runDeskChecks(session::Session& session, ui::Messages& messages, QWidget* parent,
                                 const std::function<int(int current)>& chooseDesk, session::DeskInfo& desk);

}  // namespace mrx::app

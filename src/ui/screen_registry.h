#pragma once
// Screens are opened by their system names (TFRMTAHSIL, TFRMBORCDOK, ...).
// Each subsystem registers its own screens; a button, a menu item or a
// pop-up asks the registry for a name with a context, and a name nobody
// registered says so in one message.

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QObject;
class QWidget;

namespace mrx::session {
class Session;
}

namespace mrx::ui {

// What a button says that leads to a screen the program does not have yet.
inline constexpr const char* kNotAvailable = "DİKKAT! Bu ekran henüz kullanıma açılmadı..";

class ScreenRegistry;

// What a screen is opened with: the session, the Tag it is shown with and
// the hand-over values under their program-wide names (TEKSICNO, MUKNO,
// THSFISNO, ...).
struct ScreenContext {
    session::Session& session;
    int tag = 0;
    QVariantMap values = {};
    // The registry that opens the screen, for the screens it opens in turn;
    // set by ScreenRegistry::open.
    ScreenRegistry* screens = nullptr;
    // What the screen hands back beside its Tag (a search: the chosen
    // TEKSICNO and MUKNO); none when the caller wants nothing back.
    QVariantMap* answer = nullptr;
};

// Makes (or takes again) the screen on `parent`, shows it modally and
// returns its outcome (the screen's Tag).
using ScreenFactory = std::function<int(QWidget* parent, const ScreenContext& context)>;
// Makes the screen prepared as the context asks, not shown: for a picture
// taken offscreen (the program's --open).
using PictureFactory = std::function<std::unique_ptr<QWidget>(const ScreenContext& context)>;

class ScreenRegistry {
public:
    // A later registration of the same name replaces the earlier one.
    void add(const QString& name, ScreenFactory factory);
    [[nodiscard]] bool has(const QString& name) const { return factories_.contains(name); }

    // Opens the screen `name`; a name nobody registered shows kNotAvailable
    // on `parent` and gives nothing back.
    std::optional<int> open(const QString& name, QWidget* parent, ScreenContext context);

    void addPicture(const QString& name, PictureFactory factory);
    // The screen `name` prepared for a picture; nothing for a name without one.
    [[nodiscard]] std::unique_ptr<QWidget> picture(const QString& name, const ScreenContext& context) const;

private:
    QHash<QString, ScreenFactory> factories_;
    QHash<QString, PictureFactory> pictures_;
};

// The program's registry: filled once at start-up by the subsystems.
ScreenRegistry& screens();

// Opens `name` from the screen `parent` on `registry` (the program's when
// null), a database failure shown on `parent` as every step's is; nothing
// when it failed or nobody registered the name.
std::optional<int> openFrom(QWidget* parent, ScreenRegistry* registry, const QString& name, ScreenContext context);

// The screen of kind T kept on `parent` under `key`: made by `make` (on
// `parent`) the first time and taken again after, for the rest of the
// parent's life.
QObject* keptChild(QWidget* parent, const char* key, const std::function<QObject*()>& make);
template <typename T>
T& keptScreen(QWidget* parent, const char* key, const std::function<T*()>& make) {
    return *static_cast<T*>(keptChild(parent, key, [&make]() -> QObject* { return make(); }));
}

}  // namespace mrx::ui

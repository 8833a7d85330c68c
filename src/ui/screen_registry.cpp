/*
 * Keeps screen factories and picture factories in two hashes keyed by system name, and opens
 * screens through them. open puts this registry into the context before calling a factory, so
 * screens opened from a screen go through the same registry. openFrom runs open inside guarded so
 * that failures show on the parent. keptChild finds or makes a child object tagged with a key.
 */
#include "ui/screen_registry.h"

#include <QObject>
#include <QWidget>

#include "ui/guard.h"
#include "ui/messages.h"

namespace mrx::ui {

namespace {

constexpr const char* kKeptKey = "mrxKeptScreen";

}  // namespace

void ScreenRegistry::add(const QString& name, ScreenFactory factory) { factories_.insert(name, std::move(factory)); }

std::optional<int> ScreenRegistry::open(const QString& name, QWidget* parent, ScreenContext context) {
    const auto found = factories_.constFind(name);
    if (found == factories_.constEnd()) {
        messages().show(parent, QString::fromUtf8(kNotAvailable));
        return std::nullopt;
    }
    context.screens = this;
    // A copy: a factory that registers screens may not pull itself away.
    const ScreenFactory factory = *found;
    return factory(parent, context);
}

void ScreenRegistry::addPicture(const QString& name, PictureFactory factory) {
    pictures_.insert(name, std::move(factory));
}

std::unique_ptr<QWidget> ScreenRegistry::picture(const QString& name, const ScreenContext& context) const {
    const auto found = pictures_.constFind(name);
    return found == pictures_.constEnd() ? nullptr : (*found)(context);
}

ScreenRegistry& screens() {
    // A function-local static, built on the first call.
    static ScreenRegistry registry;
    return registry;
}

std::optional<int> openFrom(QWidget* parent, ScreenRegistry* registry, const QString& name, ScreenContext context) {
    ScreenRegistry& chosen = registry ? *registry : screens();
    std::optional<int> outcome;
    guarded(parent, [&] { outcome = chosen.open(name, parent, std::move(context)); });
    return outcome;
}

QObject* keptChild(QWidget* parent, const char* key, const std::function<QObject*()>& make) {
    if (parent) {
        for (QObject* child : parent->children()) {
            // Children are matched by the kKeptKey property set below, not by their object name.
            if (child->property(kKeptKey).toString() == QLatin1String(key)) return child;
        }
    }
    QObject* made = make();
    // The maker has to parent the object on `parent`; otherwise the next call will not find it and
    // will make another.
    made->setProperty(kKeptKey, QLatin1String(key));
    return made;
}

}  // namespace mrx::ui

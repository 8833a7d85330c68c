/*
 * Picks the search kind from the workstation's ARATUR setting and opens the shared search screen
 * of that kind modally, returning what it hands back. The taxpayer choice opens TFRMMUKSEC with
 * its number in place of a typed text. registrySearchPicture builds the long registry search
 * offscreen under the surname criterion.
 */
#include "registry/registry_search.h"

#include <QLineEdit>

#include "session/session.h"

namespace mrx::registry {

namespace {

// Index of "Soyadı" in the registry criteria list, where the number criterion is 0.
constexpr int kSurnameCriterion = 1;

SearchResult openKind(session::Session& session, QWidget* parent, SearchKind kind) {
    SearchScreen screen(session, kind, parent);
    return screen.choose();
}

}  // namespace

// Any other value, the empty text included, gives the long form.
SearchKind registrySearchKind(const QString& ARATUR) {
    if (ARATUR == QLatin1String("K")) return SearchKind::SICARA1;
    if (ARATUR == QLatin1String("S")) return SearchKind::SICARA2;
    return SearchKind::SICARA;
}

SearchKind subscriberSearchKind(const QString& ARATUR) {
    if (ARATUR == QLatin1String("K")) return SearchKind::ABONEARA1;
    if (ARATUR == QLatin1String("S")) return SearchKind::ABONEARA2;
    return SearchKind::ABONEARA;
}

SearchResult openRegistrySearch(session::Session& session, QWidget* parent) {
    return openKind(session, parent, registrySearchKind(session.settings.ARATUR));
}

SearchResult openSubscriberSearch(session::Session& session, QWidget* parent) {
    return openKind(session, parent, subscriberSearchKind(session.settings.ARATUR));
}

SearchResult openTaxpayerChoice(session::Session& session, QWidget* parent, int MUKARA) {
    TFRMMUKSEC screen(session, parent);
    return screen.choose(MUKARA);
}

std::unique_ptr<TFRMSICARA> registrySearchPicture(session::Session& session, const QString& text) {
    auto screen = std::make_unique<TFRMSICARA>(session);
    const QString remembered = session.settings.ARASIC;
    screen->prepare();
    // Choosing the criterion clears the entry and searches with it empty, so the text is set and
    // searched only afterwards.
    screen->criterionChosen(kSurnameCriterion);
    session.settings.ARASIC = remembered;  // a picture changes no setting
    screen->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(text);
    screen->search();
    screen->resize(760, 460);
    return screen;
}

}  // namespace mrx::registry

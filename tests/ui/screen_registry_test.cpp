// Screens opened by name: a registered name reaches its factory with the
// context, a name nobody registered says so once, kept screens are made once.

#include <gtest/gtest.h>

#include <QDate>
#include <QDialog>
#include <QWidget>

#include <optional>

#include "support/screen_fixture.h"
#include "ui/screen_registry.h"

namespace mrx::ui {
namespace {

// Each test gets a fresh registry and an owner widget to pass as parent. The `session` and
// `messages` members the tests use come from the `ScreenTest` base.
class Registry : public test::ScreenTest {
protected:
    ScreenRegistry screens;
    QWidget owner;
};

TEST_F(Registry, ARegisteredNameOpensItsFactoryWithTheContext) {
    // Copies of what the factory received, kept so they can be checked after `open` returns. The
    // optional stays empty if the factory never ran, and the `ASSERT` below catches that.
    struct Seen {
        QWidget* parent = nullptr;
        session::Session* session = nullptr;
        int tag = -1;
        QVariantMap values;
        ScreenRegistry* screens = nullptr;
    };
    std::optional<Seen> seen;
    int others = 0;
    // Returning 7 lets the test prove that `open` hands back the factory's own value, wrapped in
    // an optional.
    screens.add("TFRMBORCDOK", [&](QWidget* parent, const ScreenContext& c) {
        seen = Seen{parent, &c.session, c.tag, c.values, c.screens};
        return 7;
    });
    // A second factory that only counts its calls, so the test can show that opening one name runs
    // no other factory.
    screens.add("TFRMHESDOK", [&](QWidget*, const ScreenContext&) { return ++others; });

    // The braces give the session, tag 2 and two values, the same ones the factory is then checked
    // to have seen.
    const std::optional<int> outcome =
        screens.open("TFRMBORCDOK", &owner, {session, 2, {{"TEKSICNO", 241}, {"MUKNO", 5}}});
    EXPECT_EQ(outcome, std::optional<int>(7));
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->parent, &owner);
    EXPECT_EQ(seen->session, &session);
    EXPECT_EQ(seen->tag, 2);
    EXPECT_EQ(seen->values, (QVariantMap{{"TEKSICNO", 241}, {"MUKNO", 5}}));
    EXPECT_EQ(seen->screens, &screens);  // so that the screen opens the next ones from the same place
    EXPECT_EQ(others, 0);
    EXPECT_TRUE(messages.shown().isEmpty());
}

// For an unregistered name, `has` is false, `open` gives `nullopt`, exactly one `kNotAvailable`
// message is shown, and the registered factory is not run.
TEST_F(Registry, ANameNobodyRegisteredSaysSoOnceAndOpensNothing) {
    int opened = 0;
    screens.add("TFRMBORCDOK", [&](QWidget*, const ScreenContext&) { return ++opened; });
    EXPECT_FALSE(screens.has("TFRMTAKTHS"));
    EXPECT_EQ(screens.open("TFRMTAKTHS", &owner, {session, 1}), std::nullopt);
    EXPECT_EQ(messages.shown(), QStringList{QString::fromUtf8(kNotAvailable)});
    EXPECT_EQ(opened, 0);
}

// Adding the same name again replaces the first factory, so `open` yields 2, not 1.
TEST_F(Registry, ALaterRegistrationTakesTheName) {
    screens.add("TFRMTAKTHS", [](QWidget*, const ScreenContext&) { return 1; });
    screens.add("TFRMTAKTHS", [](QWidget*, const ScreenContext&) { return 2; });
    EXPECT_EQ(screens.open("TFRMTAKTHS", &owner, {session}), std::optional<int>(2));
}

TEST_F(Registry, AKeptScreenIsMadeOncePerParentAndKey) {
    int made = 0;
    // Wraps `keptScreen` so each creator call bumps `made`; the dialog is created with `parent` as
    // its Qt parent.
    const auto keep = [&](QWidget* parent, const char* key) -> QDialog& {
        return keptScreen<QDialog>(parent, key, [&] {
            ++made;
            return new QDialog(parent);
        });
    };
    QDialog& first = keep(&owner, "TFRMTAHSIL");
    EXPECT_EQ(&keep(&owner, "TFRMTAHSIL"), &first);
    EXPECT_EQ(made, 1);
    EXPECT_NE(&keep(&owner, "TFRMTAHSIL1"), &first);  // the other kind is a screen of its own
    QWidget other;
    EXPECT_NE(&keep(&other, "TFRMTAHSIL"), &first);
    // Three creations: one for (owner, TFRMTAHSIL), one for the other key and one for the other
    // parent.
    EXPECT_EQ(made, 3);
}

// `picture` hands the context's values to the picture factory; a name with no picture gives
// `nullptr` and shows no message.
TEST_F(Registry, APictureIsMadeOnlyForANameThatHasOne) {
    QString searched;
    screens.addPicture("TFRMSICARA", [&](const ScreenContext& c) {
        searched = c.values.value("TEXT").toString();
        return std::make_unique<QWidget>();
    });
    EXPECT_NE(screens.picture("TFRMSICARA", {session, 0, {{"TEXT", "YIL"}}}), nullptr);
    EXPECT_EQ(searched, "YIL");
    EXPECT_EQ(screens.picture("TFRMTAHSIL", {session}), nullptr);
    EXPECT_TRUE(messages.shown().isEmpty());
}

}  // namespace
}  // namespace mrx::ui

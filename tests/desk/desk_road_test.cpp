// The road of one collection from the home screen to a numbered receipt:
// "Tahsilat Giriş", the record found on the entry screen, "Tahsilat Ekle
// (F2)", every debt picked on the collection screen, F7; then the database
// rows and the receipt page. And the same road walked as the README tells it,
// by keyboard alone.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "admin/receipt_layout.h"
#include "support/screen_fixture.h"
#include "app/frm_menu.h"
#include "app/shell_screens.h"
#include "session/session.h"
#include "common/char_page.h"
#include "common/clock.h"
#include "desk/screens/desk_screens.h"
#include "ui/screen_registry.h"
#include "desk/screens/frm_tahsil.h"
#include "desk/screens/frm_thsgir.h"
#include "desk/screens/frm_thslst1.h"
#include "desk/receipt/receipt.h"
#include "desk/debts/collection_work.h"
#include "desk/debts/debt_load.h"
#include "desk/debts/work_area.h"
#include "session/accounts.h"
#include "app/frm_psswd.h"
#include "support/test_db.h"
#include "ui/messages.h"
#include "ui/modal_screen.h"
#include "support/screen_hooks.h"

namespace mrx::desk {
namespace {

using mrx::test::whenShown;

std::int64_t scalar(data::Database& db, const std::string& sql) {
    data::Transaction tr(db, {.readOnly = true});
    data::Statement st(tr, sql);
    st.one();
    return st.int64(0);
}

// The demo's workstation settings as the demo scripts write them, pointed
// at the test's own database.
std::unique_ptr<QSettings> demoStore(const QTemporaryDir& dir, const QString& folder) {
    std::unique_ptr<QSettings> store = mrx::test::storeFor(dir, folder);
    const QSettings demo(QStringLiteral(MRX_DEMO_SETTINGS), QSettings::IniFormat);
    EXPECT_FALSE(demo.allKeys().isEmpty()) << MRX_DEMO_SETTINGS;
    for (const QString& key : demo.allKeys()) store->setValue(key, demo.value(key));
    store->sync();
    return store;
}

class DeskRoad : public testing::Test {
protected:
    // What the road left: the total picked, whether the screen closed
    // recorded, and the receipt's pages.
    struct Road {
        Money picked;
        bool collected = false;
        std::vector<CharPage> printed;
    };

    // From the home screen: record 1 on the entry screen, "Tahsilat Ekle",
    // everything picked, the amount `toCollect` gives for the picked total
    // typed on F3 (nothing: everything), F7.
    Road collectRecordOne(const std::function<Money(Money)>& toCollect) {
        Road road;
        ui::ScreenRegistry screens;
        app::registerShellScreens(screens);
        registerDeskScreens(screens, {.choosePrinter = {}, .built = [&](const Receipt& r) { road.printed = r.sheets; }});
        app::TFRMMENU menu(session, screens);
        mrx::test::logInAsDemoCashier(&menu);
        QSignalSpy started(&menu, &app::TFRMMENU::started);
        menu.show();
        EXPECT_TRUE(started.wait(20000) && started.first().first().toBool());
        session.settings.THSFRM = "1";
        whenShown<TFRMTHSLST1>(&menu, [&](TFRMTHSLST1& entry) {
            auto* registry = entry.findChild<QLineEdit*>("Edit2");
            registry->setText("1");
            entry.quickSearch(registry);
            EXPECT_EQ(entry.currentRecord(), 1);
            whenShown<TFRMTAHSIL>(&entry, [&](TFRMTAHSIL& collection) {
                collection.mnTahsilEt1Click();
                road.picked = collection.pickedTotals().TOPLAM();
                const Money amount = toCollect(road.picked);
                if (amount > Money()) {
                    whenShown<TFRMTHSGIR>(&collection, [amount](TFRMTHSGIR& dialog) {
                        dialog.findChild<QLineEdit*>("Edit1")->setText(formatMoney(amount, MoneyFormat::Plain));
                        dialog.BitBtn1Click();
                    });
                    collection.TUTARGIRClick();
                    EXPECT_EQ(collection.request(false).recording.THSTUTAR, amount);
                }
                collection.findChild<QCheckBox*>("CheckBox1")->setChecked(false);  // no printer dialog
                collection.BitBtn3Click();                                          // F7
                road.collected = !collection.isVisible();
            });
            entry.SBEKLEClick();
            entry.SBCIKClick();
        });
        menu.SpeedButton2Click();
        session.run.KAPAT = true;
        return road;
    }

    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 0), Qt::UTC)};
    test::TempDatabase demo{{.schema = true, .demo = true, .win1254 = true}};
    QTemporaryDir dir{test::testTempRoot() + "/road-XXXXXX"};
    session::Session session{demoStore(dir, demo.folder())};
    ui::RecordingMessages messages;
    test::ScreenHooks hooks{messages, clock};
};

TEST_F(DeskRoad, FromTheHomeScreenToANumberedReceipt) {
    // The built-in layout 0 here; the demo's own layout has its test below.
    mrx::test::execute(demo.db(), "UPDATE TANIM SET BFORM='0'");
    const std::int64_t counter = scalar(demo.db(), "SELECT MAKNO FROM VEZNE WHERE VEZNO=1");
    const std::int64_t lastVoucher = scalar(demo.db(), "SELECT MAX(THSFISNO) FROM TAHSIL");

    const Road road = collectRecordOne([](Money) { return Money(); });
    const std::vector<CharPage>& printed = road.printed;
    const Money picked = road.picked;
    ASSERT_TRUE(road.collected) << messages.shown().join('|').toStdString();
    ASSERT_GT(picked, Money());

    // One new voucher of record 1 at desk 1 with the next receipt number.
    const std::string mine = " FROM TAHSIL WHERE THSFISNO>" + std::to_string(lastVoucher);
    EXPECT_EQ(scalar(demo.db(), "SELECT COUNT(DISTINCT THSFISNO)" + mine), 1);
    EXPECT_EQ(scalar(demo.db(), "SELECT MIN(TEKSICNO)" + mine), 1);
    EXPECT_EQ(scalar(demo.db(), "SELECT MIN(MAKNO)" + mine), counter + 1);
    EXPECT_EQ(scalar(demo.db(), "SELECT MAKNO FROM VEZNE WHERE VEZNO=1"), counter + 1);
    EXPECT_EQ(scalar(demo.db(), "SELECT CAST(SUM(TUTAR)*100 AS BIGINT)" + mine), picked.roundedToKurus().units() / 100);
    // Every debt the desk collects is paid; the line handed to enforcement stays.
    EXPECT_EQ(scalar(demo.db(), "SELECT COUNT(*) FROM THKTHS WHERE TEKSICNO=1 AND THSFISNO=0 AND THKFISNO>0"
                                " AND TUTAR+KDV>0 AND (ICRANO=0 OR ICRANO IS NULL)"),
              0);
    EXPECT_EQ(scalar(demo.db(), "SELECT COUNT(*) FROM THKTHS WHERE TEKSICNO=1 AND THSFISNO=0 AND ICRANO>0"), 1);
    EXPECT_EQ(scalar(demo.db(), "SELECT COUNT(*) FROM GECTHK"), 0);
    EXPECT_EQ(scalar(demo.db(), "SELECT COUNT(*) FROM GECTHS"), 0);
    EXPECT_GT(scalar(demo.db(), "SELECT COUNT(*) FROM IZLEM"), 0);

    // Layout 0: the record's debts need more lines than fit above the
    // footer, so the receipt goes on to further sheets; each sheet carries the
    // receipt number and the date in its header, the last one the grand total
    // in its footer. The pages went to a file (no printer here).
    ASSERT_GE(printed.size(), 2u);
    const QString total = formatMoney(picked.roundedToKurus()) + ".TL";
    for (std::size_t sheet = 0; sheet < printed.size(); ++sheet) {
        SCOPED_TRACE(sheet);
        const QStringList lines = printed[sheet].lines();
        ASSERT_GT(lines.size(), 3);
        EXPECT_EQ(lines[2].mid(51).trimmed(), QString::number(counter + 1));
        EXPECT_EQ(lines[3].mid(51).trimmed(), "13.12.2026");
        const bool totalShown = lines.size() > 20 && lines[20].mid(45).trimmed() == total;
        EXPECT_EQ(totalShown, sheet + 1 == printed.size());
    }
    const QStringList receipts = QDir(QDir(demo.folder()).filePath("RECEIPTS")).entryList({"*.pdf"});
    ASSERT_EQ(receipts.size(), 1);
    EXPECT_GT(QFileInfo(QDir(demo.folder()).filePath("RECEIPTS/" + receipts.front())).size(), 1000);
}

// Half of record 1's debt paid on the layout a new installation gets, with
// the remaining debt placed on line 20: the line where the money ran out is
// printed with its paid part, every sheet tells the debt the collection
// screen offers afterwards.
TEST_F(DeskRoad, APartialPaymentOnTheMunicipalitysOwnLayout) {
    mrx::test::execute(demo.db(), "UPDATE TANIM SET BFORM='F'");
    {
        data::Transaction tr(demo.db());
        admin::LayoutRow layout = admin::readReceiptLayout(tr).value_or(admin::defaultReceiptLayout());
        layout.numbers["BORC1"] = 20;
        layout.numbers["BORC2"] = 8;
        (void)admin::saveLayout(tr, layout);
        tr.commit();
    }
    const std::int64_t lastVoucher = scalar(demo.db(), "SELECT MAX(THSFISNO) FROM TAHSIL");
    const std::int64_t lastLine = scalar(demo.db(), "SELECT MAX(HARNO) FROM THKTHS");

    Money paid;
    const Road road = collectRecordOne([&](Money picked) { return paid = picked.multipliedBy(0.5L).roundedToKurus(); });
    ASSERT_TRUE(road.collected) << messages.shown().join('|').toStdString();
    ASSERT_GT(paid, Money());
    const std::string voucher = std::to_string(scalar(demo.db(), "SELECT MAX(THSFISNO) FROM TAHSIL"));
    ASSERT_GT(std::stoll(voucher), lastVoucher);
    EXPECT_EQ(scalar(demo.db(), "SELECT CAST(SUM(TUTAR)*100 AS BIGINT) FROM TAHSIL WHERE THSFISNO=" + voucher),
              paid.units() / 100);

    // The split: one new open line, and the paid line of the same period and
    // account; together they hold what the line held.
    const std::string open = " FROM THKTHS WHERE TEKSICNO=1 AND HARNO>" + std::to_string(lastLine);
    ASSERT_EQ(scalar(demo.db(), "SELECT COUNT(*)" + open), 1);
    data::Transaction rd(demo.db(), {.readOnly = true});
    data::Statement split(rd, "SELECT P.YIL,P.DONEM,P.TUTAR,O.TUTAR OPEN_TUTAR FROM THKTHS P JOIN THKTHS O ON"
                              " O.TEKSICNO=P.TEKSICNO AND O.YIL=P.YIL AND O.DONEM=P.DONEM AND O.YHKOD=P.YHKOD AND"
                              " O.MUKNO=P.MUKNO WHERE O.TEKSICNO=1 AND O.HARNO>" + std::to_string(lastLine) +
                              " AND O.THSFISNO=0 AND P.THSFISNO=" + voucher);
    split.one();
    const Money P = split.money("TUTAR");
    EXPECT_GT(split.money("OPEN_TUTAR") + P, P);
    const QString period = ' ' + split.text("YIL").trimmed() + '/' + QString::number(split.integer("DONEM")) + ' ';

    // What the collection screen offers for record 1 now.
    Money remaining;
    {
        data::Transaction tr(demo.db());
        WorkArea area(tr);
        LoadRequest rq;
        rq.TEKSICNO = 1;
        rq.ETAR = QDate(2026, 12, 13);
        rq.now = DateTime::of(QDate(2026, 12, 13), QTime(10, 0));
        rq.THKTHSPK = session.run.THKTHSPK;
        rq.TAHAKPK = session.run.TAHAKPK;
        const SurchargeRules rules = session::loadSurchargeRules(tr, surchargeSettings(session.definitions));
        ASSERT_TRUE(THKDOLDUR(tr, area.GECNO(), rq, rules).error.isEmpty());
        data::Statement sum(tr, "SELECT SUM(TUTAR+KDV+GEC) FROM GECTHK WHERE USRNO=:G");
        sum.bind("G", area.GECNO()).one();
        remaining = sum.money(0);
    }
    ASSERT_GT(remaining, Money());

    ASSERT_FALSE(road.printed.empty());
    Money printedTotal;
    bool splitLinePrinted = false;
    for (const CharPage& page : road.printed) {
        const QStringList lines = page.lines();
        ASSERT_GT(lines.size(), 20);
        EXPECT_EQ(lines[20].mid(8).trimmed(), "Kalan Borcunuz:" + formatMoney(remaining) + " TL.");
        printedTotal += parseMoney(lines[17].trimmed()).value_or(Money());
        for (int i = 9; i <= 16; ++i) {
            splitLinePrinted |= lines[i].startsWith(period) && lines[i].mid(54).trimmed() == formatMoney(P);
        }
    }
    EXPECT_EQ(printedTotal, paid);
    EXPECT_TRUE(splitLinePrinted) << period.toStdString() << formatMoney(P).toStdString();
}

// The keyboard of the cashier: every key goes to the widget that has the focus.
void press(int key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no focus for key " << key;
    QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
}
void type(const QString& text) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no focus to type " << text.toStdString();
    QTest::keyClicks(focus, text);
}
QString focused() {
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus->objectName() : QString();
}

// The screen active with the focus inside: the keys go to the focused
// widget, and a busy machine activates a window late.
bool activeWithFocus(QWidget& screen) {
    screen.activateWindow();
    return QTest::qWaitForWindowActive(&screen) && QTest::qWaitFor([&screen] {
               QWidget* focus = QApplication::focusWidget();
               return focus != nullptr && (focus == &screen || screen.isAncestorOf(focus));
           });
}

// Runs `step` once the modal screen W is up and active.
template <typename W>
void whenActive(QObject* context, std::function<void(W&)> step) {
    whenShown<W>(context, [step](W& screen) {
        if (!activeWithFocus(screen)) {
            ADD_FAILURE() << "not active with the focus: " << screen.objectName().toStdString();
            return;
        }
        step(screen);
    });
}

// The README's walk on a fresh demo with the demo's settings, from the
// keyboard alone: log in, Enter on "Tahsilat Giriş", Tab to
// "Ortak Sicil", 1 and Enter, F2, Tab to the offered debts, Enter picks one,
// Down and Enter a second, F3 with an amount below their total and Enter,
// F7; Esc back to the home screen.
TEST_F(DeskRoad, TheReadmeWalkFromTheLoginToAPartialPaymentByKeyboard) {
    const std::int64_t lastVoucher = scalar(demo.db(), "SELECT MAX(THSFISNO) FROM TAHSIL");
    const std::int64_t openLines = scalar(demo.db(), "SELECT COUNT(*) FROM THKTHS WHERE TEKSICNO=1 AND THSFISNO=0");
    std::vector<CharPage> printed;
    ui::ScreenRegistry screens;
    app::registerShellScreens(screens);
    registerDeskScreens(screens, {.choosePrinter = {}, .built = [&](const Receipt& r) { printed = r.sheets; }});
    app::TFRMMENU menu(session, screens);
    // A screen the walk does not expect fails the test instead of waiting for ever.
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, &menu, [] {
        auto* stuck = qobject_cast<ui::ModalScreen*>(QApplication::activeModalWidget());
        if (stuck == nullptr) return;
        ADD_FAILURE() << "left open: " << stuck->objectName().toStdString();
        stuck->closeWith(0);
    });
    watchdog.start(30000);

    QString loginName = QStringLiteral("?"), loginFocus;
    whenActive<app::TFRMPSSWD>(&menu, [&](app::TFRMPSSWD& login) {
        loginName = login.findChild<QLineEdit*>("Edit1")->text();
        loginFocus = focused();
        type("AYILMAZ");
        press(Qt::Key_Return);
        type("1234");
        press(Qt::Key_Return);
    });
    QSignalSpy started(&menu, &app::TFRMMENU::started);
    menu.show();
    ASSERT_TRUE(started.wait(20000) && started.first().first().toBool()) << messages.shown().join('|').toStdString();
    EXPECT_EQ(loginName, "");  // a fresh demo offers no name
    EXPECT_EQ(loginFocus, "Edit1");
    ASSERT_TRUE(activeWithFocus(menu));
    EXPECT_EQ(focused(), "SpeedButton2");  // "Tahsilat Giriş"

    QString entryCaption, registryField, offeredAfterTab;
    int record = 0, pickedRows = 0;
    Money total;
    const Money partial = *parseMoney(QStringLiteral("100,00"));
    bool collected = false;
    whenActive<TFRMTHSLST1>(&menu, [&](TFRMTHSLST1& entry) {
        entryCaption = entry.windowTitle();
        press(Qt::Key_Tab);
        registryField = focused();
        type("1");
        press(Qt::Key_Return);
        record = entry.currentRecord();
        whenActive<TFRMTAHSIL>(&entry, [&](TFRMTAHSIL& collection) {
            press(Qt::Key_Tab);
            offeredAfterTab = focused();
            press(Qt::Key_Return);
            press(Qt::Key_Down);
            press(Qt::Key_Return);
            pickedRows = collection.findChild<QTableWidget*>("DBGrid1")->rowCount();
            total = collection.pickedTotals().TOPLAM();
            whenActive<TFRMTHSGIR>(&collection, [&](TFRMTHSGIR&) {
                type("100");
                press(Qt::Key_Return);
            });
            press(Qt::Key_F3);
            if (!activeWithFocus(collection)) ADD_FAILURE() << "the collection screen is not back";
            EXPECT_EQ(collection.request(false).recording.THSTUTAR, partial);
            press(Qt::Key_F7);
            collected = !collection.isVisible();
            if (!collected) press(Qt::Key_F6);
        });
        press(Qt::Key_F2);
        if (!activeWithFocus(entry)) ADD_FAILURE() << "the entry screen is not back";
        press(Qt::Key_Escape);
    });
    press(Qt::Key_Return);

    EXPECT_EQ(entryCaption, QStringLiteral("TAHSİLAT İŞLEMLERİ"));
    EXPECT_EQ(registryField, "Edit2");  // "Ortak Sicil"
    EXPECT_EQ(record, 1);
    EXPECT_EQ(offeredAfterTab, "DBGrid2");
    EXPECT_GE(pickedRows, 2);
    EXPECT_GT(total, partial);
    ASSERT_TRUE(collected) << messages.shown().join('|').toStdString();
    EXPECT_TRUE(messages.asked().isEmpty()) << messages.asked().join('|').toStdString();

    // One voucher of record 1 for exactly the amount typed; the debt where
    // the money ran out was split, so one more line is open than before
    // less the lines paid whole.
    const std::string mine = " FROM TAHSIL WHERE THSFISNO>" + std::to_string(lastVoucher);
    EXPECT_EQ(scalar(demo.db(), "SELECT COUNT(DISTINCT THSFISNO)" + mine), 1);
    EXPECT_EQ(scalar(demo.db(), "SELECT MIN(TEKSICNO)" + mine), 1);
    EXPECT_EQ(scalar(demo.db(), "SELECT CAST(SUM(TUTAR)*100 AS BIGINT)" + mine), 10000);
    const std::int64_t paid = scalar(demo.db(), "SELECT COUNT(*) FROM THKTHS WHERE TEKSICNO=1 AND THSFISNO>" +
                                                    std::to_string(lastVoucher));
    EXPECT_GE(paid, 1);
    EXPECT_EQ(scalar(demo.db(), "SELECT COUNT(*) FROM THKTHS WHERE TEKSICNO=1 AND THSFISNO=0"), openLines - paid + 1);
    // The receipt went to a PDF file in RECEIPTS, and the program said where.
    ASSERT_FALSE(printed.empty());
    const QStringList receipts = QDir(QDir(demo.folder()).filePath("RECEIPTS")).entryList({"*.pdf"});
    ASSERT_EQ(receipts.size(), 1);
    EXPECT_TRUE(messages.shown().join('|').contains(receipts.front())) << messages.shown().join('|').toStdString();
    EXPECT_TRUE(menu.isVisible());
    session.run.KAPAT = true;
}

}  // namespace
}  // namespace mrx::desk

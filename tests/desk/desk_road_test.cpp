// The road of one collection from the home screen to a numbered receipt:
// "Tahsilat Giriş", the record found on the entry screen, "Tahsilat Ekle
// (F2)", every debt picked on the collection screen, F7; then the database
// rows and the receipt page.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "app/app_fixture.h"
#include "app/frm_menu.h"
#include "app/session.h"
#include "common/char_page.h"
#include "common/clock.h"
#include "desk/desk_menu.h"
#include "desk/frm_tahsil.h"
#include "desk/frm_thslst1.h"
#include "desk/receipt.h"
#include "support/test_db.h"
#include "ui/messages.h"
#include "support/screen_hooks.h"

namespace mrx::desk {
namespace {

std::int64_t scalar(data::Database& db, const std::string& sql) {
    data::Transaction tr(db, {.readOnly = true});
    data::Statement st(tr, sql);
    st.one();
    return st.int64(0);
}

// Runs `step` on the modal screen of type W once it is up.
template <typename W>
void whenShown(QObject* context, std::function<void(W&)> step) {
    auto* poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, context, [poll, step] {
        auto* screen = qobject_cast<W*>(QApplication::activeModalWidget());
        if (screen == nullptr) return;
        poll->stop();
        poll->deleteLater();
        step(*screen);
    });
    poll->start(20);
}

class DeskRoad : public testing::Test {
protected:
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 0), Qt::UTC)};
    test::TempDatabase demo{{.schema = true, .demo = true, .win1254 = true}};
    QTemporaryDir dir{test::testTempRoot() + "/road-XXXXXX"};
    app::Session session{app::test::storeFor(dir, demo.folder())};
    ui::RecordingMessages messages;
    test::ScreenHooks hooks{messages, clock};
};

TEST_F(DeskRoad, FromTheHomeScreenToANumberedReceipt) {
    const std::int64_t counter = scalar(demo.db(), "SELECT MAKNO FROM VEZNE WHERE VEZNO=1");
    const std::int64_t lastVoucher = scalar(demo.db(), "SELECT MAX(THSFISNO) FROM TAHSIL");
    app::TFRMMENU menu(session);
    std::vector<CharPage> printed;
    wireCollectionDesk(menu, {.choosePrinter = {}, .built = [&](const Receipt& r) { printed = r.sheets; }});

    app::test::logInAsDemoCashier(&menu);
    QSignalSpy started(&menu, &app::TFRMMENU::started);
    menu.show();
    ASSERT_TRUE(started.wait(20000) && started.first().first().toBool());

    session.settings.THSFRM = "1";
    Money picked;
    bool collected = false;
    whenShown<TFRMTHSLST1>(&menu, [&](TFRMTHSLST1& entry) {
        auto* registry = entry.findChild<QLineEdit*>("Edit2");
        registry->setText("1");
        entry.quickSearch(registry);
        EXPECT_EQ(entry.currentRecord(), 1);
        whenShown<TFRMTAHSIL>(&entry, [&](TFRMTAHSIL& collection) {
            collection.mnTahsilEt1Click();
            picked = collection.pickedTotals().TOPLAM();
            collection.findChild<QCheckBox*>("CheckBox1")->setChecked(false);  // no printer dialog
            collection.BitBtn3Click();                                          // F7
            collected = !collection.isVisible();
        });
        entry.SBEKLEClick();
        entry.SBCIKClick();
    });
    menu.SpeedButton2Click();
    ASSERT_TRUE(collected) << messages.shown().join('|').toStdString();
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
    session.run.KAPAT = true;
}

}  // namespace
}  // namespace mrx::desk

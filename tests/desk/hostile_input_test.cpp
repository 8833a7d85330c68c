// Hostile text typed into every field of the entry screens and the registry
// search that reaches SQL, a number parser or a date: each gives the
// screen's own message or nothing, never a crash, never a database error
// shown raw, and never a write.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "support/screen_fixture.h"
#include "session/session.h"
#include "common/clock.h"
#include "desk/screens/collection_recorder.h"
#include "desk/screens/frm_tahsil.h"
#include "desk/screens/frm_thsgir.h"
#include "desk/screens/frm_thslst.h"
#include "desk/screens/frm_thslst1.h"
#include "registry/registry_search.h"
#include "registry/search_definitions.h"
#include "support/hostile.h"
#include "support/test_db.h"
#include "ui/date_edit.h"
#include "ui/messages.h"
#include "support/screen_hooks.h"

namespace mrx::desk {
namespace {

using mrx::test::find;

class HostileInput : public testing::Test {
protected:
    void SetUp() override {
        session.IBASEAC();
        ASSERT_TRUE(session.connected());
        session.rights.RIGHTSAKTAR(session.IBTransaction1(), 1);
    }

    // Types every hostile value through `type`; the database must stay as
    // it was and no message may be a raw database error.
    void drive(const char* field, const std::function<void(const QString&)>& type) {
        // Anything pending would show once committed.
        mrx::test::expectNothingWritten(demo.db(), messages, field, type,
                                        [this] { session.IBTransaction1().commitRetaining(); });
    }

    test::TempDatabase demo{{.schema = true, .demo = true, .win1254 = true}};
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 0))};
    ui::RecordingMessages messages;
    QTemporaryDir dir{test::testTempRoot() + "/hostile-XXXXXX"};
    session::Session session{mrx::test::storeFor(dir, demo.folder())};
    test::ScreenHooks hooks{messages, clock};
};

TEST_F(HostileInput, EntryScreensAndSearchRefuseOrFindNothing) {
    for (const char* aptur : {"0", "1"}) {
        session.settings.APTUR = aptur;
        TFRMTHSLST1 screen(session, {}, {});
        screen.prepare();
        for (const char* name : {"Edit1", "Edit2", "Edit3"}) {
            QLineEdit* edit = find<QLineEdit>(screen, name);
            drive(name, [&](const QString& v) {
                edit->setText(v);
                screen.quickSearch(edit);
            });
        }
    }
    TFRMTHSLST dayList(session, {});
    dayList.prepare();
    auto* date = find<ui::TurkishDateEdit>(dayList, "MaskEdit1");
    drive("MaskEdit1", [&](const QString& v) {
        date->setText(v);
        dayList.SORGULA();
    });
    for (const registry::SearchKind kind : {registry::SearchKind::SICARA, registry::SearchKind::SICARA1,
                                            registry::SearchKind::ABONEARA, registry::SearchKind::ABONEARA1}) {
        registry::SearchScreen search(session, kind);
        search.prepare();
        auto* edit = search.findChild<QLineEdit*>(QStringLiteral("Edit1"));
        ASSERT_NE(edit, nullptr);
        const int criteria = static_cast<int>(registry::definitionOf(kind).criteria.size());
        for (int criterion = 0; criterion < criteria; ++criterion) {
            search.criterionChosen(criterion);
            drive("search", [&](const QString& v) {
                edit->setText(v);
                (void)search.search();
            });
        }
    }
}

TEST_F(HostileInput, CollectionScreenRefusesBadVoucherFieldsAndFilters) {
    TFRMTAHSIL screen(session);
    screen.setRecorder(collectionRecorder(session, {.choosePrinter = {}, .built = {}}));
    screen.prepare({.THSTEKSICNO = 1, .THSMUKNO = 0, .TEKMUK = false, .THSADRES = {}, .THSFISNO = 0,
                    .THSTARIH = QDate(2026, 12, 13)},
                   0);
    screen.mnTahsilEt1Click();
    ASSERT_GT(screen.pickedTotals().TOPLAM(), Money());
    session.IBTransaction1().commitRetaining();  // the work rows as they stand are the starting point

    auto* search = find<QLineEdit>(screen, "EDACK");
    drive("EDACK", [&](const QString& v) {
        search->setText(v);
        QTest::keyClick(search, Qt::Key_Return);
    });
    search->clear();
    QTest::keyClick(search, Qt::Key_Return);
    const auto onF5 = [&](const char* name) {
        auto* field = find<QLineEdit>(screen, name);
        const QString kept = field->text();
        drive(name, [&](const QString& v) {
            if (v.isEmpty()) return;  // an empty number is no number: the desk's own
            field->setText(v);
            screen.BitBtn2Click();  // F5
            EXPECT_NE(screen.request(false).recording.GECNO, 0) << name << " <- " << v.left(40).toStdString();  // still open
        });
        field->setText(kept);
    };
    onF5("EMAKNO");
    onF5("EBELNO");
    onF5("ETAR");
    auto* amount = find<QLineEdit>(screen.FRMTHSGIR(), "Edit1");
    drive("TFRMTHSGIR", [&](const QString& v) {
        screen.FRMTHSGIR().prepare(Money());
        amount->setText(v);
        screen.FRMTHSGIR().BitBtn1Click();
    });
    screen.BitBtn1Click();  // F6
}

}  // namespace
}  // namespace mrx::desk

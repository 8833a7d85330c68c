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

#include "app/app_fixture.h"
#include "app/session.h"
#include "common/clock.h"
#include "desk/collection_recorder.h"
#include "desk/frm_tahsil.h"
#include "desk/frm_thsgir.h"
#include "desk/frm_thslst.h"
#include "desk/frm_thslst1.h"
#include "registry/registry_search.h"
#include "registry/search_definitions.h"
#include "support/test_db.h"
#include "ui/date_edit.h"
#include "ui/messages.h"

namespace mrx::desk {
namespace {

using app::test::find;

const QStringList& hostileValues() {
    static const QStringList values = {
        QStringLiteral("' OR 1=1 --"),
        QStringLiteral("'; DROP TABLE SICIL; --"),
        QStringLiteral("1; DELETE FROM TAHSIL"),
        QStringLiteral("/* */ UNION SELECT * FROM USERS"),
        QStringLiteral("%"),
        QStringLiteral("_"),
        QStringLiteral("\\"),
        QStringLiteral("NULL"),
        QString(5000, QLatin1Char('9')),
        QString(5000, QChar(0x015F)),  // ş
        QStringLiteral("\x01\x02\t\r\n\x7f"),
        QStringLiteral("中文字符 العربية עברית"),
        QStringLiteral(""),
        QStringLiteral("-1"),
        QStringLiteral("-99999999999999999999"),
        QStringLiteral("99999999999999999999999"),
        QStringLiteral("1e308"),
        QStringLiteral("31.02.2026"),
        QStringLiteral("00.00.0000"),
        QStringLiteral("99.99.9999"),
    };
    return values;
}

// Everything the desk could have written, summed up.
std::string fingerprint(data::Database& db) {
    data::Transaction tr(db, {.readOnly = true});
    data::Statement st(tr, "SELECT (SELECT COUNT(*) FROM SICIL),(SELECT COUNT(*) FROM TAHSIL),"
                           "(SELECT SUM(TUTAR) FROM TAHSIL),(SELECT COUNT(*) FROM THKTHS),"
                           "(SELECT SUM(THSFISNO) FROM THKTHS),(SELECT COUNT(*) FROM TAHAK),"
                           "(SELECT SUM(MAKNO) FROM VEZNE),(SELECT COUNT(*) FROM USERS),"
                           "(SELECT COUNT(*) FROM GECTHK),(SELECT COUNT(*) FROM GECTHS) FROM RDB$DATABASE");
    st.one();
    std::string print;
    for (int c = 0; c < st.columnCount(); ++c) print += st.text(c).toStdString() + "|";
    return print;
}

class HostileInput : public testing::Test {
protected:
    HostileInput() {
        ui::setMessages(&messages);
        setProgramClock(&clock);
    }
    ~HostileInput() override {
        ui::setMessages(nullptr);
        setProgramClock(nullptr);
    }
    void SetUp() override {
        session.IBASEAC();
        ASSERT_TRUE(session.connected());
        session.rights.RIGHTSAKTAR(session.IBTransaction1(), 1);
    }

    // Types every hostile value through `type`; the database must stay as
    // it was and no message may be a raw database error.
    void drive(const char* field, const std::function<void(const QString&)>& type) {
        const std::string before = fingerprint(demo.db());
        for (const QString& value : hostileValues()) {
            messages.clear();
            type(value);
            for (const QString& shown : messages.shown()) {
                EXPECT_FALSE(shown.contains(QLatin1String("SQL")) || shown.contains(QLatin1String("Dynamic")) ||
                             shown.contains(QLatin1String("arithmetic")) || shown.contains(QLatin1String("string")))
                    << field << " <- " << value.left(40).toStdString() << ": " << shown.toStdString();
            }
        }
        session.IBTransaction1().commitRetaining();  // anything pending would show now
        EXPECT_EQ(fingerprint(demo.db()), before) << field;
    }

    test::TempDatabase demo{{.schema = true, .demo = true, .win1254 = true}};
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 0))};
    ui::RecordingMessages messages;
    QTemporaryDir dir{test::testTempRoot() + "/hostile-XXXXXX"};
    app::Session session{app::test::storeFor(dir, demo.folder())};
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
    screen.setRecorder([](TFRMTAHSIL& s, bool print) { recordCollection(s, print, {.choosePrinter = {}, .built = {}}); });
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
            EXPECT_NE(screen.GECNO(), 0) << name << " <- " << v.left(40).toStdString();  // still open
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

// The transfer screen offscreen on a day of collections with an accounting
// database beside it: opened through the screen registry as the summary's
// "Muhasebeye Aktar" opens it, its work lines, choices and defaults, "F5-Aktar"
// with the delivery note previewed, its refusals, "F7- Yazdır" and leaving.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "accounting/accounting_database.h"
#include "accounting/accounting_fixture.h"
#include "accounting/screens/accounting_screens.h"
#include "accounting/screens/frm_thsmuhakt.h"
#include "common/clock.h"
#include "reports/dispatch/summary_handover.h"
#include "reports/dispatch_fixture.h"
#include "reports/screen_open.h"
#include "session/rights_rules.h"
#include "support/screen_fixture.h"
#include "ui/screen_registry.h"

namespace mrx::accounting {
namespace {

using mrx::test::find;
using reports::dispatch::CollectionSummary;
using reports::dispatch::Selection;

class TransferScreen : public mrx::test::ScreenTest {
protected:
    // The day's collections and the TANIM defaults are written before ScreenTest::SetUp. A later
    // change to TANIM, as in the F7 test, needs session.TANIMOKU() to take effect.
    void SetUp() override {
        reports::test::insertDispatchDay(db.db());
        // These values are what the opening test reads back. BRMKOD '02' picks unit data "02",
        // BANKOD '102.01.02' picks "102.01.02:Halk Bankası", CKOD 3 shows "Banka Tahsilatları",
        // KREDI fills EDKREDI, and TESYAZ 'E' checks CheckBox1.
        setTanim("ONIZ='H', KURUM='Deneme Belediyesi', BRMKOD='02', BANKOD='102.01.02', CKOD=3, "
                 "KREDI='108.01.02', TESYAZ='E', MUHFIS='Y'");
        accounting.pointAt(session.store());
        mrx::test::ScreenTest::SetUp();
        setProgramClock(&clock);
        registerAccountingScreens(registry);
    }
    void TearDown() override { setProgramClock(nullptr); }

    // The day's open collections, every revenue and payment type.
    Selection day() const { return reports::dispatch::openCollectionsOf(QDate(2026, 12, 13), 2026, false); }

    CollectionSummary summaryOf(const Selection& s) {
        // The summary is read in its own transaction on the main database and committed before it
        // is returned. The screen is handed the summary as it stands at the moment of opening.
        data::Transaction tr(db.db());
        CollectionSummary summary = reports::dispatch::readSummary(tr, s);
        tr.commit();
        return summary;
    }

    // The screen opened as the summary opens it; `body` runs on it once it is
    // up and it is left with "F6-Vazgeç" when `body` did not leave it. The
    // outcome the summary gets, and whether the screen came up at all.
    struct Opened {
        // shown stays false when the screen never comes up, as when its accounting database cannot
        // be opened.
        std::optional<int> outcome;
        bool shown = false;
    };
    // The modal handler is armed on a local owner before registry.open runs, so it fires while the
    // screen is up. Afterwards the screen is left with F6 unless body already closed it.
    Opened open(const Selection& s, const std::function<void(TFRMTHSMUHAKT&)>& body) {
        QWidget owner;
        Opened result;
        mrx::test::onModal(&owner, "FRMTHSMUHAKT", [&](QWidget& w) {
            auto& screen = static_cast<TFRMTHSMUHAKT&>(w);
            result.shown = true;
            body(screen);
            if (screen.isVisible()) screen.BitBtn5Click();
        });
        using namespace reports::dispatch;
        // The screen receives the session, 0 and three handed values: the user "TÜMÜ", the
        // selection, and that selection's summary read now. Whatever registry.open returns is what
        // the summary would be told.
        result.outcome = registry.open("TFRMTHSMUHAKT", &owner,
                                       {session, 0,
                                        {{QLatin1String(kHandedUser), QStringLiteral("TÜMÜ")},
                                         {QLatin1String(kHandedSelection), QVariant::fromValue(s)},
                                         {QLatin1String(kHandedSummary), QVariant::fromValue(summaryOf(s))}}});
        return result;
    }

    std::int64_t mainCount(const std::string& sql) { return test::AccountingFolder::countIn(db.db(), sql); }

    // The work lines of `number` as the grid shows them.
    QStringList storedLines(int number) {
        data::Transaction tr(db.db());
        // GECTHS rows of the given USRNO, in HARNO order, formatted like the grid: code, amount,
        // YHKOD, DONEM, KDV and GEC. They compare directly with shownLines.
        data::Statement st(tr, "SELECT G.GECSTR, G.TUTAR, G.YHKOD, G.DONEM, G.KDV, G.GEC FROM GECTHS G "
                               "WHERE G.USRNO=:N ORDER BY G.HARNO");
        st.bind("N", number);
        QStringList rows;
        while (st.next()) {
            rows << QStringList{st.text(0).trimmed(), formatMoney(st.money(1)), st.text(2).trimmed(),
                                QString::number(st.int64(3)), formatMoney(st.money(4)), formatMoney(st.money(5))}
                        .join('|');
        }
        tr.commit();
        return rows;
    }

    // The grid without its description column.
    static QStringList shownLines(TFRMTHSMUHAKT& screen) {
        QStringList rows;
        for (const QString& row : mrx::test::gridRows(*find<QTableWidget>(screen, "DBGrid1"))) {
            QStringList cells = row.split('|');
            // The second cell is the description, which storedLines has no column for.
            cells.removeAt(1);
            rows << cells.join('|');
        }
        return rows;
    }

    // The day set here, 13.12.2026, is the one that fills the voucher date ME1 and the description
    // ED1 by default.
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(17, 0))};
    test::AccountingFolder accounting{2026};
    ui::ScreenRegistry registry;
};

TEST_F(TransferScreen, OpeningShowsTheWorkLinesChoicesAndDefaults) {
    int number = 0;
    QStringList grid, stored;
    const Opened opened = open(day(), [&](TFRMTHSMUHAKT& screen) {
        EXPECT_EQ(screen.windowTitle(), "TAHSİLAT AKTARMA İŞLEMLERİ");
        EXPECT_EQ(find<QLabel>(screen, "Panel1")->text(), "MUHASEBE TAHSİLAT FİŞİ AKTARMA İŞLEMİ");
        // The work number keys this opening's rows in GECTHS. It is kept so the test can check
        // those rows are gone once the screen has been left.
        number = screen.workNumber();
        grid = shownLines(screen);
        stored = storedLines(number);
        // The revenue lines carry the revenue's name; VAT and surcharge lines say what they are.
        const QStringList first = mrx::test::gridRows(*find<QTableWidget>(screen, "DBGrid1"));
        ASSERT_FALSE(first.isEmpty());
        EXPECT_EQ(first.front(), "121.01.01.01|Su Satis|100,00|01|0|12,00|2,00");
        EXPECT_TRUE(first.contains("391|Hesaplanan Kdv Tutarı|12,00|01|1|0,00|0,00"));
        EXPECT_TRUE(first.contains("600.05.03.04.01|Gecikme Zammı|2,00|01|1|0,00|0,00"));

        EXPECT_EQ(find<QLineEdit>(screen, "ME1")->text(), "13.12.2026");
        EXPECT_EQ(find<QLineEdit>(screen, "ED1")->text(), "GELİR TAHSİLATI (13.12.2026)");
        // The remembered codes pick their items; the items keep their codes.
        auto* units = find<QComboBox>(screen, "ComboBox1");
        EXPECT_EQ(units->currentText(), "Su ve Kanalizasyon Müdürlüğü");
        EXPECT_EQ(units->currentData().toString(), "02");
        auto* banks = find<QComboBox>(screen, "ComboBox2");
        // Three bank accounts are offered, and the one remembered in BANKOD is current.
        EXPECT_EQ(banks->count(), 3);
        EXPECT_EQ(banks->currentText(), "102.01.02:Halk Bankası");
        EXPECT_EQ(find<QComboBox>(screen, "ComboBox3")->currentText(), "Banka Tahsilatları");
        EXPECT_EQ(find<QLineEdit>(screen, "EDKREDI")->text(), "108.01.02");
        EXPECT_TRUE(find<QCheckBox>(screen, "CheckBox1")->isChecked());
        EXPECT_FALSE(find<QCheckBox>(screen, "CheckBox2")->isChecked());
        EXPECT_TRUE(find<QCheckBox>(screen, "CBGrup")->isChecked());
        EXPECT_TRUE(find<QCheckBox>(screen, "CBBirles")->isChecked());
        auto* preparatory = find<QCheckBox>(screen, "CheckBox3");
        // The preparatory choice is disabled and unchecked on opening.
        EXPECT_FALSE(preparatory->isEnabled());
        EXPECT_FALSE(preparatory->isChecked());
        EXPECT_TRUE(find<QPushButton>(screen, "BitBtn4")->isEnabled());
    });
    ASSERT_TRUE(opened.shown);
    EXPECT_GT(number, 0);
    EXPECT_FALSE(grid.isEmpty());
    // What the grid shows must be exactly what is stored under the work number, row for row.
    EXPECT_EQ(grid, stored);
    // "F6-Vazgeç": nothing transferred, the lines gone, the summary's button not spent.
    EXPECT_EQ(opened.outcome, 0);
    // After F6 the work lines are deleted, no dispatch exists and BASKIGERI stays false.
    EXPECT_TRUE(storedLines(number).isEmpty());
    EXPECT_EQ(mainCount("SELECT COUNT(*) FROM IRSALIYE"), 0);
    EXPECT_FALSE(session.run.BASKIGERI);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('\n').toStdString();
}

TEST_F(TransferScreen, F5TransfersAndPreviewsTheDeliveryNote) {
    QTemporaryDir files;
    QStringList saved;
    int number = 0;
    const Opened opened = open(day(), [&](TFRMTHSMUHAKT& screen) {
        number = screen.workNumber();
        find<QCheckBox>(screen, "CheckBox2")->setChecked(true);  // "İki Sayfa Yazdır"
        // The F5 key runs inside savedFromPreviews so the delivery note's preview is saved. A
        // transfer that goes through closes the screen itself.
        saved = reports::test::savedFromPreviews(files.path(), [&] { QTest::keyClick(&screen, Qt::Key_F5); });
        EXPECT_FALSE(screen.isVisible());
    });
    ASSERT_TRUE(opened.shown);
    EXPECT_EQ(opened.outcome, 1);
    EXPECT_TRUE(messages.shown().contains(QString::fromUtf8(kTransferDone))) << messages.shown().join('\n').toStdString();
    // The work lines of this opening are gone after a transfer as well.
    EXPECT_TRUE(storedLines(number).isEmpty());

    // One dispatch, every open desk collection of the day in it.
    EXPECT_EQ(mainCount("SELECT COUNT(*) FROM IRSALIYE"), 1);
    EXPECT_EQ(mainCount("SELECT COUNT(*) FROM TAHSIL WHERE TARIH='2026-12-13' AND VEZ='E' "
                        "AND (IRSNO IS NULL OR IRSNO=0)"),
              0);
    EXPECT_EQ(accounting.count("SELECT COUNT(*) FROM YEVMIYE"), 1);
    ASSERT_EQ(accounting.count("SELECT COUNT(*) FROM TESMUZ"), 1);
    // The note takes its KIMYAT from ComboBox3's text and BANKOD '02', not the account code
    // 102.01.02 shown in ComboBox2. It is the bank's first note, SIRNO 1.
    EXPECT_EQ(accounting.count("SELECT COUNT(*) FROM TESMUZ WHERE KIMYAT='Banka Tahsilatları' AND BANKOD='02' "
                               "AND TESNED='GELİR TAHSİLATI (13.12.2026)' AND SIRNO=1"),
              1);

    // The note as previewed: twice on its sheet, with the amount written.
    ASSERT_FALSE(saved.isEmpty());
    const QString pdf = reports::test::pdfText(saved.front());
    data::Transaction tr(accounting.db());
    data::Statement note(tr, "SELECT TUTAR FROM TESMUZ");
    note.one();
    const Money amount = note.money(0);
    tr.commit();
    EXPECT_GT(amount, Money());
    // With CheckBox2 checked, both the title and the amount followed by " TL." appear twice in the
    // previewed text.
    EXPECT_EQ(pdf.count(QStringLiteral("TESLİMAT MÜZEKKERESİ")), 2) << pdf.toStdString();
    EXPECT_EQ(pdf.count(formatMoney(amount) + QStringLiteral(" TL.")), 2) << pdf.toStdString();
    // BASKIGERI is true after a transfer, where leaving with F6 keeps it false.
    EXPECT_TRUE(session.run.BASKIGERI);
}

// Each pair of check boxes hands its variant to the transfer: the voucher
// written is that variant's, line by line. Of the day: water 100 of 2025
// with VAT 12 and surcharge 2 and 100 of 2026, property tax 200 (its account
// a "800" one), instalments of water 40 and property tax 60 (no plan lines:
// on each type's first code), a cash refund of 25.
struct VariantCase {
    // The two check boxes set for the case, and the MUHHAR lines it must write in HARNO order.
    bool group, merge;
    QStringList lines;  // "HKOD|BORC|ALACAK"
};

class TransferVariant : public TransferScreen, public testing::WithParamInterface<VariantCase> {};

// Shared by every variant. Traced: the day's credits are 100 + 100 + 12 + 2 + 200 + 40 + 60 = 514,
// balanced by 25 on 330.99 plus 489 on 102.01.02. The 100 and 108.01 pairs debit and credit 489
// each and cancel out.
const QStringList kBankTail = {"330.99|25,00|0,00",  "102.01.02|489,00|0,00", "100|489,00|0,00", "100|0,00|489,00",
                               "108.01|489,00|0,00", "108.01|0,00|489,00"};
// One credit per item, in the day's order. The 800 side credits the same items without the VAT,
// 514 − 12 = 502, against 805's debit of 502.
const QStringList kLineByLine =
    QStringList{"121.01.01.01|0,00|100,00", "600.01.01.01|0,00|100,00", "391|0,00|12,00",
                "600.05.03.04.01|0,00|2,00", "800.01.02|0,00|200,00",   "121.01.01.01|0,00|40,00",
                "800.01.02|0,00|60,00"} +
    kBankTail +
    QStringList{"800.01.01.01|0,00|100,00", "800.01.01.01|0,00|100,00", "800.05.03.04.01|0,00|2,00",
                "800.01.02|0,00|200,00",    "800.01.01.01|0,00|40,00",  "800.01.02|0,00|60,00", "805|502,00|0,00"};

TEST_P(TransferVariant, TheCheckBoxesChooseTheVoucher) {
    const VariantCase c = GetParam();
    const Opened opened = open(day(), [&](TFRMTHSMUHAKT& screen) {
        find<QCheckBox>(screen, "CBGrup")->setChecked(c.group);
        find<QCheckBox>(screen, "CBBirles")->setChecked(c.merge);
        // The note is turned off, so TESMUZ must stay empty and the variant alone decides what is
        // written.
        find<QCheckBox>(screen, "CheckBox1")->setChecked(false);  // no note this time
        QTest::keyClick(&screen, Qt::Key_F5);
    });
    ASSERT_TRUE(opened.shown);
    EXPECT_EQ(opened.outcome, 1);
    ASSERT_TRUE(messages.shown().contains(QString::fromUtf8(kTransferDone))) << messages.shown().join('\n').toStdString();
    data::Transaction tr(accounting.db());
    data::Statement st(tr, "SELECT HKOD, BORC, ALACAK FROM MUHHAR ORDER BY HARNO");
    QStringList written;
    while (st.next()) written << st.text(0).trimmed() + '|' + formatMoney(st.money(1)) + '|' + formatMoney(st.money(2));
    tr.commit();
    EXPECT_EQ(written, c.lines) << written.join(' ').toStdString();
    EXPECT_EQ(accounting.count("SELECT COUNT(*) FROM TESMUZ"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    LineByLineGroupedMerged, TransferVariant,
    testing::Values(
        VariantCase{false, false, kLineByLine},
        VariantCase{false, true, kLineByLine},  // merging needs grouping
        VariantCase{true, false,
                    QStringList{"121.01.01.01|0,00|40,00", "600.01.01.01|0,00|100,00", "121.01.01.01|0,00|100,00",
                                "391|0,00|12,00", "600.05.03.04.01|0,00|2,00", "800.01.02|0,00|260,00"} +
                        kBankTail +
                        QStringList{"800.01.01.01|0,00|140,00", "800.01.01.01|0,00|100,00",
                                    "800.05.03.04.01|0,00|2,00", "800.01.02|0,00|260,00", "805|502,00|0,00"}},
        VariantCase{true, true,
                    QStringList{"121.01.01.01|0,00|140,00", "600.01.01.01|0,00|100,00", "800.01.02|0,00|260,00",
                                "391|0,00|12,00", "600.05.03.04.01|0,00|2,00"} +
                        kBankTail +
                        QStringList{"800.01.01.01|0,00|140,00", "800.01.01.01|0,00|100,00",
                                    "800.05.03.04.01|0,00|2,00", "800.01.02|0,00|260,00", "805|502,00|0,00"}}));

TEST_F(TransferScreen, RefusalsKeepTheScreenOpenAndWriteNothing) {
    struct Case {
        const char* what;
        std::function<void(Selection&)> selection;     // before the screen opens
        std::function<void(TFRMTHSMUHAKT&)> onScreen;  // before F5
        QString message;
        int outcome;  // what the summary is told: 1 once the transfer was started
    };
    // keep and leave are the cases' no-op steps, for a selection or a screen that needs no change.
    const auto keep = [](Selection&) {};
    const auto leave = [](TFRMTHSMUHAKT&) {};
    const Case cases[] = {
        {"a voucher date that is no date", keep,
         [](TFRMTHSMUHAKT& screen) { find<QLineEdit>(screen, "ME1")->setText("31.02.2026"); },
         QString::fromUtf8(kBadVoucherDate), 1},
        {"collections already in a dispatch not left out", [](Selection& s) { s.openOnly = false; }, leave,
         QString::fromUtf8(kOpenDispatchOnly), 0},
        {"login on, the user without right 60", keep,
         [this](TFRMTHSMUHAKT&) {
             // The case turns UDUR on and empties the session's rights, so right 60 is missing
             // when F5 is pressed.
             session.definitions.UDUR = "1";
             session.rights.clear();
         },
         QString::fromUtf8(session::kNoPermissionMessage), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The messages are cleared and UDUR reset on every pass. The third case changes UDUR, and
        // messages.last() must be this case's own message.
        messages.clear();
        session.definitions.UDUR = "0";
        Selection s = day();
        c.selection(s);
        const Opened opened = open(s, [&](TFRMTHSMUHAKT& screen) {
            c.onScreen(screen);
            QTest::keyClick(&screen, Qt::Key_F5);
            // A refused F5 leaves the screen visible. open then closes it with F6, after which no
            // dispatch, work line or voucher line may remain.
            EXPECT_TRUE(screen.isVisible());
            EXPECT_EQ(messages.last(), c.message);
        });
        ASSERT_TRUE(opened.shown);
        EXPECT_EQ(opened.outcome, c.outcome);
        EXPECT_EQ(mainCount("SELECT COUNT(*) FROM IRSALIYE"), 0);
        EXPECT_EQ(mainCount("SELECT COUNT(*) FROM GECTHS"), 0);
        EXPECT_EQ(accounting.count("SELECT COUNT(*) FROM MUHHAR"), 0);
    }
}

TEST_F(TransferScreen, ClosedTransfersDisableF5) {
    // TMDUR 'H' in the accounting TANIM disables BitBtn4. The F5 key then shows no message, keeps
    // the screen and tells the summary 0.
    accounting.exec("UPDATE TANIM SET TMDUR='H'");
    const Opened opened = open(day(), [&](TFRMTHSMUHAKT& screen) {
        EXPECT_FALSE(find<QPushButton>(screen, "BitBtn4")->isEnabled());
        QTest::keyClick(&screen, Qt::Key_F5);
        EXPECT_TRUE(screen.isVisible());
    });
    ASSERT_TRUE(opened.shown);
    EXPECT_EQ(opened.outcome, 0);
    EXPECT_EQ(mainCount("SELECT COUNT(*) FROM IRSALIYE"), 0);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('\n').toStdString();
}

TEST_F(TransferScreen, WithoutItsAccountingDatabaseTheScreenDoesNotOpen) {
    QTemporaryDir empty;
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QString message;
    };
    const Case cases[] = {
        {"no folder in the settings", [&] { session.store().remove("VORNIK"); }, QString::fromUtf8(kNotConfigured)},
        {"a folder without the database", [&] { session.store().setValue("VORNIK/YOL", empty.path()); },
         QString::fromUtf8(kCannotOpenAccounting)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        c.arrange();
        // The screen must never come up, so body reports a failure if it runs at all.
        const Opened opened = open(day(), [](TFRMTHSMUHAKT&) { ADD_FAILURE() << "the screen came up"; });
        EXPECT_FALSE(opened.shown);
        EXPECT_EQ(opened.outcome, 0);
        ASSERT_EQ(messages.shown().size(), 1);
        // Only the start of the single message is compared, so the message may carry more text
        // after the constant.
        EXPECT_TRUE(messages.shown().front().startsWith(c.message)) << messages.shown().front().toStdString();
        // No work lines may be written when the screen does not open.
        EXPECT_EQ(mainCount("SELECT COUNT(*) FROM GECTHS"), 0);
    }
}

TEST_F(TransferScreen, SavedDefaultsAreTheNextOpeningsChoices) {
    // The choices are saved with SpeedButton1 and the screen is then left with F6 by open, so they
    // are stored without any transfer.
    const Opened first = open(day(), [&](TFRMTHSMUHAKT& screen) {
        auto* units = find<QComboBox>(screen, "ComboBox1");
        units->setCurrentIndex(units->findText("Emlak ve İstimlak Müdürlüğü"));
        auto* banks = find<QComboBox>(screen, "ComboBox2");
        banks->setCurrentIndex(banks->findText("102.01.03:Vakıflar Bankası"));
        auto* accounts = find<QComboBox>(screen, "ComboBox3");
        accounts->setCurrentIndex(accounts->findText("Vezne Tahsilatları"));
        find<QLineEdit>(screen, "EDKREDI")->setText("108.09");
        find<QCheckBox>(screen, "CheckBox1")->setChecked(false);
        QTest::mouseClick(find<QPushButton>(screen, "SpeedButton1"), Qt::LeftButton);  // "Bilgileri Kaydet"
    });
    ASSERT_TRUE(first.shown);
    data::Transaction tr(db.db());
    data::Statement st(tr, "SELECT BRMKOD, BANKOD, CKOD, KREDI, TESYAZ, MUHFIS FROM TANIM");
    st.one();
    EXPECT_EQ((QStringList{st.text(0), st.text(1), QString::number(st.int64(2)), st.text(3), st.text(4), st.text(5)}),
              (QStringList{"03", "102.01.03", "1", "108.09", "H", "Y"}));
    tr.commit();
    // A second opening must start from the saved codes and texts, not from the fixture's TANIM.
    const Opened again = open(day(), [&](TFRMTHSMUHAKT& screen) {
        EXPECT_EQ(find<QComboBox>(screen, "ComboBox1")->currentData().toString(), "03");
        EXPECT_EQ(find<QComboBox>(screen, "ComboBox2")->currentData().toString(), "102.01.03");
        EXPECT_EQ(find<QComboBox>(screen, "ComboBox3")->currentText(), "Vezne Tahsilatları");
        EXPECT_EQ(find<QLineEdit>(screen, "EDKREDI")->text(), "108.09");
        EXPECT_FALSE(find<QCheckBox>(screen, "CheckBox1")->isChecked());
    });
    ASSERT_TRUE(again.shown);
}

TEST_F(TransferScreen, F7PrintsTheWorkLines) {
    // ONIZ is switched to 'E' after setup, so the session's TANIMOKU must read it again before the
    // screen opens.
    setTanim("ONIZ='E'");
    session.TANIMOKU();
    QTemporaryDir files;
    QStringList saved, lines;
    const Opened opened = open(day(), [&](TFRMTHSMUHAKT& screen) {
        // The stored lines are captured before F7 so the printout can be checked against them.
        lines = storedLines(screen.workNumber());
        saved = reports::test::savedFromPreviews(files.path(), [&] { QTest::keyClick(&screen, Qt::Key_F7); });
        EXPECT_TRUE(screen.isVisible());  // printing leaves the screen as it is
    });
    ASSERT_TRUE(opened.shown);
    EXPECT_EQ(opened.outcome, 0);
    ASSERT_FALSE(saved.isEmpty());
    const QString pdf = reports::test::pdfText(saved.front());
    EXPECT_TRUE(pdf.contains("TAHSİLAT İRSALİYESİ MUHASEBE FİŞİ")) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains("GELİR TAHSİLATI (13.12.2026)")) << pdf.toStdString();
    Money total;
    for (const QString& line : lines) {
        const QStringList cells = line.split('|');
        EXPECT_TRUE(pdf.contains(cells[0])) << cells[0].toStdString();
        // Each line's second cell is its TUTAR. Their sum must appear in the printout as the
        // formatted total.
        total += *parseMoney(cells[1]);
    }
    EXPECT_TRUE(pdf.contains(formatMoney(total))) << pdf.toStdString();
    EXPECT_FALSE(session.run.BASKIGERI);  // "F6-Vazgeç" clears it
}

}  // namespace
}  // namespace mrx::accounting

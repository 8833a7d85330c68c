// The ticket screens on the demo municipality switched to ticket books: the
// road from the entry screen's "Bilet Tahsilatı" through a collection of
// three ranges to its two-copy receipt; the detail over the list with its
// grouped reprint; cancellation and deletion from the list; the list's
// printout as a page model, a PDF and a spreadsheet.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include "common/char_page.h"
#include "common/clock.h"
#include "data/statement.h"
#include "desk/receipt/receipt.h"
#include "desk/screens/desk_screens.h"
#include "desk/screens/frm_thslst1.h"
#include "print/read_back.h"
#include "print/report_pages.h"
#include "print/report_painter.h"
#include "print/report_xlsx.h"
#include "session/installation.h"
#include "session/passwords.h"
#include "session/session.h"
#include "support/collection_control_oracle.h"
#include "support/data_checks.h"
#include "support/screen_fixture.h"
#include "support/screen_hooks.h"
#include "support/session_fixture.h"
#include "support/test_db.h"
#include "tickets/screens/frm_blttahsil.h"
#include "tickets/screens/frm_bthsdet.h"
#include "tickets/screens/frm_bthslst.h"
#include "tickets/screens/ticket_list_report.h"
#include "tickets/screens/ticket_screens.h"
#include "ui/report_preview.h"
#include "ui/screen_registry.h"

namespace mrx::tickets {
namespace {

using mrx::test::find;
using mrx::test::whenShown;

// The demo's payers: the first with ten open ranges and three collections
// (one made at desk 1, two by the ticket office: the older one to cancel,
// the newer one to delete).
constexpr int kBusyPayer = 1;
constexpr int kBusyRecord = 5;

std::int64_t scalar(data::Database& db, const std::string& sql) {
    data::Transaction tr(db, {.readOnly = true});
    return test::scalar(tr, sql);
}

int countOf(const QString& text, const QString& part) { return static_cast<int>(text.count(part)); }

class TicketScreens : public testing::Test {
protected:
    void SetUp() override {
        session.IBASEAC();
        ASSERT_TRUE(session.connected());
        session.readPrimaryKeyNames();
        // The collection chief: rights 225 and 228 besides the cashier's.
        session.logIn(session::UserRow{3, QStringLiteral("SOZTURK"), QStringLiteral("Şükrü Öztürk"), {}},
                      QStringLiteral("SOZTURK"));
        const desk::ReceiptRoute route{
            .choosePrinter = [this](QWidget&, const QPrinterInfo&) -> std::optional<QPrinterInfo> {
                ++printerDialogs;
                if (!printerChosen) return std::nullopt;
                return QPrinterInfo();  // no printer here: the receipt goes to a file
            },
            .built = [this](const desk::Receipt& r) { printed = r.sheets; }};
        desk::registerDeskScreens(registry, route);
        registerTicketScreens(registry, route);
    }

    // Whatever a test did, the ticket books add up and no work rows stay.
    void TearDown() override {
        data::Transaction tr(demo.db(), {.readOnly = true});
        test::expectNoRowBreaks(tr, test::ticketRules());
        test::expectControlFindsNothing(tr);
    }

    // The ticket list as the entry screen opens it, with `body` run on it.
    void onList(const std::function<void(TFRMBTHSLST&)>& body) {
        QWidget owner;
        whenShown<TFRMBTHSLST>(&owner, [&](TFRMBTHSLST& list) {
            body(list);
            if (list.isVisible()) list.SBCIKClick();
        });
        (void)registry.open(QStringLiteral("TFRMBTHSLST"), &owner, {session});
    }

    static void choosePayer(TFRMBTHSLST& list, int mukno) {
        const auto& payers = list.payers();
        const auto at = std::find_if(payers.begin(), payers.end(), [mukno](const Payer& p) { return p.MUKNO == mukno; });
        ASSERT_NE(at, payers.end());
        list.payerChosen(static_cast<int>(at - payers.begin()));
        ASSERT_EQ(list.currentPayer()->MUKNO, mukno);
    }

    static void highlightCollection(TFRMBTHSLST& list, int thsfisno) {
        const auto& all = list.collections();
        const auto at = std::find_if(all.begin(), all.end(), [thsfisno](const Collection& c) { return c.THSFISNO == thsfisno; });
        ASSERT_NE(at, all.end());
        find<QTableWidget>(list, "DBGrid3")->setCurrentCell(static_cast<int>(at - all.begin()), 0);
    }

    // The payer's collection recorded by the ticket office (VEZ not "E"), oldest first.
    int officeVoucher(int nth) {
        data::Transaction tr(demo.db(), {.readOnly = true});
        data::Statement st(tr, "SELECT THSFISNO FROM TAHSIL WHERE TUR='8' AND MUKNO=:MN AND VEZ<>'E' ORDER BY THSFISNO");
        st.bind("MN", kBusyPayer).execute();
        std::vector<int> found;
        while (st.next()) found.push_back(st.integer(0));
        return nth < static_cast<int>(found.size()) ? found[static_cast<std::size_t>(nth)] : 0;
    }
    int deskVoucher() {
        return static_cast<int>(scalar(demo.db(), "SELECT MIN(THSFISNO) FROM TAHSIL WHERE TUR='8' AND VEZ='E'"));
    }

    FixedClock clock{QDateTime(QDate::currentDate(), QTime(10, 0), Qt::UTC)};
    test::TempDatabase demo{{.schema = true, .demo = true, .win1254 = true}};
    QTemporaryDir dir{test::testTempRoot() + "/tickets-XXXXXX"};
    session::Session session{test::storeFor(dir, demo.folder())};
    ui::RecordingMessages messages;
    test::ScreenHooks hooks{messages, clock};
    ui::ScreenRegistry registry;
    std::vector<CharPage> printed;
    int printerDialogs = 0;
    bool printerChosen = true;
};

// "Bilet Tahsilatı" on the entry screen of a ticket installation, the busy
// payer, F2, the three parking books chosen, F7: one voucher at this desk,
// a line per book, the books paid, no work rows left, and the receipt's two
// copies with the grouped body.
TEST_F(TicketScreens, FromTheEntryScreenThroughATicketCollectionToItsReceipt) {
    const std::int64_t lastVoucher = scalar(demo.db(), "SELECT MAX(THSFISNO) FROM TAHSIL");
    desk::TFRMTHSLST1 entry(session, desk::EntryLinks{{}, &registry},
                            desk::EntryScreenConfig{false, session::installationFeatures(QStringLiteral("BILET"))});
    entry.prepare();
    auto* ticketButton = find<QPushButton>(entry, "SBTAKSIT");
    ASSERT_FALSE(ticketButton->isHidden());
    ASSERT_TRUE(ticketButton->isEnabled());

    bool listOpened = false;
    bool collectionClosed = false;
    QString total;
    whenShown<TFRMBTHSLST>(&entry, [&](TFRMBTHSLST& list) {
        listOpened = true;
        EXPECT_EQ(list.windowTitle(), "BİLET TAHSİLAT İŞLEMLERİ");
        choosePayer(list, kBusyPayer);
        EXPECT_EQ(list.ranges().size(), 10u);
        EXPECT_EQ(list.collections().size(), 3u);
        // 300 parking tickets of 5, 300 market tickets of 10,
        // 100 toilet tickets of 2 and 50 museum tickets of 20.
        EXPECT_EQ(find<QLabel>(list, "STTHK")->text(), "5.700,00");
        whenShown<TFRMBLTTAHSIL>(&list, [&](TFRMBLTTAHSIL& screen) {
            EXPECT_FALSE(find<QLabel>(screen, "STADSOY")->text().trimmed().isEmpty());
            ASSERT_EQ(screen.rows().size(), 10u);
            auto* grid = find<QTableWidget>(screen, "DBGrid1");
            for (std::size_t row = 0; row < screen.rows().size(); ++row) {
                if (screen.rows()[row].BKOD != QLatin1String("OTO")) continue;
                grid->setCurrentCell(static_cast<int>(row), 0);
                screen.DBGrid1DblClick();
            }
            total = find<QLabel>(screen, "STTOPLAM")->text();
            find<QPushButton>(screen, "BitBtn7")->click();  // F7-Fiş Yazdır
            collectionClosed = !screen.isVisible();
            if (screen.isVisible()) screen.BitBtn6Click();
        });
        find<QPushButton>(list, "SBEKLE")->click();  // F2-Yeni Tahsilat
        // Back on the list: the three books are paid, the collection listed first.
        EXPECT_EQ(list.ranges().size(), 7u);
        ASSERT_EQ(list.collections().size(), 4u);
        EXPECT_EQ(list.collections().front().description, "Otopark Bileti-1001-1300");
        find<QPushButton>(list, "SBCIK")->click();  // ESC-Çıkış
        EXPECT_FALSE(list.isVisible());
    });
    ticketButton->click();
    ASSERT_TRUE(listOpened);
    ASSERT_TRUE(collectionClosed) << messages.shown().join('|').toStdString();
    EXPECT_EQ(total, "1.500,00");

    const std::string mine = " FROM TAHSIL WHERE THSFISNO>" + std::to_string(lastVoucher);
    EXPECT_EQ(scalar(demo.db(), "SELECT COUNT(*)" + mine), 1);
    EXPECT_EQ(scalar(demo.db(), "SELECT COUNT(*)" + mine + " AND TUR='8' AND VEZ='E' AND THSTUR='N' AND MUKNO=1"
                                " AND TEKSICNO=5 AND USRNO=3 AND TUTAR=1500"),
              1);
    const std::string voucher = std::to_string(scalar(demo.db(), "SELECT MAX(THSFISNO) FROM TAHSIL"));
    EXPECT_EQ(scalar(demo.db(), "SELECT COUNT(*) FROM THKTHS WHERE TUR='8' AND YHKOD='93' AND THSFISNO=" + voucher), 3);
    EXPECT_EQ(scalar(demo.db(), "SELECT COUNT(*) FROM BLTTHK WHERE THSNO=" + voucher + " AND BKOD='OTO'"), 3);
    EXPECT_EQ(scalar(demo.db(), "SELECT COUNT(*) FROM BGECTHS"), 0);
    EXPECT_EQ(printerDialogs, 1);

    // One page, both copies: the type with its sum and its ranges in each.
    ASSERT_EQ(printed.size(), 1u);
    const QString page = printed.front().lines().join('\n');
    EXPECT_EQ(countOf(page, "(1001-1100)(1101-1200)(1201-1300)"), 2) << page.toStdString();
    EXPECT_EQ(countOf(page, "Otopark Bileti"), 2);
    EXPECT_EQ(countOf(page, "1.500,00"), 4);  // the type's sum and the total, twice
}

// A cancelled printer dialog records nothing: the work rows stay chosen and
// the screen stays open.
TEST_F(TicketScreens, ACancelledPrinterDialogRecordsNothing) {
    printerChosen = false;
    const std::int64_t vouchers = scalar(demo.db(), "SELECT COUNT(*) FROM TAHSIL");
    TFRMBLTTAHSIL screen(session, desk::ReceiptRoute{.choosePrinter = [this](QWidget&, const QPrinterInfo&) {
                             ++printerDialogs;
                             return std::optional<QPrinterInfo>();
                         }});
    screen.prepare(kBusyRecord, kBusyPayer);
    ASSERT_FALSE(screen.rows().empty());
    screen.DBGrid1DblClick();
    screen.BitBtn7Click();
    EXPECT_EQ(printerDialogs, 1);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
    EXPECT_EQ(scalar(demo.db(), "SELECT COUNT(*) FROM TAHSIL"), vouchers);
    ASSERT_FALSE(screen.rows().empty());
    EXPECT_TRUE(screen.rows().front().SEC);
    screen.BitBtn6Click();
    EXPECT_EQ(scalar(demo.db(), "SELECT COUNT(*) FROM BGECTHS"), 0);
}

// F4 opens the detail 150 and 125 pixels from the list's corner; its "Fiş
// Yazdır" asks for the printer and prints the voucher's ranges grouped.
TEST_F(TicketScreens, TheDetailStandsOverTheListAndReprintsGrouped) {
    const int voucher = deskVoucher();
    ASSERT_GT(voucher, 0);
    bool detailShown = false;
    onList([&](TFRMBTHSLST& list) {
        choosePayer(list, kBusyPayer);
        highlightCollection(list, voucher);
        whenShown<TFRMBTHSDET>(&list, [&](TFRMBTHSDET& detail) {
            detailShown = true;
            EXPECT_EQ(detail.windowTitle(), "BİLET TAHSİLAT DETAYI");
            EXPECT_EQ(detail.pos(), list.pos() + QPoint(150, 125));
            EXPECT_EQ(detail.detail().ranges.size(), 2u);
            EXPECT_EQ(find<QLabel>(detail, "STTOPLAM")->text(), "1.000,00");
            EXPECT_EQ(find<QLabel>(detail, "STTHSDAR")->text(), "Ayşe Yılmaz");
            detail.BitBtn1Click();
            find<QPushButton>(detail, "BitBtn2")->click();  // Çıkış
            EXPECT_FALSE(detail.isVisible());
        });
        find<QPushButton>(list, "SBDEG")->click();  // Tahsilat Detayı
    });
    ASSERT_TRUE(detailShown);
    EXPECT_EQ(printerDialogs, 1);
    ASSERT_EQ(printed.size(), 1u);
    const QString page = printed.front().lines().join('\n');
    EXPECT_EQ(countOf(page, "(801-900)(901-1000)"), 2) << page.toStdString();
}

// From the list: the desk's collection is neither cancelled nor deleted; the
// office's older one is cancelled after a Yes (a No first changes nothing)
// and its range is open again; the newer one is deleted.
TEST_F(TicketScreens, CancelAndDeleteFromTheList) {
    const int desk = deskVoucher();
    const int toCancel = officeVoucher(0);
    const int toDelete = officeVoucher(1);
    ASSERT_TRUE(desk > 0 && toCancel > 0 && toDelete > 0);
    onList([&](TFRMBTHSLST& list) {
        choosePayer(list, kBusyPayer);
        highlightCollection(list, desk);
        list.IPTALClick();
        list.SBSILClick();
        EXPECT_EQ(messages.shown(), QStringList({kDeskNoCancel, kDeskNoDelete}));
        EXPECT_TRUE(messages.asked().isEmpty());

        messages.clear();
        highlightCollection(list, toCancel);
        list.IPTALClick();  // No
        EXPECT_EQ(messages.asked(), QStringList{kCancelQuestion});
        EXPECT_EQ(list.ranges().size(), 10u);
        messages.queueAnswer(true);
        highlightCollection(list, toCancel);
        // The popup item of the collection grid.
        find<QAction>(list, "TahsilatIptal")->trigger();
        EXPECT_EQ(list.ranges().size(), 11u);
        const auto cancelled = std::find_if(list.collections().begin(), list.collections().end(),
                                            [&](const Collection& c) { return c.THSFISNO == toCancel; });
        ASSERT_NE(cancelled, list.collections().end());
        EXPECT_EQ(cancelled->description, "İPTAL");

        messages.queueAnswer(true);
        highlightCollection(list, toDelete);
        find<QPushButton>(list, "SBSIL")->click();  // Tahsilat Sil (F10)
        EXPECT_EQ(messages.asked().last(), kDeleteQuestion);
        EXPECT_EQ(list.collections().size(), 2u);
        EXPECT_EQ(list.ranges().size(), 12u);
    });
    EXPECT_EQ(scalar(demo.db(), "SELECT COUNT(*) FROM TAHSIL WHERE THSFISNO=" + std::to_string(toDelete)), 0);
    EXPECT_EQ(scalar(demo.db(), "SELECT COUNT(*) FROM TAHSIL WHERE THSTUR='İ' AND THSFISNO=" + std::to_string(toCancel)),
              1);
}

// "F7-Yazdır" previews the list; the report itself read as a page model,
// a PDF and a spreadsheet.
TEST_F(TicketScreens, TheListPrintsAsPagesPdfAndSpreadsheet) {
    std::vector<Collection> listed;
    QString payerName;
    int previewPages = 0;
    onList([&](TFRMBTHSLST& list) {
        choosePayer(list, kBusyPayer);
        listed = list.collections();
        payerName = list.currentPayer()->ADSOY;
        whenShown<ui::ReportPreview>(&list, [&](ui::ReportPreview& preview) {
            previewPages = preview.pageCount();
            find<QPushButton>(preview, "BTNCIKIS")->click();
        });
        find<QPushButton>(list, "SBYAZ")->click();  // F7-Yazdır
    });
    EXPECT_EQ(previewPages, 1);
    ASSERT_EQ(listed.size(), 3u);

    const print::Report report = ticketListReport(listed, payerName, ui::reportFrame(session));
    const print::ReportPages pages(report);
    ASSERT_EQ(pages.pageCount(), 1);
    EXPECT_EQ(pages.rowsOn(0).size(), 3u);
    QStringList texts;
    for (const print::BandKind kind :
         {print::BandKind::PageHeader, print::BandKind::Detail, print::BandKind::Summary, print::BandKind::PageFooter})
        for (const print::Band* band : pages.bandsOn(0, kind)) texts << print::ReportPages::textsOf(*band);
    for (const QString& expected : {QStringLiteral("BİLET TAHSİLAT LİSTESİ"), QStringLiteral("Mükellef Adı Soyadı"),
                                    QStringLiteral("Bilet Cinsi"), QStringLiteral("Toplam"), QStringLiteral("3.000,00"),
                                    QStringLiteral("Otopark Bileti-801-1000"), print::pageNumberText(1, 1)})
        EXPECT_TRUE(texts.contains(expected)) << expected.toStdString() << " in " << texts.join('|').toStdString();

    QTemporaryDir out;
    const QString pdf = out.filePath("list.pdf");
    ASSERT_TRUE(print::writeReportPdf(report, pdf));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString pdfText =
        print::testing::pdfPageTexts(file.readAll()).join('\n').remove(QRegularExpression("\\s"));
    EXPECT_TRUE(pdfText.contains("BİLETTAHSİLATLİSTESİ")) << pdfText.toStdString();
    EXPECT_TRUE(pdfText.contains("Toplam3.000,00"));

    const QString xlsx = out.filePath("list.xlsx");
    ASSERT_TRUE(print::writeReportXlsx(report, xlsx));
    const QHash<QString, print::testing::Cell> cells = print::testing::readSheet(xlsx);
    QString totalRow;
    for (auto it = cells.begin(); it != cells.end(); ++it)
        if (it.value().value == "Toplam") totalRow = it.key().mid(1);
    ASSERT_FALSE(totalRow.isEmpty());
    EXPECT_DOUBLE_EQ(cells["D" + totalRow].value.toDouble(), 3000.0);
    EXPECT_EQ(cells["A1"].value, "BİLET TAHSİLAT LİSTESİ");
}

}  // namespace
}  // namespace mrx::tickets

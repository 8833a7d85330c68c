// The transfer's printouts as page models and as PDF read back: the work
// lines' voucher sheet with its sums, and the bank's delivery note in one
// half or two.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>
#include <string>
#include <vector>

#include "accounting/reports/transfer_reports.h"
#include "common/words.h"
#include "print/read_back.h"
#include "print/report_texts.h"
#include "print/report_painter.h"
#include "print/report_pages.h"
#include "support/test_db.h"

namespace mrx::accounting {
namespace {

using print::BandKind;
using print::ReportPages;

const print::ReportFrame kFrame{QStringLiteral("Örnek Belediyesi"), {}, QStringLiteral("veznedar"),
                                QDateTime(QDate(2026, 12, 13), QTime(17, 0))};

Money tl(const char* text) { return *parseMoney(QString::fromUtf8(text)); }

// A water row with earlier and current principal, VAT and surcharge, and a
// property-tax instalment line.
std::vector<WorkLine> someLines() {
    return {
        {"1", 1, 0, "01", tl("100,00"), tl("12,00"), tl("2,00"), kRevenue, "121.01.01.01", "600.01.01.01", "Su Satış"},
        {"1", 2, 1, "01", tl("100,00"), {}, {}, kRevenue, "600.01.01.01", "600.01.01.01", "Su Satış"},
        {"1", 3, 1, "01", tl("12,00"), {}, {}, kVat, "391", "600.01.01.01", "Hesaplanan Kdv Tutarı"},
        {"1", 4, 1, "01", tl("2,00"), {}, {}, kSurcharge, "600.05.03.04.01", "600.01.01.01", "Gecikme Zammı"},
        {"2", 5, 1, "22", tl("1.234,56"), {}, {}, kRevenue, "800.01.02", "800.01.02", "Emlak Vergisi"},
    };
}

using print::testing::pdfTexts;
using print::testing::shownRow;

DeliveryNote someNote() {
    DeliveryNote n;
    n.TESNO = 7;
    n.SIRNO = 3;
    n.YEVNO = 41;
    n.TUTAR = tl("1.234,56");
    n.BANKA = QStringLiteral("Halk Bankası");
    n.SUBE = QStringLiteral("Çarşı Şubesi");
    n.BANHES = QStringLiteral("TR34 0001 2000 0000 8765 4321 02");
    n.KIMYAT = QStringLiteral("Banka Tahsilatları");
    n.TESNED = QStringLiteral("SU TAHSİLATI (13.12.2026)");
    n.TARIH = QStringLiteral("13.12.2026");
    n.SAY = QStringLiteral("Kemal YURT");
    n.SUNV = QStringLiteral("Muhasebe Yetkilisi");
    return n;
}

// How often each text stands on the sheet, and the top of its first box.
struct Placed {
    int count = 0;
    int top = -1;
};
std::map<QString, Placed> placedTexts(const ReportPages& pages) {
    std::map<QString, Placed> found;
    for (const print::Band& band : pages.page(0).bands) {
        for (const print::BandText& t : band.texts) {
            Placed& p = found[t.text];
            if (p.count++ == 0) p.top = band.top + t.box.top();
        }
    }
    return found;
}

TEST(WorkSheet, RowsTotalsHeadAndCreditLine) {
    const print::Report report =
        TQRTHSMUH(someLines(), {"13.12.2026", "GELİR TAHSİLATI (13.12.2026)", "Veli Kasa"}, kFrame);
    EXPECT_EQ(report.title, "TAHSİLAT İRSALİYESİ MUHASEBE FİŞİ");
    EXPECT_EQ(report.institution, "Örnek Belediyesi");
    QStringList head;
    for (const print::ReportField& f : report.header) head << f.label + '=' + f.value;
    EXPECT_EQ(head, (QStringList{"Yevmiye Tarihi=13.12.2026", "Açıklama=GELİR TAHSİLATI (13.12.2026)",
                                 "Kullanıcı:=Veli Kasa"}));
    QStringList titles;
    for (const print::ReportColumn& c : report.columns) titles << c.caption;
    EXPECT_EQ(titles, (QStringList{"Hesap Kodu", "Hesap Açıklaması", "Alacak Tutarı", "K.D.V. Tutarı",
                                   "Gecikme Bedeli"}));
    ASSERT_EQ(report.rows.size(), 5u);
    EXPECT_EQ(shownRow(report, 0), "121.01.01.01|Su Satış|100,00|12,00|2,00");
    EXPECT_EQ(shownRow(report, 2), "391|Hesaplanan Kdv Tutarı|12,00|0,00|0,00");
    EXPECT_EQ(shownRow(report, 4), "800.01.02|Emlak Vergisi|1.234,56|0,00|0,00");
    EXPECT_EQ(report.totalCaption, "TOPLAM");
    EXPECT_EQ(report.note, QString::fromUtf8(kWorkSheetCreditLine));

    // The summary band carries the three sums under "TOPLAM".
    const ReportPages pages(report);
    ASSERT_EQ(pages.pageCount(), 1);
    const auto sums = pages.bandsOn(0, BandKind::Summary);
    ASSERT_FALSE(sums.empty());
    const QStringList texts = ReportPages::textsOf(*sums.front());
    for (const char* expected : {"TOPLAM", "1.448,56", "12,00", "2,00"}) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected << ": " << texts.join('|').toStdString();
    }
}

TEST(WorkSheet, ManyLinesRunOverPagesWithTheTotalOnTheLast) {
    std::vector<WorkLine> lines;
    for (int i = 0; i < 150; ++i) {
        WorkLine l = someLines()[1];
        l.HARNO = i + 1;
        l.TUTAR = Money::fromKurus(100 + i);  // 1,00 .. 2,49
        lines.push_back(l);
    }
    const print::Report report = TQRTHSMUH(lines, {"13.12.2026", "SU TAHSİLATI", " "}, kFrame);
    const ReportPages pages(report);
    ASSERT_GT(pages.pageCount(), 1);
    const int last = pages.pageCount() - 1;
    for (int p = 0; p < pages.pageCount(); ++p) {
        const auto footer = pages.bandsOn(p, BandKind::PageFooter);
        ASSERT_EQ(footer.size(), 1u);
        EXPECT_TRUE(ReportPages::textsOf(*footer.front()).contains(print::pageNumberText(p + 1, pages.pageCount())));
        EXPECT_EQ(pages.bandsOn(p, BandKind::Summary).size(), p == last ? 1u : 0u) << "page " << p;
    }
    // Σ (100 + i) kuruş for i < 150.
    const Money expected = Money::fromKurus(150 * 100 + 149 * 150 / 2);
    QTemporaryDir dir;
    const QStringList texts = pdfTexts(report, dir.filePath(QStringLiteral("fis.pdf")));
    ASSERT_EQ(texts.size(), pages.pageCount());
    EXPECT_TRUE(texts.front().contains(QStringLiteral("TAHSİLATİRSALİYESİMUHASEBEFİŞİ")));
    EXPECT_TRUE(texts.back().contains(QStringLiteral("TOPLAM") + formatMoney(expected))) << texts.back().toStdString();
    EXPECT_FALSE(texts.front().contains(QStringLiteral("TOPLAM") + formatMoney(expected)));
}

TEST(DeliveryNoteSentences, AmountInWordsAndTheAccount) {
    struct Case {
        const char* amount;
        const char* words;  // as the amount-in-words routine spells "#.00"
    };
    for (const Case c : {Case{"1.234,56", "1234,56"}, Case{"100,00", "100,00"}, Case{"0,50", ",50"},
                         Case{"1.000.000,01", "1000000,01"}}) {
        EXPECT_EQ(amountSentence(tl(c.amount)),
                  QStringLiteral("Yukarıda yazılı yalnız ") + YAZIYLA(QString::fromUtf8(c.words)))
            << c.amount;
    }
    EXPECT_EQ(amountSentence(tl("1.234,56")), "Yukarıda yazılı yalnız BinİkiyüzOtuzDört.TL ElliAltı.KR");
    EXPECT_EQ(accountSentence(QStringLiteral("TR34 02")),
              "TR34 02 nolu hesabınıza alacak kaydedilmek üzere tahsil edilmiştir.");
}

TEST(DeliveryNote, OneHalfOrTwoIdenticalHalves) {
    const DeliveryNote note = someNote();
    const QString sentence = amountSentence(note.TUTAR);
    const QStringList labels = {"T.C.",
                                "ÖRNEK : 18",
                                "Örnek Belediyesi",
                                "TESLİMAT MÜZEKKERESİ",
                                "Sıra No :",
                                "3",
                                "Yevmiye :",
                                "41",
                                "Teslim Edilen Tutar",
                                "1.234,56 TL.",
                                "Teslim Edilecek Banka Adı",
                                "Halk Bankası Çarşı Şubesi",
                                "Kimin Tarafından Teslim Edildiği",
                                "Banka Tahsilatları",
                                "Teslim Edilme Nedeni",
                                "SU TAHSİLATI (13.12.2026)",
                                sentence,
                                accountSentence(note.BANHES),
                                "13.12.2026",
                                "Halk Bankası",
                                "Çarşı Şubesi",
                                "Kemal YURT",
                                "Muhasebe Yetkilisi"};
    for (const bool two : {false, true}) {
        SCOPED_TRACE(two ? "two halves" : "one half");
        const print::Report report = TQRTESMUZ(note, two, kFrame);
        EXPECT_EQ(report.title, "TESLİMAT MÜZEKKERESİ");
        ASSERT_TRUE(report.placed.has_value());
        EXPECT_DOUBLE_EQ(report.placed->headerHeight, (two ? 2 : 1) * kNoteHalfHeight);
        const ReportPages pages(report);
        ASSERT_EQ(pages.pageCount(), 1);
        const auto shown = placedTexts(pages);
        for (const QString& label : labels) {
            const auto found = shown.find(label);
            ASSERT_NE(found, shown.end()) << label.toStdString();
            // Each label stands once a half.
            EXPECT_EQ(found->second.count, two ? 2 : 1) << label.toStdString();
        }
        // The sentence fits its line whole: nothing of the words is cut.
        EXPECT_TRUE(shown.count(sentence));
    }
    // The twin half stands exactly one half lower, label for label.
    const ReportPages two(TQRTESMUZ(note, true, kFrame));
    std::map<QString, std::vector<int>> tops;
    for (const print::Band& band : two.page(0).bands) {
        for (const print::BandText& t : band.texts) tops[t.text].push_back(band.top + t.box.top());
    }
    for (const QString& label : labels) {
        const std::vector<int>& at = tops[label];
        ASSERT_EQ(at.size(), 2u) << label.toStdString();
        EXPECT_EQ(at[1] - at[0], print::tenthsOf(kNoteHalfHeight)) << label.toStdString();
    }
}

TEST(DeliveryNote, PdfCarriesTheNoteOnceOrTwice) {
    QTemporaryDir dir;
    const DeliveryNote note = someNote();
    for (const bool two : {false, true}) {
        const QStringList pages =
            pdfTexts(TQRTESMUZ(note, two, kFrame), dir.filePath(two ? "iki.pdf" : "bir.pdf"));
        ASSERT_EQ(pages.size(), 1);
        const QString words = QString(amountSentence(note.TUTAR)).remove(QRegularExpression(QStringLiteral("\\s")));
        EXPECT_EQ(pages[0].count(QStringLiteral("TESLİMATMÜZEKKERESİ")), two ? 2 : 1);
        EXPECT_EQ(pages[0].count(words), two ? 2 : 1) << pages[0].toStdString();
        EXPECT_EQ(pages[0].count(QStringLiteral("1.234,56TL.")), two ? 2 : 1);
        EXPECT_EQ(pages[0].count(QStringLiteral("noluhesabınızaalacakkaydedilmeküzeretahsiledilmiştir.")),
                  two ? 2 : 1);
    }
}

}  // namespace
}  // namespace mrx::accounting

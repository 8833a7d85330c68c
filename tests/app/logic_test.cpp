#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>
#include <QSet>
#include <QStyle>
#include <QStyleOption>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <vector>

#include "session/database_file.h"
#include "session/definitions.h"
#include "app/styles.h"
#include "session/version.h"
#include "ui/modal_screen.h"
#include "support/test_db.h"

namespace mrx::app {
namespace {

TEST(KODCOZ, SplitsAtFullStopsIntoFourPieces) {
    struct Case {
        const char* text;
        std::array<QString, 4> pieces;
    };
    const std::vector<Case> cases{
        {"24.001", {"24", "001", "", ""}},
        {"7", {"7", "", "", ""}},
        {"", {"", "", "", ""}},
        {"24.1.5", {"24", "1", "5", ""}},
        {"a.b.c.d.e", {"a", "b", "c", "d.e"}},  // the last piece takes the rest
        {".5", {"", "5", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(session::KODCOZ(QString::fromLatin1(c.text)), c.pieces);
    }
}

TEST(Version, OnlyTheBuiltForDatabaseVersionIsAccepted) {
    const std::vector<std::pair<const char*, session::VersionVerdict>> cases{
        {"24.001", session::VersionVerdict::Accepted},
        {"24.1.5", session::VersionVerdict::DatabaseOld},  // 24 and 1 make 241
        {"24.002", session::VersionVerdict::ProgramOld},
        {"24.001.9", session::VersionVerdict::Accepted},   // the third piece does not count
        {"abc", session::VersionVerdict::DatabaseOld},     // not a number: refused like an old one
        {"", session::VersionVerdict::DatabaseOld},
        {"24.00x", session::VersionVerdict::DatabaseOld},
        {"99999999999.1", session::VersionVerdict::DatabaseOld},  // too big for a number
        {"25", session::VersionVerdict::DatabaseOld},
        {"30.000", session::VersionVerdict::ProgramOld},
    };
    for (const auto& [ver, verdict] : cases) {
        SCOPED_TRACE(ver);
        EXPECT_EQ(session::judgeVersion(QString::fromLatin1(ver)), verdict);
    }
}

TEST(Version, SplashText) { EXPECT_EQ(session::splashVersionText(), QString::fromUtf8("Ver:23.003.Günc.5")); }

TEST(ColourScheme, ChosenByRnk) {
    struct Case {
        const char* rnk;
        const char* main;
        const char* panel;
    };
    const std::vector<Case> cases{
        {"O", "$00C6C8CC", "$00ABD6B5"}, {"Y", "$00807900", "$00BBDC01"},
        {"M", "$00A00000", "$00F5A90A"}, {"T", "$000080FF", "$0042C0FD"},
        {"X", "$00807900", "$00BBDC01"},  // any other letter takes the "Y" colours
        {"", "0", "0"},                   // no scheme: designed colours
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rnk);
        const session::Scheme s = session::schemeForRnk(QString::fromLatin1(c.rnk));
        EXPECT_EQ(s.ANARENK, c.main);
        EXPECT_EQ(s.PANELRENK, c.panel);
    }
}

TEST(ColourScheme, ColoursAreBlueGreenRed) {
    EXPECT_EQ(ui::schemeColour("$000080FF"), QColor(0xFF, 0x80, 0x00));
    EXPECT_EQ(ui::schemeColour("$00A00000"), QColor(0x00, 0x00, 0xA0));
    EXPECT_FALSE(ui::schemeColour("0").isValid());
    EXPECT_FALSE(ui::schemeColour("$00ZZ").isValid());
}

TEST(DatabaseFile, NameAndConnectionString) {
    const QString sep = QDir::separator();
    EXPECT_EQ(session::databaseFileName("2023"), "MRX2023.GDB");
    EXPECT_EQ(session::connectionString("", "/veri", "MRX2023.GDB"), "/veri" + sep + "MRX2023.GDB");
    EXPECT_EQ(session::connectionString("sunucu", "/veri", "MRX2023.GDB"), "sunucu:/veri" + sep + "MRX2023.GDB");
}

TEST(DatabaseFile, BrowsedFileGivesFolderAndYearFromTheFileName) {
    struct Case {
        const char* path;
        const char* folder;
        const char* year;
    };
    const std::vector<Case> cases{
        {"X:\\DATA\\MRX2023.GDB", "X:\\DATA", "2023"},
        {"X:/DATA/MRX2023.GDB", "X:/DATA", "2023"},
        {"X:\\VERI.2019\\MRX2023.GDB", "X:\\VERI.2019", "2023"},  // a full stop in the folder
        {"/srv/veri.yedek/MRX2024.GDB", "/srv/veri.yedek", "2024"},
        {"/srv/MRX2022.YEDEK.GDB", "/srv", "2022"},  // the file name's first full stop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const session::ChosenFile chosen = session::splitChosenFile(QString::fromLatin1(c.path));
        EXPECT_EQ(chosen.folder, QDir::toNativeSeparators(QString::fromLatin1(c.folder)));
        EXPECT_EQ(chosen.year, c.year);
    }
}

TEST(DatabaseFile, LocalFileRefusals) {
    QTemporaryDir dir(test::testTempRoot() + "/file-XXXXXX");
    const QString present = dir.filePath("MRX2026.GDB");
    QFile(present).open(QIODevice::WriteOnly);
    const QString missingFolder = dir.filePath("yok");
    const QString folderMissing = QString::fromUtf8(session::kFolderMissing);
    const QString fileMissing = QString::fromUtf8(session::kFileMissing);

    EXPECT_EQ(session::localFileRefusal("", missingFolder, missingFolder + "/MRX2026.GDB"), folderMissing);
    EXPECT_EQ(session::localFileRefusal("", "", "/MRX2026.GDB"), folderMissing);
    EXPECT_EQ(session::localFileRefusal("", dir.path(), dir.filePath("MRX2025.GDB")), fileMissing);
    EXPECT_EQ(session::localFileRefusal("", dir.path(), present), std::nullopt);
    EXPECT_EQ(session::localFileRefusal("sunucu", missingFolder, "sunucu:/x"), std::nullopt);
}

TEST(Styles, EveryCarriedStyleIsListedAndApplies) {
    const QStringList names = styleNames();
    EXPECT_TRUE(names.contains("Windows"));
    EXPECT_TRUE(names.contains(QString::fromUtf8(kEntryStyle)));
    EXPECT_EQ(names.size(), QSet<QString>(names.begin(), names.end()).size());
    EXPECT_GE(names.size(), 10);  // nine palettes and at least the "Windows" style
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(applyStyle(name));
    }
    EXPECT_FALSE(applyStyle("Yok Böyle Bir Stil"));
}

// Every style shows the accents of Turkish capitals whole: a combo box's
// text ("TÜMÜ" was drawn "TUMU" by the "Windows" style) and a group box's
// title ("MÜKELLEF  BİLGİLERİ") keep the top of their tallest letter inside
// the box they are drawn in.
TEST(Styles, CapitalAccentsStayInsideComboBoxesAndGroupTitles) {
    const QString capitals = QStringLiteral("ÂÇĞİÖŞÜ");
    for (const QString& name : styleNames()) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(applyStyle(name));
        QStyle* style = QApplication::style();

        QComboBox combo;
        combo.addItem(QStringLiteral("TÜMÜ"));
        QStyleOptionComboBox box;
        box.initFrom(&combo);
        box.rect = QRect(QPoint(0, 0), combo.sizeHint());
        const QRect field = style->subControlRect(QStyle::CC_ComboBox, &box, QStyle::SC_ComboBoxEditField, &combo);
        const QFontMetrics fm(combo.font());
        const int glyphTop = fm.tightBoundingRect(capitals).top();  // above the baseline: negative
        const int baseline = field.top() + (field.height() - fm.height()) / 2 + fm.ascent();
        EXPECT_GE(baseline + glyphTop, field.top());

        QGroupBox group(QStringLiteral("MÜKELLEF  BİLGİLERİ"));
        group.resize(300, 100);
        QStyleOptionGroupBox title;
        title.initFrom(&group);
        title.text = group.title();
        title.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        title.textAlignment = Qt::AlignLeft;
        const QRect label = style->subControlRect(QStyle::CC_GroupBox, &title, QStyle::SC_GroupBoxLabel, &group);
        const QFontMetrics titleMetrics(group.font());
        EXPECT_GE(label.top() + titleMetrics.ascent() + titleMetrics.tightBoundingRect(capitals).top(), 0);
    }
}

// Contrast of two colours as screens are judged by: 1 for the same colour,
// 21 for black on white.
double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The ink of a text drawn in `area` of `image`: the pixel that stands out
// most from the ground at the area's corner; and their contrast.
double inkContrast(const QImage& image, const QRect& area) {
    const QColor ground = image.pixelColor(area.topLeft());
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) best = std::max(best, contrast(ground, image.pixelColor(x, y)));
    }
    return best;
}

// A screen of the scheme: the form's own text, a panel and a group box with theirs.
class SchemeScreen : public ui::ModalScreen {
public:
    SchemeScreen() {
        auto* layout = new QVBoxLayout(this);
        auto* panel = new QFrame;
        panel->setProperty("panel", true);
        auto* group = new QGroupBox(QStringLiteral("TAHSİLAT FİŞİ BİLGİLERİ"));
        texts = {new QLabel(QStringLiteral("Ödeme Türü")), new QLabel(QStringLiteral("Gelir Türü")),
                 new QLabel(QStringLiteral("Açıklama"))};
        layout->addWidget(texts[0]);
        (new QVBoxLayout(panel))->addWidget(texts[1]);
        (new QVBoxLayout(group))->addWidget(texts[2]);
        layout->addWidget(panel);
        layout->addWidget(group);
        applyScheme();
    }
    std::vector<QLabel*> texts;
};

// Every colour scheme keeps the texts of the form and of its fixed panels
// readable, under every style, light or dark: drawn, their ink stands out
// from the ground by at least 4.5 to 1.
TEST(Styles, EverySchemeKeepsTheTextsOfItsPanelsReadable) {
    const ui::ColourScheme kept = ui::colourScheme();
    for (const QString& name : styleNames()) {
        ASSERT_TRUE(applyStyle(name));
        for (const char* rnk : {"O", "Y", "M", "T"}) {
            const session::Scheme scheme = session::schemeForRnk(QString::fromLatin1(rnk));
            ui::colourScheme() = {scheme.ANARENK, scheme.PANELRENK};
            SchemeScreen screen;
            screen.resize(300, 200);
            const QImage image = screen.grab().toImage();
            for (QLabel* text : screen.texts) {
                const QRect area(text->mapTo(&screen, QPoint(0, 0)), text->size());
                EXPECT_GE(inkContrast(image, area), 4.5) << name.toStdString() << ", scheme " << rnk << ": "
                                                         << text->text().toStdString();
            }
        }
    }
    ui::colourScheme() = kept;
}

}  // namespace
}  // namespace mrx::app

#include "app/styles.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPalette>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>

#include <array>

namespace mrx::app {

namespace {

// A palette style: its resource name, the name shown, and its colours.
struct PaletteStyle {
    const char* resource;
    const char* name;
    QRgb window, windowText, base, text, button, highlight;
};

constexpr std::array<PaletteStyle, 9> kPalettes{{
    {"AMAKRITS", "Amakrits", 0x2b2b2b, 0xe6e6e6, 0x1e1e1e, 0xf0f0f0, 0x3c3c3c, 0xe08a1e},
    {"AMETHYSTKAMRI", "Amethyst Kamri", 0xe9e2f0, 0x2d1f3d, 0xfbf8fe, 0x20142e, 0xd6c8e6, 0x7b4fa8},
    {"AURIC", "Auric", 0x262420, 0xf2e2b0, 0x1b1a17, 0xf7ecc8, 0x3a362c, 0xc9a227},
    {"CYANNIGHT", "Cyan Night", 0x1d2a33, 0xd8f2f7, 0x14202a, 0xe6f8fb, 0x2a3c48, 0x1fa7c4},
    {"LIGHT", "Light", 0xf5f5f5, 0x202020, 0xffffff, 0x000000, 0xe9e9e9, 0x3d8ee6},
    {"LUNA", "Luna", 0xece9d8, 0x000000, 0xffffff, 0x000000, 0xd9e4f8, 0x316ac5},
    {"METROPOLISUIBLUE", "Metropolis UI Blue", 0x1f3f6e, 0xffffff, 0x163057, 0xffffff, 0x2a5592, 0x45a0e6},
    {"WINDOWSGREEN", "Windows10 Green", 0xf0f0f0, 0x1e1e1e, 0xffffff, 0x000000, 0xe1ede1, 0x2e9e4f},
    {"WINDOWSSLATEGRAY", "Windows10 SlateGray", 0x708090, 0xffffff, 0xe8ecf0, 0x1c242c, 0x5f6f7f, 0x2f4f6f},
}};

// Halfway between two colours: disabled text between the text and its ground.
QColor between(const QColor& a, const QColor& b) {
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

QPalette paletteOf(const PaletteStyle& p) {
    QPalette pal;
    const QColor window(p.window), text(p.text), windowText(p.windowText), button(p.button);
    pal.setColor(QPalette::Window, window);
    pal.setColor(QPalette::WindowText, windowText);
    pal.setColor(QPalette::Base, QColor(p.base));
    pal.setColor(QPalette::AlternateBase, window);
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::Button, button);
    pal.setColor(QPalette::ButtonText, windowText);
    pal.setColor(QPalette::ToolTipBase, QColor(p.base));
    pal.setColor(QPalette::ToolTipText, text);
    pal.setColor(QPalette::PlaceholderText, between(text, QColor(p.base)));
    pal.setColor(QPalette::Highlight, QColor(p.highlight));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    pal.setColor(QPalette::Link, QColor(p.highlight));
    pal.setColor(QPalette::Disabled, QPalette::Text, between(text, QColor(p.base)));
    pal.setColor(QPalette::Disabled, QPalette::WindowText, between(windowText, window));
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, between(windowText, button));
    return pal;
}

const PaletteStyle* findPalette(const QString& name) {
    for (const PaletteStyle& p : kPalettes) {
        if (name == QLatin1String(p.name)) return &p;
    }
    return nullptr;
}

// How far the accents of Turkish capitals ("TÜMÜ", "ÖDEME", "İŞ") reach
// above the font's ascent, in pixels: the toolkit sizes a line by its ascent.
int accentOvershoot(const QFontMetrics& fm) {
    const QRect tallest = fm.tightBoundingRect(QStringLiteral("ÂÇĞİÖŞÜ"));
    return std::max(0, -tallest.top() - fm.ascent());
}

// A style that leaves room for those accents where the toolkit's own styles
// cut them off: the text of a combo box ("TUMU" for "TÜMÜ") and a group
// box's title, both placed by the ascent in a box exactly one line high.
class AccentRoomStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override {
        QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        if (type != CT_ComboBox || option == nullptr) return size;
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        if (combo == nullptr) return size;
        QStyleOptionComboBox sized = *combo;
        sized.rect = QRect(QPoint(0, 0), size);
        const QRect field = QProxyStyle::subControlRect(CC_ComboBox, &sized, SC_ComboBoxEditField, widget);
        const QFontMetrics fm = option->fontMetrics;
        // The text is centred in the field: its accents need the field's
        // spare height above the line to hold the overshoot.
        const int spare = (field.height() - fm.height()) / 2;
        const int missing = accentOvershoot(fm) - spare;
        if (missing > 0) size.rheight() += 2 * missing;
        return size;
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override {
        QRect rect = QProxyStyle::subControlRect(control, option, sub, widget);
        if (control != CC_GroupBox || option == nullptr) return rect;
        const QRect label = QProxyStyle::subControlRect(control, option, SC_GroupBoxLabel, widget);
        const int missing = accentOvershoot(option->fontMetrics) - label.top();
        if (missing <= 0) return rect;
        // The title moves down by what its accents lack; the frame and the
        // contents follow it.
        if (sub == SC_GroupBoxLabel || sub == SC_GroupBoxCheckBox) rect.translate(0, missing);
        if (sub == SC_GroupBoxFrame || sub == SC_GroupBoxContents) rect.setTop(rect.top() + missing);
        return rect;
    }
};

void setStyle(QStyle* style) { QApplication::setStyle(new AccentRoomStyle(style)); }

}  // namespace

QStringList styleNames() {
    QStringList names = QStyleFactory::keys();
    for (const PaletteStyle& p : kPalettes) names << QString::fromLatin1(p.name);
    return names;
}

bool applyStyle(const QString& name) {
    if (const PaletteStyle* p = findPalette(name)) {
        QStyle* fusion = QStyleFactory::create("Fusion");
        if (!fusion) return false;
        setStyle(fusion);
        QApplication::setPalette(paletteOf(*p));
        return true;
    }
    if (!QStyleFactory::keys().contains(name)) return false;
    QStyle* style = QStyleFactory::create(name);
    if (!style) return false;
    const QPalette palette = style->standardPalette();
    setStyle(style);
    QApplication::setPalette(palette);
    return true;
}

}  // namespace mrx::app

#pragma once
// Whether the texts of a window are shown whole: a label lies inside every
// widget that holds it (so inside the window) and is as wide and as tall as
// its text in its own font, accents above capitals included.

#include <QFontMetrics>
#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace mrx::test {

// How `label` falls short of showing its text, or empty when it shows it whole.
inline QString shortfall(const QLabel& label) {
    const QRect own = label.rect();
    for (const QWidget* w = &label; w != label.window(); w = w->parentWidget()) {
        const QWidget* holder = w->parentWidget();
        const QRect placed(label.mapTo(holder, QPoint(0, 0)), own.size());
        if (!holder->rect().contains(placed)) {
            return QStringLiteral("at %1,%2 %3 x %4 outside %5 of %6 x %7")
                .arg(placed.x())
                .arg(placed.y())
                .arg(placed.width())
                .arg(placed.height())
                .arg(holder->objectName().isEmpty() ? QString::fromLatin1(holder->metaObject()->className())
                                                    : holder->objectName())
                .arg(holder->width())
                .arg(holder->height());
        }
    }
    const QFontMetrics metrics(label.font());
    const QRect room = label.contentsRect().marginsRemoved(QMargins(label.margin(), label.margin(), label.margin(),
                                                                    label.margin()));
    if (label.wordWrap()) return room.height() >= metrics.height() ? QString() : QStringLiteral("too low");
    const int needed = metrics.horizontalAdvance(label.text());
    if (room.width() < needed) return QStringLiteral("%1 wide for %2").arg(room.width()).arg(needed);
    if (room.height() < metrics.height()) return QStringLiteral("%1 high for %2").arg(room.height()).arg(metrics.height());
    return {};
}

// Every visible label of `window` with a text that is not shown whole, as
// "name 'text': shortfall".
inline QStringList clippedLabels(const QWidget& window) {
    QStringList clipped;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty() || label->textFormat() == Qt::RichText) continue;
        if (const QString lack = shortfall(*label); !lack.isEmpty()) {
            clipped << QStringLiteral("%1 '%2': %3").arg(label->objectName(), label->text(), lack);
        }
    }
    return clipped;
}

}  // namespace mrx::test

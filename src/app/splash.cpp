/*
 * Paints a 480×240 picture filled with one colour, with the centred white title, a subtitle, and
 * the version text right-aligned near the bottom. It returns the picture wrapped in a splash
 * screen that the caller owns.
 */
#include "app/splash.h"

#include <QPainter>
#include <QPixmap>

#include "session/version.h"

namespace mrx::app {

std::unique_ptr<QSplashScreen> makeSplash() {
    QPixmap picture(480, 240);
    picture.fill(QColor(0x00, 0x79, 0x80));
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPointSize(22);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 40, 480, 60), Qt::AlignCenter, QStringLiteral("VEZNE"));
    font.setPointSize(12);
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(QRect(0, 100, 480, 40), Qt::AlignCenter, QStringLiteral("Vezne tahsilat programı"));
    painter.drawText(QRect(0, 190, 470, 30), Qt::AlignRight | Qt::AlignVCenter, session::splashVersionText());
    // The painter is ended before the pixmap is copied into the splash, so the drawing is
    // complete.
    painter.end();
    return std::make_unique<QSplashScreen>(picture);
}

}  // namespace mrx::app

/*
 * Builds the about box: a painted picture with the logo, the program's name and its version, and
 * under it a link to the given web site. The link is shown only for a valid http or https address.
 * Releasing the mouse over the picture, or pressing Escape, closes the box with 0. The home screen
 * reuses programLogo.
 */
#include "app/frm_about.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QUrl>
#include <QVBoxLayout>

#include "session/version.h"

namespace mrx::app {

namespace {

// The about box's picture: the logo beside the program's name and version.
QPixmap aboutPicture() {
    // The 128 px logo sits at x 36 and is centred vertically, (200 − 128) / 2 = 36. The text
    // starts at 36 + 128 + 24 = 188 px.
    constexpr int kWidth = 420, kHeight = 200, kLogo = 128, kMargin = 36;
    QPixmap picture(kWidth, kHeight);
    picture.fill(QColor(0xF4, 0xF1, 0xE8));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(kMargin, (kHeight - kLogo) / 2, programLogo(kLogo));
    const int left = kMargin + kLogo + 24;
    QFont font = painter.font();
    font.setPointSize(26);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0x1F, 0x5F, 0x7A));
    painter.drawText(left, 82, QStringLiteral("MRX"));
    font.setPointSize(11);
    font.setBold(false);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(left, 112, QStringLiteral("Vezne Tahsilat Programı"));
    painter.drawText(left, 136, QStringLiteral("Ver: %1 %2").arg(QString::fromLatin1(session::kProgramVersion),
                                                                  QString::fromUtf8(session::kUpdateLevel)));
    return picture;
}

}  // namespace

QPixmap programLogo(int size) {
    return QPixmap(QStringLiteral(":/mrx/logo.png")).scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

TFRMABOUT::TFRMABOUT(const QString& webSite, QWidget* parent) : ModalScreen(parent) {
    setObjectName(QStringLiteral("FRMABOUT"));
    setWindowTitle(QStringLiteral("DORVA Yazılım"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(aboutPicture());
    Image1->setAlignment(Qt::AlignCenter);
    Image1->installEventFilter(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    // Any other scheme, an invalid address or an empty value hides the label entirely.
    const QUrl url = QUrl::fromUserInput(webSite);
    if (!webSite.isEmpty() && url.isValid() && (url.scheme() == "https" || url.scheme() == "http")) {
        // Both the href and the visible text are HTML-escaped, so the stored value cannot add
        // markup to the rich-text label.
        Label1->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toString().toHtmlEscaped(),
                                                                   webSite.toHtmlEscaped()));
        // The label does not open links itself; the lambda below passes the activated link to
        // QDesktopServices.
        Label1->setOpenExternalLinks(false);
        connect(Label1, &QLabel::linkActivated, this, [](const QString& link) { QDesktopServices::openUrl(QUrl(link)); });
    } else {
        Label1->hide();
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Image1, 1);
    layout->addWidget(Label1);
    addFunctionKey(Qt::Key_Escape, [this] { closeWith(0); });
    applyScheme();
}

bool TFRMABOUT::eventFilter(QObject* watched, QEvent* event) {
    // The filter installed on Image1 turns a click on the picture into closing; every other event
    // goes to the base screen.
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        closeWith(0);
        return true;
    }
    return ModalScreen::eventFilter(watched, event);
}

}  // namespace mrx::app

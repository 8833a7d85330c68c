#include "app/frm_about.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

#include "app/version.h"

namespace mrx::app {

TFRMABOUT::TFRMABOUT(const QString& webSite, QWidget* parent) : ModalScreen(parent) {
    setObjectName(QStringLiteral("FRMABOUT"));
    setWindowTitle(QStringLiteral("DORVA Yazılım"));
    Image1 = new QLabel(QStringLiteral("<h1>MRX</h1><p>Vezne Tahsilat Programı</p><p>Ver: %1 %2</p>")
                            .arg(QString::fromLatin1(kProgramVersion), QString::fromUtf8(kUpdateLevel)),
                        this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumSize(320, 200);
    Image1->installEventFilter(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    const QUrl url = QUrl::fromUserInput(webSite);
    if (!webSite.isEmpty() && url.isValid() && (url.scheme() == "https" || url.scheme() == "http")) {
        Label1->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toString().toHtmlEscaped(),
                                                                   webSite.toHtmlEscaped()));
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
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        closeWith(0);
        return true;
    }
    return ModalScreen::eventFilter(watched, event);
}

}  // namespace mrx::app

/*
 * Shows the program version and reads the version notes from the configured server without
 * blocking the modal window. FormShow aborts and replaces any earlier request, and the answer or
 * failure arrives through signals. A success fills Memo1, a failure shows a message, and notesRead
 * reports either outcome. "Güncelle" aborts the read and starts the updater, closing with 1 only
 * if it started. "ESC-Çıkış" aborts and closes with 0.
 */
#include "app/frm_verbilgi.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "session/session.h"
#include "app/updater.h"
#include "app/version_info.h"
#include "ui/messages.h"

namespace mrx::app {

TFRMVERBILGI::TFRMVERBILGI(session::Session& session, QWidget* parent) : ModalScreen(parent), session_(session) {
    setObjectName(QStringLiteral("FRMVERBILGI"));
    setWindowTitle(QStringLiteral("VERSİYON BİLGİSİ"));
    auto* group = new QGroupBox(QStringLiteral("Versiyon Bilgisi"), this);
    LBLVER = new QLabel(group);
    LBLVER->setObjectName(QStringLiteral("LBLVER"));
    Memo1 = new QPlainTextEdit(group);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    auto* inner = new QVBoxLayout(group);
    auto* versionRow = new QHBoxLayout;
    versionRow->addWidget(new QLabel(QStringLiteral("Versiyon:"), group));
    versionRow->addWidget(LBLVER, 1);
    inner->addLayout(versionRow);
    inner->addWidget(Memo1);

    BitBtn1 = new QPushButton(QStringLiteral("Güncelle"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("ESC-Çıkış"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Neither button is a default button, so Enter in the window does not press "Güncelle".
    for (QPushButton* b : {BitBtn1, BitBtn2}) b->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMVERBILGI::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFRMVERBILGI::BitBtn2Click);
    addFunctionKey(Qt::Key_Escape, BitBtn2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    resize(480, 360);
    applyScheme();
}

void TFRMVERBILGI::FormShow(const QString& version) {
    LBLVER->setText(version);
    Memo1->clear();
    // An earlier request is aborted and deleted before the new one is made, so its signals no
    // longer reach Memo1.
    if (request_) request_->abort();
    delete request_;
    VersionServer server = versionServer(session_.store());
    // The server comes from the settings store, but its read time-out comes from readTimeoutMs_,
    // which tests shorten.
    server.readTimeoutMs = readTimeoutMs_;
    request_ = new VersionNotesRequest(server, version, this);
    connect(request_, &VersionNotesRequest::answered, this, &TFRMVERBILGI::notesAnswered);
    connect(request_, &VersionNotesRequest::failed, this, &TFRMVERBILGI::notesFailed);
    request_->start();
}

void TFRMVERBILGI::notesAnswered(const QStringList& notes) {
    // Lines are appended in the order received, after Memo1 was cleared by FormShow.
    for (const QString& line : notes) Memo1->appendPlainText(line);
    emit notesRead(true);
}

void TFRMVERBILGI::notesFailed() {
    ui::messages().show(this, QString::fromUtf8(kVersionInfoFailed));
    emit notesRead(false);
}

int TFRMVERBILGI::open(const QString& version) {
    // The read starts before the modal loop, so the answer arrives while the window is shown.
    FormShow(version);
    return showModalTag();
}

// Leaving drops a read still under way: nothing is shown after the window.
void TFRMVERBILGI::leave(int tag) {
    if (request_) request_->abort();
    closeWith(tag);
}

void TFRMVERBILGI::BitBtn1Click() {
    // No question: the cashier asked for it. The updater refuses anything
    // that is not offered over HTTPS with a matching checksum.
    if (request_) request_->abort();
    // PRGGUNCELLE reports whether the updater started; the tag is 1 only then.
    const bool started =
        PRGGUNCELLE(QLatin1Char('1'), Updater(updateServer(session_.store())), ui::messages(), this);
    leave(started ? 1 : 0);
}

void TFRMVERBILGI::BitBtn2Click() { leave(0); }

}  // namespace mrx::app

#include "app/frm_verbilgi.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/session.h"
#include "app/updater.h"
#include "app/version_info.h"
#include "ui/messages.h"

namespace mrx::app {

TFRMVERBILGI::TFRMVERBILGI(Session& session, QWidget* parent) : ModalScreen(parent), session_(session) {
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

bool TFRMVERBILGI::FormShow(const QString& version) {
    LBLVER->setText(version);
    Memo1->clear();
    const std::optional<QStringList> notes = fetchVersionNotes(versionServer(session_.store()), version);
    if (!notes) {
        ui::messages().show(this, QString::fromUtf8(kVersionInfoFailed));
        return false;
    }
    for (const QString& line : *notes) Memo1->appendPlainText(line);
    return true;
}

int TFRMVERBILGI::open(const QString& version) {
    FormShow(version);
    return showModalTag();
}

void TFRMVERBILGI::BitBtn1Click() {
    // No question: the cashier asked for it. The updater refuses anything
    // that is not offered over HTTPS with a matching checksum.
    const bool started =
        PRGGUNCELLE(QLatin1Char('1'), Updater(updateServer(session_.store())), ui::messages(), this);
    closeWith(started ? 1 : 0);
}

void TFRMVERBILGI::BitBtn2Click() { closeWith(0); }

}  // namespace mrx::app

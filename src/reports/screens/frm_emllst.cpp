/*
 * Lists one taxpayer's property declarations for a declaration year. prepare must run first: it
 * stores the taxpayer number every SORGULA reads with and puts the working year in EYIL; after
 * that each edit of EYIL reads again.
 */
#include "reports/screens/frm_emllst.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/money.h"
#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/grid.h"

namespace mrx::reports {

TFRMEMLLST::TFRMEMLLST(session::Session& session, QWidget* parent) : ui::ModalScreen(parent), session_(session) {
    setObjectName(QStringLiteral("FRMEMLLST"));
    setWindowTitle(QStringLiteral("EMLAK LİSTESİ"));
    EYIL = ui::namedEdit("EYIL");
    EYIL->setMaxLength(4);
    // At most four digits; the pattern also accepts an empty field, which is still passed to the
    // read.
    EYIL->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EYIL));
    DBGrid1 = ui::makeGrid(
        "DBGrid1", {QStringLiteral("Beyan No"), QStringLiteral("Türü"), QStringLiteral("Emlak No"),
                    QStringLiteral("Mahalle"), QStringLiteral("Cadde"), QStringLiteral("Pafta/Ada"),
                    QStringLiteral("Parsel"), QStringLiteral("Cilt/Sayfa"), QStringLiteral("Yüzölçümü"),
                    QStringLiteral("Apt/Kapı/Daire"), QStringLiteral("Kullanım"), QStringLiteral("Açıklama"),
                    QStringLiteral("Vergi Matrahı"), QStringLiteral("Vergi Tutarı"), QStringLiteral("Tahakkuk Fiş No")});
    BitBtn1 = ui::namedButton("BitBtn1", QStringLiteral("ESC-Çıkış"));
    auto* year = new QHBoxLayout;
    year->addWidget(new QLabel(QStringLiteral("Beyan Yılı")));
    year->addWidget(EYIL);
    year->addStretch();
    auto* body = new QVBoxLayout;
    body->addLayout(year);
    body->addWidget(DBGrid1, 1);
    ui::layOut(this, body, {BitBtn1});
    resize(1000, 480);
    // Fires on every keystroke, so typing a four-digit year reads four times, once per partial
    // year.
    connect(EYIL, &QLineEdit::textChanged, this, &TFRMEMLLST::SORGULA);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMEMLLST::BitBtn1Click);
    addFunctionKey(Qt::Key_Escape, BitBtn1);
    applyScheme();
}

void TFRMEMLLST::prepare(int mukno) {
    mukno_ = mukno;
    {
        // Blocks textChanged so setting the year starts no read; the single SORGULA below then
        // runs with mukno_ already set.
        const QSignalBlocker quiet(EYIL);
        EYIL->setText(session_.settings.YIL);
    }
    SORGULA();
    EYIL->setFocus();
}

void TFRMEMLLST::SORGULA() {
    rows_.clear();
    // On a failed read rows_ is cleared again, so the grid empties instead of showing a partial
    // result.
    if (!guardedDb([&] { rows_ = lists::readPropertyList(session_.IBTransaction1(), mukno_, EYIL->text()); })) {
        rows_.clear();
    }
    std::vector<QStringList> shown;
    shown.reserve(rows_.size());
    for (const lists::PropertyRow& r : rows_) {
        shown.push_back({QString::number(r.BHARNO), lists::propertyKindText(r.EMTUR), QString::number(r.EMHARNO),
                         r.MAHALLE, r.CADDE, r.PAFADA, r.PARSEL, r.CILTSAY,
                         QLocale(QLocale::Turkish).toString(r.YUZOLC, 'f', 2), r.APTKDNO(), r.ACK(), r.ACIK,
                         formatMoney(r.VERMAT), formatMoney(r.THKTUT), QString::number(r.THKFISNO)});
    }
    ui::setGridRows(DBGrid1, shown);
}

void TFRMEMLLST::BitBtn1Click() { closeWith(0); }

}  // namespace mrx::reports

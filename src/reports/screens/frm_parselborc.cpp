/*
 * Runs the parcel debt screen. The taxpayer number box and the parcel box form a filter. "Listele"
 * reads the debts for that filter, with surcharge rules loaded from the session's definitions and
 * the program clock's current time. The rows go through a list model into the grid, with the two
 * totals shown below it. prepare clears the screen and looks up the owner for a number it is
 * given. The printout uses the debts and the filter stored at the last "Listele", not the boxes'
 * current text.
 */
#include "reports/screens/frm_parselborc.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

#include "common/clock.h"
#include "common/datetime.h"
#include "desk/debts/collection_work.h"
#include "reports/debts/accrued_collected_reports.h"
#include "reports/screens/list_model.h"
#include "session/accounts.h"
#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/report_preview.h"

namespace mrx::reports {

namespace {

using debts::ParcelRow;

// Maps a grid column to its text, in the order of the eleven headers given to the ListModel.
// Column 10, and any index past 9, falls through to the surcharge GEC. The due date shows empty
// when VTAR is invalid.
QString cellOf(const ParcelRow& r, int column) {
    switch (column) {
    case 0: return r.PARSEL;
    case 1: return r.EMTUR;
    case 2: return QString::number(r.MUKNO);
    case 3: return r.BILGI;
    case 4: return r.YILDONEM();
    case 5: return r.VTAR.isValid() ? formatDate(r.VTAR) : QString();
    case 6: return r.VG;
    case 7: return r.YHADI;
    case 8: return formatMoney(r.TUTAR);
    case 9: return formatMoney(r.KDV);
    default: break;
    }
    return formatMoney(r.GEC);
}

}  // namespace

TFRMPARSELBORC::TFRMPARSELBORC(session::Session& session, QWidget* parent)
    : ui::ModalScreen(parent), session_(session) {
    buildWidgets();
    applyScheme();
}

TFRMPARSELBORC::~TFRMPARSELBORC() = default;

void TFRMPARSELBORC::buildWidgets() {
    setObjectName(QStringLiteral("FRMPARSELBORC"));
    setWindowTitle(QStringLiteral("PARSEL BORÇ DÖKÜMÜ"));
    Edit1 = ui::namedEdit("Edit1");
    // Allows zero to nine digits, so toInt in filter() sees digits only and can't overflow:
    // 999,999,999 is below the int maximum of 2,147,483,647. An empty box gives 0.
    Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), Edit1));
    Edit2 = ui::namedEdit("Edit2");
    Edit2->setMaxLength(15);
    STADI = ui::namedLabel("STADI");
    BitBtn3 = ui::namedButton("BitBtn3", QStringLiteral("Listele"));
    auto* inputs = new QGridLayout;
    inputs->addWidget(new QLabel(QStringLiteral(" Sicil No")), 0, 0);
    inputs->addWidget(Edit1, 0, 1);
    inputs->addWidget(STADI, 0, 2, 1, 2);
    inputs->addWidget(new QLabel(QStringLiteral(" Parsel No")), 1, 0);
    inputs->addWidget(Edit2, 1, 1);
    inputs->addWidget(BitBtn3, 1, 2, Qt::AlignLeft);
    // Indexes 8, 9 and 10 are the Tutar, K.D.V. and Gecikme columns, the ones cellOf formats as
    // money.
    model_ = new ListModel({QStringLiteral("Parsel"), QStringLiteral("Tür"), QStringLiteral("Mükellef No"),
                            QStringLiteral("Adı Soyadı / Ünvanı"), QStringLiteral("Yıl/Dönem"), QStringLiteral("Vade"),
                            QStringLiteral(""), QStringLiteral("Gelir Türü"), QStringLiteral("Tutar"),
                            QStringLiteral("K.D.V."), QStringLiteral("Gecikme")},
                           {8, 9, 10}, this);
    DBGrid1 = listView("DBGrid1", model_);
    STTHK = ui::totalLabel("STTHK", 110);
    STGEC = ui::totalLabel("STGEC", 90);
    BitBtn2 = ui::namedButton("BitBtn2", QStringLiteral("F7-Fiş Yazdır"));
    BitBtn1 = ui::namedButton("BitBtn1", QStringLiteral("ESC-Çıkış"));
    auto* body = new QVBoxLayout;
    body->addLayout(inputs);
    body->addWidget(DBGrid1, 1);
    body->addLayout(ui::totalRow({STTHK, STGEC}));
    ui::layOut(this, body, {BitBtn2, BitBtn1});
    // Enter in the number box fetches the owner and moves focus on, while Enter in the parcel box
    // lists, as the button does.
    connect(Edit1, &QLineEdit::returnPressed, this, &TFRMPARSELBORC::Edit1Enter);
    connect(Edit2, &QLineEdit::returnPressed, this, &TFRMPARSELBORC::BitBtn3Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFRMPARSELBORC::BitBtn3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFRMPARSELBORC::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMPARSELBORC::BitBtn1Click);
    addFunctionKey(Qt::Key_F7, BitBtn2);
    addFunctionKey(Qt::Key_Escape, BitBtn1);
    resize(1000, 600);
}

// Clears debts_ and redraws before the lookup so nothing from an earlier opening remains.
// prepare(0) does no lookup, and focus ends in the number box even after Edit1Enter has moved it.
void TFRMPARSELBORC::prepare(int mukno) {
    Edit1->setText(mukno > 0 ? QString::number(mukno) : QString());
    Edit2->clear();
    STADI->clear();
    debts_ = {};
    showRows();
    if (mukno > 0) Edit1Enter();
    Edit1->setFocus();
}

debts::ParcelFilter TFRMPARSELBORC::filter() const {
    return {Edit1->text().trimmed().toInt(), Edit2->text().trimmed()};
}

void TFRMPARSELBORC::Edit1Enter() {
    const int mukno = filter().MUKNO;
    std::optional<QString> name;
    // The result of guardedDb is ignored: on a failed or empty lookup, name stays unset and the
    // label is cleared rather than left with an old name.
    if (mukno > 0) (void)guardedDb([&] { name = debts::taxpayerName(session_.IBTransaction1(), mukno); });
    STADI->setText(name.value_or(QString()));
    Edit2->setFocus();
}

void TFRMPARSELBORC::BitBtn3Click() {
    // Stored before the read so the printout describes the filter of the listed rows. debts_ stays
    // empty if the read fails, since it is only assigned when the read completes.
    listedFilter_ = filter();
    debts_ = {};
    (void)guardedDb([&] {
        data::Transaction& tr = session_.IBTransaction1();
        const SurchargeRules rules =
            session::loadSurchargeRules(tr, desk::surchargeSettings(session_.definitions));
        debts_ = debts::readParcelDebts(tr, listedFilter_, rules, DateTime::of(programClock().now()));
    });
    showRows();
}

void TFRMPARSELBORC::showRows() {
    // The callback indexes debts_.rows, so every change to debts_ in this file is followed by this
    // call, keeping the row count handed to the model in step with the vector.
    model_->reset(static_cast<int>(debts_.rows.size()), [this](int row, int column) {
        return cellOf(debts_.rows[static_cast<std::size_t>(row)], column);
    });
    STTHK->setText(formatMoney(debts_.STTHK));
    STGEC->setText(formatMoney(debts_.STGEC));
}

void TFRMPARSELBORC::BitBtn2Click() {
    // Prints debts_ and listedFilter_. Before any "Listele", these are the empty defaults.
    const print::Report report = debts::TQRPARSBORC(debts_, listedFilter_, ui::reportFrame(session_));
    ui::showReport(this, report, session_.definitions.ONIZ);
}

void TFRMPARSELBORC::BitBtn1Click() { closeWith(0); }

}  // namespace mrx::reports

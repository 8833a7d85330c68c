// The allocation screen's controls and their wiring.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "desk/screens/grid_new_row.h"
#include "ui/grid.h"
#include "ui/date_edit.h"
#include "ui/form_kit.h"
#include "water/cardlib/card_device.h"
#include "water/screens/frm_ksbil.h"

namespace mrx::water {

using namespace allocation;

// Creates every control of the allocation screen, names it and picks the extra control for the
// make: Baylan gets the print button, and Manas gets the stock-list button beside the meter
// number. buildWidgets then sets up the line grid and assembles the subscriber, record and voucher
// panels around it. connectWidgets ties grid edits, row changes, the instalment and last-day
// controls, the context-menu actions and the buttons to the screen's handlers. The extra button
// has to exist before both calls, because each one tests its pointer to decide the layout and the
// wiring.
TFRMKSBIL::TFRMKSBIL(session::Session& session, Make make, ui::ScreenRegistry* screens, QWidget* parent)
    : ui::ModalScreen(parent),
      session_(session),
      make_(make),
      screens_(screens),
      STABONE(ui::namedLabel("STABONE")),
      STSICNO(ui::namedLabel("STSICNO")),
      STADSOY(ui::namedLabel("STADSOY")),
      STTUR(ui::namedLabel("STTUR")),
      STADR(ui::namedLabel("STADR")),
      STSAYDRM(ui::namedLabel("STSAYDRM")),
      STSAYAC(ui::namedLabel("STSAYAC")),
      STKART(ui::namedLabel("STKART")),
      STKDUR(ui::namedLabel("STKDUR")),
      DBEdit1(ui::namedEdit("DBEdit1")),
      DBEdit8(ui::namedEdit("DBEdit8")),
      DBEdit2(ui::namedEdit("DBEdit2")),
      DBEdit3(ui::namedEdit("DBEdit3")),
      DBEdit4(ui::namedEdit("DBEdit4")),
      DBLookupComboBox1(new QComboBox),
      DBEdit5(ui::namedEdit("DBEdit5")),
      DBEdit6(ui::namedEdit("DBEdit6")),
      DBEdit7(new ui::TurkishDateEdit),
      CBCKDUR(new QComboBox),
      GBODEME(new QGroupBox(QStringLiteral("Peşin Ödeme"))),
      EDACIK(ui::namedEdit("EDACIK")),
      MEVTAR(new ui::TurkishDateEdit),
      CBTAKSIT(new QComboBox),
      CBAY(new QComboBox),
      EDODGUN(ui::namedEdit("EDODGUN")),
      CheckBox1(new QCheckBox(QStringLiteral("Ayın Son Günü"))),
      LAY(new QLabel(QStringLiteral("Başlangıç Ayı"))),
      LODGUN(new QLabel(QStringLiteral("Ödeme Günü"))),
      CBKYAP(new QCheckBox(QStringLiteral("Kart Yap"))),
      STTHK(ui::totalLabel("STTHK", 120)),
      DBGrid1(new QTableWidget(0, kLineColumns)),
      KaytSil1(new QAction(QStringLiteral("Kayıt Sil"), this)),
      TaksitYap1(new QAction(QStringLiteral("Taksit Yap"), this)),
      BitBtn2(ui::namedButton("BitBtn2", QStringLiteral("F5-Kayıt"))),
      BitBtn1(ui::namedButton("BitBtn1", QStringLiteral("F6-Vazgeç"))) {
    const bool baylan = make_ == Make::Baylan;
    setObjectName(baylan ? QStringLiteral("FRMKSBIL1") : QStringLiteral("FRMKSBIL"));
    setWindowTitle(baylan ? QStringLiteral("AKILLI SAYAÇ İŞLEM BİLGİLERİ (BAYLAN)")
                          : QStringLiteral("AKILLI SAYAÇ İŞLEM BİLGİLERİ (MANAS)"));
    // Only one of BitBtn3 and SpeedButton2 is created; the other keeps its null default from the
    // class, and later code branches on these pointers.
    if (baylan) {
        BitBtn3 = ui::namedButton("BitBtn3", QStringLiteral("F7- Yazdır."));
    } else {
        SpeedButton2 = ui::namedButton("SpeedButton2", QStringLiteral("..."));
    }
    buildWidgets();
    connectWidgets();
    applyScheme();
}

void TFRMKSBIL::buildWidgets() {
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels(lineHeadings());
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    DBGrid1->horizontalHeader()->setSectionResizeMode(kLineName, QHeaderView::Stretch);
    // A cell refuses what the work would refuse, tried on a copy of the work
    // while the editor is still open.
    ui::checkCells(
        DBGrid1,
        [this](const QModelIndex& cell, const QString& typed) {
            // With no work loaded yet, nothing is refused.
            if (!work_) return QString();
            // The trial copy means checking a typed value never changes work_ itself, whether the
            // value is refused or taken.
            AllocationWork trial = *work_;
            return typeInto(trial, cell.row(), cell.column(), typed);
        },
        {kLineAmount});
    // ActionsContextMenu makes the grid's right-click menu list the actions added to it, here
    // Kayıt Sil and Taksit Yap.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    KaytSil1->setObjectName(QStringLiteral("KaytSil1"));
    TaksitYap1->setObjectName(QStringLiteral("TaksitYap1"));
    DBGrid1->addAction(KaytSil1);
    DBGrid1->addAction(TaksitYap1);
    DBGrid1->setMinimumSize(760, 180);

    auto* top = new QHBoxLayout;
    top->addWidget(buildSubscriberPanel(), 1);
    top->addWidget(buildRecordPanel(), 1);
    auto* body = new QVBoxLayout;
    body->addLayout(top);
    body->addWidget(buildVoucherPanel());
    body->addWidget(new QLabel(QStringLiteral("TAHAKKUK BİLGİLERİ")));
    body->addWidget(DBGrid1, 1);
    // Baylan puts the print button first in the button row; Manas has only save and cancel there,
    // because its stock button sits in the record panel.
    if (BitBtn3) {
        ui::layOut(this, body, {BitBtn3, BitBtn2, BitBtn1});
    } else {
        ui::layOut(this, body, {BitBtn2, BitBtn1});
    }
}

QWidget* TFRMKSBIL::buildSubscriberPanel() {
    auto* box = new QGroupBox(QStringLiteral("ABONE BİLGİLERİ"));
    auto* form = new QFormLayout(box);
    form->addRow(QStringLiteral("Abone No"), STABONE);
    form->addRow(QStringLiteral("Sicil No"), STSICNO);
    form->addRow(QStringLiteral("Adı Soyadı"), STADSOY);
    form->addRow(QStringLiteral("Abone Türü"), STTUR);
    form->addRow(QStringLiteral("Adresi"), STADR);
    form->addRow(QStringLiteral("Sayaç Durumu"), STSAYDRM);
    form->addRow(QStringLiteral("Sayaç No"), STSAYAC);
    form->addRow(QStringLiteral("Kart No"), STKART);
    form->addRow(QStringLiteral("Kapalı"), STKDUR);
    // Name and address can be long, so they wrap instead of widening the panel.
    for (QLabel* l : {STADSOY, STADR}) l->setWordWrap(true);
    return box;
}

QWidget* TFRMKSBIL::buildRecordPanel() {
    auto* box = new QGroupBox(QStringLiteral("İŞLEM BİLGİLERİ"));
    box->setObjectName(QStringLiteral("GBKAYIT"));
    auto* form = new QFormLayout(box);
    // The transaction date and kind are shown but cannot be typed.
    DBEdit1->setReadOnly(true);
    DBEdit8->setReadOnly(true);
    DBEdit2->setMaxLength(kNameWidth);
    DBEdit3->setMaxLength(kNameWidth);
    DBEdit4->setMaxLength(kRemarkWidth);
    // Manas meter and card numbers are limited to kManasDigits characters, and other makes to
    // kNumberWidth.
    DBEdit5->setMaxLength(make_ == Make::Manas ? kManasDigits : kNumberWidth);
    DBEdit6->setMaxLength(make_ == Make::Manas ? kManasDigits : kNumberWidth);
    DBEdit7->setObjectName(QStringLiteral("DBEdit7"));
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    CBCKDUR->setObjectName(QStringLiteral("CBCKDUR"));
    for (const QString& kind : allocationKinds()) CBCKDUR->addItem(kind);
    // The filter passes the events of the meter, card and seal-date fields to this screen's
    // eventFilter.
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{DBEdit5, DBEdit6, DBEdit7}) e->installEventFilter(this);
    form->addRow(QStringLiteral("İşlem Tarihi"), DBEdit1);
    form->addRow(QStringLiteral("İşlem Türü"), DBEdit8);
    form->addRow(QStringLiteral("Yetkili Adı Soyadı"), DBEdit2);
    form->addRow(QStringLiteral("Teslim Alan"), DBEdit3);
    form->addRow(QStringLiteral("Açıklama"), DBEdit4);
    form->addRow(QStringLiteral("Sayaç Markası"), DBLookupComboBox1);
    // With the stock button, the meter field and the narrow "..." button share one form row.
    if (SpeedButton2) {
        auto* meter = new QHBoxLayout;
        meter->addWidget(DBEdit5, 1);
        meter->addWidget(SpeedButton2);
        SpeedButton2->setMaximumWidth(32);
        form->addRow(QStringLiteral("Sayaç No"), meter);
    } else {
        form->addRow(QStringLiteral("Sayaç No"), DBEdit5);
    }
    form->addRow(QStringLiteral("Kart No"), DBEdit6);
    form->addRow(QStringLiteral("Damga Tarihi"), DBEdit7);
    form->addRow(QStringLiteral("Tahsis Türü"), CBCKDUR);
    // An allocation never records a collection: its charges become debt.
    auto* payment = new QFormLayout(GBODEME);
    auto* paymentType = new QComboBox;
    paymentType->setObjectName(QStringLiteral("CBODTUR"));
    payment->addRow(QStringLiteral("Ödeme Türü"), paymentType);
    GBODEME->setObjectName(QStringLiteral("GBODEME"));
    // The payment group stays disabled, and its payment-type combo is never filled here.
    GBODEME->setEnabled(false);
    form->addRow(GBODEME);
    return box;
}

QWidget* TFRMKSBIL::buildVoucherPanel() {
    auto* box = new QGroupBox(QStringLiteral("TAHAKKUK FİŞİ"));
    auto* grid = new QHBoxLayout(box);
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    EDACIK->setMaxLength(kRemarkWidth);
    MEVTAR->setObjectName(QStringLiteral("MEVTAR"));
    CBTAKSIT->setObjectName(QStringLiteral("CBTAKSIT"));
    CBTAKSIT->addItem(QStringLiteral("Yok"));
    // Index 0 is "Yok" and index n holds n, so the combo index equals the instalment count (index
    // 3 → "3").
    for (int n = 1; n <= 12; ++n) CBTAKSIT->addItem(QString::number(n));
    CBAY->setObjectName(QStringLiteral("CBAY"));
    for (const QString& month : monthNames()) CBAY->addItem(month);
    EDODGUN->setValidator(new QIntValidator(0, 99, EDODGUN));  // digits only
    EDODGUN->setMaxLength(2);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CBKYAP->setObjectName(QStringLiteral("CBKYAP"));
    left->addRow(QStringLiteral("Fiş Bilgisi"), EDACIK);
    left->addRow(QStringLiteral("Vade Tarihi"), MEVTAR);
    left->addRow(QStringLiteral("Fiş Toplamı"), STTHK);
    right->addRow(QStringLiteral("Taksit Sayısı"), CBTAKSIT);
    right->addRow(LAY, CBAY);
    right->addRow(LODGUN, EDODGUN);
    right->addRow(CheckBox1);
    grid->addLayout(left, 1);
    grid->addLayout(right, 1);
    grid->addWidget(CBKYAP, 0, Qt::AlignTop);
    return box;
}

void TFRMKSBIL::connectWidgets() {
    // itemChanged fires for any change to an item, including text the code itself sets while
    // filling the grid.
    connect(DBGrid1, &QTableWidget::itemChanged, this, &TFRMKSBIL::cellTyped);
    desk::onNewRow(DBGrid1, [this] { newLine(); });
    // Row changes made while the grid is being filled, and moves within the same row, are ignored,
    // so leaveRow runs only when the current row really changes; previous is -1 when there was no
    // current row.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (!filling_ && previous != row) leaveRow(previous);
    });
    connect(CBTAKSIT, &QComboBox::currentIndexChanged, this, &TFRMKSBIL::instalmentCountChanged);
    connect(CheckBox1, &QCheckBox::toggled, this, &TFRMKSBIL::lastDayToggled);
    connect(KaytSil1, &QAction::triggered, this, &TFRMKSBIL::KaytSil1Click);
    connect(TaksitYap1, &QAction::triggered, this, &TFRMKSBIL::TaksitYap1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFRMKSBIL::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMKSBIL::BitBtn1Click);
    addFunctionKey(Qt::Key_F5, BitBtn2);
    addFunctionKey(Qt::Key_F6, BitBtn1, ui::OpenEditor::Dropped);
    if (BitBtn3) {
        connect(BitBtn3, &QPushButton::clicked, this, &TFRMKSBIL::BitBtn3Click);
        addFunctionKey(Qt::Key_F7, BitBtn3);
    }
    if (SpeedButton2) connect(SpeedButton2, &QPushButton::clicked, this, &TFRMKSBIL::SpeedButton2Click);
}

}  // namespace mrx::water

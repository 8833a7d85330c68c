// The instalment screen's widgets: the record's header, the voucher panel,
// the offered instalments with their filter and totals, the picked ones with
// theirs, and the row of keys.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSizePolicy>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "desk/debts/collection_screen_logic.h"
#include "desk/screens/frm_takths.h"
#include "desk/screens/record_header_panel.h"
#include "ui/date_edit.h"
#include "ui/form_kit.h"
#include "ui/grid.h"

namespace mrx::desk {

namespace {

// The "Program" items of the instalment screen: "Tümü" to "G.T.T Borcu".
constexpr int kRevenueItems = 7;

// Used for the two list titles, centred over their grids.
QLabel* heading(const char* name, const QString& text) {
    QLabel* label = ui::namedLabel(name, text);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Both grids use the same eight headings, which match the texts rowTexts produces. The focus
// border shows which list has the keyboard.
QTableWidget* grid(const char* name) {
    QTableWidget* g = ui::makeGrid(name, {QStringLiteral("Prg"), QStringLiteral("Mük.No"), QStringLiteral("Plan No"),
                                          QStringLiteral("Tk"), QStringLiteral("Vade T."), QStringLiteral("Tutarı"),
                                          QStringLiteral("Gec.Bed."), QStringLiteral("Toplam")});
    g->verticalHeader()->setDefaultSectionSize(20);
    g->setStyleSheet(QStringLiteral("QTableWidget:focus { border: 2px solid #1565c0; }"));
    return g;
}

}  // namespace

// The offered and picked lists share any extra height equally, and the window opens at a fixed 900
// by 680.
void TFRMTAKTHS::buildWidgets() {
    auto* top = new QHBoxLayout;
    top->addWidget(buildHeader(), 3);
    top->addWidget(buildVoucherPanel(), 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buildOffered(), 1);
    layout->addLayout(buildPicked(), 1);
    layout->addLayout(buildButtons());
    resize(900, 680);
}

QWidget* TFRMTAKTHS::buildHeader() {
    return recordHeaderPanel({&STSICNO, &STTCK, &STBILGI, &STBABA, &STADR, &STCINS, &STMES});
}

// Each pair fills one grid row, caption in column 0 and field in column 1. The null caption for
// CB1 leaves its caption cell empty.
QWidget* TFRMTAKTHS::buildVoucherPanel() {
    auto* panel = new QGroupBox(QStringLiteral("TAHSİLAT FİŞİ BİLGİLERİ"));
    panel->setObjectName(QStringLiteral("Panel2"));
    std::tie(EFISNO, ETAR, EVNO, ESERI, EACIK, EDUZ) = voucherFields();
    EMAKNO = ui::namedEdit("EMAKNO");
    digitsOnly(EMAKNO);
    // The caption starts as " Makbuz No". setVoucher and paymentTypeChanged replace it to fit the
    // payment type.
    LNUMBER = ui::namedLabel("LNUMBER", QStringLiteral(" Makbuz No"));
    COTUR = new QComboBox;
    COTUR->setObjectName(QStringLiteral("COTUR"));
    COTUR->addItems(instalmentPaymentTypes());
    CB1 = new QCheckBox(QStringLiteral("Matbu"));
    CB1->setObjectName(QStringLiteral("CB1"));
    CB1->setChecked(true);
    auto* desk = new QHBoxLayout;
    desk->addWidget(EVNO);
    desk->addWidget(ESERI);
    // The desk and series fields are wrapped in one widget so they fit the pair table as a single
    // field.
    auto* deskBox = new QWidget;
    deskBox->setLayout(desk);
    auto* form = new QGridLayout(panel);
    const std::pair<QWidget*, QWidget*> rows[] = {
        {new QLabel(QStringLiteral(" Fiş No")), EFISNO},      {new QLabel(QStringLiteral(" Fiş Tarihi")), ETAR},
        {LNUMBER, EMAKNO},                                    {new QLabel(QStringLiteral(" Ödeme Türü")), COTUR},
        {new QLabel(QStringLiteral(" Vez.No/Seri")), deskBox}, {new QLabel(QStringLiteral(" Açıklama")), EACIK},
        {new QLabel(QStringLiteral(" Düzenleyen")), EDUZ},    {nullptr, CB1}};
    int row = 0;
    for (const auto& [caption, field] : rows) {
        if (caption != nullptr) form->addWidget(caption, row, 0);
        form->addWidget(field, row++, 1);
    }
    return panel;
}

QLayout* TFRMTAKTHS::buildOffered() {
    CBPTUR = new QComboBox;
    CBPTUR->setObjectName(QStringLiteral("CBPTUR"));
    // Only the first seven revenue items are offered. THKAC turns the chosen index into the filter
    // number, so these items must keep their order.
    CBPTUR->addItems(revenueTypeItems().mid(0, kRevenueItems));
    DBGrid2 = grid("DBGrid2");
    DBGrid2->setToolTip(QStringLiteral("Tahsil etmek için Çift Tıklayınız."));
    STTHK = ui::totalLabel("STTHK", 100);
    STGECTOP = ui::totalLabel("STGECTOP", 100);
    auto* filter = new QHBoxLayout;
    filter->addWidget(heading("Label1", QStringLiteral("TAKSİT LİSTESİ")), 1);
    filter->addWidget(new QLabel(QStringLiteral("Program")));
    filter->addWidget(CBPTUR);
    auto* totals = new QHBoxLayout;
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral(" Borç Toplamı")));
    totals->addWidget(STTHK);
    totals->addWidget(new QLabel(QStringLiteral("Gecikme Bedeli")));
    totals->addWidget(STGECTOP);
    auto* list = new QVBoxLayout;
    list->addLayout(filter);
    list->addWidget(DBGrid2);
    list->addLayout(totals);
    return list;
}

QLayout* TFRMTAKTHS::buildPicked() {
    DBGrid1 = grid("DBGrid1");
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    KaytSil1 = new QAction(QStringLiteral("Kayıt Sil"), DBGrid1);
    KaytSil1->setObjectName(QStringLiteral("KaytSil1"));
    GecikmeBedeli1 = new QAction(QStringLiteral("Gecikme Bedeli"), DBGrid1);
    GecikmeBedeli1->setObjectName(QStringLiteral("GecikmeBedeli1"));
    // The actions appear in the context menu in this order, "Kayıt Sil" first.
    DBGrid1->addActions({KaytSil1, GecikmeBedeli1});
    STTUT = ui::totalLabel("STTUT", 100);
    STGEC = ui::totalLabel("STGEC", 100);
    STTOP = ui::totalLabel("STTOP", 100);
    STGBIND = ui::totalLabel("STGBIND", 100);
    SpeedButton1 = new QToolButton;
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Gec.Bed.Hesapla"));
    auto* totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("G.B.ind")));
    totals->addWidget(STGBIND);
    totals->addWidget(SpeedButton1);
    totals->addStretch();
    totals->addWidget(STTUT);
    totals->addWidget(STGEC);
    totals->addWidget(new QLabel(QStringLiteral(" Genel Toplamı")));
    totals->addWidget(STTOP);
    auto* list = new QVBoxLayout;
    list->addWidget(heading("Label2", QStringLiteral("TAHSİLAT HAREKETLERİ")));
    list->addWidget(DBGrid1);
    list->addLayout(totals);
    return list;
}

// The stretch pushes F5, F7 and F6 to the right. The function keys themselves are bound in
// connectWidgets.
QLayout* TFRMTAKTHS::buildButtons() {
    BitBtn2 = ui::namedButton("BitBtn2", QStringLiteral("F5-Kayıt"));
    BitBtn3 = ui::namedButton("BitBtn3", QStringLiteral("F7-Fiş Yazdır"));
    BitBtn1 = ui::namedButton("BitBtn1", QStringLiteral("F6-Vazgeç"));
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : {BitBtn2, BitBtn3, BitBtn1}) row->addWidget(button);
    return row;
}

}  // namespace mrx::desk

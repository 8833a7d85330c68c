// The collection screen's widgets: the record's header, the voucher fields,
// the offered debts with their filters and details, the picked rows with
// their totals and the row of keys.

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSizePolicy>
#include <QStackedWidget>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/form_kit.h"
#include "desk/screens/frm_tahsil.h"
#include "desk/screens/record_header_panel.h"
#include "ui/date_edit.h"
#include "ui/grid.h"

namespace mrx::desk {

namespace {

// The smallest size the screen opens at.
constexpr QSize kLeast(1000, 720);

// The object name lets the combo be found by name. With no items the combo starts empty, as
// CBMUKNO and CBYKOD do here.
QComboBox* box(const char* name, const QStringList& items = {}) {
    auto* combo = new QComboBox;
    combo->setObjectName(QLatin1String(name));
    combo->addItems(items);
    return combo;
}

// A fixed row height of 20 pixels lets more rows fit in the height the lists are given.
QTableWidget* grid(const char* name, const QStringList& headings) {
    QTableWidget* g = ui::makeGrid(name, headings);
    g->verticalHeader()->setDefaultSectionSize(20);
    // The list that has the keyboard wears a frame the cashier sees from afar.
    g->setStyleSheet(QStringLiteral("QTableWidget:focus { border: 2px solid #1565c0; }"));
    return g;
}

// The grid owns the action and carries it in its action list, which is what shows it in the
// right-click menu. This works only once the grid's context menu policy is Qt::ActionsContextMenu.
QAction* item(const char* name, const QString& caption, QTableWidget* owner) {
    auto* action = new QAction(caption, owner);
    action->setObjectName(QLatin1String(name));
    owner->addAction(action);
    return action;
}

}  // namespace

// Header and voucher panel share one row in a 3:2 ratio. The filters sit below them, then the
// offered and picked lists with stretch 1 each, so they split any extra height equally. The keys
// come last without stretch.
void TFRMTAHSIL::buildWidgets() {
    auto* body = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    top->addWidget(buildHeader(), 3);
    top->addWidget(buildVoucherPanel(), 2);
    body->addLayout(top);
    body->addWidget(buildFilters());
    body->addLayout(buildOffered(), 1);
    body->addLayout(buildPicked(), 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buildButtons());
    // Both lists share what the display gives: the larger the window, the
    // more rows each shows.
    resize(kLeast);
    openUsingDisplay(kLeast);
}

// The panel is given the addresses of the seven label members, not their values, so the labels it
// builds can be kept in them.
QFrame* TFRMTAHSIL::buildHeader() {
    return recordHeaderPanel({&STSICNO, &STTCK, &STBILGI, &STBABA, &STADR, &STCINS, &STMES});
}

QGroupBox* TFRMTAHSIL::buildVoucherPanel() {
    auto* panel = new QGroupBox(QStringLiteral("TAHSİLAT FİŞİ BİLGİLERİ"));
    panel->setObjectName(QStringLiteral("Panel2"));
    // The tie assigns the six fields in the order of voucherFields' result, so the two orders must
    // match.
    std::tie(EFISNO, ETAR, EVNO, ESERI, EACIK, EDUZ) = voucherFields();
    EMAKNO = ui::namedEdit("EMAKNO");
    EBELNO = ui::namedEdit("EBELNO");
    EBELNO->setToolTip(QStringLiteral("Belge Numarası"));
    for (QLineEdit* number : {EMAKNO, EBELNO}) digitsOnly(number);
    COTUR = box("COTUR", paymentTypeItems());
    LMAKNO = ui::namedLabel("LMAKNO");
    // The caption starts as the one for payment index 0.
    LNUMBER = ui::namedLabel("LNUMBER", numberCaption(0));
    CBGRP = new QCheckBox(QStringLiteral("Grup Yazdır."));
    CBGRP->setObjectName(QStringLiteral("CBGRP"));
    CB1 = new QCheckBox(QStringLiteral("Matbu Yazdır"));
    CB1->setObjectName(QStringLiteral("CB1"));
    CB1->setChecked(true);
    CheckBox1 = new QCheckBox(QStringLiteral("Yazıcı Seçimi"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);

    auto* numbers = new QHBoxLayout;
    numbers->addWidget(EMAKNO);
    numbers->addWidget(EBELNO);
    numbers->addWidget(LMAKNO);
    auto* desk = new QHBoxLayout;
    desk->addWidget(EVNO);
    desk->addWidget(ESERI);
    // Two fields a row, so that the lists below keep the height.
    auto* form = new QGridLayout(panel);
    form->setVerticalSpacing(3);
    int at = 0;
    // "at" counts slots, two to a grid row. A slot puts its caption in column 0 or 2 and its field
    // just after it, and a span of 2 covers columns 1 to 3. Traced through the calls below: Fiş No
    // 0 gives row 0, column 0; Fiş Tarihi 1 gives row 0, column 2; the numbers at 2 take all of
    // row 1 and leave at at 4; then 4 through 7 fill rows 2 and 3.
    const auto add = [&](QWidget* caption, QWidget* field, QLayout* fields = nullptr, int span = 1) {
        const int row = at / 2, column = 2 * (at % 2);
        form->addWidget(caption, row, column);
        if (fields != nullptr) {
            form->addLayout(fields, row, column + 1, 1, 2 * span - 1);
        } else {
            form->addWidget(field, row, column + 1, 1, 2 * span - 1);
        }
        at += span;
    };
    add(new QLabel(QStringLiteral(" Fiş No")), EFISNO);
    add(new QLabel(QStringLiteral(" Fiş Tarihi")), ETAR);
    add(LNUMBER, nullptr, numbers, 2);
    add(new QLabel(QStringLiteral(" Ödeme Türü")), COTUR);
    add(new QLabel(QStringLiteral(" Vez.No/Seri")), nullptr, desk);
    add(new QLabel(QStringLiteral(" Açıklama")), EACIK);
    add(new QLabel(QStringLiteral(" Düzenleyen")), EDUZ);
    auto* printing = new QHBoxLayout;
    printing->addWidget(CBGRP);
    printing->addWidget(CB1);
    printing->addWidget(CheckBox1);
    // at / 2 + at % 2 is the first free row, rounded up when the last row is half full. Here at is
    // 8, which gives row 4 for the print boxes, spanning columns 1 to 3.
    form->addLayout(printing, at / 2 + at % 2, 1, 1, 3);
    // Only the field columns stretch, so the captions keep their natural width.
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    return panel;
}

QFrame* TFRMTAHSIL::buildFilters() {
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("Panel3"));
    panel->setProperty("panel", true);
    panel->setFrameShape(QFrame::StyledPanel);
    CBPTUR = box("CBPTUR", revenueTypeItems());
    CBMUKNO = box("CBMUKNO");
    CBYKOD = box("CBYKOD");
    CBDONEM = box("CBDONEM", {QStringLiteral("Tümü")});
    // "Tümü" is item 0, and the months follow it, so an item's index equals its month number.
    for (int month = 1; month <= 12; ++month) CBDONEM->addItem(QString::number(month));
    QWidget* year = nullptr;
    // The variant chooses a year combo or a free year edit, and year points at whichever was
    // built, so the filter row below places just that one.
    if (config_.variant) {
        CBYIL = box("CBYIL");
        year = CBYIL;
    } else {
        EDYIL = ui::namedEdit("EDYIL");
        // The pattern admits zero to four digits, so the edit may also be left empty.
        EDYIL->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), EDYIL));
        EDYIL->setMaximumWidth(60);
        year = EDYIL;
    }
    EDACK = ui::namedEdit("EDACK");
    RG1 = new QGroupBox(QStringLiteral("Sıralama"));
    RG1->setObjectName(QStringLiteral("RG1"));
    order_ = new QButtonGroup(RG1);
    auto* orders = new QHBoxLayout(RG1);
    int id = 0;
    // The ids run 0 to 3 in caption order, so id 0 is "Vade T." and id 3 is "Hesap".
    for (const char* caption : {"Vade T.", "Yıl/Dönem", "P.Türü", "Hesap"}) {
        auto* choice = new QRadioButton(QString::fromUtf8(caption));
        choice->setObjectName(QStringLiteral("RG1_%1").arg(id));
        order_->addButton(choice, id++);
        orders->addWidget(choice);
    }
    // Checking id 0 at the start means one sort order is always chosen in the exclusive group.
    order_->button(0)->setChecked(true);
    auto* row = new QHBoxLayout(panel);
    const std::pair<const char*, QWidget*> filters[] = {{"Program", CBPTUR}, {"Mük.No", CBMUKNO},
                                                        {"Gelir Türü", CBYKOD}, {"Yıl", year},
                                                        {"Dönem", CBDONEM}, {"Ara", EDACK}};
    // The captions are read as UTF-8 because they hold Turkish letters. Each label is followed by
    // its field in the array's order.
    for (const auto& [caption, field] : filters) {
        row->addWidget(new QLabel(QString::fromUtf8(caption)));
        row->addWidget(field);
    }
    row->addWidget(RG1);
    return panel;
}

QLayout* TFRMTAHSIL::buildOffered() {
    // The ninth column's heading is empty.
    DBGrid2 = grid("DBGrid2", {QStringLiteral("Prg"), QStringLiteral("Mük.No"), QStringLiteral("Yılı"),
                               QStringLiteral("Dön"), QStringLiteral("Tk"), QStringLiteral("Açıklama"),
                               QStringLiteral("Tutarı"), QStringLiteral("Gec."), QString()});
    DBGrid2->setToolTip(QStringLiteral("Tahsil etmek için Çift Tıklayınız."));
    DBGrid2->setContextMenuPolicy(Qt::ActionsContextMenu);
    mnTahsilEt1 = item("mnTahsilEt1", QStringLiteral("Tümünü Tahsil Et"), DBGrid2);
    GB1 = new QGroupBox(QStringLiteral("Tahakkuk Detayı"));
    GB1->setObjectName(QStringLiteral("GB1"));
    DBGrid3 = grid("DBGrid3", {QStringLiteral("Açıklama"), QStringLiteral("Tutarı"), QStringLiteral("K.D.V.")});
    (new QVBoxLayout(GB1))->addWidget(DBGrid3);
    GB2 = new QGroupBox;
    GB2->setObjectName(QStringLiteral("GB2"));
    std::vector<std::pair<QString, QWidget*>> fields;
    int n = 0;
    // The value labels are named DBText1 to DBText7, counting from 1, and lineFields_ keeps them
    // in caption order, so index 0 is the " H. Kodu" value.
    for (const char* caption :
         {" H. Kodu", " Hes. Adı", " Yıl / Dön", " Vade Tar.", " Tutar", " Kdv Tut.", " Durumu"}) {
        QLabel* value = datumLabel(QStringLiteral("DBText%1").arg(++n).toLatin1().constData());
        lineFields_.push_back(value);
        fields.emplace_back(QString::fromUtf8(caption), value);
    }
    GB2->setLayout(captionedFields(fields, 2));
    // A voucher's lines and a line's fields take turns in the same room.
    details_ = new QStackedWidget;
    // Index 0 is the voucher lines (GB1) and index 1 is a line's fields (GB2). Switching by index
    // depends on this order of adding.
    details_->addWidget(GB1);
    details_->addWidget(GB2);
    // The details give way to the lists when the window is low.
    details_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    details_->setMinimumHeight(90);
    auto* detail = new QVBoxLayout;
    detail->addWidget(details_);
    STTHK = ui::totalLabel("STTHK", 100);
    STGECTOP = ui::totalLabel("STGECTOP", 100);
    STANA = ui::totalLabel("STANA", 100);
    detail->addLayout(captionedFields({{QStringLiteral(" Borç Toplamı"), STTHK},
                                 {QStringLiteral("Gecikme Bedeli"), STGECTOP},
                                 {QStringLiteral("Thk. Tut"), STANA}},
                                1));
    auto* list = new QVBoxLayout;
    auto* heading = ui::namedLabel("Label1", QStringLiteral("TAHAKKUK LİSTESİ"));
    heading->setAlignment(Qt::AlignCenter);
    list->addWidget(heading);
    list->addWidget(DBGrid2);
    auto* row = new QHBoxLayout;
    // The offered list takes three parts of the width and the details with their totals one part.
    row->addLayout(list, 3);
    row->addLayout(detail, 1);
    return row;
}

QLayout* TFRMTAHSIL::buildPicked() {
    // Column 5 is "Hesap Adı", the one that stretches below.
    DBGrid1 = grid("DBGrid1", {QStringLiteral("Mük.No"), QStringLiteral("Türü"), QStringLiteral("Dönemi"),
                               QStringLiteral("Tak"), QStringLiteral("Thk.No"), QStringLiteral("Hesap Adı"),
                               QStringLiteral("Tutar"), QStringLiteral("KDV Tut."), QStringLiteral("Gec.Bed."),
                               QStringLiteral("Toplam")});
    // Editing may start on a double click, the edit key or any typed key, but checkCells limits it
    // to the amount column.
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    // The account name takes what the columns leave; the totals under the
    // amounts widen their columns to what they show.
    DBGrid1->horizontalHeader()->setDefaultSectionSize(72);
    DBGrid1->horizontalHeader()->setStretchLastSection(false);
    DBGrid1->horizontalHeader()->setSectionResizeMode(5, QHeaderView::Stretch);
    // Only the amount column is editable: its editor takes the keypad's
    // decimal key as the comma and refuses, while still open, what the
    // picked row would refuse.
    ui::checkCells(
        DBGrid1,
        [this](const QModelIndex& cell, const QString& typed) { return pickedAmountRefusal(cell.row(), typed); },
        {kPickedAmountColumn});
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The four actions appear in the context menu in this order.
    KaytSil1 = item("KaytSil1", QStringLiteral("Kayıt Sil"), DBGrid1);
    GecikmeBedeli1 = item("GecikmeBedeli1", QStringLiteral("Gecikme Bedeli"), DBGrid1);
    KdvHesapla1 = item("KdvHesapla1", QStringLiteral("Kdv Hesapla"), DBGrid1);
    GecikmeSfrla1 = item("GecikmeSfrla1", QStringLiteral("Gecikme Sıfırla"), DBGrid1);
    STTUT = ui::totalLabel("STTUT", 100);
    STKDV = ui::totalLabel("STKDV", 100);
    STGEC = ui::totalLabel("STGEC", 100);
    STTOP = ui::totalLabel("STTOP", 100);
    STGBIND = ui::totalLabel("STGBIND", 100);
    LTT1 = ui::namedLabel("LTT1", QStringLiteral("Tahsil Edilecek Tutar"));
    LTT2 = ui::totalLabel("LTT2", 100);
    for (QLabel* label : {LTT1, LTT2}) label->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    SpeedButton1 = new QToolButton;
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Gec.Bed.Hesapla"));
    auto* footer = new ui::GridFooter(DBGrid1);
    footer->setObjectName(QStringLiteral("PickedTotals"));
    const std::pair<QLabel*, const char*> columns[] = {
        {STTUT, "Tutar Toplamı"}, {STKDV, "KDV Toplamı"}, {STGEC, "Gecikme Toplamı"}, {STTOP, " Genel Toplamı"}};
    // Each total is placed under the next column from the amount column on, so the array must
    // follow the column order.
    int column = kPickedAmountColumn;
    for (const auto& [value, caption] : columns) {
        value->setMinimumWidth(0);  // as wide as its column
        footer->place(column++, new QLabel(QString::fromUtf8(caption)), value);
    }
    // A partial amount shows or hides without moving its neighbours; its
    // value keeps the room it needs, the caption gives way.
    LTT2->setMinimumWidth(260);
    for (QLabel* label : {LTT1, LTT2}) {
        // LTT1 may shrink to nothing while LTT2 keeps at least its 260 pixels, and both keep their
        // room when hidden.
        QSizePolicy policy(label == LTT1 ? QSizePolicy::Ignored : QSizePolicy::Minimum, QSizePolicy::Preferred);
        policy.setRetainSizeWhenHidden(true);
        label->setSizePolicy(policy);
    }
    // Right alignment keeps the caption next to its value when the stretch widens it.
    LTT1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("G.B.ind")));
    totals->addWidget(STGBIND);
    totals->addWidget(SpeedButton1);
    // Stretch 1 lets the caption take the spare width, which keeps the value at the right edge.
    totals->addWidget(LTT1, 1);
    totals->addWidget(LTT2);
    auto* list = new QVBoxLayout;
    auto* heading = ui::namedLabel("Label2", QStringLiteral("TAHSİLAT HAREKETLERİ"));
    heading->setAlignment(Qt::AlignCenter);
    list->addWidget(heading);
    list->addWidget(DBGrid1);
    list->addWidget(footer);
    list->addLayout(totals);
    return list;
}

QLayout* TFRMTAHSIL::buildButtons() {
    BitBtn5 = ui::namedButton("BitBtn5", QStringLiteral("F2-Hesap Listesi"));
    BitBtn2 = ui::namedButton("BitBtn2", QStringLiteral("F5-Kayıt"));
    BitBtn3 = ui::namedButton("BitBtn3", QStringLiteral("F7-Fiş Yazdır"));
    BitBtn1 = ui::namedButton("BitBtn1", QStringLiteral("F6-Vazgeç"));
    BTEMANET = ui::namedButton("BTEMANET", QStringLiteral("Emanet"));
    // The Emanet key is built hidden, and nothing in this file shows it.
    BTEMANET->hide();
    auto* row = new QHBoxLayout;
    row->addWidget(BitBtn5);
    row->addWidget(BTEMANET);
    // Without the variant the button is never created.
    if (config_.variant) {
        BTTHKYAZ = ui::namedButton("BTTHKYAZ", QStringLiteral("Tahakkuk Yazdır"));
        row->addWidget(BTTHKYAZ);
    }
    // The stretch pushes F5, F7 and F6 to the right edge, away from the list key. The captions
    // name the function keys but do not bind them.
    row->addStretch();
    for (QPushButton* button : {BitBtn2, BitBtn3, BitBtn1}) row->addWidget(button);
    return row;
}

}  // namespace mrx::desk

// The widgets of the registry-centred entry screen and their wiring.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>
#include <vector>

#include "ui/form_kit.h"
#include "session/session.h"
#include "desk/screens/frm_thslst1.h"
#include "ui/grid.h"

namespace mrx::desk {

namespace {

// Wraps a layout in a titled group box. The box takes the layout over through setLayout, and the
// box has no parent until the caller adds it to a layout.
QGroupBox* box(const QString& title, QLayout* body) {
    auto* g = new QGroupBox(title);
    g->setLayout(body);
    return g;
}

}  // namespace

// The build steps must run in this order. buildPopups and connectWidgets use the grids, edits and
// buttons that the three builders create, so running them earlier would touch pointers that are
// not yet set. applyScheme runs only after every widget exists.
void TFRMTHSLST1::buildWidgets() {
    setObjectName(config_.older ? QStringLiteral("FRMTHSLST4") : QStringLiteral("FRMTHSLST1"));
    setWindowTitle(QStringLiteral("TAHSİLAT İŞLEMLERİ"));
    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(buildListSide());
    split->addWidget(buildRecordSide());
    // Only the record side gets a stretch factor, so extra width from resizing goes to it.
    split->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(this);
    // The splitter takes all spare height; the bottom bar keeps only the height it needs.
    layout->addWidget(split, 1);
    layout->addLayout(buildBottomBar());
    buildPopups();
    connectWidgets();
    resize(1180, 760);
    applyScheme();
}

QWidget* TFRMTHSLST1::buildListSide() {
    Edit1 = ui::namedEdit("Edit1");
    Edit2 = ui::namedEdit("Edit2");
    Edit3 = ui::namedEdit("Edit3");
    auto* search = new QHBoxLayout;
    for (auto [caption, field] : {std::pair{"Mükellef No", Edit1}, {"Ortak Sicil", Edit2}, {"T.C.K. No", Edit3}}) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(QString::fromUtf8(caption)));
        column->addWidget(field);
        search->addLayout(column);
    }
    DBGrid1 = ui::makeGrid("DBGrid1", {QStringLiteral("Ortak Sic."), QStringLiteral("Adı ve Soyadı"),
                                       QStringLiteral("TCK. No")});
    RBSICIL = new QRadioButton(QStringLiteral("Sicil No"));
    RBSICIL->setObjectName(QStringLiteral("RBSICIL"));
    // Sicil No ordering is the default. The two radio buttons share a parent, so they are
    // auto-exclusive and checking one unchecks the other.
    RBSICIL->setChecked(true);
    RBAD = new QRadioButton(QStringLiteral("Adı,Soyadı"));
    RBAD->setObjectName(QStringLiteral("RBAD"));
    auto* order = new QHBoxLayout;
    order->addWidget(RBSICIL);
    order->addWidget(RBAD);
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    CheckBox1 = new QCheckBox(QStringLiteral("Tüm Siciller"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(QStringLiteral("Tüm Mükellefler"));
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    auto* filters = new QVBoxLayout;
    auto* occupation = new QHBoxLayout;
    occupation->addWidget(new QLabel(QStringLiteral(" Meslek")));
    occupation->addWidget(ComboBox1, 1);
    filters->addLayout(occupation);
    filters->addWidget(CheckBox1);
    filters->addWidget(CheckBox2);

    auto* side = new QWidget;
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(search);
    // The registry group box starts with an empty layout. The next line reaches it by position:
    // item 1, because item 0 is the search row. Inserting anything before the box would make the
    // grid go into the wrong widget.
    layout->addWidget(box(QStringLiteral("SİCİL  LİSTESİ"), new QVBoxLayout), 0);
    layout->itemAt(1)->widget()->layout()->addWidget(DBGrid1);
    // The registry list box takes all the spare height of the list side. The ordering and filter
    // boxes keep only their natural height.
    layout->setStretch(1, 1);
    layout->addWidget(box(QStringLiteral("Sıralama"), order));
    layout->addWidget(box(QStringLiteral("Filtre Özellikleri"), filters));
    return side;
}

QWidget* TFRMTHSLST1::buildDetailsPanel() {
    Panel1 = ui::namedLabel("Panel1");
    // Plain-text format shows the record data exactly as it is, even when it contains characters
    // Qt would otherwise read as rich text.
    Panel1->setTextFormat(Qt::PlainText);
    Panel1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Panel1->setWordWrap(true);
    auto* body = new QVBoxLayout;
    body->addWidget(Panel1);
    return box(QStringLiteral("MÜKELLEF  BİLGİLERİ"), body);
}

QWidget* TFRMTHSLST1::buildVoucherBox() {
    DBGrid2 = ui::makeGrid("DBGrid2", {QStringLiteral("Türü"), QStringLiteral("Mük.No"), QStringLiteral("Thk.Tarihi"),
                                       QStringLiteral("Açıklama"), QStringLiteral("Tutar"),
                                       QStringLiteral("Vade Dur.")});
    STTHK = ui::totalLabel("STTHK", 110);
    STGEC = ui::totalLabel("STGEC", 110);
    // Once the filter is installed, this form's eventFilter sees every STGEC event before the
    // label does.
    STGEC->installEventFilter(this);
    auto* totals = new QHBoxLayout;
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral(" Borç Toplamı")));
    totals->addWidget(STTHK);
    totals->addWidget(STGEC);
    auto* body = new QVBoxLayout;
    body->addWidget(DBGrid2, 1);
    body->addLayout(totals);
    return box(QStringLiteral("ÖDENMEMİŞ TAHAKKUK LİSTESİ"), body);
}

QWidget* TFRMTHSLST1::buildCollectionBox() {
    DBGrid3 = ui::makeGrid("DBGrid3", {QStringLiteral("Fiş No"), QStringLiteral("Türü"), QStringLiteral("Mak.No"),
                                       QStringLiteral("Tarihi"), QStringLiteral("Açıklama"), QStringLiteral("Tutar")});
    STTHS = ui::totalLabel("STTHS", 110);
    ComboBox3 = new QComboBox;
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    ComboBox4 = new QComboBox;
    ComboBox4->setObjectName(QStringLiteral("ComboBox4"));
    // Items are added here, before connectWidgets runs. The index change from -1 to 0 that
    // addItems causes therefore does not call SORGUTHS while the screen is still being built.
    ComboBox4->addItems({QStringLiteral("Tarih"), QStringLiteral("Fiş No"), QStringLiteral("Makno")});
    auto* bar = new QHBoxLayout;
    bar->addWidget(ComboBox3);
    bar->addWidget(ComboBox4);
    bar->addStretch();
    bar->addWidget(new QLabel(QStringLiteral(" Tahsilat Toplamı")));
    bar->addWidget(STTHS);
    auto* body = new QVBoxLayout;
    body->addWidget(DBGrid3, 1);
    body->addLayout(bar);
    return box(QStringLiteral("TAHSİLAT LİSTESİ"), body);
}

// Height is split 2:1:3:3 across the top row, the figures row, the accrual box and the collection
// box. Within the top row, the details panel and the subscriber list share width 3:2.
QWidget* TFRMTHSLST1::buildRecordSide() {
    DBGrid4 = ui::makeGrid("DBGrid4", {QStringLiteral("Mük. No"), QStringLiteral("Türü"), QStringLiteral("Açıklama")});
    auto* subscribers = new QVBoxLayout;
    subscribers->addWidget(DBGrid4);
    auto* top = new QHBoxLayout;
    top->addWidget(buildDetailsPanel(), 3);
    top->addWidget(box(QStringLiteral("MÜKELLEF  LİSTESİ"), subscribers), 2);

    LTAK = ui::namedLabel("LTAK", QStringLiteral("Taksitli Borcu:"));
    LTAKTUT = ui::namedLabel("LTAKTUT");
    LICR = ui::namedLabel("LICR", QStringLiteral("İcra:"));
    LICRTUT = ui::namedLabel("LICRTUT");
    // Like STGEC, LICRTUT's events reach this form's eventFilter first.
    LICRTUT->installEventFilter(this);
    Label2 = ui::namedLabel("Label2");
    auto* figures = new QHBoxLayout;
    // The figures line up left to right in this order, and the stretch after them keeps them at
    // the left edge.
    for (QLabel* l : {LTAK, LTAKTUT, LICR, LICRTUT, Label2}) figures->addWidget(l);
    figures->addStretch();

    auto* side = new QWidget;
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top, 2);
    layout->addLayout(figures);
    layout->addWidget(buildVoucherBox(), 3);
    layout->addWidget(buildCollectionBox(), 3);
    return side;
}

// The key shown in each caption is bound in connectWidgets by addFunctionKey. SBCIK is left out of
// the loop so that it sits alone at the right end, after the stretch.
QLayout* TFRMTHSLST1::buildBottomBar() {
    SBEKLE = ui::namedButton("SBEKLE", QStringLiteral("Tahsilat Ekle (F2)"));
    SBDEG = ui::namedButton("SBDEG", QStringLiteral("Değiştir (F4)"));
    SBSIL = ui::namedButton("SBSIL", QStringLiteral("Sil (F10)"));
    SBARA = ui::namedButton("SBARA", QStringLiteral("Ara (F3)"));
    SB8 = ui::namedButton("SB8", QStringLiteral("Rapor (F7)"));
    SBTAKSIT = ui::namedButton("SBTAKSIT", QStringLiteral("Bilet Tahsilatı"));
    SBTAKTHS = ui::namedButton("SBTAKTHS", QStringLiteral("Taksit Tahsilatı"));
    SpeedButton3 = ui::namedButton("SpeedButton3", QStringLiteral("İade (F6)"));
    SBKREDI = ui::namedButton("SBKREDI", QStringLiteral("Kredi Yükle (F8)"));
    Button1 = ui::namedButton("Button1", QStringLiteral("X"));
    Button2 = ui::namedButton("Button2", QStringLiteral("Mak.List (F9)"));
    SpeedButton2 = ui::namedButton("SpeedButton2", QStringLiteral("Toplu Liste"));
    SBCIK = ui::namedButton("SBCIK", QStringLiteral("Çıkış(Esc)"));
    SBYENILE = ui::namedButton("SBYENILE", QStringLiteral("Yenile"));
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {SBEKLE, SBDEG, SBSIL, SBARA, SB8, SBTAKSIT, SBTAKTHS, SpeedButton3, SBKREDI, Button1, Button2,
                           SpeedButton2, SBYENILE}) {
        bar->addWidget(b);
    }
    bar->addStretch();
    bar->addWidget(SBCIK);
    return bar;
}

void TFRMTHSLST1::buildPopups() {
    // The screen is a function rather than a name, so a report can pick its screen when clicked.
    // The tag is 0 unless an entry gives one; only Borç Dökümü passes 2.
    struct Report {
        const char* caption;
        std::function<const char*()> screen;
        int tag = 0;
    };
    const std::vector<Report> reports{
        {"Hesap Özeti", [] { return "TFRMHESDOK"; }},
        {"Borç Dökümü", [] { return "TFRMBORCDOK"; }, 2},
        {"Hesap Extresi", [] { return "TFRMBORCDOK1"; }},
        {"Ödeme Lİstesi", [this] { return waterMode() ? "TFRMTHSDOK1" : "TFRMTHSDOK"; }},
        {"Emlak Parsel Borç Listesi", [] { return "TFRMPARSELBORC"; }},
    };
    auto* report = new QMenu(this);
    for (const Report& r : reports) {
        // r is captured by value because reports is a local vector that is destroyed when this
        // method returns. recordValues() is read at click time, so it reflects the record selected
        // then.
        report->addAction(QString::fromUtf8(r.caption), this, [this, r] { (void)openScreen(r.screen(), recordValues(), r.tag); });
    }
    // With a menu attached, pressing SB8 opens the report menu.
    SB8->setMenu(report);

    registryPopup_ = new QMenu(this);
    sicilEkle_ = registryPopup_->addAction(QStringLiteral("Sicil Ekle"), this,
                                           [this] { SicilClick(0); });
    sicilDuzelt_ = registryPopup_->addAction(QStringLiteral("Sicil Düzelt"), this,
                                             [this] { SicilClick(1); });
    // With the custom policy, a right-click emits customContextMenuRequested. For a table the
    // position is in viewport coordinates, which is why it is mapped to the screen through
    // viewport() rather than through the grid itself.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { registryPopup_->popup(DBGrid1->viewport()->mapToGlobal(at)); });

    auto* subscriber = new QMenu(this);
    // The meter data are edited with the card operations of Manas meters only.
    QAction* meterData = subscriber->addAction(QStringLiteral("Sayaç Bilgileri Düzenle"), this, [this] {
        if (session_.definitions.SAYTIP == QLatin1String("M")) popupOnSubscriber(true, true, false, "TFRMSAYDEG");
    });
    // meterData is the receiver context, so this connection ends when the action is destroyed.
    connect(subscriber, &QMenu::aboutToShow, meterData,
            [this, meterData] { meterData->setEnabled(session_.definitions.SAYTIP == QLatin1String("M")); });
    subscriber->addAction(QStringLiteral("Sayaç hareketleri"), this,
                          [this] { popupOnSubscriber(true, false, false, "SAYACHAREKETLERI"); });
    QMenu* card = subscriber->addMenu(QStringLiteral("Kartlı Sayaç Tahsisi"));
    // Euromed meters have no allocation screen. After an allocation screen the
    // list is read again: the subscription's meter changed.
    const auto allocates = [this] { return session_.definitions.SAYTIP != QLatin1String("E"); };
    // Tag 0 asks for a new allocation and tag 1 for correcting the last one. SORGULA is given
    // currentRecord() and mukno_, so the list is read again for the record and subscriber in view.
    const auto allocate = [this, allocates](int tag) {
        if (!allocates()) return;
        popupOnSubscriber(true, true, false, allocationScreen(), tag);
        commitListReads();
        SORGULA(currentRecord(), mukno_);
    };
    QAction* newAllocation = card->addAction(QStringLiteral("Yeni Tahsis"), this, [allocate] { allocate(0); });
    QAction* lastAllocation = card->addAction(QStringLiteral("Son İşlemi Düzelt"), this, [allocate] { allocate(1); });
    newAllocation->setObjectName(QStringLiteral("YeniTahsis1"));
    lastAllocation->setObjectName(QStringLiteral("SonIslemiDuzelt1"));
    // Both allocation entries are enabled or disabled when the submenu opens. allocate checks the
    // same condition again when an entry runs.
    connect(card, &QMenu::aboutToShow, this, [allocates, newAllocation, lastAllocation] {
        newAllocation->setEnabled(allocates());
        lastAllocation->setEnabled(allocates());
    });
    subscriber->addAction(QStringLiteral("Emlak Listesi"), this,
                          [this] { popupOnSubscriber(false, false, true, "TFRMEMLLST"); });
    DBGrid4->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid4, &QWidget::customContextMenuRequested, this,
            [this, subscriber](const QPoint& at) { subscriber->popup(DBGrid4->viewport()->mapToGlobal(at)); });

    auto* accrual = new QMenu(this);
    accrual->addAction(QStringLiteral("İcra Kapat"), this, &TFRMTHSLST1::IcraKapatClick);
    DBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid2, &QWidget::customContextMenuRequested, this,
            [this, accrual](const QPoint& at) { accrual->popup(DBGrid2->viewport()->mapToGlobal(at)); });

    auto* collection = new QMenu(this);
    collection->addAction(QStringLiteral("Makbuz İptal"), this, &TFRMTHSLST1::MakbuzIptalClick);
    // SIL runs the same slot as the SBSIL button and F10.
    collection->addAction(QStringLiteral("SIL"), this, &TFRMTHSLST1::SBSILClick);
    DBGrid3->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid3, &QWidget::customContextMenuRequested, this,
            [this, collection](const QPoint& at) { collection->popup(DBGrid3->viewport()->mapToGlobal(at)); });
}

void TFRMTHSLST1::connectWidgets() {
    for (QLineEdit* field : {Edit1, Edit2, Edit3}) {
        connect(field, &QLineEdit::returnPressed, this, [this, field] { quickSearch(field); });
        // editingFinished fires both on Return and on losing focus. After Return the field still
        // has focus, so its text stays for quickSearch. Tabbing or clicking away fires it without
        // focus, and the field is emptied.
        connect(field, &QLineEdit::editingFinished, field, [field] {
            if (!field->hasFocus()) field->clear();  // leaving the field clears it
        });
    }
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this] {
        // mukno_ is reset before SORGUDET, so no subscriber number from the previously selected
        // registry row remains while the new one is read.
        mukno_ = 0;
        SORGUDET();
    });
    // Only the new current row is taken from currentCellChanged; Qt drops the remaining signal
    // arguments.
    connect(DBGrid4, &QTableWidget::currentCellChanged, this, [this](int row) { subscriberChosen(row); });
    connect(DBGrid4, &QTableWidget::cellDoubleClicked, this, [this] {
        const int row = ui::gridRow(DBGrid4);
        // The row >= 0 test stops a grid with no current row from indexing subscribers_. Otherwise
        // the row's TUR value of "1", or water mode for the whole screen, opens TFRMSUABN.
        const bool water = row >= 0 && subscribers_[static_cast<std::size_t>(row)].TUR == QLatin1String("1");
        if (waterMode() || water) (void)openScreen("TFRMSUABN", recordValues());
    });
    connect(DBGrid2, &QTableWidget::cellDoubleClicked, this, &TFRMTHSLST1::DBGrid2DblClick);
    connect(DBGrid3, &QTableWidget::cellDoubleClicked, this, [this] {
        ListedCollection c;
        // haveCollection fills c and reports whether a collection row is available; the details
        // open only when it returns true.
        if (haveCollection(c)) openCollectionDetails(c);
    });
    // Because the radios are exclusive, switching to either one toggles RBSICIL. This single
    // connection therefore re-queries once per change of ordering.
    connect(RBSICIL, &QRadioButton::toggled, this, [this] { SORGULA(); });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { SORGULA(); });
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { SORGULA(); });
    // Changing either collection combo box reads the collection list again through SORGUTHS.
    connect(ComboBox3, &QComboBox::currentIndexChanged, this, [this] { SORGUTHS(); });
    connect(ComboBox4, &QComboBox::currentIndexChanged, this, [this] { SORGUTHS(); });
    connect(SBEKLE, &QPushButton::clicked, this, &TFRMTHSLST1::SBEKLEClick);
    connect(SBDEG, &QPushButton::clicked, this, &TFRMTHSLST1::SBDEGClick);
    connect(SBSIL, &QPushButton::clicked, this, &TFRMTHSLST1::SBSILClick);
    connect(SBARA, &QPushButton::clicked, this, &TFRMTHSLST1::SBARAClick);
    connect(SpeedButton3, &QPushButton::clicked, this, &TFRMTHSLST1::SpeedButton3Click);
    connect(Button1, &QPushButton::clicked, this, &TFRMTHSLST1::Button1Click);
    connect(SBTAKSIT, &QPushButton::clicked, this, [this] { (void)openScreen("TFRMBTHSLST"); });
    connect(SBTAKTHS, &QPushButton::clicked, this, &TFRMTHSLST1::SBTAKTHSClick);
    connect(SBKREDI, &QPushButton::clicked, this, &TFRMTHSLST1::SBKREDIClick);
    connect(Button2, &QPushButton::clicked, this, [this] { (void)openScreen("TFRMMAKLST"); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { switchTo("0"); });
    connect(SBCIK, &QPushButton::clicked, this, &TFRMTHSLST1::SBCIKClick);
    connect(SBYENILE, &QPushButton::clicked, this, &TFRMTHSLST1::SBYENILEClick);
    // Each key is tied to the button whose caption names it, and Escape is tied to SBCIK.
    addFunctionKey(Qt::Key_F2, SBEKLE);
    addFunctionKey(Qt::Key_F4, SBDEG);
    addFunctionKey(Qt::Key_F10, SBSIL);
    addFunctionKey(Qt::Key_F3, SBARA);
    addFunctionKey(Qt::Key_Escape, SBCIK);
    addFunctionKey(Qt::Key_F6, SpeedButton3);
    addFunctionKey(Qt::Key_F7, SB8);
    addFunctionKey(Qt::Key_F8, SBKREDI);
    addFunctionKey(Qt::Key_F9, Button2);
}

}  // namespace mrx::desk

// The home screen's widgets: the institution panel, who works where, the
// collection summary, the row of buttons with their menus.

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/frm_about.h"
#include "app/frm_menu.h"
#include "session/session.h"
#include "app/styles.h"
#include "session/version.h"
#include "ui/form_kit.h"

namespace mrx::app {

namespace {

// Returns a changed copy of `font`: `extra` points are added to its point size and the bold flag
// is set to `bold`. For example, a 9-point font with extra 4 and bold true comes back as 13-point
// bold, and an extra of 0 only sets the weight.
QFont scaled(QFont font, int extra, bool bold) {
    font.setPointSize(font.pointSize() + extra);
    font.setBold(bold);
    return font;
}

}  // namespace

// Stacks the top panel, a middle row, and the status row. In the middle row, the info panel and
// summary panel share the spare width 1:2, so of 600 extra pixels the summary gets 400.
void TFRMMENU::buildWidgets() {
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(buildTopPanel());
    auto* middle = new QHBoxLayout;
    middle->addWidget(buildInfoPanel(), 1);
    middle->addWidget(buildSummaryPanel(), 2);
    // Only the middle row takes a vertical stretch, so it absorbs the height the top panel and the
    // status row leave over.
    layout->addLayout(middle, 1);
    layout->addLayout(buildStatusRow());
    setCentralWidget(central);
    setFixedSize(kMenuSize);  // a window of one size; centred when first shown
}

// Does nothing while the window has no screen. Otherwise it moves the whole frame, title bar
// included, so its centre sits on the centre of the screen's available area. For example, an
// 800x600 frame on a 1920x1040 area ends with its top-left near (560, 220).
void TFRMMENU::centre() {
    const QScreen* desktop = screen();
    if (desktop == nullptr) return;
    QRect frame = frameGeometry();  // the frame is known once the window is on the screen
    frame.moveCenter(desktop->availableGeometry().center());
    move(frame.topLeft());
}

// Creates the top panel's labels and keeps them in the members. It lays them on a five-column
// grid: Image2 spans rows 0–2 at the left, KURUM and Label5 span columns 1–3, date and day share
// row 2, and the clock sits above Image1 at the right. Row 3 holds the button row across all five
// columns.
QWidget* TFRMMENU::buildTopPanel() {
    Panel1 = new QFrame;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    // Lets the panel paint its palette background rather than stay transparent.
    Panel1->setAutoFillBackground(true);
    Label5 = ui::namedLabel("Label5", QStringLiteral("VEZNE TAHSİLAT PROGRAMI"));
    Label5->setFont(scaled(Label5->font(), 4, true));
    KURUM = ui::namedLabel("KURUM");
    KURUM->setFont(scaled(KURUM->font(), 6, true));
    Image2 = ui::namedLabel("Image2");
    Image1 = ui::namedLabel("Image1");
    Image1->setPixmap(programLogo(kLogoSize));
    Image1->setCursor(Qt::PointingHandCursor);
    // Events on Image1 pass through this window's eventFilter before the label sees them; the
    // PRGGUNCELLE-free click handling lives there, not here.
    Image1->installEventFilter(this);
    LBLTARIH = ui::namedLabel("LBLTARIH");
    LBLGUN = ui::namedLabel("LBLGUN");
    STSAAT = ui::namedLabel("STSAAT");
    STSAAT->setFont(scaled(STSAAT->font(), 4, true));

    auto* grid = new QGridLayout(Panel1);
    grid->addWidget(Image2, 0, 0, 3, 1);
    grid->addWidget(KURUM, 0, 1, 1, 3);
    grid->addWidget(Label5, 1, 1, 1, 3);
    grid->addWidget(LBLTARIH, 2, 1);
    grid->addWidget(LBLGUN, 2, 2);
    grid->addWidget(STSAAT, 0, 4, 1, 1, Qt::AlignRight);
    grid->addWidget(Image1, 1, 4, 2, 1, Qt::AlignRight);
    // Column 3 is the only stretching column, so the clock and Image1 in column 4 stay pushed to
    // the right edge.
    grid->setColumnStretch(3, 1);
    grid->addLayout(buildButtonRow(), 3, 0, 1, 5);
    return Panel1;
}

// Builds the six tool buttons from one table. Each entry carries the address of its member, so the
// loop writes every created button back. The table order is the left-to-right order on screen.
QLayout* TFRMMENU::buildButtonRow() {
    struct ButtonDef {
        QToolButton** button;
        const char* name;
        const char* caption;
        QStyle::StandardPixmap icon;
    };
    const ButtonDef buttons[] = {
        {&SpeedButton2, "SpeedButton2", "Tahsilat Giriş", QStyle::SP_DialogApplyButton},
        {&SpeedButton4, "SpeedButton4", "İrsaliye", QStyle::SP_FileDialogDetailedView},
        {&SpeedButton7, "SpeedButton7", "Tahakkuk Listesi", QStyle::SP_FileDialogListView},
        {&SpeedButton6, "SpeedButton6", "Borç Listesi", QStyle::SP_FileDialogContentsView},
        {&SpeedButton5, "SpeedButton5", "Tanımlar", QStyle::SP_FileDialogInfoView},
        {&SpeedButton3, "SpeedButton3", "Program Çıkış", QStyle::SP_DialogCloseButton},
    };
    auto* row = new QHBoxLayout;
    // Every button gets the same size, text-under-icon style and keyboard focus. After the loop,
    // all six SpeedButton members point at their buttons.
    for (const ButtonDef& def : buttons) {
        auto* b = new QToolButton;
        b->setObjectName(QLatin1String(def.name));
        b->setText(QString::fromUtf8(def.caption));
        b->setIcon(style()->standardIcon(def.icon));
        b->setIconSize(QSize(32, 32));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setMinimumWidth(110);
        b->setFocusPolicy(Qt::StrongFocus);
        b->installEventFilter(this);
        row->addWidget(b);
        *def.button = b;
    }
    // The trailing stretch keeps the buttons packed to the left instead of spreading across the
    // panel.
    row->addStretch();
    // Runs only after the loop, at the point where all six button members have been assigned.
    connectButtons();
    return row;
}

// Builds a two-column grid of caption and value labels from a table of pairs. LUSRACK and LSRV
// have empty captions, so they sit under "Kullanıcı:" as extra lines.
QWidget* TFRMMENU::buildInfoPanel() {
    LVEZNE = ui::namedLabel("LVEZNE");
    LMAKBUZ = ui::namedLabel("LMAKBUZ");
    // LMAKBUZ's events go through this window's eventFilter, where the double click named in the
    // tooltip is handled.
    LMAKBUZ->installEventFilter(this);
    LMAKBUZ->setToolTip(QStringLiteral("Çift tıklama: son makbuz numarasını tahsilatlardan yeniden al"));
    LSERI = ui::namedLabel("LSERI");
    LBLYIL = ui::namedLabel("LBLYIL");
    LUSR = ui::namedLabel("LUSR");
    LUSRACK = ui::namedLabel("LUSRACK");
    LSRV = ui::namedLabel("LSRV");
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("Panel2"));
    box->setFrameShape(QFrame::StyledPanel);
    auto* form = new QGridLayout(box);
    const std::pair<const char*, QLabel*> rows[] = {
        {"Vezne No :", LVEZNE},       {"Son Makbuz No :", LMAKBUZ}, {"Makbuz Seri No :", LSERI},
        {"Çalışma Yılı  :", LBLYIL}, {"Kullanıcı:", LUSR},          {"", LUSRACK},
        {"", LSRV},
    };
    // r counts the rows placed. After the seven pairs it is 7, and that empty row takes the
    // stretch so the filled rows stay at the top.
    int r = 0;
    for (const auto& [caption, value] : rows) {
        form->addWidget(new QLabel(QString::fromUtf8(caption)), r, 0);
        value->setFont(scaled(value->font(), 1, true));
        form->addWidget(value, r++, 1);
    }
    form->setRowStretch(r, 1);
    return box;
}

// Holds a three-column, initially empty table that is filled elsewhere, plus a totals line under
// it. The table is read-only and selects whole rows; a double click on any cell runs ICMALSORGU.
QWidget* TFRMMENU::buildSummaryPanel() {
    PNLICMAL = new QGroupBox(QStringLiteral("TAHSİLAT İCMALİ"));
    PNLICMAL->setObjectName(QStringLiteral("PNLICMAL"));
    DBGrid1 = new QTableWidget(0, 3, PNLICMAL);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Gelir Türü"), QStringLiteral("Aylık Tahsilat"),
                                        QStringLiteral("Günlük Tahs.")});
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { ICMALSORGU(); });
    STAY = ui::namedLabel("STAY");
    STGUN = ui::namedLabel("STGUN");
    // The two totals are right-aligned and bold at their normal size, since the extra is 0.
    for (QLabel* total : {STAY, STGUN}) {
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        total->setFont(scaled(total->font(), 0, true));
    }
    // Three equal stretches split the width in thirds, roughly under the table's three stretched
    // columns.
    auto* totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("Toplam")), 1);
    totals->addWidget(STAY, 1);
    totals->addWidget(STGUN, 1);
    auto* layout = new QVBoxLayout(PNLICMAL);
    layout->addWidget(DBGrid1);
    layout->addLayout(totals);
    return PNLICMAL;
}

// Builds the bottom row: a style chooser, then the version labels. A leading stretch pushes them
// all to the right.
QLayout* TFRMMENU::buildStatusRow() {
    LVER = ui::namedLabel("LVER", QString::fromLatin1(session::kProgramVersion));
    LVER->setCursor(Qt::PointingHandCursor);
    LVER->installEventFilter(this);
    LGUNC = ui::namedLabel("LGUNC", QString::fromUtf8(session::kUpdateLevel));
    CBStil = new QComboBox;
    CBStil->setObjectName(QStringLiteral("CBStil"));
    // textActivated fires only on a choice by the user. STIL is updated only when applyStyle
    // succeeds, so a style that fails to apply leaves the stored name unchanged.
    connect(CBStil, &QComboBox::textActivated, this, [this](const QString& name) {
        if (applyStyle(name)) session_.settings.STIL = name;
    });
    auto* status = new QHBoxLayout;
    status->addStretch();
    status->addWidget(new QLabel(QStringLiteral("Ekran Stili")));
    status->addWidget(CBStil);
    status->addWidget(new QLabel(QStringLiteral("Ver:")));
    status->addWidget(LVER);
    status->addWidget(LGUNC);
    return status;
}

}  // namespace mrx::app

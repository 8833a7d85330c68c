/*
 * Four read-only modal screens around a water subscription's meter: a subscription card, a pick
 * list of free meter stock, the index history and the credit history. Each screen follows the same
 * path: prepare resets the tag, reads its data through guardedDb inside a read-only transaction,
 * and fills labels or a grid; showScreen calls prepare and then opens the screen modally. The
 * index and credit screens share MeterPanelView for their subscriber heading. The stock list
 * stores the chosen serial number and closes with 1, while each Çıkış button closes with 0.
 */
#include "water/screens/frm_meter_lists.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/datetime.h"
#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/report_preview.h"
#include "water/meter/meter_data.h"

namespace mrx::water {

namespace {

// A framed value cell whose text can be selected with the mouse, used for every field of these
// panels.
QLabel* valueLabel(const QString& text = {}) {
    auto* label = new QLabel(text);
    label->setFrameShape(QFrame::StyledPanel);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Each listed column of each row must hold an item, because item() returns null for an empty cell.
void rightAlign(QTableWidget* grid, std::initializer_list<int> columns) {
    for (int r = 0; r < grid->rowCount(); ++r) {
        for (const int c : columns) grid->item(r, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

}  // namespace

// The subscriber panel of the index and the credit history.
class MeterPanelView : public QWidget {
public:
    MeterPanelView() {
        auto* form = new QFormLayout(this);
        form->setContentsMargins(0, 0, 0, 0);
        // The nine captions are paired by position with the nine texts in show, so both orders
        // must match.
        for (const char* caption : {"Abone No", "Adı Soyadı", "Baba Adı", "Sicil No", "Mahalle", "Abone Türü",
                                    "Sayaç No", "Sayaç Durumu", "Sayaç Har"}) {
            QLabel* value = valueLabel();
            form->addRow(QString::fromUtf8(caption), value);
            values_.push_back(value);
        }
    }
    void show(const std::optional<meter::MeterPanel>& p) {
        // With no panel the text list is empty, so the loop below blanks every label instead of
        // leaving the previous subscriber's values.
        const QStringList texts = p ? QStringList{QString::number(p->ABONENO), p->ADSOY, p->BABA,
                                                  QString::number(p->TEKSICNO), p->MAHALLE, p->TURADI,
                                                  p->SAYACNO, p->SAYDRM, p->SAYHAR}
                                    : QStringList();
        for (std::size_t i = 0; i < values_.size(); ++i) {
            values_[i]->setText(static_cast<qsizetype>(i) < texts.size() ? texts[static_cast<qsizetype>(i)] : QString());
        }
    }

private:
    std::vector<QLabel*> values_;
};

// ---- TFRMSUABN ----

TFRMSUABN::TFRMSUABN(session::Session& session, QWidget* parent)
    : ui::ModalScreen(parent), session_(session), form_(new QFormLayout),
      BitBtn1(ui::namedButton("BitBtn1", QStringLiteral("Çıkış"))) {
    setObjectName(QStringLiteral("FRMSUABN"));
    setWindowTitle(QStringLiteral("SU ABONE BİLGİLERİ"));
    // prepare fills these eleven rows by index and shown finds them by caption text, so this order
    // must match the texts list in prepare.
    for (const char* caption : {"Kart Numarası", "Abone No", "Sicil No", "Adı Soyadı", "Adresi", "Abone Türü",
                                "Sayaç No", "İlgili", "Sayaç Durumu", "Açıklama", "Borç Toplamı"}) {
        form_->addRow(QString::fromUtf8(caption), valueLabel());
    }
    auto* body = new QVBoxLayout;
    body->addLayout(form_);
    ui::layOut(this, body, {BitBtn1});
    resize(560, 380);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { closeWith(0); });
    addFunctionKey(Qt::Key_Escape, BitBtn1);
    applyScheme();
}

bool TFRMSUABN::prepare(int ABONENO, int TEKSICNO) {
    setTag(0);
    std::optional<meter::SubscriptionCard> card;
    if (!guardedDb([&] {
            data::Transaction tr(session_.IBDATABASE(), {.readOnly = true});
            card = meter::subscriptionCard(tr, ABONENO, TEKSICNO);
            tr.commit();
        })) {
        return false;
    }
    // When no subscription is found, the message is shown and false is returned, so showScreen
    // returns 0 without opening the screen.
    if (!card) {
        ui::messages().show(this, meter::kNoSubscription);
        return false;
    }
    const QStringList texts = {card->KARTNO, QString::number(card->ABONENO), QString::number(card->TEKSICNO),
                               card->ADSOY,  card->ADRES,  card->TURADI, card->SAYACNO, card->ILGILI,
                               card->SAYDRM, card->ACIK,   formatMoney(card->debt)};
    // Row i of the form receives texts[i]; the last row shows the debt total formatted as money.
    for (int row = 0; row < texts.size(); ++row) {
        static_cast<QLabel*>(form_->itemAt(row, QFormLayout::FieldRole)->widget())->setText(texts[row]);
    }
    return true;
}

// Finds a displayed value by its caption; an unknown caption gives an empty string, and with
// duplicate captions the first row wins.
QString TFRMSUABN::shown(const QString& caption) const {
    for (int row = 0; row < form_->rowCount(); ++row) {
        const auto* label = static_cast<QLabel*>(form_->itemAt(row, QFormLayout::LabelRole)->widget());
        if (label->text() == caption) {
            return static_cast<QLabel*>(form_->itemAt(row, QFormLayout::FieldRole)->widget())->text();
        }
    }
    return {};
}

int TFRMSUABN::showScreen(int ABONENO, int TEKSICNO) {
    if (!prepare(ABONENO, TEKSICNO)) return 0;
    return showModalTag();
}

// ---- TFRMSSTOKLST ----

TFRMSSTOKLST::TFRMSSTOKLST(session::Session& session, QWidget* parent)
    : ui::ModalScreen(parent), session_(session), EDSERINO(ui::namedEdit("EDSERINO")),
      DBGrid1(ui::makeGrid("DBGrid1", {QStringLiteral("Cihaz No"), QStringLiteral("Seri No"),
                                       QStringLiteral("Modeli")})),
      BitBtn1(ui::namedButton("BitBtn1", QStringLiteral("F5-Seç"))),
      BitBtn2(ui::namedButton("BitBtn2", QStringLiteral("ESC-Çıkış"))) {
    setObjectName(QStringLiteral("FRMSSTOKLST"));
    setWindowTitle(QStringLiteral("SAYAÇ STOK LİSTESİ"));
    EDSERINO->setMaxLength(15);
    auto* search = new QFormLayout;
    search->addRow(QStringLiteral("Seri No"), EDSERINO);
    auto* body = new QVBoxLayout;
    body->addLayout(search);
    body->addWidget(DBGrid1);
    ui::layOut(this, body, {BitBtn1, BitBtn2});
    resize(480, 420);
    // Each keystroke moves to the stock row firstStockRow picks, selecting its serial column (1);
    // with no match (-1) the current row stays.
    connect(EDSERINO, &QLineEdit::textEdited, this, [this](const QString& typed) {
        const int row = meter::firstStockRow(rows_, typed);
        if (row >= 0) DBGrid1->setCurrentCell(row, 1);
    });
    connect(EDSERINO, &QLineEdit::returnPressed, this, &TFRMSSTOKLST::choose);
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, &TFRMSSTOKLST::choose);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMSSTOKLST::choose);
    // Leaving clears chosen_, so a caller sees an empty choice together with result 0.
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        chosen_.clear();
        closeWith(0);
    });
    addFunctionKey(Qt::Key_F5, BitBtn1);
    addFunctionKey(Qt::Key_Escape, BitBtn2);
    // Return also chooses when the focus is not in the search field, whose own returnPressed is
    // connected above.
    addFunctionKey(Qt::Key_Return, [this] { choose(); });
    applyScheme();
}

// The choice, rows and search text are cleared so each opening starts afresh; if the read fails,
// rows_ stays empty and the grid shows no rows.
void TFRMSSTOKLST::prepare() {
    setTag(0);
    chosen_.clear();
    rows_.clear();
    EDSERINO->clear();
    guardedDb([&] {
        data::Transaction tr(session_.IBDATABASE(), {.readOnly = true});
        rows_ = meter::freeStock(tr);
        tr.commit();
    });
    std::vector<QStringList> cells;
    for (const meter::StockRow& r : rows_) cells.push_back({r.CIHAZNO, r.SERINO, r.MODEL});
    ui::setGridRows(DBGrid1, cells);
    EDSERINO->setFocus();
}

int TFRMSSTOKLST::showScreen() {
    prepare();
    return showModalTag();
}

void TFRMSSTOKLST::choose() {
    const int row = ui::gridRow(DBGrid1);
    // With no current row, or a row outside rows_, choosing does nothing and the screen stays
    // open; grid rows map straight to rows_ because prepare fills both in the same order.
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    chosen_ = rows_[static_cast<std::size_t>(row)].SERINO;
    closeWith(1);
}

// ---- TFRMENDHAR ----

TFRMENDHAR::TFRMENDHAR(session::Session& session, QWidget* parent)
    : ui::ModalScreen(parent), session_(session), panel_(new MeterPanelView),
      DBGrid1(ui::makeGrid("DBGrid1", {QStringLiteral("Türü"), QStringLiteral("Fiş No"), QStringLiteral("Tarih"),
                                       QStringLiteral("Sayaç Durumu"), QStringLiteral("Dönem"),
                                       QStringLiteral("Açıklama"), QStringLiteral("Sarf"),
                                       QStringLiteral("Endeks No")})),
      BitBtn1(ui::namedButton("BitBtn1", QStringLiteral("ESC-Çıkış"))) {
    setObjectName(QStringLiteral("FRMENDHAR"));
    setWindowTitle(QStringLiteral("SAYAÇ ENDEKS HAREKETLERİ"));
    DBGrid1->horizontalHeader()->setSectionResizeMode(5, QHeaderView::Stretch);
    auto* body = new QVBoxLayout;
    body->addWidget(panel_);
    body->addWidget(DBGrid1);
    ui::layOut(this, body, {BitBtn1});
    resize(820, 560);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { closeWith(0); });
    addFunctionKey(Qt::Key_Escape, BitBtn1);
    applyScheme();
}

void TFRMENDHAR::prepare(int ABONENO, int TEKSICNO) {
    setTag(0);
    std::optional<meter::MeterPanel> panel;
    std::vector<meter::IndexRow> rows;
    guardedDb([&] {
        data::Transaction tr(session_.IBDATABASE(), {.readOnly = true});
        panel = meter::meterPanel(tr, ABONENO);
        // A TEKSICNO of 0 falls back to the panel's own TEKSICNO when a panel was found (ABONENO
        // 120, TEKSICNO 0, panel TEKSICNO 45 reads 120/45); a non-zero value is used as given, and
        // 0 with no panel stays 0.
        rows = meter::indexHistory(tr, ABONENO, TEKSICNO != 0 || !panel ? TEKSICNO : panel->TEKSICNO);
        tr.commit();
    });
    panel_->show(panel);
    std::vector<QStringList> cells;
    for (const meter::IndexRow& r : rows) {
        cells.push_back({r.TUR, QString::number(r.THKFISNO), formatDate(r.ENDTAR), r.SAYDRM, r.DON, r.ACIK,
                         QString::number(r.SARF), QString::number(r.SONEND)});
    }
    ui::setGridRows(DBGrid1, cells);
    // Receipt number, consumption and last index are numeric, so they align right.
    rightAlign(DBGrid1, {1, 6, 7});
}

int TFRMENDHAR::showScreen(int ABONENO, int TEKSICNO) {
    prepare(ABONENO, TEKSICNO);
    return showModalTag();
}

// ---- TFRMKREDIHAR ----

TFRMKREDIHAR::TFRMKREDIHAR(session::Session& session, QWidget* parent)
    : ui::ModalScreen(parent), session_(session), panel_(new MeterPanelView),
      DBGrid1(ui::makeGrid("DBGrid1", {QStringLiteral("İşlem Türü"), QStringLiteral("Tarih"),
                                       QStringLiteral("Sayaç No"), QStringLiteral("Kart No"),
                                       QStringLiteral("Açıklama"), QStringLiteral("Tutarı"),
                                       QStringLiteral("Kredi (M3)")})),
      LTUTAR(ui::totalLabel("LTUTAR", 110)), LKREDI(ui::totalLabel("LKREDI", 110)),
      BitBtn1(ui::namedButton("BitBtn1", QStringLiteral("ESC-Çıkış"))),
      BitBtn2(ui::namedButton("BitBtn2", QStringLiteral("F7-Yazdır"))) {
    setObjectName(QStringLiteral("FRMKREDIHAR"));
    setWindowTitle(QStringLiteral("SAYAÇ KREDİ HAREKETLERİ"));
    DBGrid1->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    auto* totals = new QHBoxLayout;
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("Toplam")));
    totals->addWidget(LTUTAR);
    totals->addWidget(LKREDI);
    auto* body = new QVBoxLayout;
    body->addWidget(panel_);
    body->addWidget(DBGrid1);
    body->addLayout(totals);
    ui::layOut(this, body, {BitBtn2, BitBtn1});
    resize(860, 580);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { closeWith(0); });
    connect(BitBtn2, &QPushButton::clicked, this, &TFRMKREDIHAR::BitBtn2Click);
    addFunctionKey(Qt::Key_Escape, BitBtn1);
    addFunctionKey(Qt::Key_F7, BitBtn2);
    applyScheme();
}

void TFRMKREDIHAR::prepare(int ABONENO) {
    setTag(0);
    // Subscriber and lines are reset first, so a failed read leaves an empty panel and grid, and
    // printing then works from empty data.
    subscriber_.reset();
    lines_ = {};
    guardedDb([&] {
        data::Transaction tr(session_.IBDATABASE(), {.readOnly = true});
        subscriber_ = meter::meterPanel(tr, ABONENO);
        lines_ = meter::creditLines(tr, ABONENO);
        tr.commit();
    });
    panel_->show(subscriber_);
    std::vector<QStringList> cells;
    for (const meter::CreditLine& l : lines_.lines) {
        cells.push_back({l.kindName(), formatDate(l.TARIH), l.SAYACNO, l.KARTNO, l.ACIK, formatMoney(l.TUTAR),
                         meter::cubicMetres(l.LITRE)});
    }
    ui::setGridRows(DBGrid1, cells);
    rightAlign(DBGrid1, {5, 6});
    // The totals are taken from lines_'s own TUTAR and LITRE and are not summed from the grid.
    LTUTAR->setText(formatMoney(lines_.TUTAR));
    LKREDI->setText(meter::cubicMetres(lines_.LITRE));
}

int TFRMKREDIHAR::showScreen(int ABONENO) {
    prepare(ABONENO);
    return showModalTag();
}

void TFRMKREDIHAR::BitBtn2Click() {
    const print::Report report =
        meter::creditReport(subscriber_.value_or(meter::MeterPanel{}), lines_, ui::reportFrame(session_));
    ui::showReport(this, report, session_.definitions.ONIZ);
}

}  // namespace mrx::water

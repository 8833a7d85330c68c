/*
 * Shows one collection voucher without editing it: the holder's details, the voucher's fields, its
 * lines and their totals. prepare stores the record and voucher numbers and then calls
 * FormActivate, so it must run before run(); otherwise both numbers are still 0. FormActivate
 * reads the detail through the session's transaction and replaces detail_ and the labels only when
 * that read succeeds. "Yazdır" builds the receipt from the stored detail, hands it to the preview,
 * and then reads again. "ESC-Çıkış" closes with tag 0.
 */
#include "desk/screens/frm_thsdet.h"

#include <utility>

#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/datetime.h"
#include "desk/screens/value_panels.h"
#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/grid.h"
#include "ui/report_preview.h"

namespace mrx::desk {

namespace {

// A 0 shows as an empty text rather than "0", so numbers that are not set leave their label blank:
// 0 gives "", 17 gives "17".
QString number(int n) { return n != 0 ? QString::number(n) : QString(); }

// The nine texts follow the grid headers set in buildWidgets, in the same order. The last column
// comes from l.TOPLAM() on the line, not from the three amounts shown before it.
QStringList lineRow(const DetailLine& l) {
    return {QString::number(l.MUKNO),  l.DONAD,           QString::number(l.TAKNO), detailRevenueName(l.TUR),
            l.ACK,                     formatMoney(l.TUTAR), formatMoney(l.KDV),    formatMoney(l.GEC),
            formatMoney(l.TOPLAM())};
}

}  // namespace

// The widgets are built before the connects, because the button pointers stay null until
// buildWidgets has run.
TFRMTHSDET::TFRMTHSDET(session::Session& session, QWidget* parent) : ui::ModalScreen(parent), session_(session) {
    buildWidgets();
    connect(BitBtn2, &QPushButton::clicked, this, &TFRMTHSDET::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRMTHSDET::BitBtn1Click);
    // Escape and F7 click the buttons themselves, so a key and a mouse click run the same slot.
    addFunctionKey(Qt::Key_Escape, BitBtn1);
    addFunctionKey(Qt::Key_F7, BitBtn2);
    applyScheme();
}

void TFRMTHSDET::buildWidgets() {
    setObjectName(QStringLiteral("FRMTHSDET"));
    setWindowTitle(QStringLiteral("TAHSİLAT FİŞ DETAYI"));
    // Each pair joins a member pointer with its object name; each label is created through
    // sunkenValue and stored in its member. This has to come before the panels below, which take
    // the pointers.
    for (const auto& [member, name] :
         {std::pair{&TFRMTHSDET::STADSOY, "STADSOY"}, {&TFRMTHSDET::STBABA, "STBABA"}, {&TFRMTHSDET::STTCK, "STTCK"},
          {&TFRMTHSDET::STSICNO, "STSICNO"}, {&TFRMTHSDET::STADR, "STADR"}, {&TFRMTHSDET::STFISNO, "STFISNO"},
          {&TFRMTHSDET::STTARIH, "STTARIH"}, {&TFRMTHSDET::STACIK, "STACIK"}, {&TFRMTHSDET::STDUZ, "STDUZ"},
          {&TFRMTHSDET::STMAKNO, "STMAKNO"}, {&TFRMTHSDET::STODTUR, "STODTUR"}, {&TFRMTHSDET::STVEZNO, "STVEZNO"},
          {&TFRMTHSDET::STBELGENO, "STBELGENO"}})
        this->*member = sunkenValue(name);
    QGroupBox* header = twoColumnPanel(QStringLiteral("MÜKELLEF BİLGİLERİ"),
                                       {{" Adı Soyadı", STADSOY}, {" Baba Adı", STBABA}, {" Adresi", STADR}},
                                       {{" Sicil No", STSICNO}, {" T.C.Kimlik No", STTCK}});
    QGroupBox* voucher = twoColumnPanel(
        QStringLiteral("TAHSİLAT FİŞİ"),
        {{" Fiş Numarası", STFISNO}, {" Fiş Tarihi", STTARIH}, {" Açıklama", STACIK}, {" Düzenleyen", STDUZ}},
        {{" Makbuz No", STMAKNO}, {" Ödeme Türü", STODTUR}, {" Vezne No", STVEZNO}, {" Belge No", STBELGENO}});

    DBGrid1 = ui::makeGrid("DBGrid1", {QStringLiteral("Mük.No"), QStringLiteral("Dönemi"), QStringLiteral("Taksit No"),
                                       QStringLiteral("Türü"), QStringLiteral("Açıklama"), QStringLiteral("Tutarı"),
                                       QStringLiteral("K.D.V."), QStringLiteral("Gecikme"), QStringLiteral("Toplam")});
    // The description takes the room the short columns leave.
    DBGrid1->horizontalHeader()->setStretchLastSection(false);
    // Every column is sized to its contents, except the one set to stretch on the next line.
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    DBGrid1->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    auto* lines = new QGroupBox(QStringLiteral("HAREKET LİSTESİ"));
    lines->setObjectName(QStringLiteral("PANEL3"));
    // The widths passed here give the four total labels their size, next to the "Toplam" caption.
    STTUTAR = ui::totalLabel("STTUTAR", 100);
    STKDV = ui::totalLabel("STKDV", 90);
    STGEC = ui::totalLabel("STGEC", 90);
    STTOPLAM = ui::totalLabel("STTOPLAM", 100);
    auto* totals = new QHBoxLayout;
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral(" Toplam")));
    // The totals are added in the same order as the grid's amount columns: Tutarı, K.D.V.,
    // Gecikme, Toplam.
    for (QLabel* total : {STTUTAR, STKDV, STGEC, STTOPLAM}) totals->addWidget(total);
    auto* linesLayout = new QVBoxLayout(lines);
    linesLayout->addWidget(DBGrid1, 1);
    linesLayout->addLayout(totals);

    BitBtn2 = ui::namedButton("BitBtn2", QStringLiteral("F7-Yazdır"));
    BitBtn1 = ui::namedButton("BitBtn1", QStringLiteral("ESC-Çıkış"));
    auto* body = new QVBoxLayout;
    body->addWidget(header);
    body->addWidget(voucher);
    // Only the lines group gets stretch 1, so the two panels above keep their natural height and
    // the grid takes the extra room.
    body->addWidget(lines, 1);
    ui::layOut(this, body, {BitBtn2, BitBtn1});
    resize(980, 640);
}

void TFRMTHSDET::prepare(int teksicno, int thsfisno) {
    teksicno_ = teksicno;
    thsfisno_ = thsfisno;
    FormActivate();
}

void TFRMTHSDET::FormActivate() {
    VoucherDetail read;
    // The read goes into a local first. A failed read then leaves detail_ and every label as they
    // were before, instead of half-filled.
    if (!guardedDb([&] { read = readVoucherDetail(session_.IBTransaction1(), teksicno_, thsfisno_); })) return;
    detail_ = std::move(read);
    showDetail(detail_);
}

void TFRMTHSDET::showDetail(const VoucherDetail& d) {
    STADSOY->setText(d.header.ADSOY);
    STBABA->setText(d.header.BABA);
    STTCK->setText(d.header.TCKNO);
    STSICNO->setText(number(d.header.TEKSICNO));
    STADR->setText(d.header.ADRES);
    const DetailVoucher& v = d.voucher;
    STFISNO->setText(number(v.THSFISNO));
    // An invalid date shows as an empty text instead of being formatted.
    STTARIH->setText(v.TARIH.isValid() ? formatDate(v.TARIH) : QString());
    STACIK->setText(v.ACIK);
    STDUZ->setText(v.DUZ);
    STMAKNO->setText(number(v.MAKNO));
    // The payment name is shown only for a voucher that was found. A voucher that was not found
    // leaves this label empty, like its other fields.
    STODTUR->setText(d.found ? detailPaymentName(v.ODTUR) : QString());
    STVEZNO->setText(number(v.VEZNO));
    STBELGENO->setText(number(v.BELGENO));
    std::vector<QStringList> rows;
    rows.reserve(d.lines.size());
    for (const DetailLine& l : d.lines) rows.push_back(lineRow(l));
    ui::setGridRows(DBGrid1, rows);
    // The totals come from d.totals() over the detail, not from the texts in the grid.
    const DetailTotals t = d.totals();
    STTUTAR->setText(formatMoney(t.TUTAR));
    STKDV->setText(formatMoney(t.KDV));
    STGEC->setText(formatMoney(t.GEC));
    STTOPLAM->setText(formatMoney(t.TOPLAM));
}

void TFRMTHSDET::BitBtn2Click() {
    // Nothing is printed when the last read did not find the voucher.
    if (!detail_.found) return;
    const print::Report report = TQRMAKBUZ(detail_, ui::reportFrame(session_));
    // The session's ONIZ definition is passed along with the report to showReport.
    ui::showReport(this, report, session_.definitions.ONIZ);
    // Active again after the preview or the printer set-up: read anew, as
    // at the opening. (Not on every activation: a failure's message would
    // bring the screen back to a read that fails again.)
    FormActivate();
}

// Tag 0 is the only result this screen gives back.
void TFRMTHSDET::BitBtn1Click() { closeWith(0); }

}  // namespace mrx::desk

/*
 * Shows one identity-query answer read-only and lets the user hand it over, print it or leave.
 * runIdentityCheck checks the request with refuseRequest and asks through an IdentityQuery while
 * the parent is disabled. It then shows TFRMNONAY modally and returns its Tag. Only Tag 1, reached
 * through onAktar after transferValues has succeeded, fills the caller's map; "F6-Vazgeç", Esc and
 * the title bar all end with Tag 0. identityPicture builds the same screen for a stored record but
 * does not show it.
 */
#include "registry/identity/frm_nonay.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/statement.h"
#include "registry/identity/identity_report.h"
#include "registry/identity/identity_transfer.h"
#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/messages.h"
#include "ui/report_preview.h"
#include "ui/screen_registry.h"

namespace mrx::registry::identity {

namespace {

// A row of a block: its caption and one or two read-only values.
struct Line {
    const char* caption;
    const char* name;
    const QString* value;
    const char* name2 = nullptr;
    const QString* value2 = nullptr;
};

// A read-only edit holding `value`. The cursor goes back to the start, so a value longer than the
// edit shows its beginning rather than its end.
QLineEdit* shown(const char* name, const QString& value) {
    QLineEdit* edit = ui::namedEdit(name);
    edit->setReadOnly(true);
    edit->setText(value);
    edit->setCursorPosition(0);
    return edit;
}

// Each row is laid out as the caption in column 0 and then either one value spanning columns 1 and
// 2 or a pair split over them; column 1 stretches three times as much as column 2. The values are
// copied into the edits here, so the pointers in `lines` need only live through this call.
QGroupBox* block(const QString& title, std::initializer_list<Line> lines) {
    auto* box = new QGroupBox(title);
    auto* grid = new QGridLayout(box);
    int r = 0;
    for (const Line& l : lines) {
        grid->addWidget(new QLabel(QString::fromUtf8(l.caption)), r, 0);
        if (l.name2) {
            grid->addWidget(shown(l.name, *l.value), r, 1);
            grid->addWidget(shown(l.name2, *l.value2), r, 2);
        } else {
            grid->addWidget(shown(l.name, *l.value), r, 1, 1, 2);
        }
        ++r;
    }
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 1);
    return box;
}

// Keeps a widget disabled while a query runs.
class DisabledWhile {
public:
    // Remembers whether the widget was enabled before disabling it, and the destructor restores
    // that state. A widget that was already disabled therefore stays disabled, and a null widget
    // is ignored.
    explicit DisabledWhile(QWidget* w) : w_(w), was_(w && w->isEnabled()) {
        if (w_) w_->setEnabled(false);
    }
    ~DisabledWhile() {
        if (w_) w_->setEnabled(was_);
    }
    DisabledWhile(const DisabledWhile&) = delete;
    DisabledWhile& operator=(const DisabledWhile&) = delete;

private:
    QWidget* w_;
    bool was_;
};

}  // namespace

TFRMNONAY::TFRMNONAY(session::Session& session, const IdentityAnswer& answer, QWidget* parent)
    : ModalScreen(parent), session_(session), answer_(answer) {
    setObjectName(QStringLiteral("FRMNONAY"));
    setWindowTitle(QStringLiteral("TC Kimlik Sorgu Sonucu"));
    const IdentityAnswer& a = answer_;
    // A valid date is shown as dd.MM.yyyy, so the line "5/3/1980" becomes "05.03.1980"; otherwise
    // the line is shown as the file gave it.
    dateText_ = a.DTAR.isValid() ? a.DTAR.toString(QStringLiteral("dd.MM.yyyy")) : a.STDTAR;
    QGroupBox* identity = block(QStringLiteral("KİMLİK BİLGİLERİ"), {
        {" T.C.Kimlik No", "STTCKNO", &a.TCKNO},
        {" Adı Soyadı", "STAD", &a.STAD, "STSOYAD", &a.STSOYAD},
        {" Baba Adı", "STBABA", &a.STBABA},
        {" Ana Adı", "STANA", &a.STANA},
        {" Doğum Tarihi", "STDTAR", &dateText_},
        {" Doğum Yeri", "STDYER", &a.STDYER},
        {" Cinsiyeti / Medeni Hal", "STCINS", &a.STCINS, "STMHAL", &a.STMHAL},
        {" Aile / Birey Sıra No", "STAILE", &a.STAILE, "STBIREY", &a.STBIREY},
        {" Mahalle/Köy", "STMAHKOY", &a.STMAHKOY},
        {" Cilt No", "STCILT", &a.STCILT},
        {" İli / İlkodu", "STIL", &a.STIL, "STILKD", &a.STILKD},
        {" İlçesi / İlçe Kodu", "STILCE", &a.STILCE, "STILCEKD", &a.STILCEKD},
    });
    QGroupBox* address = block(QStringLiteral("ADRES BİLGİLERİ"), {
        {" İli", "STIKIL", &a.STIKIL, "STIKILKOD", &a.STIKILKOD},
        {" İlçesi", "STIKILCE", &a.STIKILCE, "STIKILCEKOD", &a.STIKILCEKOD},
        {" Belde", "STIKBEL", &a.STIKBEL, "STIKBELKOD", &a.STIKBELKOD},
        {" Köy", "STIKKOY", &a.STIKKOY},
        {" Mahalle", "STIKMAH", &a.STIKMAH, "STIKMAHKOD", &a.STIKMAHKOD},
        {" Cadde/Sokak", "STIKCSOK", &a.STIKCSOK, "STIKCSKOD", &a.STIKCSKOD},
        {" Dış Kapı / İç Kapı No", "STDKAPI", &a.STDKAPI, "STICKAPI", &a.STICKAPI},
    });
    QLabel* error = ui::namedLabel("LHATA", a.LHATA.trimmed());
    error->setStyleSheet(QStringLiteral("color: red"));

    auto* body = new QVBoxLayout;
    body->addWidget(identity);
    body->addWidget(address);
    body->addWidget(error);
    QPushButton* aktar = ui::namedButton("BitBtn1", QStringLiteral("F5-Aktar"));
    QPushButton* yazdir = ui::namedButton("BitBtn3", QStringLiteral("Yazdır"));
    QPushButton* vazgec = ui::namedButton("BitBtn2", QStringLiteral("F6-Vazgeç"));
    ui::layOut(this, body, {aktar, yazdir, vazgec});
    connect(aktar, &QPushButton::clicked, this, [this] { onAktar(); });
    connect(yazdir, &QPushButton::clicked, this, [this] { onYazdir(); });
    connect(vazgec, &QPushButton::clicked, this, [this] { closeWith(0); });
}

void TFRMNONAY::reject() { closeWith(0); }

void TFRMNONAY::closeEvent(QCloseEvent* event) {
    // closeWith closes the screen again, this time permitted.
    event->ignore();
    closeWith(0);
}

void TFRMNONAY::onAktar() {
    QVariantMap values;
    // When guardedDb reports a failure, the screen stays open with no transfer. transfer_ is set
    // only after transferValues has finished, just before Tag 1.
    if (!guardedDb([&] { values = transferValues(answer_, session_.IBTransaction1()); })) return;
    transfer_ = values;
    closeWith(1);
}

void TFRMNONAY::onYazdir() {
    const print::Report report = QRNONAY(answer_, ui::reportFrame(session_));
    ui::showReport(this, report, session_.definitions.ONIZ);
}

int runIdentityCheck(QWidget* parent, const ui::ScreenContext& c, IdentityQuery& query, QVariantMap* transfer) {
    const QString typed = c.values.value(QStringLiteral("TCKNO")).toString();
    const QDate birth = c.values.value(QStringLiteral("DTAR")).toDate();
    const session::Definitions& d = c.session.definitions;
    // The first failing check is shown and nothing is asked; for example, a ten-digit number gives
    // kBadIdentityNumber.
    if (const std::optional<RequestRefusal> refusal = refuseRequest(d.NUSR, typed, birth)) {
        ui::messages().show(parent, refusal->message);
        return 0;
    }
    IdentityOutcome outcome;
    {
        const DisabledWhile busy(parent);
        outcome = query.ask({d.NUSR, d.NPAS, typed.trimmed(), birth});
    }
    if (!outcome.found()) {
        ui::messages().show(parent, outcome.message);
        return 0;
    }
    TFRMNONAY screen(c.session, outcome.answer, parent);
    const int tag = screen.showModalTag();
    // The values are copied out before the screen is destroyed at the end of this function; a null
    // `transfer` simply drops them.
    if (tag == 1 && transfer) *transfer = screen.transfer();
    return tag;
}

int openIdentityCheck(QWidget* parent, const ui::ScreenContext& c) {
    ProcessIdentityQuery query(programFolder(c.session.settings.NVIYOL));
    // The context's answer pointer receives the transferred values.
    return runIdentityCheck(parent, c, query, c.answer);
}

std::unique_ptr<QWidget> identityPicture(const ui::ScreenContext& c) {
    // The LEFT JOIN keeps a record that has no KIMLIK row; its DTAR column is then null.
    data::Statement record(c.session.IBTransaction1(),
                           "SELECT S.TCKNO, K.DTAR FROM SICIL S LEFT JOIN KIMLIK K ON K.TEKSICNO=S.TEKSICNO "
                           "WHERE S.TEKSICNO=:S");
    record.bind("S", c.values.value(QStringLiteral("TEXT")).toInt());
    if (!record.atMostOne()) return nullptr;
    const session::Definitions& d = c.session.definitions;
    ProcessIdentityQuery query(programFolder(c.session.settings.NVIYOL));
    // Unlike runIdentityCheck, this runs no refusal checks and disables no widget while the
    // program runs.
    const IdentityOutcome outcome = query.ask({d.NUSR, d.NPAS, record.text("TCKNO").trimmed(), record.date("DTAR")});
    if (!outcome.found()) return nullptr;
    // The screen is built without a parent and is not shown; the caller owns it.
    return std::make_unique<TFRMNONAY>(c.session, outcome.answer);
}

}  // namespace mrx::registry::identity

#include "accounting/screens/frm_thsmuhakt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "accounting/accounting_database.h"
#include "accounting/reports/transfer_reports.h"
#include "common/clock.h"
#include "common/datetime.h"
#include "session/rights_rules.h"
#include "session/session.h"
#include "ui/date_edit.h"
#include "ui/form_kit.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/messages.h"
#include "ui/report_preview.h"

namespace mrx::accounting {

namespace {

const QString kWarning = QStringLiteral(
    "DİKKAT! Mükerrer Tahsilat kaydını önlemek için İlgili Tahsilat işleminin daha önceden aktarılmadığından "
    "emin olmalısınız.");

QCheckBox* namedCheck(const char* name, const char* caption, bool checked) {
    auto* box = new QCheckBox(QString::fromUtf8(caption));
    box->setObjectName(QLatin1String(name));
    box->setChecked(checked);
    return box;
}

QComboBox* namedCombo(const char* name) {
    auto* box = new QComboBox;
    box->setObjectName(QLatin1String(name));
    return box;
}

// The items of a choice list, each keeping its code; the item whose code is
// `chosen` is selected (the last such, item 0 when none).
void fillCombo(QComboBox* box, const std::vector<NamedCode>& items, const QString& chosen,
               const std::function<QString(const NamedCode&)>& text) {
    box->clear();
    int selected = 0;
    for (const NamedCode& item : items) {
        if (item.code == chosen) selected = box->count();
        box->addItem(text(item), item.code);
    }
    if (box->count() > 0) box->setCurrentIndex(selected);
}

QString codeOf(const QComboBox* box) { return box->currentData().toString(); }

QStringList gridRow(const WorkLine& l) {
    return {l.GECSTR,           l.YHADI,  formatMoney(l.TUTAR), l.YHKOD, QString::number(l.DONEM),
            formatMoney(l.KDV), formatMoney(l.GEC)};
}

// A database failure of the transfer, as the cashier reads it: a commit cut
// after both sides were prepared is finished when the screen opens again.
QString transferFailureText(const data::DbError& e, bool cut) {
    if (cut) return QString::fromUtf8(kCommitCut) + '\n' + QString::fromStdString(e.what());
    return QString::fromUtf8(kTransferFailed) + '\n' + QString::fromStdString(e.what()) + QStringLiteral("\nDbError");
}

}  // namespace

TFRMTHSMUHAKT::TFRMTHSMUHAKT(session::Session& session, QWidget* parent) : ui::ModalScreen(parent), session_(session) {
    buildWidgets();
    applyScheme();
}

TFRMTHSMUHAKT::~TFRMTHSMUHAKT() { release(); }

void TFRMTHSMUHAKT::buildWidgets() {
    setObjectName(QStringLiteral("FRMTHSMUHAKT"));
    setWindowTitle(QStringLiteral("TAHSİLAT AKTARMA İŞLEMLERİ"));
    QLabel* title = ui::namedLabel("Panel1", QStringLiteral("MUHASEBE TAHSİLAT FİŞİ AKTARMA İŞLEMİ"));
    title->setAlignment(Qt::AlignCenter);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);

    ME1 = new ui::TurkishDateEdit;
    ME1->setObjectName(QStringLiteral("ME1"));
    ME1->setCheckedOnLeave(false);  // the transfer refuses a bad date in its own words
    ComboBox1 = namedCombo("ComboBox1");
    ComboBox2 = namedCombo("ComboBox2");
    EDKREDI = ui::namedEdit("EDKREDI");
    ComboBox3 = namedCombo("ComboBox3");
    ED1 = ui::namedEdit("ED1");
    SpeedButton1 = ui::namedButton("SpeedButton1", QStringLiteral("Bilgileri Kaydet"));
    CheckBox1 = namedCheck("CheckBox1", "Teslimat Yazdır /Aktar", true);
    CheckBox2 = namedCheck("CheckBox2", "İki Sayfa Yazdır", false);
    CBGrup = namedCheck("CBGrup", "Hesapları Gurpla", true);
    CBBirles = namedCheck("CBBirles", "Kdv,Gecikme Birleştir", true);
    CheckBox3 = namedCheck("CheckBox3", "Hazırlık Fişlerine Ekle", false);
    CheckBox3->setEnabled(false);

    auto* inputs = new QGridLayout;
    const std::pair<const char*, QWidget*> fields[] = {{"Yevmiye Tarihi :", ME1},   {"Harcama Birim :", ComboBox1},
                                                       {"Banka Hesabı :", ComboBox2}, {"Kredi Kartı Hes:", EDKREDI},
                                                       {"Cari Hesap:", ComboBox3},   {"Fiş Açıklaması :", ED1}};
    int row = 0;
    for (const auto& [caption, field] : fields) {
        inputs->addWidget(new QLabel(QString::fromUtf8(caption)), row, 0);
        inputs->addWidget(field, row++, 1);
    }
    inputs->setColumnStretch(1, 1);
    auto* checks = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedButton1, CheckBox1, CheckBox2, CBGrup, CBBirles, CheckBox3}) {
        checks->addWidget(w);
    }
    checks->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(inputs, 1);
    top->addLayout(checks);

    DBGrid1 = ui::makeGrid("DBGrid1", {QStringLiteral("Hesap Kodu"), QStringLiteral("Hesap Açıklaması"),
                                       QStringLiteral("Alacak"), QStringLiteral("YHKOD"), QStringLiteral("DONEM"),
                                       QStringLiteral("KDV"), QStringLiteral("GEC")});
    DBGrid1->setColumnWidth(0, 130);
    DBGrid1->setColumnWidth(1, 230);
    QLabel* warning = ui::namedLabel("Label9", kWarning);
    warning->setWordWrap(true);
    warning->setStyleSheet(QStringLiteral("color: #b00000"));

    BitBtn4 = ui::namedButton("BitBtn4", QStringLiteral("F5-Aktar"));
    BitBtn3 = ui::namedButton("BitBtn3", QStringLiteral("F7- Yazdır"));
    BitBtn5 = ui::namedButton("BitBtn5", QStringLiteral("F6-Vazgeç"));
    auto* body = new QVBoxLayout;
    body->addWidget(title);
    body->addLayout(top);
    body->addWidget(DBGrid1, 1);
    body->addWidget(warning);
    ui::layOut(this, body, {BitBtn4, BitBtn3, BitBtn5});
    resize(900, 600);

    connect(SpeedButton1, &QPushButton::clicked, this, &TFRMTHSMUHAKT::SpeedButton1Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFRMTHSMUHAKT::BitBtn4Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFRMTHSMUHAKT::BitBtn3Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFRMTHSMUHAKT::BitBtn5Click);
    addFunctionKey(Qt::Key_F5, BitBtn4);
    addFunctionKey(Qt::Key_F6, BitBtn5);
    addFunctionKey(Qt::Key_F7, BitBtn3);
}

bool TFRMTHSMUHAKT::prepare(const TransferInput& input) {
    release();
    input_ = input;
    transferStarted_ = false;
    if (!attach()) {
        release();
        return false;
    }
    try {
        work_ = WorkLines::write(session_.IBDATABASE(), input_.summary);
    } catch (const TransferRefused& e) {
        ui::messages().show(this, QString::fromUtf8(e.what()));
    } catch (const data::DbError&) {
        ui::messages().show(this, QString::fromUtf8(kWorkLinesFailed));
    }
    if (!work_) {
        release();
        return false;
    }
    showLines();
    fillChoices();
    ME1->setDate(programClock().today());
    ED1->setText(proposedDescription(input_.selection));
    BitBtn4->setEnabled(choices_.transferAllowed);
    return true;
}

bool TFRMTHSMUHAKT::attach() {
    if (!readAccountingLocation(session_.store())) {
        ui::messages().show(this, QString::fromUtf8(kNotConfigured));
        return false;
    }
    try {
        accounting_.emplace(attachAccounting(session_.store(), session_.settings.CHSET));
    } catch (const data::DbError& e) {
        ui::messages().show(this, QString::fromUtf8(kCannotOpenAccounting) + '\n' + QString::fromStdString(e.what()));
        return false;
    }
    // A transfer cut between its two phases is finished (or undone) before
    // anything else; one that cannot be keeps the screen shut.
    const PendingTransfers pending = resolvePendingTransfers(session_.IBDATABASE(), *accounting_);
    if (!pending.message.isEmpty()) ui::messages().show(this, pending.message);
    return pending.resolved;
}

void TFRMTHSMUHAKT::showLines() {
    std::vector<QStringList> rows;
    for (const WorkLine& l : work_->lines()) rows.push_back(gridRow(l));
    ui::setGridRows(DBGrid1, rows);
}

void TFRMTHSMUHAKT::fillChoices() {
    TransferDefaults defaults;
    choices_ = {};
    (void)guardedDb([&] {
        data::Transaction main(session_.IBDATABASE());
        defaults = readDefaults(main);
        main.commit();
        data::Transaction accounting(*accounting_);
        choices_ = readChoices(accounting, session_.settings.YIL.toInt());
        accounting.commit();
    });
    EDKREDI->setText(defaults.KREDI);
    CheckBox1->setChecked(defaults.TESYAZ);
    CheckBox3->setChecked(defaults.preparatory);
    const auto byName = [](const NamedCode& c) { return c.name; };
    fillCombo(ComboBox1, choices_.units, defaults.BRMKOD, byName);
    fillCombo(ComboBox2, choices_.banks, defaults.BANKOD,
              [](const NamedCode& c) { return c.code + ':' + c.name; });
    fillCombo(ComboBox3, choices_.accounts, QString::number(defaults.CKOD), byName);
}

TransferDefaults TFRMTHSMUHAKT::chosenDefaults() const {
    TransferDefaults d;
    d.BRMKOD = codeOf(ComboBox1);
    d.BANKOD = codeOf(ComboBox2);
    d.CKOD = codeOf(ComboBox3).toInt();
    d.KREDI = EDKREDI->text().trimmed();
    d.TESYAZ = CheckBox1->isChecked();
    d.preparatory = CheckBox3->isChecked();
    return d;
}

void TFRMTHSMUHAKT::SpeedButton1Click() {
    (void)guardedDb([&] { saveDefaults(session_.IBDATABASE(), chosenDefaults()); });
}

bool TFRMTHSMUHAKT::preparatory() const {
    // The voucher kind is the one read at start-up, not the box on show.
    return session_.definitions.MUHFIS == QLatin1String("H");
}

TransferRequest TFRMTHSMUHAKT::request() const {
    const TransferDefaults d = chosenDefaults();
    TransferRequest r;
    r.selection = input_.selection;
    r.summary = input_.summary;
    r.choices.voucherDate = ME1->text();
    r.choices.description = ED1->text();
    r.choices.unitCode = d.BRMKOD;
    r.choices.bankAccount = d.BANKOD;
    r.choices.cardAccount = d.KREDI;
    r.choices.currentAccount = d.CKOD;
    r.choices.writeNote = d.TESYAZ;
    r.choices.variant = variantOf(CBGrup->isChecked(), CBBirles->isChecked());
    r.preparatory = preparatory();
    r.year = session_.settings.YIL.toInt();
    r.userNo = session_.run.USRNO;
    r.userName = session_.run.user.USRACIK;
    const auto rights = session::applicableRights(session_.rights, session_.definitions.UDUR == QLatin1String("1"),
                                                  QString::fromLatin1(kTransferRight));
    r.mayTransfer = !rights || rights->mayAdd();
    return r;
}

void TFRMTHSMUHAKT::BitBtn4Click() {
    if (!BitBtn4->isEnabled() || !accounting_ || !work_) return;
    // Past the open-dispatch check the summary's "Muhasebeye Aktar" is spent.
    if (input_.selection.openOnly) transferStarted_ = true;
    const TransferRequest r = request();
    TransferOutcome done;
    try {
        done = transferCollections(session_.IBDATABASE(), *accounting_, r);
    } catch (const TransferRefused& e) {
        ui::messages().show(this, QString::fromUtf8(e.what()));
        return;
    } catch (const TransferCut& e) {
        ui::messages().show(this, transferFailureText(e, true));
        leave();
        return;
    } catch (const data::DbError& e) {
        ui::messages().show(this, transferFailureText(e, false));
        leave();
        return;
    }
    ui::messages().show(this, QString::fromUtf8(kTransferDone));
    if (r.choices.writeNote && done.TESNO > 0) showNote(done);
    leave();
}

void TFRMTHSMUHAKT::showNote(const TransferOutcome& done) {
    try {
        data::Transaction tr(*accounting_);
        const std::optional<DeliveryNote> note = readDeliveryNote(tr, session_.settings.YIL.toInt(), done.TESNO, preparatory());
        tr.commit();
        if (!note) throw data::DbError("teslimat müzekkeresi okunamadı", "TESNO " + std::to_string(done.TESNO));
        session_.run.BASKIGERI = true;
        const print::Report report = TQRTESMUZ(*note, CheckBox2->isChecked(), ui::reportFrame(session_));
        // The note is always previewed, whatever ONIZ says.
        ui::showReport(this, report, QStringLiteral("E"));
    } catch (const std::exception& e) {
        ui::messages().show(this, QString::fromUtf8(kNotePrintFailed) + '\n' + QString::fromStdString(e.what()));
    }
}

void TFRMTHSMUHAKT::BitBtn3Click() {
    if (!work_) return;
    session_.run.BASKIGERI = true;
    const QString user = input_.user == QLatin1String("TÜMÜ") ? QStringLiteral(" ") : input_.user;
    const print::Report report =
        TQRTHSMUH(work_->lines(), {ME1->text(), ED1->text(), user.isEmpty() ? QStringLiteral(" ") : user},
                  ui::reportFrame(session_));
    ui::showReport(this, report, session_.definitions.ONIZ);
}

void TFRMTHSMUHAKT::BitBtn5Click() {
    session_.run.BASKIGERI = false;
    leave();
}

void TFRMTHSMUHAKT::release() noexcept {
    if (work_) {
        try {
            work_->remove(session_.IBDATABASE());
        } catch (const std::exception&) {
            // Left to the desk's clean-up of stale work numbers.
        }
        work_.reset();
    }
    accounting_.reset();
}

void TFRMTHSMUHAKT::leave() {
    release();
    closeWith(transferStarted_ ? 1 : 0);
}

}  // namespace mrx::accounting

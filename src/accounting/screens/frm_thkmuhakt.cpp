#include "accounting/screens/frm_thkmuhakt.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "accounting/accounting_database.h"
#include "common/clock.h"
#include "session/rights_rules.h"
#include "session/session.h"
#include "ui/coded_combo.h"
#include "ui/date_edit.h"
#include "ui/form_kit.h"
#include "ui/grid.h"
#include "ui/messages.h"

namespace mrx::accounting {

namespace {

const QString kWarning = QStringLiteral(
    "DİKKAT! Mükerrer Tahakkuk kaydını önlemek için İlgili Tahakkuk işleminin daha önceden aktarılmadığından "
    "emin olmalısınız.");

QStringList gridRow(const WorkLine& l) {
    return {l.YHKOD, formatMoney(l.TUTAR), formatMoney(l.KDV), l.MHKOD, l.YHADI};
}

std::vector<ui::CodedItem> itemsOf(const std::vector<NamedCode>& codes) {
    std::vector<ui::CodedItem> items;
    for (const NamedCode& c : codes) items.push_back({c.code, c.name});
    return items;
}

QString withReason(const char* message, const std::exception& e) {
    return QString::fromUtf8(message) + '\n' + QString::fromUtf8(e.what());
}

}  // namespace

TFRMTHKMUHAKT::TFRMTHKMUHAKT(session::Session& session, QWidget* parent)
    : ui::ModalScreen(parent), session_(session) {
    buildWidgets();
    applyScheme();
}

TFRMTHKMUHAKT::~TFRMTHKMUHAKT() { release(); }

void TFRMTHKMUHAKT::buildWidgets() {
    setObjectName(QStringLiteral("FRMTHKMUHAKT"));
    setWindowTitle(QStringLiteral("TAHAKKUK AKTARMA İŞLEMLERİ"));
    QLabel* title = ui::namedLabel("Panel1", QStringLiteral("MUHASEBE TAHAKKUK FİŞİ AKTARMA İŞLEMİ"));
    title->setAlignment(Qt::AlignCenter);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);

    ME1 = new ui::TurkishDateEdit;
    ME1->setObjectName(QStringLiteral("ME1"));
    ME1->setCheckedOnLeave(false);  // the transfer refuses a bad date in its own words
    ComboBox1 = ui::namedCombo("ComboBox1");
    ED1 = ui::namedEdit("ED1");
    ComboBox3 = ui::namedCombo("ComboBox3");
    STKUL = ui::namedLabel("STKUL");

    auto* inputs = new QGridLayout;
    const std::pair<const char*, QWidget*> fields[] = {{"Yevmiye Tarihi :", ME1},
                                                       {"İlgili Birim :", ComboBox1},
                                                       {"Fiş Açıklaması :", ED1},
                                                       {"Cari Hesap:", ComboBox3},
                                                       {"Kullanıcı :", STKUL}};
    int row = 0;
    for (const auto& [caption, field] : fields) {
        inputs->addWidget(new QLabel(QString::fromUtf8(caption)), row, 0);
        inputs->addWidget(field, row++, 1);
    }
    inputs->setColumnStretch(1, 1);

    DBGrid1 = ui::makeGrid("DBGrid1", {QStringLiteral("Gelir Kodu"), QStringLiteral("Tutar"),
                                       QStringLiteral("K.D.V."), QStringLiteral("Muhasebe Kodu"),
                                       QStringLiteral("Hesap Adı")});
    Label1 = ui::namedLabel("Label1", kWarning);
    Label1->setWordWrap(true);
    Label1->setStyleSheet(QStringLiteral("color: #b00000"));

    BitBtn4 = ui::namedButton("BitBtn4", QStringLiteral("F5-Aktar"));
    BitBtn5 = ui::namedButton("BitBtn5", QStringLiteral("F6-Vazgeç"));
    auto* body = new QVBoxLayout;
    body->addWidget(title);
    body->addLayout(inputs);
    body->addWidget(DBGrid1, 1);
    body->addWidget(Label1);
    ui::layOut(this, body, {BitBtn4, BitBtn5});
    resize(820, 560);

    connect(BitBtn4, &QPushButton::clicked, this, &TFRMTHKMUHAKT::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFRMTHKMUHAKT::BitBtn5Click);
    addFunctionKey(Qt::Key_F5, BitBtn4);
    addFunctionKey(Qt::Key_F6, BitBtn5);
}

bool TFRMTHKMUHAKT::prepare(const AccrualTransferInput& input) {
    release();
    input_ = input;
    if (!attach() || !writeWorkLines()) {
        release();
        return false;
    }
    fillChoices();
    ME1->setDate(programClock().today());
    ED1->setText(accrualDescription(input_.selection));
    STKUL->setText(input_.user);
    DBGrid1->setFocus();
    return true;
}

bool TFRMTHKMUHAKT::attach() {
    if (!readAccountingLocation(session_.store())) {
        ui::messages().show(this, QString::fromUtf8(kNotConfigured));
        return false;
    }
    try {
        accounting_.emplace(attachAccounting(session_.store(), session_.settings.CHSET));
        // A transfer cut between its two phases is finished (or undone)
        // before anything else; one that cannot be keeps the screen shut.
        const PendingTransfers pending = resolvePendingTransfers(session_.IBDATABASE(), *accounting_);
        if (!pending.message.isEmpty()) ui::messages().show(this, pending.message);
        return pending.resolved;
    } catch (const data::DbError& e) {
        ui::messages().show(this, withReason(kCannotOpenAccounting, e));
        return false;
    }
}

bool TFRMTHKMUHAKT::writeWorkLines() {
    try {
        const reports::dispatch::AccrualSummary& summary = input_.summary;
        work_ = WorkLines::write(
            session_.IBDATABASE(), [&summary](data::Transaction&) { return accrualWorkLines(summary); }, 0);
    } catch (const std::exception& e) {
        ui::messages().show(this, withReason(kWorkLinesFailed, e));
        return false;
    }
    std::vector<QStringList> rows;
    for (const WorkLine& l : work_->lines()) rows.push_back(gridRow(l));
    ui::setGridRows(DBGrid1, rows);
    return true;
}

void TFRMTHKMUHAKT::fillChoices() {
    TransferDefaults defaults;
    AccountingChoices choices;
    (void)guardedDb([&] {
        data::Transaction main(session_.IBDATABASE());
        defaults = readDefaults(main);
        main.commit();
        data::Transaction accounting(*accounting_);
        choices = readChoices(accounting, session_.settings.YIL.toInt());
        accounting.commit();
    });
    ui::fillCoded(ComboBox1, itemsOf(choices.units), defaults.BRMKOD);
    ui::fillCoded(ComboBox3, itemsOf(choices.accounts), QString::number(defaults.CKOD));
    BitBtn4->setEnabled(choices.transferAllowed);
}

AccrualTransferRequest TFRMTHKMUHAKT::request() const {
    AccrualTransferRequest r;
    r.selection = input_.selection;
    r.summary = input_.summary;
    r.choices.voucherDate = ME1->text();
    r.choices.description = ED1->text();
    r.choices.unitCode = ui::codeOf(ComboBox1);
    r.choices.currentAccount = ui::codeOf(ComboBox3).toInt();
    // The voucher kind is the one read at start-up.
    r.preparatory = session_.definitions.MUHFIS == QLatin1String("H");
    r.year = session_.settings.YIL.toInt();
    r.userNo = session_.run.USRNO;
    r.userName = session_.run.user.USRACIK;
    const auto rights = session::applicableRights(session_.rights, session_.definitions.UDUR == QLatin1String("1"),
                                                  QString::fromLatin1(kTransferRight));
    r.mayTransfer = !rights || rights->mayAdd();
    return r;
}

void TFRMTHKMUHAKT::BitBtn4Click() {
    if (!BitBtn4->isEnabled() || !accounting_ || !work_) return;
    try {
        (void)transferAccruals(session_.IBDATABASE(), *accounting_, request());
    } catch (const TransferRefused& e) {
        // Nothing was written; a date typed wrong can be put right here.
        ui::messages().show(this, QString::fromUtf8(e.what()));
        return;
    } catch (const TransferCut& e) {
        ui::messages().show(this, withReason(kCommitCut, e));
        leave(0);
        return;
    } catch (const data::DbError& e) {
        ui::messages().show(this, withReason(kTransferFailed, e));
        leave(0);
        return;
    }
    ui::messages().show(this, QString::fromUtf8(kTransferDone));
    leave(1);
}

void TFRMTHKMUHAKT::BitBtn5Click() { leave(0); }

void TFRMTHKMUHAKT::release() noexcept {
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

void TFRMTHKMUHAKT::leave(int tag) {
    release();
    closeWith(tag);
}

}  // namespace mrx::accounting

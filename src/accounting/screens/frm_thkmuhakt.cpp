/*
 * Builds the accrual transfer screen on TransferScreen. prepare must run before run: it drops any
 * earlier opening, attaches accounting and writes work lines from the accrual summary. Only after
 * that does it fill the choices, date, description and user label. F5 turns the input and the
 * chosen fields into one request for transferAccruals and closes with tag 1 on success; F6 closes
 * with 0.
 */
#include "accounting/screens/frm_thkmuhakt.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/clock.h"
#include "session/session.h"
#include "ui/date_edit.h"
#include "ui/form_kit.h"
#include "ui/messages.h"

namespace mrx::accounting {

namespace {

const QString kWarning = QStringLiteral(
    "DİKKAT! Mükerrer Tahakkuk kaydını önlemek için İlgili Tahakkuk işleminin daha önceden aktarılmadığından "
    "emin olmalısınız.");

QStringList gridRow(const WorkLine& l) {
    return {l.YHKOD, formatMoney(l.TUTAR), formatMoney(l.KDV), l.MHKOD, l.YHADI};
}

}  // namespace

TFRMTHKMUHAKT::TFRMTHKMUHAKT(session::Session& session, QWidget* parent) : TransferScreen(session, parent) {
    buildWidgets();
    applyScheme();
}

void TFRMTHKMUHAKT::buildWidgets() {
    setObjectName(QStringLiteral("FRMTHKMUHAKT"));
    setWindowTitle(QStringLiteral("TAHAKKUK AKTARMA İŞLEMLERİ"));
    makeCommonFields({QStringLiteral("Gelir Kodu"), QStringLiteral("Tutar"), QStringLiteral("K.D.V."),
                      QStringLiteral("Muhasebe Kodu"), QStringLiteral("Hesap Adı")});
    STKUL = ui::namedLabel("STKUL");
    QGridLayout* inputs = captionedFields({{"Yevmiye Tarihi :", ME1},
                                           {"İlgili Birim :", ComboBox1},
                                           {"Fiş Açıklaması :", ED1},
                                           {"Cari Hesap:", ComboBox3},
                                           {"Kullanıcı :", STKUL}});
    ui::layOut(this, body(QStringLiteral("MUHASEBE TAHAKKUK FİŞİ AKTARMA İŞLEMİ"), inputs, "Label1", kWarning),
               {BitBtn4, BitBtn5});
    resize(820, 560);

    connect(BitBtn4, &QPushButton::clicked, this, &TFRMTHKMUHAKT::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFRMTHKMUHAKT::BitBtn5Click);
    addFunctionKey(Qt::Key_F5, BitBtn4);
    addFunctionKey(Qt::Key_F6, BitBtn5);
}

bool TFRMTHKMUHAKT::prepare(const AccrualTransferInput& input) {
    // A kept screen may be prepared again, so the previous opening's work lines and accounting
    // connection are let go first.
    release();
    input_ = input;
    // attach and writeWorkLines each show their own reason; either failing releases whatever had
    // been taken so far.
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

bool TFRMTHKMUHAKT::writeWorkLines() {
    try {
        const reports::dispatch::AccrualSummary& summary = input_.summary;
        // The lines come from the summary alone. Any std::exception here, not only a database
        // error, shows kWorkLinesFailed with its reason.
        work_ = WorkLines::write(
            session_.IBDATABASE(), [&summary](data::Transaction&) { return accrualWorkLines(summary); }, 0);
    } catch (const std::exception& e) {
        ui::messages().show(this, withReason(kWorkLinesFailed, e));
        return false;
    }
    showWorkLines(gridRow);
    return true;
}

void TFRMTHKMUHAKT::fillChoices() {
    const Setup setup = readSetup();
    fillUnitsAndAccounts(setup);
    // BitBtn4Click re-checks this enabled state as well as the attached database and the work
    // lines.
    BitBtn4->setEnabled(setup.choices.transferAllowed);
}

AccrualTransferRequest TFRMTHKMUHAKT::request() const {
    AccrualTransferRequest r;
    // Only the TransferContext part of the request is assigned here; the summary and the choices
    // follow.
    static_cast<TransferContext&>(r) = context(input_.selection);
    r.summary = input_.summary;
    r.choices = voucherChoices();
    return r;
}

void TFRMTHKMUHAKT::BitBtn4Click() {
    if (!BitBtn4->isEnabled() || !accounting_ || !work_) return;
    const AccrualTransferRequest r = request();
    // A refused transfer returns with the screen still open; a cut or failed one has already left
    // with tag 0.
    if (!transferred([&] { (void)transferAccruals(session_.IBDATABASE(), *accounting_, r); }, 0)) return;
    ui::messages().show(this, QString::fromUtf8(kTransferDone));
    leave(1);
}

void TFRMTHKMUHAKT::BitBtn5Click() { leave(0); }

}  // namespace mrx::accounting

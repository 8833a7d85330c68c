/*
 * Holds what the transfer screens share: the session, the attached accounting database and the
 * work lines written for one opening. Subclasses build their widgets with makeCommonFields,
 * captionedFields and body. On opening they call attach, write work_ and fill the combo boxes
 * through readSetup and fillUnitsAndAccounts. A transfer runs through transferred, and exits go
 * through leave, which calls release. The destructor releases as well, so removing the work lines
 * is attempted whenever the screen goes.
 */
#include "accounting/screens/transfer_screen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "accounting/accounting_database.h"
#include "session/rights_rules.h"
#include "session/session.h"
#include "ui/date_edit.h"
#include "ui/form_kit.h"
#include "ui/grid.h"
#include "ui/messages.h"

namespace mrx::accounting {

TransferScreen::TransferScreen(session::Session& session, QWidget* parent)
    : ui::ModalScreen(parent), session_(session) {}

TransferScreen::~TransferScreen() { release(); }

// Must run before body and the fill methods, which use these widgets.
void TransferScreen::makeCommonFields(const QStringList& gridHeadings) {
    ME1 = new ui::TurkishDateEdit;
    ME1->setObjectName(QStringLiteral("ME1"));
    ME1->setCheckedOnLeave(false);  // the transfer refuses a bad date in its own words
    ComboBox1 = ui::namedCombo("ComboBox1");
    ED1 = ui::namedEdit("ED1");
    ComboBox3 = ui::namedCombo("ComboBox3");
    DBGrid1 = ui::makeGrid("DBGrid1", gridHeadings);
    BitBtn4 = ui::namedButton("BitBtn4", QStringLiteral("F5-Aktar"));
    BitBtn5 = ui::namedButton("BitBtn5", QStringLiteral("F6-Vazgeç"));
}

// Each pair becomes one row, with the caption in column 0 and the widget in the stretching column
// 1, in the order given.
QGridLayout* TransferScreen::captionedFields(const std::vector<std::pair<const char*, QWidget*>>& fields) {
    auto* grid = new QGridLayout;
    int row = 0;
    for (const auto& [caption, field] : fields) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption)), row, 0);
        grid->addWidget(field, row++, 1);
    }
    grid->setColumnStretch(1, 1);
    return grid;
}

QVBoxLayout* TransferScreen::body(const QString& title, QLayout* inputs, const char* warningName,
                                  const QString& warning) {
    QLabel* panel = ui::namedLabel("Panel1", title);
    panel->setAlignment(Qt::AlignCenter);
    QFont bold = panel->font();
    bold.setBold(true);
    panel->setFont(bold);
    QLabel* note = ui::namedLabel(warningName, warning);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #b00000"));

    auto* box = new QVBoxLayout;
    box->addWidget(panel);
    box->addLayout(inputs);
    box->addWidget(DBGrid1, 1);
    box->addWidget(note);
    return box;
}

bool TransferScreen::attach() {
    // Without a configured accounting location nothing is attached and the screen does not open.
    if (!readAccountingLocation(session_.store())) {
        ui::messages().show(this, QString::fromUtf8(kNotConfigured));
        return false;
    }
    try {
        // The database stays attached even when the pending check below returns false; callers
        // release it.
        accounting_.emplace(attachAccounting(session_.store(), session_.settings.CHSET));
        // A transfer cut between its two phases is finished (or undone)
        // before anything else; one that cannot be keeps the screen shut.
        const PendingTransfers pending = resolvePendingTransfers(session_.IBDATABASE(), *accounting_);
        // The message is shown whether or not the pending transfer could be resolved.
        if (!pending.message.isEmpty()) ui::messages().show(this, pending.message);
        return pending.resolved;
    } catch (const data::DbError& e) {
        ui::messages().show(this, withReason(kCannotOpenAccounting, e));
        return false;
    }
}

// Expects work_ to be set; the row function is each screen's own gridRow, so the columns differ
// per screen.
void TransferScreen::showWorkLines(QStringList (*row)(const WorkLine&)) {
    std::vector<QStringList> rows;
    for (const WorkLine& l : work_->lines()) rows.push_back(row(l));
    ui::setGridRows(DBGrid1, rows);
}

TransferScreen::Setup TransferScreen::readSetup() {
    Setup setup;
    (void)guardedDb([&] {
        data::Transaction main(session_.IBDATABASE());
        setup.defaults = readDefaults(main);
        main.commit();
        data::Transaction accounting(*accounting_);
        setup.choices = readChoices(accounting, session_.settings.YIL.toInt());
        accounting.commit();
    });
    return setup;
}

std::vector<ui::CodedItem> TransferScreen::codedItems(const std::vector<NamedCode>& codes,
                                                      const std::function<QString(const NamedCode&)>& text) {
    std::vector<ui::CodedItem> items;
    for (const NamedCode& c : codes) items.push_back({c.code, text(c)});
    return items;
}

void TransferScreen::fillUnitsAndAccounts(const Setup& setup) {
    const auto byName = [](const NamedCode& c) { return c.name; };
    ui::fillCoded(ComboBox1, codedItems(setup.choices.units, byName), setup.defaults.BRMKOD);
    // CKOD is matched as text, so 7 is looked up as "7".
    ui::fillCoded(ComboBox3, codedItems(setup.choices.accounts, byName), QString::number(setup.defaults.CKOD));
}

// Vouchers are preparatory when MUHFIS is "H".
bool TransferScreen::preparatory() const { return session_.definitions.MUHFIS == QLatin1String("H"); }

TransferContext TransferScreen::context(const reports::dispatch::Selection& selection) const {
    TransferContext c;
    c.selection = selection;
    c.preparatory = preparatory();
    c.year = session_.settings.YIL.toInt();
    c.userNo = session_.run.USRNO;
    c.userName = session_.run.user.USRACIK;
    const auto rights = session::applicableRights(session_.rights, session_.definitions.UDUR == QLatin1String("1"),
                                                  QString::fromLatin1(kTransferRight));
    // A transfer is allowed when no rights rule applies to kTransferRight, otherwise as that
    // rule's mayAdd says.
    c.mayTransfer = !rights || rights->mayAdd();
    return c;
}

VoucherChoices TransferScreen::voucherChoices() const {
    VoucherChoices v;
    v.voucherDate = ME1->text();
    v.description = ED1->text();
    v.unitCode = ui::codeOf(ComboBox1);
    v.currentAccount = ui::codeOf(ComboBox3).toInt();
    return v;
}

// A refused transfer returns false and keeps the screen open for another try. A cut or a database
// error shows its message, leaves with failedTag and returns false. failureNote is added only to
// the database error's message.
bool TransferScreen::transferred(const std::function<void()>& transfer, int failedTag, const QString& failureNote) {
    try {
        transfer();
        return true;
    } catch (const TransferRefused& e) {
        ui::messages().show(this, QString::fromUtf8(e.what()));
        return false;
    } catch (const TransferCut& e) {
        ui::messages().show(this, withReason(kCommitCut, e));
    } catch (const data::DbError& e) {
        ui::messages().show(this, withReason(kTransferFailed, e) + failureNote);
    }
    leave(failedTag);
    return false;
}

QString TransferScreen::withReason(const char* message, const std::exception& e) {
    // Message "A" with reason "B" gives "A\nB".
    return QString::fromUtf8(message) + '\n' + QString::fromUtf8(e.what());
}

void TransferScreen::release() noexcept {
    if (work_) {
        try {
            // A failed removal is swallowed, so release stays noexcept and work_ is still reset.
            work_->remove(session_.IBDATABASE());
        } catch (const std::exception&) {
            // Left to the desk's clean-up of stale work numbers.
        }
        work_.reset();
    }
    // The accounting database is let go whether or not work lines existed.
    accounting_.reset();
}

void TransferScreen::leave(int tag) {
    release();
    closeWith(tag);
}

}  // namespace mrx::accounting

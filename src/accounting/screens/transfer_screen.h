#pragma once
// What the collection and the accrual transfer screens share: the title
// panel, the voucher date, description, unit and current account fields, the
// work lines' grid, the attached accounting database with the half-done
// transfers finished at opening, the work lines removed on every way out and
// the texts of a failed transfer.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "accounting/transfer/collection_transfer.h"
#include "ui/coded_combo.h"
#include "ui/modal_screen.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace mrx::session {
class Session;
}
namespace mrx::ui {
class TurkishDateEdit;
}

namespace mrx::accounting {

class TransferScreen : public ui::ModalScreen {
    Q_OBJECT
public:
    ~TransferScreen() override;

    // The work number of the lines on show; 0 when none are held.
    [[nodiscard]] int workNumber() const { return work_ ? work_->number() : 0; }

protected:
    TransferScreen(session::Session& session, QWidget* parent);

    // The fields both screens have: ME1, ComboBox1 (spending units), ED1,
    // ComboBox3 (current accounts), the buttons BitBtn4 "F5-Aktar" and
    // BitBtn5 "F6-Vazgeç" and the grid DBGrid1 with its headings.
    void makeCommonFields(const QStringList& gridHeadings);
    // Captions in the first column, their fields stretched in the second.
    [[nodiscard]] static QGridLayout* captionedFields(const std::vector<std::pair<const char*, QWidget*>>& fields);
    // The screen's body: the bold title panel "Panel1", the inputs, the grid
    // and the warning against transferring twice in red under it.
    [[nodiscard]] QVBoxLayout* body(const QString& title, QLayout* inputs, const char* warningName,
                                    const QString& warning);

    // Attaches the accounting database and finishes a transfer left half
    // done; false (said why) when the screen cannot open.
    [[nodiscard]] bool attach();
    void showWorkLines(QStringList (*row)(const WorkLine&));

    struct Setup {
        TransferDefaults defaults;
        AccountingChoices choices;
    };
    // The saved defaults and the accounting database's choices; empty ones
    // after a database failure (shown).
    [[nodiscard]] Setup readSetup();
    // Fills the units and current accounts, the saved ones chosen.
    void fillUnitsAndAccounts(const Setup& setup);
    [[nodiscard]] static std::vector<ui::CodedItem> codedItems(
        const std::vector<NamedCode>& codes, const std::function<QString(const NamedCode&)>& text);

    // The voucher kind is the one read at start-up, not a box on show.
    [[nodiscard]] bool preparatory() const;
    [[nodiscard]] TransferContext context(const reports::dispatch::Selection& selection) const;
    [[nodiscard]] VoucherChoices voucherChoices() const;

    // Runs the transfer: true when it went through. A refusal wrote nothing
    // and keeps the screen open (a date typed wrong can be put right); a
    // failure is shown (`failureNote` after a failed one) and the screen is
    // left with `failedTag`.
    [[nodiscard]] bool transferred(const std::function<void()>& transfer, int failedTag,
                                   const QString& failureNote = {});
    [[nodiscard]] static QString withReason(const char* message, const std::exception& e);

    // Every way out: the work lines removed, the accounting database let go.
    void release() noexcept;
    void leave(int tag);

    session::Session& session_;
    std::optional<data::Database> accounting_;
    std::optional<WorkLines> work_;

    ui::TurkishDateEdit* ME1 = nullptr;
    QComboBox* ComboBox1 = nullptr;  // spending units
    QLineEdit* ED1 = nullptr;
    QComboBox* ComboBox3 = nullptr;  // current accounts
    QTableWidget* DBGrid1 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn5 = nullptr;
};

}  // namespace mrx::accounting

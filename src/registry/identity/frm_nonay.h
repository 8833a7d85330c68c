#pragma once
// TFRMNONAY ("TC Kimlik Sorgu Sonucu"): the answer of the identity query in
// two read-only blocks with the address error line; "F5-Aktar" hands the
// answer over for the open record, "Yazdır" prints it (QRNONAY), "F6-Vazgeç"
// and the title bar leave it.

#include <QVariantMap>

#include <memory>

#include "registry/identity/identity_answer.h"
#include "registry/identity/identity_query.h"
#include "ui/modal_screen.h"

class QLineEdit;

namespace mrx::ui {
struct ScreenContext;
}

namespace mrx::registry::identity {

class TFRMNONAY final : public ui::ModalScreen {
    Q_OBJECT
public:
    TFRMNONAY(session::Session& session, const IdentityAnswer& answer, QWidget* parent = nullptr);

    // After "F5-Aktar": the values for the record (identity_transfer.h).
    [[nodiscard]] const QVariantMap& transfer() const { return transfer_; }

protected:
    // The title bar (and Esc) count as "F6-Vazgeç".
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void onAktar();
    void onYazdir();

    session::Session& session_;
    IdentityAnswer answer_;
    QString dateText_;  // the date of birth in the short date format
    QVariantMap transfer_;
};

// The "NVI" button of a record: the checks in their order (each refusal
// shown), the query through `query` with `parent` disabled meanwhile, its
// answer or message, then TFRMNONAY. Returns its Tag; on 1 `transfer`
// holds the values for the record. The context's values: "TCKNO" as typed,
// "DTAR" (a QDate, invalid when empty).
int runIdentityCheck(QWidget* parent, const ui::ScreenContext& context, IdentityQuery& query,
                     QVariantMap* transfer);

// The same with the workstation's query program (NVIYOL).
int openIdentityCheck(QWidget* parent, const ui::ScreenContext& context);

// For a picture: TFRMNONAY with the answer for the registry record whose
// number is the context's "TEXT" (its TCKNO and DTAR), not shown; nothing
// when the query gives no answer.
[[nodiscard]] std::unique_ptr<QWidget> identityPicture(const ui::ScreenContext& context);

}  // namespace mrx::registry::identity

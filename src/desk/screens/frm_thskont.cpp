/*
 * Lists the collection errors found for the opener's vouchers and lets the user correct them.
 * prepare stores the mode (also used as the tag) and the voucher numbers, then calls FormActivate.
 * FormActivate first calls GECBOSALT on any earlier CollectionControl and drops it, then builds a
 * new one on the database. KONTROLET runs its check into rows_, and showRows fills the grid and
 * shows the release button only when marksShown counts rows. A double-click or a release runs the
 * check again. "ESC-Çıkış" calls GECBOSALT on the control and closes with the tag.
 */
#include "desk/screens/frm_thskont.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <optional>

#include "common/datetime.h"
#include "desk/screens/entry_screen_base.h"
#include "session/audit_after_commit.h"
#include "session/rights_rules.h"
#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/messages.h"
#include "ui/screen_registry.h"

namespace mrx::desk {

namespace {

// The texts follow the nine grid headers in order. A date is always formatted here, even when it
// is not valid.
QStringList rowTexts(const ControlRow& r) {
    return {QString::number(r.KAYNO), QString::number(r.MUKNO),  QString::number(r.THKFISNO),
            formatDate(r.TARIH),      formatMoney(r.TUTAR),      QRGECTHSDURGetText(r.THSDUR),
            QString::number(r.HARNO), r.ACIK,                    QString::number(r.GEC)};
}

}  // namespace

TFRMTHSKONT::TFRMTHSKONT(session::Session& session, ui::ScreenRegistry* screens, QWidget* parent)
    : ui::ModalScreen(parent), session_(session), screens_(screens) {
    buildWidgets();
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, &TFRMTHSKONT::DBGrid1DblClick);
    connect(BitBtn6, &QPushButton::clicked, this, &TFRMTHSKONT::BitBtn6Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TFRMTHSKONT::BitBtn7Click);
    // Only Escape is bound to a key. "İşaretleri Kaldır" is reached by a click alone.
    addFunctionKey(Qt::Key_Escape, BitBtn6);
    applyScheme();
}

TFRMTHSKONT::~TFRMTHSKONT() = default;

void TFRMTHSKONT::buildWidgets() {
    setObjectName(QStringLiteral("FRMTHSKONT"));
    setWindowTitle(QStringLiteral("TAHSİLAT KONTROLÜ"));
    StaticText1 = ui::namedLabel("StaticText1", QStringLiteral("TAHSİLAT HATA LİSTESİ"));
    StaticText1->setAlignment(Qt::AlignCenter);
    QFont title = StaticText1->font();
    title.setBold(true);
    StaticText1->setFont(title);
    Label1 = ui::namedLabel("Label1", QStringLiteral("Düzeltmek İçin Çift Tıklayınız"));
    DBGrid1 = ui::makeGrid("DBGrid1", {QStringLiteral("Sıra"), QStringLiteral("Mük.No"), QStringLiteral("Fiş No"),
                                       QStringLiteral("Tarihi"), QStringLiteral("Tutar"), QStringLiteral("Fiş Türü"),
                                       QStringLiteral("Sicil No"), QStringLiteral("Açıklama"),
                                       QStringLiteral("Mak.No")});
    // The explanation takes the room the number columns leave.
    DBGrid1->horizontalHeader()->setStretchLastSection(false);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    DBGrid1->horizontalHeader()->setSectionResizeMode(7, QHeaderView::Stretch);
    BitBtn6 = ui::namedButton("BitBtn6", QStringLiteral("ESC-Çıkış"));
    BitBtn7 = ui::namedButton("BitBtn7", QStringLiteral("İşaretleri Kaldır"));
    auto* body = new QVBoxLayout;
    body->addWidget(StaticText1);
    body->addWidget(DBGrid1, 1);
    body->addWidget(Label1);
    ui::layOut(this, body, {BitBtn7, BitBtn6});
    resize(900, 560);
}

// The tag is set to the mode, so the screen gives the opener's mode back when "ESC-Çıkış" closes
// it with tag().
void TFRMTHSKONT::prepare(int mode, std::vector<int> listed) {
    mode_ = mode;
    setTag(mode);
    listed_ = std::move(listed);
    FormActivate();
}

void TFRMTHSKONT::FormActivate() {
    // rows_ is emptied first, so a failure to build the control shows an empty list rather than
    // rows from the earlier opening.
    rows_.clear();
    // The rows of an earlier opening go with its work number.
    if (control_) ui::guarded(this, [this] { control_->GECBOSALT(); });
    control_.reset();
    // The check runs only when the control was built without a database error.
    if (guardedDb([this] { control_ = std::make_unique<CollectionControl>(session_.IBDATABASE()); })) KONTROLET();
    // This covers the failure path; on success KONTROLET has already shown the rows, and they are
    // shown again here.
    showRows();
}

void TFRMTHSKONT::KONTROLET() {
    if (!control_) return;
    std::vector<ControlRow> rows;
    // A failed check keeps the previous rows_. After FormActivate that list is empty; after a
    // correction or a release it is the list from before.
    if (guardedDb([&] { rows = control_->check(listed_); })) rows_ = std::move(rows);
    showRows();
}

void TFRMTHSKONT::showRows() {
    std::vector<QStringList> texts;
    texts.reserve(rows_.size());
    for (const ControlRow& r : rows_) texts.push_back(rowTexts(r));
    ui::setGridRows(DBGrid1, texts);
    // The button is visible only while marksShown counts at least one row it could release.
    BitBtn7->setVisible(marksShown(rows_).rows > 0);
}

// When applicableRights returns no rule for the right, the release is allowed. When it returns a
// rule, the release needs that rule's delete permission.
bool TFRMTHSKONT::mayReleaseMarks() const {
    const auto rights = session::applicableRights(session_.rights, session_.definitions.UDUR == QLatin1String("1"),
                                                  QString::fromLatin1(kReleaseMarksRight));
    return !rights || rights->mayDelete();
}

void TFRMTHSKONT::BitBtn7Click() {
    const MarksShown shown = marksShown(rows_);
    // The database is not touched when there is nothing to release or the user says no.
    if (shown.rows == 0 || !ui::messages().ask(this, QString::fromUtf8(kConfirmReleaseMarks))) return;
    (void)guardedDb([&] {
        try {
            // The right is checked here and passed in. A MarksRefused from the call is shown as
            // its own message, inside the database guard.
            const MarksReleased released = releaseMarksWithoutDispatch(session_.IBDATABASE(), shown, mayReleaseMarks());
            // The audit runs after the commit. Any trouble it reports is added to the "released"
            // message instead of replacing it.
            const QString trouble = session::auditAfterCommit(session_, released.audit());
            ui::messages().show(this, session::withAuditTrouble(QString::fromUtf8(kMarksReleased), trouble));
        } catch (const MarksRefused& e) {
            ui::messages().show(this, QString::fromUtf8(e.what()));
        }
    });
    // The check runs again whatever happened, so the list shows the marks as they now stand.
    KONTROLET();
}

void TFRMTHSKONT::DBGrid1DblClick() {
    const int at = ui::gridRow(DBGrid1);
    // A row outside rows_ does nothing; for example, -1 when no row is current.
    if (at < 0 || at >= static_cast<int>(rows_.size())) return;
    // The row is copied because KONTROLET replaces rows_ after the correction screen closes.
    const ControlRow row = rows_[static_cast<std::size_t>(at)];
    // A row without a voucher number has nothing to open.
    if (row.THKFISNO == 0) return;
    std::optional<int> opened;
    // "N" opens the collection screen with HARNO as the record number and the voucher number. "T"
    // opens the instalment screen with TEKSICNO, MUKNO and THSFISNO. Any other status opens
    // nothing, and the check is not run again.
    if (row.THSDUR == QLatin1String("N")) {
        const HandOver h{.THSTEKSICNO = row.HARNO, .THSMUKNO = 0, .TEKMUK = false, .THSADRES = {},
                         .THSFISNO = row.THKFISNO, .THSTARIH = {}};
        opened = ui::openFrom(this, screens_, QStringLiteral("TFRMTAHSIL"), {session_, 1, handOverValues(h)});
    } else if (row.THSDUR == QLatin1String("T")) {
        const QVariantMap values{{QStringLiteral("TEKSICNO"), row.HARNO},
                                 {QStringLiteral("MUKNO"), row.MUKNO},
                                 {QStringLiteral("THSFISNO"), row.THKFISNO}};
        opened = ui::openFrom(this, screens_, QStringLiteral("TFRMTAKTHS"), {session_, 1, values});
    }
    // What the correction changed is shown at once.
    if (opened) KONTROLET();
}

// The same release as in FormActivate happens before closing. The tag is still the mode set by
// prepare.
void TFRMTHSKONT::BitBtn6Click() {
    if (control_) ui::guarded(this, [this] { control_->GECBOSALT(); });
    control_.reset();
    closeWith(tag());
}

}  // namespace mrx::desk

/*
 * Provides the parts the debt list screens share besides their grid. DebtTotals owns the
 * elapsed-time label and the debt, surcharge and grand total labels, and builds the band that
 * shows them. It watches the debt and surcharge totals for double-clicks and passes each one to
 * the callback the screen has set. Free helpers give the elapsed-time text, the due limit for the
 * start month and a progress callback for long reads.
 */
#include "reports/screens/debt_list_kit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

#include <algorithm>

#include "common/clock.h"
#include "reports/debts/debt_filter.h"
#include "session/session.h"
#include "ui/form_kit.h"
#include "ui/report_preview.h"

namespace mrx::reports {

// Milliseconds become seconds with two decimals and a comma separator: 250 gives "0.25", then
// "0,25 Sn".
QString elapsedText(qint64 milliseconds) {
    return QString::number(static_cast<double>(milliseconds) / 1000.0, 'f', 2).replace('.', ',') +
           QStringLiteral(" Sn");
}

DebtTotals::DebtTotals(QObject* parent) : QObject(parent) {
    LSURE = ui::namedLabel("LSURE");
    STBORC = ui::totalLabel("STBORC", 120);
    STGEC = ui::totalLabel("STGEC", 110);
    STTOPLAM = ui::totalLabel("STTOPLAM", 120);
    // Only the debt and surcharge totals are watched, so a double-click on STTOPLAM triggers
    // nothing.
    for (QLabel* total : {STBORC, STGEC}) total->installEventFilter(this);
    reset();
}

QHBoxLayout* DebtTotals::band(const QString& debtCaption) const {
    auto* row = new QHBoxLayout;
    row->addWidget(LSURE);
    row->addStretch();
    const std::pair<QString, QLabel*> totals[] = {
        {debtCaption, STBORC}, {QStringLiteral("Gecikme"), STGEC}, {QStringLiteral("Toplam"), STTOPLAM}};
    for (const auto& [caption, label] : totals) {
        row->addWidget(new QLabel(caption));
        row->addWidget(label);
    }
    return row;
}

void DebtTotals::reset() {
    for (QLabel* total : {STBORC, STGEC, STTOPLAM}) total->setText(QStringLiteral("0"));
}

void DebtTotals::showTime(qint64 milliseconds) { LSURE->setText(elapsedText(milliseconds)); }

// The surcharge is shown as a formatted zero, so the grand total equals the debt until
// showSurcharge runs.
void DebtTotals::showDebt(Money debt) {
    STBORC->setText(formatMoney(debt));
    STGEC->setText(formatMoney(Money()));
    STTOPLAM->setText(formatMoney(debt));
}

void DebtTotals::showSurcharge(Money debt, Money surcharge) {
    STGEC->setText(formatMoney(surcharge));
    STTOPLAM->setText(formatMoney(debt + surcharge));
}

// If the label text does not parse as money, for example right after reset, the result is zero.
Money DebtTotals::debtShown() const { return parseMoney(STBORC->text()).value_or(Money()); }

// The event is passed on to the base filter and not consumed. A callback that is unset is skipped.
bool DebtTotals::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == STBORC && debtClicked) debtClicked();
        if (watched == STGEC && surchargeClicked) surchargeClicked();
    }
    return QObject::eventFilter(watched, event);
}

const QString kReadingDebts = QStringLiteral("Borçlar okunuyor, gecikme bedelleri hesaplanıyor..");

// A CARIYIL or AY of zero or less falls back to today's year or month from the program clock.
QDate debtDueLimit(const session::Session& session) {
    const QDate today = programClock().today();
    const int year = session.run.CARIYIL > 0 ? session.run.CARIYIL : today.year();
    const int month = session.run.AY > 0 ? session.run.AY : today.month();
    return debts::lastDayOfMonth(year, month);
}

std::function<bool(qint64, qint64)> listProgress(QWidget* parent) {
    return ui::reportOutput().progress(parent, kReadingDebts);
}

}  // namespace mrx::reports

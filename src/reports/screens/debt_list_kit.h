#pragma once
// What the debt list screens are built from besides their grid (a
// ListModel over the rows read): the band of the elapsed time
// ("Sn") and the three totals that a double-click fills; the start month's
// last due date and the progress dialog of a long read.

#include <QAbstractTableModel>
#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "common/money.h"

class QHBoxLayout;
class QLabel;
class QTableView;
class QWidget;

namespace mrx::session {
class Session;
}

namespace mrx::reports {

// LSURE, STBORC ("Toplamı"), STGEC and STTOPLAM; a double-click on STBORC
// or STGEC calls `debtClicked` or `surchargeClicked`.
class DebtTotals final : public QObject {
public:
    explicit DebtTotals(QObject* parent);

    QLabel* LSURE = nullptr;
    QLabel* STBORC = nullptr;
    QLabel* STGEC = nullptr;
    QLabel* STTOPLAM = nullptr;
    std::function<void()> debtClicked;
    std::function<void()> surchargeClicked;

    // The band under the list: the time, then the captions and totals.
    [[nodiscard]] QHBoxLayout* band(const QString& debtCaption) const;
    // A new list: the totals back to "0".
    void reset();
    // The time a read took: "0,25 Sn".
    void showTime(qint64 milliseconds);
    // The debt total in STBORC and STTOPLAM, "0,00" in STGEC.
    void showDebt(Money debt);
    // The surcharge total and debt + surcharge.
    void showSurcharge(Money debt, Money surcharge);
    // The debt total shown, 0 while it was not asked for.
    [[nodiscard]] Money debtShown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The text of the elapsed time: seconds with two decimals and "Sn".
[[nodiscard]] QString elapsedText(qint64 milliseconds);

// The last day of the start month: "Vadesi Gelen Borçlar" takes the lines
// due by it.
[[nodiscard]] QDate debtDueLimit(const session::Session& session);
// A progress dialog over a long list read ("İptal" stops it).
[[nodiscard]] std::function<bool(qint64, qint64)> listProgress(QWidget* parent);

extern const QString kReadingDebts;  // the progress dialog's text

}  // namespace mrx::reports

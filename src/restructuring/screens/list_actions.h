#pragma once
// What the restructuring list does to a restructuring, as the
// restructuring logic provides it: handed to the list by whoever registers
// it, so that the list's own reading and filtering stand apart from the
// saving, deleting and cancelling logic.

#include <QString>

#include <functional>
#include <vector>

#include "common/money.h"
#include "data/database.h"
#include "restructuring/plan/restructuring_actions.h"

namespace mrx::restructuring {

struct ListActions {
    std::function<std::vector<int>(data::Database&, const QString& tur, int teksicno)> subscribersOf;
    std::function<QString(data::Database&, const QString& tur, int teksicno, int mukno)> startRefusal;
    std::function<void(data::Database&, const RestructuringKey&, const Actor&, const QString& name)> remove;
    std::function<Money(data::Database&, const RestructuringKey&)> cancellationPaid;
    std::function<QString(const Money& paid)> cancellationNotice;
    std::function<Money(data::Database&, const RestructuringKey&, const Actor&, const QString& name)> cancel;
};

}  // namespace mrx::restructuring

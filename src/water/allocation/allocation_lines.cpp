// The line rules of an allocation's accrual voucher, its instalments and
// the checks before a save.
#include "water/allocation/allocation.h"

#include <algorithm>

#include "common/bad_date.h"

namespace mrx::water::allocation {

namespace {

// The four states that make a stored line untouchable, first that holds.
QString lockedLine(const AllocationLine& l, bool deleting) {
    // Checked in a fixed order, so a line both paid and under enforcement is named as paid. A
    // value of 1 or more in any of the four columns locks the line; a new line has all four at 0
    // and is never locked.
    if (l.THSFISNO >= 1) {
        return deleting ? QStringLiteral("DİKKAT! Bu Kayıt için tahsilat yapılmıştır. silemezsiniz")
                        : QStringLiteral("DİKKAT! Bu Kayıt için tahsilat yapılmıştır. Değişiklik Yapamazsınız.");
    }
    if (l.TAKFISNO >= 1) {
        return deleting ? QStringLiteral("DİKKAT! Bu Kayıt için Taksitlendirme yapılmıştır. Silemezsiniz")
                        : QStringLiteral(
                              "DİKKAT! Bu Kayıt için Taksitlendirme yapılmıştır. Değişiklik Yapamazsınız.");
    }
    if (l.YFISNO >= 1) {
        return deleting ? QStringLiteral("DİKKAT! Bu Kayıt için Yapılandırma Uygulanmıştır. Silemezsiniz.")
                        : QStringLiteral(
                              "DİKKAT! Bu Kayıt için Yapılandırma Uygulanmıştır. Değişiklik Yapamazsınız.");
    }
    if (l.ICRANO >= 1) {
        return deleting ? QStringLiteral("DİKKAT! Bu Kayıt için İcra Takibi Yapılmıştır. Silemezsiniz.")
                        : QStringLiteral("DİKKAT! Bu Kayıt için İcra Takibi Yapılmıştır. Değişiklik Yapamazsınız.");
    }
    return {};
}

bool validIndex(const AllocationWork& w, int i) { return i >= 0 && i < static_cast<int>(w.lines.size()); }

// Applies `change` to line i unless the line is locked.
template <typename Change>
QString changeLine(AllocationWork& w, int i, Change change) {
    if (!validIndex(w, i)) return {};
    AllocationLine& l = w.lines[static_cast<std::size_t>(i)];
    if (QString refusal = editRefusal(l); !refusal.isEmpty()) return refusal;
    QString refusal = change(l);
    // Only a stored line (HARNO drawn) is marked changed, so the save's UPDATE reaches it; a new
    // line is inserted whole and needs no mark.
    if (refusal.isEmpty() && !l.isNew()) l.changed = true;
    return refusal;
}

// The pay day is clamped to the month's length: pay day 30 in a 28-day February gives the 28th.
// With lastDayOfMonth the month's last day is taken whatever payDay holds.
QDate dueOf(int year, int month, const InstalmentRequest& r) {
    const QDate first(year, month, 1);
    const int day = r.lastDayOfMonth ? first.daysInMonth() : std::min(r.payDay, first.daysInMonth());
    return QDate(year, month, day);
}

// Accepted pay days are 1 to 30; 0 (the empty field) and 31 are refused unless the month's last
// day was chosen.
bool payDayWrong(const InstalmentRequest& r) { return !r.lastDayOfMonth && (r.payDay < 1 || r.payDay >= 31); }

// The newest other allocation record holding `number` in `column`.
std::optional<int> newestHolder(data::Transaction& tr, const char* sql, int KAYNO, const QString& number) {
    data::Statement st(tr, sql);
    st.bind("KN", KAYNO).bind("CHZ", number);
    // No other record holds the number, so there is no holder; the caller's ORDER BY makes the
    // first row the newest holder.
    if (!st.next()) return std::nullopt;
    return st.integer("ABONENO");
}

}  // namespace

QString editRefusal(const AllocationLine& line) { return lockedLine(line, false); }
QString deleteRefusal(const AllocationLine& line) { return lockedLine(line, true); }

// The line starts with HARNO 0, so it counts as new, and as typed, so storeLine refuses it while
// its amount is zero.
int addLine(AllocationWork& work) {
    AllocationLine l;
    l.typed = true;
    work.lines.push_back(l);
    return static_cast<int>(work.lines.size()) - 1;
}

QString setCode(data::Transaction& tr, AllocationWork& work, int i, const QString& YHKOD) {
    return changeLine(work, i, [&](AllocationLine& l) -> QString {
        const QString code = YHKOD.trimmed();
        // The code must name a type-1 row of HESKOD; an empty or unknown code leaves the line's
        // code as it was.
        if (code.isEmpty() || code.size() > 2) return kCodeWrong;  // longer than the column
        data::Statement st(tr, "SELECT COUNT(*) SAY FROM HESKOD WHERE TUR='1' AND YHKOD=:YH");
        st.bind("YH", code).one();
        if (st.integer("SAY") == 0) return kCodeWrong;
        l.YHKOD = code;
        return {};
    });
}

QString setAmount(AllocationWork& work, int i, Money TUTAR) {
    return changeLine(work, i, [&](AllocationLine& l) -> QString {
        // Only a negative amount is refused here; zero is taken now and refused for typed lines
        // later, by storeLine.
        if (TUTAR < Money()) return kAmountEmpty;
        l.TUTAR = TUTAR;
        l.KDV = Money();  // allocation charges carry no VAT
        return {};
    });
}

QString setDueDate(AllocationWork& work, int i, const QDate& VTAR) {
    return changeLine(work, i, [&](AllocationLine& l) -> QString {
        l.VTAR = VTAR;
        return {};
    });
}

QString setYearPeriod(AllocationWork& work, int i, const QString& YIL, int DONEM) {
    return changeLine(work, i, [&](AllocationLine& l) -> QString {
        const QString year = YIL.trimmed();
        // A period outside 0 to 99, or a year that is not four digits above 0, leaves the line's
        // year and period as they were, with no refusal text; an empty year is taken and filled
        // later by storeLine.
        if (DONEM < 0 || DONEM > 99 || (!year.isEmpty() && (year.size() != 4 || year.toInt() <= 0))) return {};
        l.YIL = year;
        l.DONEM = DONEM;
        return {};
    });
}

QString storeLine(AllocationWork& work, int i) {
    if (!validIndex(work, i)) return {};
    AllocationLine& l = work.lines[static_cast<std::size_t>(i)];
    if (l.YHKOD.trimmed().isEmpty()) return kCodeEmpty;
    if (l.TUTAR < Money() || (l.typed && l.TUTAR == Money())) return kAmountEmpty;
    // Empty fields take the screen's defaults: the year of the record's date, the work's period
    // and its due date, so every stored line has all three.
    if (l.YIL.isEmpty()) l.YIL = QString::number(work.record.TARIH.year());
    if (l.DONEM == 0) l.DONEM = work.period;
    if (!l.VTAR.isValid()) l.VTAR = work.dueDate;
    return {};
}

QString removeLine(AllocationWork& work, int i) {
    if (!validIndex(work, i)) return {};
    const auto at = work.lines.begin() + i;
    if (QString refusal = deleteRefusal(*at); !refusal.isEmpty()) return refusal;
    // A stored line goes to removed so the save can delete its row; a line never stored just
    // disappears.
    if (!at->isNew()) work.removed.push_back(*at);
    work.lines.erase(at);
    return {};
}

InstalmentPlan planInstalments(const AllocationLine& line, const InstalmentRequest& r, const QDate& operationDate) {
    InstalmentPlan plan;
    // A count of 0 ("Yok") gives an empty plan and no refusal, which makeInstalments treats as
    // nothing to do.
    if (r.count < 1) return plan;
    if (payDayWrong(r) || r.startMonth < 1 || r.startMonth > 12) {
        plan.refusal = kPayDayWrong;
        return plan;
    }
    const Money total = line.TOPLAM();
    const std::int64_t perLira = Money::kUnitsPerLira;
    // Each instalment is the total divided by the count, cut to whole lira, and the remainder goes
    // to the last one. Example: 100.50 in 3 gives 33, 33 and 34.50.
    const Money amount = Money::fromUnits(total.units() / r.count / perLira * perLira);
    const Money rest = std::max(Money(), total - Money::fromUnits(amount.units() * r.count));
    // Instalments start in the line's own year when it has one, else in the operation date's year.
    const int firstYear = line.YIL.toInt() > 0 ? line.YIL.toInt() : operationDate.year();
    for (int i = 1; i <= r.count; ++i) {
        // Months run on from startMonth and wrap into the next year: start 11 with 3 instalments
        // gives steps 10, 11 and 12, so months 11 and 12 of the first year and month 1 of the
        // next.
        const int step = r.startMonth - 1 + (i - 1);
        const int year = firstYear + step / 12;
        const int month = step % 12 + 1;
        AllocationLine l;
        l.YHKOD = line.YHKOD;
        const QDate due = dueOf(year, month, r);
        // A due date earlier than the operation date is moved up to it.
        l.VTAR = due < operationDate ? operationDate : due;
        l.DONEM = month;
        l.YIL = QString::number(year);
        l.TUTAR = i == r.count ? amount + rest : amount;
        l.TAKNO = i;
        plan.lines.push_back(l);
    }
    return plan;
}

QString makeInstalments(AllocationWork& work, int i, const QDate& operationDate) {
    if (!validIndex(work, i)) return {};
    const AllocationLine line = work.lines[static_cast<std::size_t>(i)];
    if (QString refusal = editRefusal(line); !refusal.isEmpty()) return refusal;
    InstalmentPlan plan = planInstalments(line, work.instalments, operationDate);
    if (!plan.refusal.isEmpty() || plan.lines.empty()) return plan.refusal;
    // The replaced line, if stored, is queued for deletion; the instalments are new rows put in
    // its place, so the screen order is kept.
    if (!line.isNew()) work.removed.push_back(line);
    work.lines.erase(work.lines.begin() + i);
    work.lines.insert(work.lines.begin() + i, plan.lines.begin(), plan.lines.end());
    work.record.TAK = work.instalments.count;
    return {};
}

Check KONTROLET(data::Transaction& tr, const AllocationWork& w, bool zeroTotalAccepted) {
    const AllocationRecord& r = w.record;
    const QString meter = r.SAYACNO.trimmed();
    const QString card = r.KARTNO.trimmed();
    // Check 1: a meter number is needed except for a card-only allocation (CKDUR 3). Check 2:
    // Manas also needs a card number unless the allocation is meter-only (CKDUR 2); other makes
    // may leave it empty.
    if (meter.isEmpty() && r.CKDUR != QLatin1String("3")) return {Check::Kind::Refusal, 1, kMeterMissing};
    if (w.make == Make::Manas && card.isEmpty() && r.CKDUR != QLatin1String("2")) {
        return {Check::Kind::Refusal, 2, kCardMissing};
    }
    if (w.total() == Money() && !zeroTotalAccepted) return {Check::Kind::Question, 3, kZeroTotalQuestion};
    if (!meter.isEmpty()) {
        // Check 4: the meter may not appear on any other allocation record, whichever subscriber
        // holds it; the record being edited is left out by its KAYNO.
        if (auto holder = newestHolder(tr,
                                       "SELECT FIRST 1 SAYACNO,ABONENO FROM KSISLEM WHERE KAYNO<>:KN AND SAYACNO=:CHZ"
                                       " ORDER BY TARIH DESC,KAYNO DESC",
                                       r.KAYNO, meter)) {
            return {Check::Kind::Refusal, 4, meterTakenMessage(*holder)};
        }
    }
    if (!card.isEmpty()) {
        auto holder = newestHolder(tr,
                                   "SELECT FIRST 1 KARTNO,ABONENO FROM KSISLEM WHERE KAYNO<>:KN AND KARTNO=:CHZ"
                                   " ORDER BY TARIH DESC,KAYNO DESC",
                                   r.KAYNO, card);
        // Check 5: a card number is refused only when the newest other record holding it belongs
        // to a different subscriber, so the same subscriber's older records may keep it.
        if (holder && *holder != r.ABONENO) return {Check::Kind::Refusal, 5, cardTakenMessage(*holder)};
    }
    // Check 6: the pay day matters only when instalments are chosen and the total is above zero.
    if (w.instalments.count > 0 && w.total() > Money() && payDayWrong(w.instalments)) {
        return {Check::Kind::Refusal, 6, kPayDayWrong};
    }
    // The record's date and every line's due date go into the books: none may be missing or unreadable.
    const bool undatedLine =
        std::any_of(w.lines.begin(), w.lines.end(), [](const AllocationLine& l) { return !l.VTAR.isValid(); });
    if (!r.TARIH.isValid() || undatedLine) return {Check::Kind::Refusal, 7, QString::fromUtf8(kBadDateText)};
    return {};
}

}  // namespace mrx::water::allocation

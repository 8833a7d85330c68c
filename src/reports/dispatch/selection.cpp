/*
 * Builds the parameterised SQL conditions of a dispatch selection. Builder appends conditions,
 * each starting with " AND " and qualified by the target's alias, and collects the named
 * parameters in order. selectionConditions picks the groups of conditions by the `which` bitmask.
 * asWhere and bindTo let callers splice a fragment into a statement and bind it. markingUpdate
 * reuses the same conditions, limited to unmarked rows, to stamp IRSNO.
 */
#include "reports/dispatch/selection.h"

namespace mrx::reports::dispatch {

namespace {

class Builder {
public:
    // An empty alias leaves the columns unqualified.
    explicit Builder(const Target& target) : prefix_(target.alias.empty() ? std::string() : target.alias + ".") {}

    // " AND <alias.column><rest>", its parameters following in order.
    Builder& add(const std::string& column, const std::string& rest) {
        fragment_.sql += " AND " + prefix_ + column + rest;
        return *this;
    }
    // " AND <condition>" as it stands.
    Builder& raw(const std::string& condition) {
        fragment_.sql += " AND " + condition;
        return *this;
    }
    [[nodiscard]] const std::string& prefix() const { return prefix_; }
    Builder& value(const char* name, SqlValue v) {
        fragment_.parameters.emplace_back(name, std::move(v));
        return *this;
    }
    [[nodiscard]] SqlFragment done() { return std::move(fragment_); }

private:
    std::string prefix_;
    SqlFragment fragment_;
};

// The second number of a range counts when it is filled and not 0.
bool closedRange(const Selection& s) { return s.number2 != 0; }

void addRange(Builder& b, const Selection& s, bool documentRange) {
    switch (s.type) {
    case ReportType::Daily:
        // laterToo widens the day to that date and every later one.
        b.add("TARIH", s.laterToo ? ">=:TAR1" : "=:TAR1").value("TAR1", s.date1);
        break;
    case ReportType::DateRange:
        if (s.date2.isValid()) {
            b.add("TARIH", " BETWEEN :TAR AND :TAR1").value("TAR", s.date1).value("TAR1", s.date2);
        } else {
            b.add("TARIH", ">=:TAR1").value("TAR1", s.date1);
        }
        break;
    case ReportType::ReceiptRange:
        if (closedRange(s)) {
            b.add("MAKNO", " BETWEEN :MAK1 AND :MAK2").value("MAK1", s.number1).value("MAK2", s.number2);
        } else {
            b.add("MAKNO", ">=:MAK1").value("MAK1", s.number1);
        }
        // Unless allYears is set, the receipt range also starts at 1 January of s.year.
        if (!s.allYears) b.add("TARIH", ">=:TAR1").value("TAR1", QDate(s.year, 1, 1));
        break;
    case ReportType::VoucherRange:
        if (closedRange(s)) {
            // The voucher range tests THKFISNO; parameter names repeat across cases, but a call
            // only runs one case, so they never clash.
            b.add("THKFISNO", " BETWEEN :TFN1 AND :TFN2").value("TFN1", s.number1).value("TFN2", s.number2);
        } else {
            b.add("THKFISNO", ">=:TFN").value("TFN", s.number1);
        }
        if (!s.allYears) b.add("TARIH", ">=:TAR1").value("TAR1", QDate(s.year, 1, 1));
        break;
    case ReportType::DocumentRange:
        // With documentRange false a document range adds no condition at all; receiptRange relies
        // on this.
        if (!documentRange) break;
        if (closedRange(s)) {
            b.add("BELGENO", " BETWEEN :TFN1 AND :TFN2").value("TFN1", s.number1).value("TFN2", s.number2);
        } else {
            b.add("BELGENO", ">=:TFN").value("TFN", s.number1);
        }
        break;
    }
}

}  // namespace

std::string SqlFragment::asWhere() const {
    static constexpr std::string_view kAnd = " AND ";
    // A fragment that does not start with " AND ", an empty one included, is returned unchanged,
    // so no bare "WHERE" is produced.
    if (sql.compare(0, kAnd.size(), kAnd) != 0) return sql;
    return "WHERE " + sql.substr(kAnd.size());
}

void SqlFragment::bindTo(data::Statement& st) const {
    for (const auto& [name, value] : parameters) {
        // std::visit calls bind with the value's actual alternative type.
        std::visit([&st, &name](const auto& v) { st.bind(name, v); }, value);
    }
}

SqlFragment selectionConditions(const Selection& s, const Target& target, unsigned which, bool documentRange) {
    Builder b(target);
    // Each bit is tested on its own, so the conditions always come in this fixed order whatever
    // the mask.
    if (which & DeskCollections) b.add("VEZ", "='E'");
    if ((which & RevenueType) && s.typeChosen()) b.add("TUR", "=:TU").value("TU", s.revenueType);
    if (which & Range) addRange(b, s, documentRange);
    if ((which & PaymentType) && !s.paymentType.isEmpty()) {
        b.add(target.paymentColumn, "=:OT").value("OT", s.paymentType);
    }
    // A negative desk or user number adds no condition; the desk also needs deskMode.
    if ((which & Desk) && s.deskMode && s.desk >= 0) b.add("VEZNO", "=:VZN").value("VZN", s.desk);
    if ((which & User) && s.user >= 0) b.add("USRNO", "=:UN").value("UN", s.user);
    // A non-zero markedWith takes precedence: rows carrying that IRSNO are chosen instead of the
    // unmarked ones.
    if ((which & OpenOnly) && s.markedWith != 0) {
        b.add("IRSNO", "=:IRM").value("IRM", s.markedWith);
    } else if ((which & OpenOnly) && s.openOnly) {
        const std::string irsno = b.prefix() + "IRSNO";
        // Unmarked means IRSNO null or 0.
        b.raw("(" + irsno + " IS NULL OR " + irsno + "=0)");
    }
    // The kind is a character: compared as one, so that no other kind can
    // fail a conversion.
    if ((which & Internet) && s.internetOnly) b.raw("(" + b.prefix() + "THKTUR='6')");
    return b.done();
}

SqlFragment markingUpdate(const Selection& selection, const char* table, unsigned which) {
    // The copy forces openOnly and clears markedWith, so the update touches only unmarked rows and
    // never renumbers rows already marked.
    Selection open = selection;
    open.openOnly = true;
    open.markedWith = 0;
    SqlFragment update = selectionConditions(open, Target{}, which | OpenOnly);
    // OpenOnly always adds the IRSNO test, so this UPDATE always has a WHERE; the caller binds
    // :IR, which the fragment does not hold.
    update.sql = std::string("UPDATE ") + table + " SET IRSNO=:IR " + update.asWhere();
    return update;
}

}  // namespace mrx::reports::dispatch

/*
 * Checks how selectionConditions turns a dispatch Selection into a SqlFragment, which holds SQL
 * conditions joined by AND plus named parameters, and how markingUpdate builds the UPDATE that
 * stamps TAHSIL rows with a dispatch number. Each case starts from base(), a selection for 13
 * December 2026 in working year 2026, and changes it through with(). Every case checks two things:
 * the WHERE text from asWhere, and the parameters in the order they are stored, which
 * shownParameters renders.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include <string>

#include "reports/dispatch/selection.h"

namespace mrx::reports::dispatch {
namespace {

// "NAME=value" per parameter in binding order, dates as yyyy-MM-dd.
std::string shownParameters(const SqlFragment& f) {
    // The parameters are walked in their stored order, so the expected string also checks binding
    // order. Each value holds an int, a QString or a QDate; a value of any other type would show
    // as "NAME=" with nothing after it.
    QStringList out;
    for (const auto& [name, value] : f.parameters) {
        QString text;
        if (const int* i = std::get_if<int>(&value)) text = QString::number(*i);
        if (const QString* s = std::get_if<QString>(&value)) text = '\'' + *s + '\'';
        if (const QDate* d = std::get_if<QDate>(&value)) text = d->toString(Qt::ISODate);
        out << QString::fromStdString(name) + '=' + text;
    }
    return out.join(' ').toStdString();
}

// The type is left at its default, which the first case shows produces the single-day TARIH=:TAR1
// condition. The year matters only where a range is limited to the working year.
Selection base() {
    Selection s;
    s.date1 = QDate(2026, 12, 13);
    s.year = 2026;
    return s;
}

struct Case {
    const char* why;
    Selection selection;
    const char* sql;
    const char* parameters;
};

// The parameter is a plain function pointer, so only lambdas without captures can be passed.
Selection with(void (*change)(Selection&)) {
    Selection s = base();
    change(s);
    return s;
}

TEST(DispatchSelection, ConditionsAndParameterOrder) {
    const Case cases[] = {
        {"daily, nothing else chosen", base(), "WHERE TH.VEZ='E' AND TH.TARIH=:TAR1", "TAR1=2026-12-13"},
        {"daily with later days", with([](Selection& s) { s.laterToo = true; }),
         "WHERE TH.VEZ='E' AND TH.TARIH>=:TAR1", "TAR1=2026-12-13"},
        {"date range closed", with([](Selection& s) {
             s.type = ReportType::DateRange;
             s.date1 = QDate(2026, 12, 1);
             s.date2 = QDate(2026, 12, 13);
         }),
         "WHERE TH.VEZ='E' AND TH.TARIH BETWEEN :TAR AND :TAR1", "TAR=2026-12-01 TAR1=2026-12-13"},
        {"date range without end: from the start on", with([](Selection& s) { s.type = ReportType::DateRange; }),
         "WHERE TH.VEZ='E' AND TH.TARIH>=:TAR1", "TAR1=2026-12-13"},
        {"receipt range in the working year", with([](Selection& s) {
             // Here TAR1 comes from year, not from date1: year 2026 binds as 2026-01-01, which
             // limits the receipt numbers to the working year.
             s.type = ReportType::ReceiptRange;
             s.number1 = 100;
             s.number2 = 250;
         }),
         "WHERE TH.VEZ='E' AND TH.MAKNO BETWEEN :MAK1 AND :MAK2 AND TH.TARIH>=:TAR1",
         "MAK1=100 MAK2=250 TAR1=2026-01-01"},
        {"receipt range open, all years", with([](Selection& s) {
             // With allYears the date condition is dropped. Because number2 is unset, the BETWEEN
             // form becomes the open-ended >= form.
             s.type = ReportType::ReceiptRange;
             s.number1 = 100;
             s.allYears = true;
         }),
         "WHERE TH.VEZ='E' AND TH.MAKNO>=:MAK1", "MAK1=100"},
        {"document range closed; all years has no say", with([](Selection& s) {
             s.type = ReportType::DocumentRange;
             s.number1 = 7;
             s.number2 = 9;
         }),
         "WHERE TH.VEZ='E' AND TH.BELGENO BETWEEN :TFN1 AND :TFN2", "TFN1=7 TFN2=9"},
        {"document range open", with([](Selection& s) {
             s.type = ReportType::DocumentRange;
             s.number1 = 7;
         }),
         "WHERE TH.VEZ='E' AND TH.BELGENO>=:TFN", "TFN=7"},
        {"every narrowing chosen, in order", with([](Selection& s) {
             // The expected text fixes the order of conditions: TUR comes before the date, then
             // ODTUR, VEZNO, USRNO, and the open-only IRSNO test last. The parameters follow the
             // same order, and the open-only test binds none.
             s.revenueType = "1";
             s.paymentType = "K";
             s.deskMode = true;
             s.desk = 2;
             s.user = 5;
             s.openOnly = true;
         }),
         "WHERE TH.VEZ='E' AND TH.TUR=:TU AND TH.TARIH=:TAR1 AND TH.ODTUR=:OT AND TH.VEZNO=:VZN AND TH.USRNO=:UN"
         " AND (TH.IRSNO IS NULL OR TH.IRSNO=0)",
         "TU='1' TAR1=2026-12-13 OT='K' VZN=2 UN=5"},
        {"a desk chosen without desk mode is no condition", with([](Selection& s) {
             // User 0 still produces a condition, so zero counts as a real user number here. The
             // desk is ignored because deskMode is false.
             s.desk = 2;
             s.user = 0;
         }),
         "WHERE TH.VEZ='E' AND TH.TARIH=:TAR1 AND TH.USRNO=:UN", "TAR1=2026-12-13 UN=0"},
        {"revenue type 0 is all types", with([](Selection& s) { s.revenueType = "0"; }),
         "WHERE TH.VEZ='E' AND TH.TARIH=:TAR1", "TAR1=2026-12-13"},
        {"the rows a dispatch marked, in place of the open ones", with([](Selection& s) {
             // markedWith replaces the open-only test with IRSNO=:IRM, so a batch that has already
             // been marked is read back by its dispatch number.
             s.openOnly = true;
             s.user = 5;
             s.markedWith = 41;
         }),
         "WHERE TH.VEZ='E' AND TH.TARIH=:TAR1 AND TH.USRNO=:UN AND TH.IRSNO=:IRM", "TAR1=2026-12-13 UN=5 IRM=41"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Target{"TH"} prefixes every column with TH. All asks for every group of conditions,
        // including the VEZ='E' test.
        const SqlFragment f = selectionConditions(c.selection, Target{"TH"}, All);
        EXPECT_EQ(f.asWhere(), c.sql);
        EXPECT_EQ(shownParameters(f), c.parameters);
    }
}

TEST(DispatchSelection, BareColumnsForTheMarkingUpdate) {
    Selection s = with([](Selection& x) {
        x.revenueType = "1";
        x.openOnly = true;
        x.paymentType = "N";
    });
    // An empty Target leaves the columns bare, which is the form the UPDATE on TAHSIL needs.
    const SqlFragment f = selectionConditions(s, Target{}, All);
    EXPECT_EQ(f.asWhere(), "WHERE VEZ='E' AND TUR=:TU AND TARIH=:TAR1 AND ODTUR=:OT AND (IRSNO IS NULL OR IRSNO=0)");
    // A selection read back by its dispatch number still marks open rows only.
    s.markedWith = 41;
    // markingUpdate ignores markedWith and keeps the open-only test, so rows already carrying a
    // dispatch number are never re-marked.
    EXPECT_EQ(markingUpdate(s).sql, "UPDATE TAHSIL SET IRSNO=:IR WHERE VEZ='E' AND TUR=:TU AND TARIH=:TAR1 AND ODTUR=:OT"
                                    " AND (IRSNO IS NULL OR IRSNO=0)");
}

TEST(DispatchSelection, RefundsAndReceiptRangeTakeTheirOwnColumns) {
    Selection s = with([](Selection& x) {
        x.type = ReportType::DocumentRange;
        x.number1 = 3;
        x.paymentType = "N";
        x.deskMode = true;
        x.desk = 1;
    });
    // The refund table names its payment type ODETUR.
    EXPECT_EQ(selectionConditions(s, Target{"O", "ODETUR"}, PaymentType | Desk | User).sql,
              " AND O.ODETUR=:OT AND O.VEZNO=:VZN");
    // The printed receipt range is not narrowed by document numbers.
    const SqlFragment f = selectionConditions(s, Target{"TH"}, RevenueType | Range | PaymentType | Desk | User, false);
    // asWhere replaces the leading " AND " of sql with "WHERE". Range is in the mask, but the
    // trailing false drops the document-number condition. VEZ='E' is absent because, in these
    // cases, it comes only with All.
    EXPECT_EQ(f.asWhere(), "WHERE TH.ODTUR=:OT AND TH.VEZNO=:VZN");
    EXPECT_EQ(shownParameters(f), "OT='N' VZN=1");
    // An empty mask yields no conditions, and asWhere then returns an empty string rather than a
    // bare WHERE.
    EXPECT_EQ(selectionConditions(s, Target{"TH"}, 0).asWhere(), "");
}

}  // namespace
}  // namespace mrx::reports::dispatch

/*
 * Table-driven checks of the entry screens' pure rules, with no database or widgets involved. The
 * checks cover the due-state text of a voucher line against a fixed moment, the one-line address
 * built from its parts, and the code-to-name lookups shown in the grids. Each table feeds one loop
 * of EXPECT_EQ calls, so adding a row adds a check.
 */
#include <gtest/gtest.h>

#include <vector>

#include "desk/entry/entry_rules.h"

namespace mrx::desk {
namespace {

// Now is fixed at 15.03.2026 10:00, so every due date below sits at a known distance from it. The
// first four rows show the order in which the line's fields are tried: enforcement, then
// instalment, then receipt, then the due date.
TEST(VadeDurumu, Table) {
    const DateTime now = DateTime::of(QDate(2026, 3, 15), QTime(10, 0));
    struct Case {
        const char* name;
        VoucherLineState line;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"enforcement wins over everything", {5, 9, QDate(2026, 1, 1), 3, 0}, "İcra"},
        {"instalment before receipt", {5, 9, QDate(2026, 1, 1), 0, 0}, "Taksit"},
        {"receipt number", {5, 0, QDate(2026, 1, 1), 0, 0}, "Ödendi"},
        {"overdue and open", {0, 0, QDate(2026, 3, 1), 0, 0}, "V.Geçmiş"},
        // Now minus one day is 14.03. 10:00; the 14th starts before that.
        {"due the day before yesterday's hour", {0, 0, QDate(2026, 3, 14), 0, 0}, "V.Geçmiş"},
        {"due today", {0, 0, QDate(2026, 3, 15), 0, 0}, ""},
        {"due tomorrow", {0, 0, QDate(2026, 3, 16), 0, 0}, ""},
        {"overdue but paid", {0, 0, QDate(2026, 3, 1), 0, 77}, ""},
        {"no due date", {0, 0, QDate(), 0, 0}, ""},
        {"negative numbers count as none", {-1, -1, QDate(), -1, 0}, ""},
    };
    for (const Case& c : cases) {
        // Streaming the case name makes a failing row name itself in the output.
        EXPECT_EQ(vadeDurumu(c.line, now), QString::fromUtf8(c.expected)) << c.name;
    }
}

// Now minus one day is compared with the start of the due day. At 00:00 the two are equal, so the
// line is not yet overdue; at 00:01 they differ by one minute, and it is.
TEST(VadeDurumu, TheDayBeforeCountsOnlyAfterTheHourHasPassed) {
    const VoucherLineState line{0, 0, QDate(2026, 3, 14), 0, 0};
    EXPECT_EQ(vadeDurumu(line, DateTime::of(QDate(2026, 3, 15), QTime(0, 0))), "");
    EXPECT_EQ(vadeDurumu(line, DateTime::of(QDate(2026, 3, 15), QTime(0, 1))), "V.Geçmiş");
}

// A field holding only spaces counts as empty, as the third row shows. A wholly empty address
// gives an empty string, not stray separators.
TEST(AddressText, EachPartOnlyWhenItsFieldIsFilled) {
    struct Case {
        AddressFields a;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {{"Merkez", "Ana Cad.", "5", "Lale Apt.", "C", "2"}, "Merkez Ana Cad. K.No:5 Lale Apt. B:C D.No:2"},
        {{"Merkez", "", "5", "", "", "2"}, "Merkez K.No:5 D.No:2"},
        {{"Merkez", "  ", " ", "", "", ""}, "Merkez"},
        {{"", "", "", "", "", ""}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(addressText(c.a), QString::fromUtf8(c.expected));
}

// One table serves three lookups through a function pointer. Each unknown or empty code must give
// an empty string rather than the code itself.
TEST(GridTexts, CodesAndUnknownCodes) {
    struct Case {
        QString (*name)(const QString&);
        const char* code;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {revenueTypeName, "1", "Su"},           {revenueTypeName, "5", "Ç.T.V"},
        {revenueTypeName, "7", "Sulama"},       {revenueTypeName, "8", ""},
        {registryKindName, "T", "Tüzel"},       {registryKindName, "K", "Kamu"},
        {registryKindName, "X", ""},            {paymentTypeName, "K", "Kredi Kartı"},
        {paymentTypeName, "W", "Internet"},     {paymentTypeName, "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.name(QString::fromUtf8(c.code)), QString::fromUtf8(c.expected)) << c.code;
}

}  // namespace
}  // namespace mrx::desk

/*
 * Holds a table of monthly index changes in hundredths of a percent and turns it into a
 * coefficient per due month and an uplifted total. indexChange looks up one month. TEFEHESAPLA
 * walks month by month from a due month to kLastIndexYear/kLastIndexMonth and sums those lookups.
 * upliftedAmount adds principal times coefficient to the principal, and DETHESAPLA applies that to
 * every due date of a map and sums the results. Nothing is shared but the constant table.
 */
#include "restructuring/plan/price_index.h"

#include <array>
#include <climits>

namespace mrx::restructuring {

namespace {

// Row 0 of kChanges is this year, so year Y is row Y - kFirstYear.
constexpr int kFirstYear = 1993;
// Marks a month with no value; indexChange turns it into nothing, so the walk counts it as 0.
constexpr int kNone = INT_MIN;

// Hundredths of a percent, one row a year from 1993, January to December.
constexpr std::array<std::array<int, 12>, 22> kChanges{{
    {500, 520, 480, 260, 290, 230, 470, 380, 400, 360, 640, 290},                       // 1993
    {530, 1010, 850, 3280, 900, 190, 90, 270, 540, 690, 640, 830},                      // 1994
    {870, 700, 610, 390, 170, 130, 240, 290, 480, 440, 430, 410},                       // 1995
    {980, 580, 700, 810, 410, 270, 240, 380, 510, 550, 510, 390},                       // 1996
    {560, 620, 600, 550, 520, 340, 530, 530, 630, 670, 560, 540},                       // 1997
    {650, 460, 400, 400, 330, 160, 250, 240, 530, 410, 340, 250},                       // 1998
    {360, 340, 400, 530, 320, 180, 400, 330, 590, 470, 410, 680},                       // 1999
    {580, 410, 310, 240, 170, 30, 100, 90, 230, 280, 240, 190},                         // 2000
    {230, 260, 1010, 1440, 630, 290, 330, 350, 540, 670, 420, 410},                     // 2001
    {420, 260, 190, 180, 40, 120, 270, 210, 310, 310, 160, 260},                        // 2002
    {560, 310, 320, 180, -60, -190, -50, -20, 10, 60, 170, 60},                         // 2003
    {260, 160, 210, 260, 0, -110, -150, 80, 180, 320, 80, 10},                          // 2004
    {-41, 11, 126, 121, 20, -48, -74, 104, 78, 68, -95, -4},                            // 2005
    {196, 26, 25, 194, 277, 402, 86, -75, -23, 45, -29, -12},                           // 2006
    {-5, 95, 97, 80, 39, -11, 6, 85, 102, -13, 89, 15},                                 // 2007
    {42, 256, 317, 450, 212, 32, 125, -234, -90, 57, -3, -354},                         // 2008
    {23, 117, 29, 65, -5, 94, -71, 42, 62, 28, 129, 66},                                // 2009
    {58, 166, 194, 235, -115, -50, -16, 115, 51, 121, -31, 131},                        // 2010
    {236, 172, 122, 61, 15, 1, -3, 176, 155, 160, 65, 100},                             // 2011
    {38, -9, 36, 8, 53, -149, -31, 26, 103, 17, 166, -12},                              // 2012
    {-18, -13, 81, -51, 100, 146, 99, 4, 88, 69, 62, 111},                              // 2013
    {332, 138, 74, 9, -52, 6, 73, 42, kNone, kNone, kNone, kNone},                      // 2014
}};

}  // namespace

std::optional<int> indexChange(int year, int month) {
    // The upper bound follows the table's 22 rows, so 1993 to 2014 pass and 2015 fails; month 0 or
    // 13 fails before any lookup.
    if (month < 1 || month > 12 || year < kFirstYear || year >= kFirstYear + static_cast<int>(kChanges.size())) {
        return std::nullopt;
    }
    // Example: March 1994 is row 1, column 2, which gives 850.
    const int value = kChanges[static_cast<std::size_t>(year - kFirstYear)][static_cast<std::size_t>(month - 1)];
    // The last four entries of the 2014 row are kNone, so September 2014 gives nothing even though
    // its year is in range.
    if (value == kNone) return std::nullopt;
    return value;
}

Money TEFEHESAPLA(int year, int month) {
    // Months before the table start count 0: start the walk at its first month.
    if (year < kFirstYear) {
        year = kFirstYear;
        month = 1;
    }
    // The sum is kept in 64 bits and rounded only once, after the walk.
    std::int64_t hundredths = 0;
    // The end month is inclusive. A start after April 2014 never enters the loop and gives 0.
    // Example: March 2014 adds 74 and then 9, and stops at May; 83 units is 0.0083, which rounds
    // to 0.01.
    while (year < kLastIndexYear || (year == kLastIndexYear && month <= kLastIndexMonth)) {
        hundredths += indexChange(year, month).value_or(0);
        // December rolls over to January of the next year.
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    // Hundredths of a percent over 100 are ten-thousandths: exactly an
    // amount's units.
    return Money::fromUnits(hundredths).roundedToKurus();
}

Money upliftedAmount(Money anaborc, Money coefficient) {
    // The coefficient's units over kUnitsPerLira scale the principal. Example: 1000.00 with 0.06
    // (600 units) gives 60.00 plus 1000.00, which is 1060.00.
    return anaborc.multipliedExactly(1, coefficient.units(), Money::kUnitsPerLira).plusSaturated(anaborc);
}

Money DETHESAPLA(const std::map<QDate, Money>& principalByDueDate) {
    Money sum;
    // The map runs in ascending due-date order. Each entry gets its own coefficient, so two dates
    // in one month compute the same coefficient twice, and the per-date results keep their
    // ten-thousandths until the final rounding.
    for (const auto& [due, principal] : principalByDueDate) {
        sum = sum.plusSaturated(upliftedAmount(principal, TEFEHESAPLA(due.year(), due.month())));
    }
    return sum.roundedToKurus();
}

}  // namespace mrx::restructuring

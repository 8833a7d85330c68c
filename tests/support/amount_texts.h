#pragma once
// Amount texts as a cashier may type or paste them, with what every amount
// field makes of them: the amount, or the refusal. The comma is the decimal
// separator; a full stop only separates groups of three lira digits. One
// table serves the parser and every screen that takes an amount.

#include <cstdint>
#include <optional>
#include <vector>

namespace mrx::test {

struct AmountText {
    const char* text;
    std::optional<std::int64_t> units;  // ten-thousandths of a lira; nothing: refused
    const char* why;
};

inline const std::vector<AmountText>& amountTexts() {
    static const std::vector<AmountText> table = {
        // Turkish
        {"150,50", 1505000, "decimal comma"},
        {"150,5", 1505000, "one decimal"},
        {"150", 1500000, "whole lira"},
        {",50", 5000, "no lira digits"},
        {"150,", 1500000, "a comma with nothing after it"},
        {" 25,75 ", 257500, "spaces around"},
        {"0", 0, "zero"},
        // dotted
        {"1.500,50", 15005000, "thousands separator"},
        {"12.345.678,90", 123456789000, "several groups"},
        {"1.500", 15000000, "a group of three is thousands, not decimals"},
        {"150.50", std::nullopt, "a full stop as the decimal point"},
        {"1.5", std::nullopt, "a group of one digit"},
        {"1.5000", std::nullopt, "a group of four digits"},
        {"1500.000", std::nullopt, "more than three digits before the first group"},
        {"0.500", std::nullopt, "a grouped amount cannot start with 0"},
        {".500", std::nullopt, "no digits before the full stop"},
        {"1..500", std::nullopt, "two full stops"},
        {"1.500.", std::nullopt, "a full stop at the end"},
        {"1,500.00", std::nullopt, "the English form"},
        {"1,2,3", std::nullopt, "two commas"},
        // signed
        {"-0,50", -5000, "a negative amount reads (fields taking only 0 or more refuse it)"},
        {"-1.500,00", -15000000, "negative and grouped"},
        {"+5", std::nullopt, "a plus sign"},
        {"--5", std::nullopt, "two minus signs"},
        {"5-", std::nullopt, "a trailing minus"},
        // decimals
        {"1,2345", 12345, "four decimals, the unit of an amount"},
        {"1,23456", std::nullopt, "too many decimals"},
        {"99999999999999,99", 999999999999999900, "fourteen lira digits"},
        {"100000000000000", std::nullopt, "fifteen lira digits"},
        // empty
        {"", std::nullopt, "empty"},
        {"   ", std::nullopt, "only spaces"},
        {"-", std::nullopt, "only a sign"},
        {",", std::nullopt, "only a comma"},
        // letters
        {"abc", std::nullopt, "letters"},
        {"12a", std::nullopt, "a letter after digits"},
        {"1,5TL", std::nullopt, "a currency after the amount"},
        {"1e3", std::nullopt, "an exponent"},
        {"1 500", std::nullopt, "a space inside"},
        {"\xd9\xa1\xd9\xa2", std::nullopt, "Arabic-Indic digits"},
    };
    return table;
}

// Empty or only spaces: fields give that their own meaning (the amount to
// collect reads it as everything picked, the surcharge box as 0).
[[nodiscard]] inline bool isBlankText(const char* text) {
    for (const char* c = text; *c != '\0'; ++c)
        if (*c != ' ') return false;
    return true;
}

}  // namespace mrx::test

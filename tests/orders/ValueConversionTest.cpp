/*
 * Checks the conversions between spreadsheet cell values and whole numbers, number-to-text
 * formatting, and the caption a row number gets. Each test walks a table of inputs with expected
 * results and prints the failing input.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "orders/AddOrderRow.h"
#include "orders/ValueConversion.h"

namespace {

// Ties go to the even neighbour, so 0.5 becomes 0, 1.5 becomes 2 and 2.5 becomes 2. Infinity, NaN
// and 1e19, which lies past the long long range, give no value.
TEST(ValueConversion, NumbersRoundHalfToEven) {
    const std::pair<double, std::optional<long long>> cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {0.49, 0},
        {2.51, 3},
        {3.0, 3},
        {-3.0, -3},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {1e19, std::nullopt},
    };
    for (const auto& [number, expected] : cases) {
        EXPECT_EQ(IntegerFromNumber(number), expected) << number;
    }
}

// Only surrounding blanks and one sign may accompany the digits. Anything else gives no value, as
// does a number that overflows long long.
TEST(ValueConversion, TextMustSpellAWholeNumber) {
    const std::pair<const char*, std::optional<long long>> cases[] = {
        {"7", 7},
        {"  7 ", 7},
        {"\t-3", -3},
        {"+4", 4},
        {"007", 7},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"7a", std::nullopt},
        {"1,000", std::nullopt},
        {"+-1", std::nullopt},
        {"- 1", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"七", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(IntegerFromText(text), expected) << '"' << text << '"';
    }
}

// Negative zero prints as 0, and whole values print without a decimal point or trailing zeros.
TEST(ValueConversion, WholeNumbersShowNoFraction) {
    const std::pair<double, const char*> cases[] = {
        {3.0, "3"},   {-12.0, "-12"},         {0.0, "0"},     {-0.0, "0"}, {1.5, "1.5"},
        {0.1, "0.1"}, {1234567.0, "1234567"}, {2.25, "2.25"},
    };
    for (const auto& [number, expected] : cases) {
        EXPECT_EQ(TextFromNumber(number), expected) << number;
    }
}

// Numbers shorter than four digits are padded with leading spaces; longer numbers are shown in
// full, never cut.
TEST(RowCaption, RightAlignedInFourPlacesThenFullWidth) {
    const std::pair<int, const char*> cases[] = {
        {1, "   1"}, {12, "  12"}, {9999, "9999"}, {10000, "10000"}, {123456, "123456"},
    };
    for (const auto& [number, expected] : cases) EXPECT_EQ(FormatCaption(number), expected);
}

}  // namespace

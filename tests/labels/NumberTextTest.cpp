/*
 * Tests the two number readers and the MUL list splitter with tables of texts and expected
 * results. LeadingInteger skips blanks, takes an optional sign and the digits after it, and stops
 * at the first other character. It gives 0 when there are no digits and nothing when the value
 * leaves the 32-bit range. StrictWholeNumber accepts a text only when the whole text is such a
 * number. SplitMulList splits at ';' only, takes the name before the first '*' and reads the rest
 * with the leading-integer rules.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "labels/MulList.h"
#include "labels/NumberText.h"

namespace {

struct NumberCase {
    std::string name;
    std::string text;
    std::optional<std::int32_t> leading;
    std::optional<std::int32_t> strict;
};

// Names the case in GoogleTest's output instead of dumping its fields.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class NumberTextCase : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberTextCase, BothReaders) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(LeadingInteger(c.text), c.leading);
    EXPECT_EQ(StrictWholeNumber(c.text), c.strict);
}

// Leading zeros do not count toward the range, so fifteen digits still give 42. The 21 digits
// before the 'x' give nothing, even though the reader would stop at the 'x'.
INSTANTIATE_TEST_SUITE_P(
    Readers, NumberTextCase,
    testing::Values(
        NumberCase{"Plain", "450", 450, 450},
        NumberCase{"LeadingBlanksAndSign", " \t-12", -12, -12}, NumberCase{"PlusSign", "+7", 7, 7},
        NumberCase{"TrailingLetters", "12 pcs", 12, std::nullopt},
        NumberCase{"TrailingBlank", "12 ", 12, std::nullopt},
        NumberCase{"LettersOnly", "abc", 0, std::nullopt}, NumberCase{"Empty", "", 0, std::nullopt},
        NumberCase{"SignOnly", "-", 0, std::nullopt}, NumberCase{"Decimal", "1.5", 1, std::nullopt},
        NumberCase{"Largest", "2147483647", 2147483647, 2147483647},
        NumberCase{"Smallest", "-2147483648", -2147483647 - 1, -2147483647 - 1},
        NumberCase{"PastLargest", "2147483648", std::nullopt, std::nullopt},
        NumberCase{"PastSmallest", "-2147483649", std::nullopt, std::nullopt},
        NumberCase{"ManyDigitsThenText", "123456789012345678901x", std::nullopt, std::nullopt},
        NumberCase{"LeadingZeros", "000000000000042", 42, 42}),
    [](const testing::TestParamInfo<NumberCase>& info) { return info.param.name; });

struct SplitCase {
    std::string name;
    std::string text;
    std::vector<MulEntry> entries;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitMulListCase : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitMulListCase, Entries) { EXPECT_EQ(SplitMulList(GetParam().text), GetParam().entries); }

// An entry without '*' gets the whole text as its name and 0. A trailing ';' adds an entry with an
// empty name and 0. A ':' is no separator, so the blank after it stays in the next name.
INSTANTIATE_TEST_SUITE_P(
    MulList, SplitMulListCase,
    testing::Values(SplitCase{"TwoEntries", "D1*300;D2*150", {{"D1", 300}, {"D2", 150}}},
                    SplitCase{"ColonAndSpaceKept", "D1*300: D2*150", {{"D1", 300}, {" D2", 150}}},
                    SplitCase{"EmptyText", "", {{"", 0}}},
                    SplitCase{"TrailingSeparator", "D1*5;", {{"D1", 5}, {"", 0}}},
                    SplitCase{"NoStar", "D1", {{"D1", 0}}},
                    SplitCase{"SplitAtFirstStar", "D*1*2", {{"D", 1}}},
                    SplitCase{"QuantityIsALeadingInteger", "D1* 12x", {{"D1", 12}}},
                    SplitCase{"QuantityPast32Bits", "D1*5000000000", {{"D1", std::nullopt}}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

}  // namespace

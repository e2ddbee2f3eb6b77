#include <gtest/gtest.h>

#include "platform/TextCase.h"

namespace {

// Names of providers, keys and file kinds match whatever their letter case, and
// only A to Z fold: a look-alike letter outside ASCII names something else.
TEST(AsciiCase, PrefixesAndSuffixesFoldOnlyAsciiLetters) {
    struct Case {
        const char* name;
        std::string text;
        std::string part;
        bool starts;
        bool ends;
    };
    const Case cases[] = {
        {"same_text_other_case", "MSDASQL", "msdasql", true, true},
        {"versioned_provider", "msdasql.1", "MSDASQL.", true, false},
        {"file_kind", "訂單.XLSX", ".xlsx", false, true},
        {"part_longer_than_text", "xls", ".xls", false, false},
        {"empty_part", "abc", "", true, true},
        {"long_s_is_not_s", "\xC5\xBFqlite", "sqlite", false, false},
        {"full_width_letters_stay", "\xEF\xBC\xB3QLITE", "sqlite", false, false},
        {"digits_and_signs_exact", "Excel 12.0", "excel 12.", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StartsWithIgnoringAsciiCase(c.text, c.part), c.starts) << c.name;
        EXPECT_EQ(EndsWithIgnoringAsciiCase(c.text, c.part), c.ends) << c.name;
    }
}

TEST(AsciiCase, LettersAndDigitsAreAsciiOnly) {
    for (const char c : std::string("azAZ09")) EXPECT_TRUE(IsAsciiLetterOrDigit(c)) << c;
    for (const char c : std::string("_ @[`{/:\x80\xA4")) EXPECT_FALSE(IsAsciiLetterOrDigit(c)) << c;
}

}  // namespace

/*
 * Checks that EscapeLogText turns line breaks and other control characters, C1 and Unicode line
 * separators included, into visible escapes so a logged text stays on one line. It doubles
 * backslashes so a logged \r cannot pass for an escaped carriage return, and passes all other text
 * through byte for byte, a cut-off sequence at the end included.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/LogText.h"

using engine::EscapeLogText;

namespace {

TEST(LogText, EveryLineBreakAndControlIsEscaped) {
    struct Case {
        const char* name;
        std::string text;
        std::string logged;
    };
    const Case cases[] = {
        {"PlainAndChinese", "picture /fmt/Rohs.bmp 螺絲", "picture /fmt/Rohs.bmp 螺絲"},
        {"LoneCarriageReturn", "Queue\r2026-01-01 MPRINT end: 0 errors",
         "Queue\\r2026-01-01 MPRINT end: 0 errors"},
        {"LineFeedAndTab", "a\nb\tc", "a\\nb\\tc"},
        {"BackslashStaysUnambiguous", "C:\\r", "C:\\\\r"},
        {"EscapeAndDelete", "\x1b[2J\x7f", "\\x1b[2J\\x7f"},
        {"NextLineC1", "a\xC2\x85z", "a\\u0085z"},
        {"LineAndParagraphSeparators", "a\xE2\x80\xA8z\xE2\x80\xA9", "a\\u2028z\\u2029"},
        {"NoBreakSpaceStays", "a\xC2\xA0z", "a\xC2\xA0z"},
        {"TruncatedSequenceAtTheEnd", "a\xE2\x80", "a\xE2\x80"},
    };
    // All cases run in one loop, so each failure carries the case's name.
    for (const Case& c : cases) EXPECT_EQ(EscapeLogText(c.text), c.logged) << c.name;
}

}  // namespace

/*
 * Checks that EscapeForOneLine writes tabs, line breaks and backslashes as two-character escapes
 * and leaves other text unchanged, double-byte text included.
 */
#include <gtest/gtest.h>

#include "app/BatchHost.h"

namespace {

TEST(EscapeForOneLine, KeepsEveryValueOnOneLine) {
    const struct {
        const char* name;
        std::string in;
        std::string out;
    } cases[] = {
        {"plain", "電阻 1K", "電阻 1K"},
        {"tab", "a\tb", "a\\tb"},
        {"windows line end", "a\r\nb", "a\\r\\nb"},
        {"backslash stays readable back", "C:\\new", "C:\\\\new"},
        {"escape text is not an escape", "\\t", "\\\\t"},
        {"empty", "", ""},
    };
    // Each case's name is printed beside a failed check.
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeForOneLine(c.in), c.out) << c.name;
    }
}

}  // namespace

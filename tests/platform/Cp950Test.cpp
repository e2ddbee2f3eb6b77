/*
 * Tests the code page 950 converters with parameterised tables: pairs that convert both ways, and
 * text that must fail to encode with the character, code point and byte offset named. Further
 * tables cover bytes that must fail to decode, the replacing decoder for display and the replacing
 * encoder for logs.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/Cp950.h"

namespace {

// utf8 and cp950 hold the same text in each encoding, and all three conversion calls must agree on
// them.
struct RoundTripCase {
    const char* name;
    std::string utf8;
    std::string cp950;
};

// gtest prints a parameter through this; printing only the name keeps raw multibyte bytes out of
// test output.
void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.name; }

class Cp950RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(Cp950RoundTrip, ConvertsBothWays) {
    const RoundTripCase& c = GetParam();
    EXPECT_EQ(cp950::FromUtf8(c.utf8), c.cp950);
    // TryFromUtf8 must give the same bytes as FromUtf8, wrapped in an optional.
    EXPECT_EQ(cp950::TryFromUtf8(c.utf8), c.cp950);
    EXPECT_EQ(cp950::ToUtf8(c.cp950), c.utf8);
}

// The final lambda makes each case's name its test name. SecondByteIsBackslash covers characters
// whose second byte is 0x5C, the ASCII backslash.
INSTANTIATE_TEST_SUITE_P(
    Texts, Cp950RoundTrip,
    ::testing::Values(RoundTripCase{"Empty", "", ""},
                      RoundTripCase{"Ascii", "PN-0042 qty=10\t", "PN-0042 qty=10\t"},
                      RoundTripCase{"TraditionalChinese", "標籤列印",
                                    "\xBC\xD0\xC5\xD2\xA6\x43\xA6\x4C"},
                      RoundTripCase{"EuroSign", "€", "\xA3\xE1"},
                      RoundTripCase{"EtenHanzi", "碁銹裏墻恒粧嫺",
                                    "\xF9\xD6\xF9\xD7\xF9\xD8\xF9\xD9\xF9\xDA\xF9\xDB\xF9\xDC"},
                      RoundTripCase{"EtenBlock", "▓", "\xF9\xFE"},
                      RoundTripCase{"SecondByteIsBackslash", "許功", "\xB3\x5C\xA5\x5C"},
                      RoundTripCase{"Mixed", "A版本 1.7b", "A\xAA\xA9\xA5\xBB 1.7b"}),
    [](const auto& info) { return std::string(info.param.name); });

struct EncodeFailureCase {
    const char* name;
    std::string utf8;
    std::string named;  // what the message must contain
};

void PrintTo(const EncodeFailureCase& c, std::ostream* out) { *out << c.name; }

class Cp950EncodeFailure : public ::testing::TestWithParam<EncodeFailureCase> {};

// Both encoders must refuse: TryFromUtf8 by returning nullopt, FromUtf8 by throwing
// ConversionError.
TEST_P(Cp950EncodeFailure, IsReportedNotDropped) {
    const EncodeFailureCase& c = GetParam();
    EXPECT_EQ(cp950::TryFromUtf8(c.utf8), std::nullopt);
    try {
        cp950::FromUtf8(c.utf8);
        ADD_FAILURE() << "no error for " << c.name;
    } catch (const cp950::ConversionError& error) {
        EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
    }
}

// Offsets count UTF-8 bytes of the input. In "a€ü😀", a takes one byte and € takes three, so ü, the
// first character without a mapping, is reported at byte 4. Invalid or truncated UTF-8 is reported
// at the offset of its first byte.
INSTANTIATE_TEST_SUITE_P(
    Texts, Cp950EncodeFailure,
    ::testing::Values(EncodeFailureCase{"Emoji", "ok 😀 ok", "\"😀\" (U+1F600) at byte 3"},
                      EncodeFailureCase{"ExtensionBHanzi", "標𠀋", "\"𠀋\" (U+2000B) at byte 3"},
                      EncodeFailureCase{"FirstOfSeveral", "a€ü😀", "\"ü\" (U+00FC) at byte 4"},
                      EncodeFailureCase{"InvalidUtf8", "ab\xFF", "Invalid UTF-8 at byte 2"},
                      EncodeFailureCase{"TruncatedUtf8", "ab\xE6\xA8", "Invalid UTF-8 at byte 2"}),
    [](const auto& info) { return std::string(info.param.name); });

struct DecodeFailureCase {
    const char* name;
    std::string bytes;
    std::string named;
};

void PrintTo(const DecodeFailureCase& c, std::ostream* out) { *out << c.name; }

class Cp950DecodeFailure : public ::testing::TestWithParam<DecodeFailureCase> {};

// ToUtf8 must throw, and any string it returns is shown in the failure.
TEST_P(Cp950DecodeFailure, Throws) {
    const DecodeFailureCase& c = GetParam();
    try {
        const std::string text = cp950::ToUtf8(c.bytes);
        ADD_FAILURE() << "decoded to " << text;
    } catch (const cp950::ConversionError& error) {
        EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
    }
}

// Messages give the offset and the offending byte or byte pair in hex; a lead byte at the end of
// the input is reported as truncated.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Cp950DecodeFailure,
    ::testing::Values(DecodeFailureCase{"TruncatedLeadByte", "AB\xBC", "Truncated"},
                      DecodeFailureCase{"LeadByteThenAscii", "\xA1\x30", "0xA1 0x30"},
                      DecodeFailureCase{"UnusedByte", "x\xFF", "at byte 1: 0xFF"},
                      DecodeFailureCase{"UserDefinedArea", "\xFA\x40", "0xFA 0x40"}),
    [](const auto& info) { return std::string(info.param.name); });

// firstInvalidByte is the offset of the first replaced byte, or nullopt when nothing was replaced.
struct ShownCase {
    const char* name;
    std::string cp950;
    std::string shown;  // UTF-8
    std::optional<std::size_t> firstInvalidByte;
};

void PrintTo(const ShownCase& c, std::ostream* out) { *out << c.name; }

class Cp950Shown : public ::testing::TestWithParam<ShownCase> {};

// What the screen shows never fails: each stray byte stands as U+FFFD, and the
// characters around it keep their place.
TEST_P(Cp950Shown, ReplacesEachStrayByte) {
    const ShownCase& c = GetParam();
    const cp950::ShownText shown = cp950::ToUtf8Replacing(c.cp950);
    EXPECT_EQ(shown.utf8, c.shown);
    EXPECT_EQ(shown.firstInvalidByte, c.firstInvalidByte);
}

// Only the first fault's offset is reported, as in TwoFaults, where 0 is given though the last
// byte is also replaced. UTF-8 bytes misread as code page 950 give U+FFFD where no pair fits and
// other characters where one does, never an error.
INSTANTIATE_TEST_SUITE_P(
    Texts, Cp950Shown,
    ::testing::Values(ShownCase{"Valid", "A\xBC\xD0", "A標", std::nullopt},
                      ShownCase{"ByteFF", "ok\xFFok", "ok\uFFFDok", 2},
                      ShownCase{"TruncatedAtTheEnd", "P\xA4", "P\uFFFD", 1},
                      ShownCase{"TwoFaults", "\xFF\xBC\xD0\xA4", "\uFFFD標\uFFFD", 0},
                      ShownCase{"Utf8Text", "\xE5\x87\xBA\xE8\xB2\xA8", "\uFFFD\uFFFD箄疏", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cp950ForLogs, EachMissingCharacterBecomesAQuestionMark) {
    EXPECT_EQ(cp950::FromUtf8Replacing("/tmp/标签/標籤.fmt"),
              "/tmp/\?\?/" + cp950::FromUtf8("標籤.fmt"));
    EXPECT_EQ(cp950::FirstCharacterMissing("/tmp/a标签.fmt"), "标");
    EXPECT_EQ(cp950::FirstCharacterMissing("/tmp/標籤.fmt"), std::nullopt);
}

}  // namespace

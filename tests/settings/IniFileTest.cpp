#include <gtest/gtest.h>

#include "settings/IniFile.h"

namespace {

struct NameCase {
    const char* name;
    std::string a;
    std::string b;
    bool same;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

class IniNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(IniNames, MatchWithoutRegardToAsciiCase) {
    const NameCase& c = GetParam();
    EXPECT_EQ(SameIniName(c.a, c.b), c.same);
    const IniFile file = IniFile::Parse("[" + c.a + "]\r\n" + c.a + "=v\r\n");
    EXPECT_EQ(file.Value(c.b, c.b).has_value(), c.same);
}

INSTANTIATE_TEST_SUITE_P(
    Names, IniNames,
    // 0xA643 and 0xA663 are two different characters whose second bytes are
    // the ASCII letters C and c.
    ::testing::Values(NameCase{"SameCase", "SETUP", "SETUP", true},
                      NameCase{"OtherCase", "SETUP", "Setup", true},
                      NameCase{"DifferentName", "SETUP", "SETUPS", false},
                      NameCase{"DoubleByteExact", "\xA6\x43", "\xA6\x43", true},
                      NameCase{"DoubleByteTrailLetterCase", "\xA6\x43", "\xA6\x63", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct SetCase {
    const char* name;
    std::string before;
    std::string after;
};

void PrintTo(const SetCase& c, std::ostream* out) { *out << c.name; }

class IniSetValue : public ::testing::TestWithParam<SetCase> {};

TEST_P(IniSetValue, ChangesOnlyItsLine) {
    const SetCase& c = GetParam();
    IniFile file = IniFile::Parse(c.before);
    file.SetValue("SETUP", "Key", "new");
    EXPECT_EQ(file.Serialize(), c.after);
    EXPECT_EQ(IniFile::Parse(file.Serialize()).Value("setup", "key"), "new");
}

INSTANTIATE_TEST_SUITE_P(
    Files, IniSetValue,
    ::testing::Values(
        SetCase{"EmptyFile", "", "[SETUP]\r\nKey=new\r\n"},
        SetCase{"ReplaceInPlace", "[SETUP]\nA=1\n key = old \nB=2\n",
                "[SETUP]\nA=1\nKey=new\nB=2\n"},
        SetCase{"AppendAfterLastKeyOfSection", "[SETUP]\r\nA=1\r\n\r\n[NEXT]\r\nKey=x\r\n",
                "[SETUP]\r\nA=1\r\nKey=new\r\n\r\n[NEXT]\r\nKey=x\r\n"},
        SetCase{"AppendSectionAtEnd", "[OTHER]\nKey=x\n", "[OTHER]\nKey=x\n[SETUP]\nKey=new\n"},
        SetCase{"SectionWithoutKeys", "[SETUP]\n[NEXT]\n", "[SETUP]\nKey=new\n[NEXT]\n"},
        // A save that changes nothing leaves a hand-written line byte for byte.
        SetCase{"SameValueKeepsTheLineAsWritten", "[SETUP]\r\n  KEY =\tnew \r\n",
                "[SETUP]\r\n  KEY =\tnew \r\n"},
        // Every line keeps its own end; a stray CR before a CR LF in a file of LF
        // lines stays part of its line, and new lines take the first line's end.
        SetCase{"MixedLineEndsKeptPerLine", "[SETUP]\nA=x\r\r\nB=2\r\nC=3",
                "[SETUP]\nA=x\r\r\nB=2\r\nC=3\nKey=new\n"},
        SetCase{"LoneCrEndsTheLastLine", "[SETUP]\nC=3\r", "[SETUP]\nC=3\r\nKey=new\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

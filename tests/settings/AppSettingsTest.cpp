/*
 * Tests how InitSettings loads the INI file named after the executable, how SaveSettings writes it
 * back, and how UndecodableSettingLines reports bad bytes. Each test works in its own TempFolder
 * and calls InitSettings before it reads fields or saves, because that call fixes IniPath and
 * AppDir and writes the file on a first run. The tests cover how the INI path is derived, the
 * exact bytes written on a first run, which lines of an existing file are read, how option numbers
 * are parsed, and the cut for over-long values. They also cover MaxLabels surviving saves and the
 * named errors raised when the file cannot be read or written.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/Cp950.h"
#include "settings/AppSettings.h"
#include "tests/support/TempFolder.h"

namespace {

// The title a first run writes, as the bytes cp950::FromUtf8 gives, so it can be compared with
// both the file's bytes and settings.Title.
const std::string kFirstRunTitle = cp950::FromUtf8("Trelvic標籤列印系統");

// Paths are relative to the temp folder: appDir is either empty or ends in '/', because it is
// joined directly onto folder.Path().
struct PathCase {
    const char* name;
    std::string executable;
    std::string iniPath;
    std::string appDir;
};

// Lets gtest print only the case name when a case fails, not every field.
void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

class SettingsPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(SettingsPaths, FollowTheExecutable) {
    const PathCase& c = GetParam();
    TempFolder folder;
    // The executable's folder must exist: a first run writes the INI there, and the MissingFolder
    // case below shows that a missing folder raises a write error.
    std::filesystem::create_directories(folder.Path() + c.appDir);
    AppSettings settings;
    InitSettings(settings, folder.Path() + c.executable);
    EXPECT_EQ(settings.IniPath, folder.Path() + c.iniPath);
    EXPECT_EQ(settings.AppDir, folder.Path() + c.appDir);
}

// The INI path swaps only the last extension for ".INI", or adds ".INI" when there is none:
// "PRINT.EXE" gives "PRINT.INI" and "a.b.exe" gives "a.b.INI". A dot in the folder name ("v1.7/")
// is not an extension, so "v1.7/LabelPrint" gives "v1.7/LabelPrint.INI". AppDir is the
// executable's folder with a trailing slash.
INSTANTIATE_TEST_SUITE_P(Names, SettingsPaths,
                         ::testing::Values(PathCase{"NoExtension", "LabelPrint", "LabelPrint.INI",
                                                    ""},
                                           PathCase{"Extension", "PRINT.EXE", "PRINT.INI", ""},
                                           PathCase{"SeveralDots", "a.b.exe", "a.b.INI", ""},
                                           PathCase{"DotOnlyInFolder", "v1.7/LabelPrint",
                                                    "v1.7/LabelPrint.INI", "v1.7/"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The exact first-run bytes: a [SETUP] header, CRLF line ends and eleven keys in a fixed order.
// Only Title has a value; the strings are empty and the three flags are 0.
std::string FirstRunFile() {
    return "[SETUP]\r\nTitle=" + kFirstRunTitle +
           "\r\nTableName=\r\nLPrinter=\r\nMPrinter=\r\nSPrinter=\r\nLFormat=\r\nMFormat=\r\n"
           "SFormat=\r\nGapLabel=0\r\nLastLabel=0\r\nOtherCustom=0\r\n";
}

TEST(FirstRun, WritesTheElevenKeysInOrderAndReadsThemBack) {
    TempFolder folder;
    AppSettings settings;
    InitSettings(settings, folder.Path() + "LabelPrint");

    // The compare is byte for byte, so the key order, the line ends and the title's encoding are
    // all pinned.
    EXPECT_EQ(ReadFileBytes(folder.Path() + "LabelPrint.INI"), FirstRunFile());
    EXPECT_EQ(settings.Title, kFirstRunTitle);
    EXPECT_EQ(settings.TableName, "");
    EXPECT_EQ(settings.SFormat, "");
    EXPECT_FALSE(settings.GapLabel || settings.LastLabel || settings.OtherCustom);
}

struct ExistingFileCase {
    const char* name;
    std::string bytes;
    std::string title;
    std::string tableName;
    bool otherCustom;
};

void PrintTo(const ExistingFileCase& c, std::ostream* out) { *out << c.name; }

class ExistingFile : public ::testing::TestWithParam<ExistingFileCase> {};

// Each case writes its bytes as the whole file before any load, so no first-run file is written.
TEST_P(ExistingFile, IsReadAndNeverRewritten) {
    const ExistingFileCase& c = GetParam();
    TempFolder folder;
    WriteFileBytes(folder.Path() + "LabelPrint.INI", c.bytes);
    AppSettings settings;
    InitSettings(settings, folder.Path() + "LabelPrint");

    EXPECT_EQ(settings.Title, c.title);
    EXPECT_EQ(settings.TableName, c.tableName);
    EXPECT_EQ(settings.OtherCustom, c.otherCustom);
    // The file is unchanged even when it is empty, junk or lacks keys, so a load never rewrites an
    // existing file. Keys it lacks read as empty strings and false.
    EXPECT_EQ(ReadFileBytes(folder.Path() + "LabelPrint.INI"), c.bytes);
}

// Only keys in [SETUP] count, and section and key names match in any letter case. Spaces and tabs
// around names and values are trimmed, but a blank inside a value is kept ("  TITLE =  Shop A  "
// gives "Shop A"). The first of repeated keys wins. In Junk, the pointer-and-length constructor
// keeps the leading NUL byte. Title's bytes come back unchanged, and the other lines set nothing.
INSTANTIATE_TEST_SUITE_P(
    Files, ExistingFile,
    ::testing::Values(
        ExistingFileCase{"Empty", "", "", "", false},
        ExistingFileCase{"SectionOnly", "[SETUP]\r\n", "", "", false},
        ExistingFileCase{"OtherSectionOnly", "[OTHER]\nTitle=x\nOtherCustom=1\n", "", "", false},
        ExistingFileCase{"WindowsCrLf",
                         "[SETUP]\r\nTitle=Shop\r\nTableName=Orders\r\nOtherCustom=1\r\n", "Shop",
                         "Orders", true},
        ExistingFileCase{"UnixLf", "[SETUP]\nTitle=Shop\nTableName=Orders\n", "Shop", "Orders",
                         false},
        ExistingFileCase{"CaseAndBlanks",
                         "  [setup]  \r\n  TITLE =  Shop A  \r\ntablename=\tT1\t\r\n", "Shop A",
                         "T1", false},
        ExistingFileCase{"FirstOfRepeatedKeys", "[SETUP]\nTitle=one\nTitle=two\n", "one", "",
                         false},
        ExistingFileCase{"Junk",
                         std::string("\x00\xFF\xFE garbage\n[SETUP]\nno equals sign here\n", 37) +
                             "=no key\nTitle=\xBC\xD0\xC5\xD2\n\x01\x02=\x03\n",
                         "\xBC\xD0\xC5\xD2", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct OptionCase {
    const char* name;
    std::string value;
    bool expected;
};

void PrintTo(const OptionCase& c, std::ostream* out) { *out << c.name; }

class OptionValues : public ::testing::TestWithParam<OptionCase> {};

// All three flags get the same text, so one case checks the same parse for each of them.
TEST_P(OptionValues, ReadAsWholeNumbers) {
    const OptionCase& c = GetParam();
    TempFolder folder;
    WriteFileBytes(folder.Path() + "LabelPrint.INI", "[SETUP]\nGapLabel=" + c.value +
                                                         "\nLastLabel=" + c.value +
                                                         "\nOtherCustom=" + c.value + "\n");
    AppSettings settings;
    InitSettings(settings, folder.Path() + "LabelPrint");
    EXPECT_EQ(settings.GapLabel, c.expected);
    EXPECT_EQ(settings.LastLabel, c.expected);
    EXPECT_EQ(settings.OtherCustom, c.expected);
}

// A flag is true only if its whole value parses as a nonzero 32-bit number, in decimal or with a
// 0x or 0X prefix, after at most one sign. "1abc", "1 2", "- 1" and "+-1" fail, so they read as
// false. Decimal stops at the signed range: "2147483647" is accepted and "2147483648" is not. Hex
// is accepted up to "0xFFFFFFFF". A vertical tab is not trimmed, so "\v1" and "1\v" are false.
INSTANTIATE_TEST_SUITE_P(
    Values, OptionValues,
    ::testing::Values(
        OptionCase{"One", "1", true}, OptionCase{"Two", "2", true},
        OptionCase{"MinusOne", "-1", true}, OptionCase{"Hex10", "0x10", true},
        OptionCase{"UpperHex", "0XfF", true}, OptionCase{"Zero", "0", false},
        OptionCase{"HexZero", "0x0", false}, OptionCase{"Word", "yes", false},
        OptionCase{"Empty", "", false}, OptionCase{"HexPrefixOnly", "0x", false},
        OptionCase{"TrailingText", "1abc", false}, OptionCase{"TooLarge", "99999999999", false},
        OptionCase{"PlusSign", "+1", true}, OptionCase{"PlusZero", "+0", false},
        OptionCase{"SignedHex", "-0x10", true}, OptionCase{"LargestHex", "0xFFFFFFFF", true},
        OptionCase{"HexPast32Bits", "0x100000000", false},
        OptionCase{"LargestDecimal", "2147483647", true},
        OptionCase{"DecimalPast32Bits", "2147483648", false},
        OptionCase{"SmallestDecimal", "-2147483648", true},
        OptionCase{"HexPrefixTwice", "0x0x10", false}, OptionCase{"TabInsideHex", "0x\t5", false},
        OptionCase{"BlankInsideNumber", "1 2", false}, OptionCase{"SignThenBlank", "- 1", false},
        OptionCase{"TwoSigns", "+-1", false}, OptionCase{"LeadingVerticalTab", "\v1", false},
        OptionCase{"TrailingVerticalTab", "1\v", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct LongValueCase {
    const char* name;
    std::size_t length;
    std::size_t kept;
};

void PrintTo(const LongValueCase& c, std::ostream* out) { *out << c.name; }

class LongValues : public ::testing::TestWithParam<LongValueCase> {};

// The value repeats a to z, so a cut at the wrong length changes the compared text.
TEST_P(LongValues, AreCutAt2047Bytes) {
    const LongValueCase& c = GetParam();
    std::string value;
    for (std::size_t i = 0; i < c.length; ++i) value += static_cast<char>('a' + i % 26);
    TempFolder folder;
    WriteFileBytes(folder.Path() + "LabelPrint.INI",
                   "[SETUP]\r\nLFormat=" + value + "\r\nMFormat=after\r\n");
    AppSettings settings;
    InitSettings(settings, folder.Path() + "LabelPrint");
    EXPECT_EQ(settings.LFormat, value.substr(0, c.kept));
    // The key after the over-long line still reads "after", so the cut part of the line does not
    // spill into the next key.
    EXPECT_EQ(settings.MFormat, "after");
}

// 2047 bytes are kept whole; 2048 bytes and 100 KiB are both cut to the first 2047.
INSTANTIATE_TEST_SUITE_P(Lengths, LongValues,
                         ::testing::Values(LongValueCase{"Exactly2047", 2047, 2047},
                                           LongValueCase{"Just2048", 2048, 2047},
                                           LongValueCase{"HundredKilobytes", 100 * 1024, 2047}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MaxLabelsCase {
    const char* name;
    // This is a whole line with its CRLF, or empty when the key is absent.
    std::string line;  // in [SETUP]
    std::int64_t expected;
};

void PrintTo(const MaxLabelsCase& c, std::ostream* out) { *out << c.name; }

class MaxLabelsValues : public ::testing::TestWithParam<MaxLabelsCase> {};

TEST_P(MaxLabelsValues, AreReadAndKeptBySaves) {
    const MaxLabelsCase& c = GetParam();
    TempFolder folder;
    const std::string ini = folder.Path() + "LabelPrint.INI";
    WriteFileBytes(ini, "[SETUP]\r\nTitle=x\r\n" + c.line);
    AppSettings settings;
    InitSettings(settings, folder.Path() + "LabelPrint");
    EXPECT_EQ(settings.MaxLabels, c.expected);

    // Only a hand edit sets it: a save neither writes nor drops the key.
    SaveSettings(settings);
    const std::string saved = ReadFileBytes(ini);
    // The saved file holds the key exactly when the starting file did.
    EXPECT_EQ(saved.find("MaxLabels") != std::string::npos, !c.line.empty());
    if (!c.line.empty()) {
        // The original line comes back byte for byte, even when its value was rejected on load
        // ("-5", "many").
        EXPECT_NE(saved.find(c.line), std::string::npos) << saved;
    }
}

// A missing, negative or non-numeric value gives kDefaultMaxLabels; 0 is read as 0.
INSTANTIATE_TEST_SUITE_P(Values, MaxLabelsValues,
                         ::testing::Values(MaxLabelsCase{"Missing", "", kDefaultMaxLabels},
                                           MaxLabelsCase{"Set", "MaxLabels=500\r\n", 500},
                                           MaxLabelsCase{"ZeroIsNoLimit", "MaxLabels=0\r\n", 0},
                                           MaxLabelsCase{"NegativeKeepsTheDefault",
                                                         "MaxLabels=-5\r\n", kDefaultMaxLabels},
                                           MaxLabelsCase{"WordKeepsTheDefault",
                                                         "MaxLabels=many\r\n", kDefaultMaxLabels}),
                         [](const auto& info) { return std::string(info.param.name); });

// A settings file that exists but cannot be read must not pass for an empty
// setup: the load would then ask for a table name.
TEST(UnreadableFile, SaysUnableToReadAndNamesIt) {
    // Each case puts something at the INI path that exists but is not a regular file.
    const struct {
        const char* name;
        void (*make)(const std::string& path);
    } cases[] = {
        {"folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
        {"fifo", [](const std::string& path) { ::mkfifo(path.c_str(), 0644); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string ini = folder.Path() + "LabelPrint.INI";
        c.make(ini);
        AppSettings settings;
        try {
            InitSettings(settings, folder.Path() + "LabelPrint");
            // Reached only if InitSettings did not throw. ADD_FAILURE records the failure and the
            // loop goes on to the next case. Any other exception type leaves the test and fails
            // it.
            ADD_FAILURE() << "no error";
        } catch (const SettingsReadError& error) {
            // The message is "Unable to read " followed by the full INI path.
            EXPECT_EQ(std::string(error.what()), "Unable to read " + ini);
        }
    }
}

TEST(UndecodableSettings, EachIsNamedWithTheOffsetOfItsFirstBadByte) {
    TempFolder folder;
    // A UTF-8 title, a printer cut inside a double-byte character, a valid format.
    WriteFileBytes(folder.Path() + "LabelPrint.INI",
                   "[SETUP]\r\nTitle=\xE5\x87\xBA\r\nSPrinter=P\xA4\r\nSFormat=" +
                       cp950::FromUtf8("/標籤/小.fmt") + "\r\n");
    AppSettings settings;
    InitSettings(settings, folder.Path() + "LabelPrint");
    // A value that cannot be decoded is still loaded with its bytes as they are; it is only
    // reported.
    EXPECT_EQ(settings.Title, "\xE5\x87\xBA");
    // Each line starts with a blank and names the file, the key and the offset of the first bad
    // byte inside the value. SPrinter "P\xA4" reports 1, the position of the lead byte whose
    // partner is missing. SFormat decodes, so it gets no line.
    const std::vector<std::string> expected = {
        cp950::FromUtf8(" LabelPrint.INI 的 Title 含無效字元 (位元組 0)"),
        cp950::FromUtf8(" LabelPrint.INI 的 SPrinter 含無效字元 (位元組 1)")};
    EXPECT_EQ(UndecodableSettingLines(settings), expected);
}

// InitSettings runs first so IniPath is set and the first-run file exists; then every one of the
// eleven fields is set. MPrinter is left empty to check that an empty value is saved as
// "MPrinter=".
AppSettings FilledSettings(const std::string& executable) {
    AppSettings settings;
    InitSettings(settings, executable);
    settings.Title = "T";
    settings.TableName = "Orders";
    settings.LPrinter = "big";
    settings.MPrinter = "";
    settings.SPrinter = "small";
    settings.LFormat = "/fmt/L.fmt";
    settings.MFormat = "/fmt/M.fmt";
    settings.SFormat = "/fmt/S.fmt";
    settings.GapLabel = true;
    settings.LastLabel = false;
    settings.OtherCustom = true;
    return settings;
}

TEST(Save, KeepsOtherSectionsAndKeysInPlace) {
    TempFolder folder;
    const std::string ini = folder.Path() + "LabelPrint.INI";
    WriteFileBytes(ini,
                   "; written by hand\r\n[Before]\r\nTitle=keep me\r\n\r\n[setup]\r\nExtra=1\r\n"
                   "TITLE=old\r\n\r\n[After]\r\nLPrinter=keep\r\n");
    const AppSettings settings = FilledSettings(folder.Path() + "LabelPrint");
    SaveSettings(settings);

    // Lines outside [setup] stay, including same-named keys in [Before] and [After]. Inside it,
    // the unknown "Extra=1" and the header's letter case stay. The old "TITLE=old" line is
    // replaced by the eleven keys in order, at its place. The blank line before [After] is kept.
    EXPECT_EQ(ReadFileBytes(ini),
              "; written by hand\r\n[Before]\r\nTitle=keep me\r\n\r\n[setup]\r\nExtra=1\r\n"
              "Title=T\r\nTableName=Orders\r\nLPrinter=big\r\nMPrinter=\r\nSPrinter=small\r\n"
              "LFormat=/fmt/L.fmt\r\nMFormat=/fmt/M.fmt\r\nSFormat=/fmt/S.fmt\r\nGapLabel=1\r\n"
              "LastLabel=0\r\nOtherCustom=1\r\n\r\n[After]\r\nLPrinter=keep\r\n");
    // A fresh load proves that the saved values, the empty MPrinter and the true flags read back.
    AppSettings reread;
    InitSettings(reread, folder.Path() + "LabelPrint");
    EXPECT_EQ(reread.LPrinter, "big");
    EXPECT_EQ(reread.MPrinter, "");
    EXPECT_TRUE(reread.GapLabel);
    EXPECT_TRUE(reread.OtherCustom);
}

TEST(Save, RefusesALineBreakInAValueAndLeavesTheFile) {
    TempFolder folder;
    AppSettings settings = FilledSettings(folder.Path() + "LabelPrint");
    const std::string before = ReadFileBytes(settings.IniPath);
    // The line break would add a "GapLabel=1" line of its own to the file.
    settings.SFormat = "/fmt/a\nGapLabel=1";
    EXPECT_THROW(SaveSettings(settings), SettingsWriteError);
    // SaveSettings throws before writing anything, so the file keeps its first-run bytes.
    EXPECT_EQ(ReadFileBytes(settings.IniPath), before);
}

struct WriteFailureCase {
    const char* name;
    // Prepares the folder; returns the executable path to use.
    std::string (*prepare)(const std::string& folder);
};

void PrintTo(const WriteFailureCase& c, std::ostream* out) { *out << c.name; }

class WriteFailure : public ::testing::TestWithParam<WriteFailureCase> {};

// Runs in an unprivileged child; the exit status says what happened.
enum WriteOutcome { kRightError = 0, kNoError = 1, kWrongMessage = 2, kOtherError = 3 };

// Permission bits alone do not stop a privileged process from writing, so the load and save run in
// a child without privileges. Its return value is the outcome.
TEST_P(WriteFailure, RaisesUnableToWriteTo) {
    TempFolder folder;
    const std::string executable = GetParam().prepare(folder.Path());
    const std::string iniPath = executable + ".INI";
    // stat tells a missing file from an empty one; "none" marks a missing file, so the end check
    // can also show that no file was created.
    const std::string before = [&] {
        struct stat info {};
        return ::stat(iniPath.c_str(), &info) == 0 ? ReadFileBytes(iniPath) : std::string("none");
    }();
    const int outcome = RunUnprivileged([&] {
        AppSettings settings;
        try {
            InitSettings(settings, executable);
            SaveSettings(settings);
            return int{kNoError};
        } catch (const SettingsWriteError& error) {
            // The message must name the INI path exactly; any other text counts as kWrongMessage.
            return error.what() == "Unable to write to " + iniPath ? int{kRightError}
                                                                   : int{kWrongMessage};
        } catch (...) {
            return int{kOtherError};
        }
    });
    EXPECT_EQ(outcome, kRightError);
    // After the failure the INI is just as before: an absent file stays absent and a read-only
    // file keeps its bytes.
    struct stat info {};
    EXPECT_EQ(::stat(iniPath.c_str(), &info) == 0 ? ReadFileBytes(iniPath) : std::string("none"),
              before);
}

// Three cases. A read-only folder makes the first-run write fail. A read-only existing file loads,
// but the save fails. A folder that does not exist makes the first-run write fail.
INSTANTIATE_TEST_SUITE_P(
    Places, WriteFailure,
    ::testing::Values(WriteFailureCase{"ReadOnlyFolderFirstRun",
                                       [](const std::string& folder) {
                                           ::mkdir((folder + "ro").c_str(), 0555);
                                           return folder + "ro/LabelPrint";
                                       }},
                      WriteFailureCase{"ReadOnlyFile",
                                       [](const std::string& folder) {
                                           WriteFileBytes(folder + "LabelPrint.INI",
                                                          "[SETUP]\r\nTitle=kept\r\n");
                                           ::chmod((folder + "LabelPrint.INI").c_str(), 0444);
                                           return folder + "LabelPrint";
                                       }},
                      WriteFailureCase{
                          "MissingFolder",
                          [](const std::string& folder) { return folder + "gone/LabelPrint"; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

/*
 * Pins down how BuildLabelJob turns order rows into label records and log events. A table of cases
 * runs through one parameterised test that sets AppSettings and PrintTarget from the case's
 * options, builds the list with MakeList and compares what RecordingSink and RecordingHost
 * collected. Two more tests cover a MUL quantity that is not a whole number and groups with
 * hundreds of date codes. A second table checks how ChooseLabelSize fills the PrintTarget for the
 * size the host picks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LabelTestSupport.h"
#include "labels/LabelJob.h"
#include "labels/PrintRun.h"
#include "settings/AppSettings.h"

namespace {

// Ten-byte date codes.
const std::string D1 = "D1-2401-01";
const std::string D2 = "D2-2401-02";
const std::string D3 = "D3-2401-03";

// In the test body these map to GapLabel, LastLabel and OtherCustom in AppSettings and to the
// target's FormatDir; the size is passed straight to BuildLabelJob.
struct Options {
    bool gap = false;
    bool last = false;
    bool other = false;
    std::string formatDir = {};
    LabelSize size = LabelSize::Small;
};

// records are the sink's strings in order; log holds the host's events, each a letter and a bar
// before the message.
struct BuilderCase {
    std::string name;
    Options options;
    std::vector<RowSpec> rows;
    std::vector<std::string> records;
    std::vector<std::string> log;
};

// One expected record, its fields joined by |: quantity per label, date code, mark, copies, then
// part, vendor and date code run together, the vendor again, and the last row of the group.
std::string Label(const std::string& part, const std::string& name, int qty,
                  const std::string& dateCode, const std::string& mark, int count,
                  const std::string& vendor, int row) {
    return part + "|" + name + "|" + std::to_string(qty) + "|" + dateCode + "|" + mark + "|" +
           std::to_string(count) + "|" + part + vendor + dateCode + "|" + vendor + "|row " +
           std::to_string(row);
}

// With GapLabel set, the sink gets this after each group that gave labels, never after one that
// gave none.
const std::string SEP = "SEP";

RowSpec Unticked(RowSpec row) {
    row.checked = false;
    return row;
}

// A row whose date code is MUL in capitals, so the builder reads data1 instead: entries
// date*quantity separated by ; or :, which must add up to the row's quantity. Otherwise a MUL
// DateCode error is logged, nothing of the row prints, and a next row with the same part starts a
// new group. A repeated date code merges, and an entry without * counts 0. Entries of 4294967306
// and -4294967296 against 10 are refused, though both their exact sum and their sum modulo 2^32
// are 10.
RowSpec Mul(const std::string& vendor, const std::string& part, const std::string& qty,
            const std::string& data1, const std::string& minimum = "100") {
    return RowSpec{vendor, part, "MULNAME", qty, "MUL", minimum, true, data1};
}

// A row for the OtherCustom cases, whose mark comes from data10 of the group's last row: Y and two
// spaces give it, one space and empty do not, and date codes are not checked. Otherwise a capital
// letter in bytes two to nine of the part number gives the mark, FormatDir followed by Rohs.bmp.
// Bytes are checked, so a trail byte equal to a capital counts as one.
RowSpec Custom(const std::string& part, const std::string& dateCode, const std::string& data10) {
    return RowSpec{"V1", part, "N", "10", dateCode, "10", true, "", data10};
}

// Rows group by vendor and part number: an unticked or vendorless row neither joins nor ends a
// group, vendors differing in case are two groups, a row after an empty part number joins it, and
// a group keeps its first row's part and name. Quantities add up per date code, matched without
// regard to case, full-width and Greek letters included, keeping the first spelling and never
// folding trail bytes. Each date code gives full labels of the minimum, read from the small,
// medium or large column by size, plus a remainder: 250 at 100 gives 100 twice and 50 once.
std::vector<BuilderCase> Cases() {
    // A date code of other than ten bytes is logged with this ending and is not printed. An empty
    // or blank one has its own message and drops the group's later date codes, while earlier ones
    // are already printed. Each logged message names the group's last row in parentheses, then the
    // part. An entry date code MUL passes the length check when a following row flushes its group,
    // but fails it when the list ends with that group.
    const std::string lengthFault = "]長度不等於10碼!";
    // Quantities and minimums are read as a leading integer after spaces, so " 12 pcs" at a
    // minimum of "5x" gives 5 twice and 2 once, and a quantity without digits counts 0 silently;
    // zero gives neither a label nor a separator. A zero or empty minimum is reported once per
    // date code. LastLabel prints the remainder label once more, so 50 once becomes 50 twice. A
    // date-code total of 4,000,000,000, or a single 99999999999, is reported as out of range while
    // the group's other date codes still print.
    return {
        {"GroupFlushedWhenPartNumberChanges",
         {.gap = true},
         {{"V1", "P1", "N1", "30", D1, "25"},
          {"V1", "P1", "N1b", "20", D1, "25"},
          {"V1", "P2", "N2", "250", D2, "100"}},
         {Label("P1", "N1", 25, D1, "", 2, "V1", 2), SEP,
          Label("P2", "N2", 100, D2, "", 2, "V1", 3), Label("P2", "N2", 50, D2, "", 1, "V1", 3),
          SEP},
         {}},
        {"UntickedAndVendorlessRowsNeitherEndNorJoinAGroup",
         {},
         {{"V1", "P1", "N1", "30", D1, "10"},
          Unticked({"V1", "P9", "N9", "70", D2, "10"}),
          {"", "P8", "N8", "70", D2, "10"},
          {"V1", "P1", "N1", "20", D1, "10"}},
         {Label("P1", "N1", 10, D1, "", 5, "V1", 4)},
         {}},
        {"EmptyPartNumberLetsTheNextRowJoin",
         {},
         {{"V1", "", "N0", "30", D1, "10"}, {"V1", "P2", "N2", "20", D1, "10"}},
         {Label("", "N0", 10, D1, "", 5, "V1", 2)},
         {}},
        {"VendorCodesDifferingInCaseAreTwoGroups",
         {},
         {{"v1", "P1", "N1", "30", D1, "10"}, {"V1", "P1", "N1", "20", D1, "10"}},
         {Label("P1", "N1", 10, D1, "", 3, "v1", 1), Label("P1", "N1", 10, D1, "", 2, "V1", 2)},
         {}},
        {"DateCodesDifferingInCaseAreOneEntryKeepingTheFirstSpelling",
         {},
         {{"V1", "P1", "N1", "30", "ab-2401-cd", "10"},
          {"V1", "P1", "N1", "20", "AB-2401-CD", "10"},
          {"V1", "P1", "N1", "10", "Ab-2401-cD", "10"}},
         {Label("P1", "N1", 10, "ab-2401-cd", "", 6, "V1", 3)},
         {}},
        // Code page 950 has full-width Latin and Greek letters in both cases.
        {"FullWidthAndGreekDateCodesDifferingInCaseAreOneEntry",
         {},
         {{"V1", "P1", "N1", "30", "ＡＢ240101", "10"},
          {"V1", "P1", "N1", "20", "ａｂ240101", "10"},
          {"V1", "P1", "N1", "10", "ΔΣ240101", "10"},
          {"V1", "P1", "N1", "10", "δσ240101", "10"},
          {"V1", "P1", "N1", "10", "Ｘ240101-1", "10"}},
         {Label("P1", "N1", 10, "ＡＢ240101", "", 5, "V1", 5),
          Label("P1", "N1", 10, "ΔΣ240101", "", 2, "V1", 5),
          Label("P1", "N1", 10, "Ｘ240101-1", "", 1, "V1", 5)},
         {}},
        // 乙 is A4 41 and 兀 is A4 61: trail bytes that look like "A" and "a".
        {"TrailBytesAreNeverFolded",
         {},
         {{"V1", "P1", "N1", "30", "乙-2401-01", "10"},
          {"V1", "P1", "N1", "20", "兀-2401-01", "10"}},
         {Label("P1", "N1", 10, "乙-2401-01", "", 3, "V1", 2),
          Label("P1", "N1", 10, "兀-2401-01", "", 2, "V1", 2)},
         {}},
        {"FullAndRemainder",
         {},
         {{"V1", "P1", "N1", "250", D1, "100"}},
         {Label("P1", "N1", 100, D1, "", 2, "V1", 1), Label("P1", "N1", 50, D1, "", 1, "V1", 1)},
         {}},
        {"FullAndRemainderWithLastLabelAndGapLabel",
         {.gap = true, .last = true},
         {{"V1", "P1", "N1", "250", D1, "100"}},
         {Label("P1", "N1", 100, D1, "", 2, "V1", 1), Label("P1", "N1", 50, D1, "", 2, "V1", 1),
          SEP},
         {}},
        {"FullLabelsOnly",
         {.gap = true},
         {{"V1", "P1", "N1", "200", D1, "100"}},
         {Label("P1", "N1", 100, D1, "", 2, "V1", 1), SEP},
         {}},
        {"RemainderOnly",
         {.last = true},
         {{"V1", "P1", "N1", "50", D1, "100"}},
         {Label("P1", "N1", 50, D1, "", 2, "V1", 1)},
         {}},
        {"ZeroGivesNothingNotEvenASeparator",
         {.gap = true},
         {{"V1", "P1", "N1", "0", D1, "100"}},
         {},
         {}},
        {"QuantityWithoutDigitsCountsZeroSilently",
         {.gap = true},
         {{"V1", "P1", "N1", "many", D1, "100"}},
         {},
         {}},
        {"LeadingIntegerStopsAtTheFirstOtherCharacter",
         {},
         {{"V1", "P1", "N1", " 12 pcs", D1, "5x"}},
         {Label("P1", "N1", 5, D1, "", 2, "V1", 1), Label("P1", "N1", 2, D1, "", 1, "V1", 1)},
         {}},
        {"MinimumZeroReportsOncePerDateCode",
         {},
         {{"V1", "P1", "N1", "30", D1, "10"}, {"V1", "P1", "N1", "30", D2, "0"}},
         {},
         {"P|(2)P1 最小單位設定錯誤!", "P|(2)P1 最小單位設定錯誤!"}},
        {"MinimumEmptyReportsOncePerDateCodeAndNextGroupGoesOn",
         {},
         {{"V1", "P1", "N1", "30", D1, ""},
          {"V1", "P1", "N1", "30", D2, ""},
          {"V1", "P2", "N2", "30", D1, "10"}},
         {Label("P2", "N2", 10, D1, "", 3, "V1", 3)},
         {"P|(2)P1 最小單位設定錯誤!", "P|(2)P1 最小單位設定錯誤!"}},
        {"MediumSizeReadsTheMediumMinimum",
         {.size = LabelSize::Medium},
         {{"V1", "P1", "N1", "30", D1, "1", true, "", "", "15", "7"}},
         {Label("P1", "N1", 15, D1, "", 2, "V1", 1)},
         {}},
        {"LargeSizeReadsTheLargeMinimum",
         {.size = LabelSize::Large},
         {{"V1", "P1", "N1", "30", D1, "1", true, "", "", "15", "7"}},
         {Label("P1", "N1", 7, D1, "", 4, "V1", 1), Label("P1", "N1", 2, D1, "", 1, "V1", 1)},
         {}},
        {"RohsMarkFromCapitalsInThePartNumber",
         {.formatDir = "/fmt/"},
         {{"V1", "Pabc", "N", "10", D1, "10"},
          {"V1", "p1234", "N", "10", D1, "10"},
          {"V1", "pA", "N", "10", D1, "10"},
          {"V1", "p1234567A", "N", "10", D1, "10"},
          {"V1", "p12345678A", "N", "10", D1, "10"},
          {"V1", "兀b", "N", "10", D1, "10"},
          {"V1", "乙b", "N", "10", D1, "10"}},
         {Label("Pabc", "N", 10, D1, "", 1, "V1", 1), Label("p1234", "N", 10, D1, "", 1, "V1", 2),
          Label("pA", "N", 10, D1, "/fmt/Rohs.bmp", 1, "V1", 3),
          Label("p1234567A", "N", 10, D1, "/fmt/Rohs.bmp", 1, "V1", 4),
          Label("p12345678A", "N", 10, D1, "", 1, "V1", 5),
          Label("兀b", "N", 10, D1, "", 1, "V1", 6),
          Label("乙b", "N", 10, D1, "/fmt/Rohs.bmp", 1, "V1", 7)},
         {}},
        {"RohsMarkWithoutFormatDir",
         {},
         {{"V1", "PA", "N", "10", D1, "10"}},
         {Label("PA", "N", 10, D1, "Rohs.bmp", 1, "V1", 1)},
         {}},
        {"OtherCustomMarksFromData10AndIgnoresDateCodes",
         {.other = true, .formatDir = "/fmt/"},
         {Custom("pA", "x", "Y"), Custom("p2", "", "  "), Custom("p3", "MUL-ish date", " "),
          Custom("p4", "short", "")},
         {Label("pA", "N", 10, "x", "/fmt/Rohs.bmp", 1, "V1", 1),
          Label("p2", "N", 10, "", "/fmt/Rohs.bmp", 1, "V1", 2),
          Label("p3", "N", 10, "MUL-ish date", "", 1, "V1", 3),
          Label("p4", "N", 10, "short", "", 1, "V1", 4)},
         {}},
        {"OtherCustomTakesData10OfTheGroupsLastRow",
         {.other = true},
         {Custom("p1", D1, "Y"), Custom("p1", D2, "")},
         {Label("p1", "N", 10, D1, "", 1, "V1", 2), Label("p1", "N", 10, D2, "", 1, "V1", 2)},
         {}},
        {"MulSumEqualAddsEachEntry",
         {},
         {Mul("V1", "P1", "450", D1 + "*300;" + D2 + "*150")},
         {Label("P1", "MULNAME", 100, D1, "", 3, "V1", 1),
          Label("P1", "MULNAME", 100, D2, "", 1, "V1", 1),
          Label("P1", "MULNAME", 50, D2, "", 1, "V1", 1)},
         {}},
        {"MulSumDiffersReportsAndAddsNothingButStillEndsTheGroup",
         {},
         {{"V1", "P0", "N0", "10", D1, "10"},
          Mul("V1", "P1", "460", D1 + "*300;" + D2 + "*150"),
          {"V1", "P1", "N1", "20", D3, "10"}},
         {Label("P0", "N0", 10, D1, "", 1, "V1", 1), Label("P1", "N1", 10, D3, "", 2, "V1", 3)},
         {"P|(2)P1 MUL DateCode 錯誤!"}},
        {"MulSpaceAfterColonIsABlankDateCode",
         {},
         {Mul("V1", "P1", "450", D1 + "*300: " + D2 + "*150")},
         {Label("P1", "MULNAME", 100, D1, "", 3, "V1", 1)},
         {"P|(1)P1 DateCode為空白錯誤!"}},
        {"MulRepeatedDateCodeIsOneEntry",
         {},
         {Mul("V1", "P1", "450", D1 + "*300:" + D1 + "*150")},
         {Label("P1", "MULNAME", 100, D1, "", 4, "V1", 1),
          Label("P1", "MULNAME", 50, D1, "", 1, "V1", 1)},
         {}},
        {"MulEntryWithoutStarCountsZeroAndFailsTheLength",
         {},
         {Mul("V1", "P1", "300", D1 + "*300;" + "NOSTAR")},
         {Label("P1", "MULNAME", 100, D1, "", 3, "V1", 1)},
         {"P|(1)P1 DateCode[NOSTAR" + lengthFault}},
        {"SmallLetterMulIsAnOrdinaryDateCode",
         {},
         {{"V1", "P1", "N1", "450", "mul", "100", true, D1 + "*450"}},
         {},
         {"P|(1)P1 DateCode[mul" + lengthFault}},
        {"MulDateCodePassesInABreakFlush",
         {},
         {Mul("V1", "P1", "5", "MUL*5", "5"), {"V1", "P2", "N2", "5", D1, "5"}},
         {Label("P1", "MULNAME", 5, "MUL", "", 1, "V1", 1),
          Label("P2", "N2", 5, D1, "", 1, "V1", 2)},
         {}},
        {"MulDateCodeFailsInTheFinalFlush",
         {},
         {{"V1", "P2", "N2", "5", D1, "5"}, Mul("V1", "P1", "5", "MUL*5", "5")},
         {Label("P2", "N2", 5, D1, "", 1, "V1", 1)},
         {"P|(2)P1 DateCode[MUL" + lengthFault}},
        {"BlankSecondOfThreeEntriesDropsTheRestOfTheGroup",
         {.gap = true},
         {{"V1", "P1", "N1", "10", D1, "10"},
          {"V1", "P1", "N1", "10", " ", "10"},
          {"V1", "P1", "N1", "10", D3, "10"},
          {"V1", "P2", "N2", "10", D2, "10"}},
         {Label("P1", "N1", 10, D1, "", 1, "V1", 3), SEP, Label("P2", "N2", 10, D2, "", 1, "V1", 4),
          SEP},
         {"P|(3)P1 DateCode為空白錯誤!"}},
        {"EmptyDateCodeIsBlank",
         {},
         {{"V1", "P1", "N1", "10", "", "10"}},
         {},
         {"P|(1)P1 DateCode為空白錯誤!"}},
        {"DateCodeLengthCountsBytes",
         {},
         {{"V1", "P1", "N1", "10", "批號24010", "10"},
          {"V1", "P2", "N2", "10", "批號240101", "10"}},
         {Label("P2", "N2", 10, "批號240101", "", 1, "V1", 2)},
         {"P|(1)P1 DateCode[批號24010" + lengthFault}},
        {"SumPast32BitsIsReportedNotPrinted",
         {},
         {{"V1", "P1", "N1", "2000000000", D1, "10"},
          {"V1", "P1", "N1", "2000000000", D1, "10"},
          {"V1", "P1", "N1", "10", D2, "10"}},
         {Label("P1", "N1", 10, D2, "", 1, "V1", 3)},
         {"P|(3)P1 數量超出範圍!"}},
        {"QuantityPast32BitsIsReportedNotPrinted",
         {},
         {{"V1", "P1", "N1", "99999999999", D1, "10"}},
         {},
         {"P|(1)P1 數量超出範圍!"}},
        {"MulEntryPast32BitsDoesNotAddUp",
         {},
         {Mul("V1", "P1", "10", D1 + "*4294967306;" + D2 + "*-4294967296")},
         {},
         {"P|(1)P1 MUL DateCode 錯誤!"}},
        {"NoCountedRowWritesNothing",
         {.gap = true},
         {Unticked({"V1", "P1", "N1", "10", D1, "10"}), {"", "P1", "N1", "10", D1, "10"}},
         {},
         {}},
    };
}

void PrintTo(const BuilderCase& c, std::ostream* os) { *os << c.name; }

class BuildLabelJobCase : public testing::TestWithParam<BuilderCase> {};

// Each case builds once with fresh settings, target, host and sink, so no case sees another's
// output.
TEST_P(BuildLabelJobCase, RecordsAndLog) {
    const BuilderCase& c = GetParam();
    AppSettings settings;
    settings.GapLabel = c.options.gap;
    settings.LastLabel = c.options.last;
    settings.OtherCustom = c.options.other;
    PrintTarget target;
    target.FormatDir = Cp(c.options.formatDir);
    const OrderList rows = MakeList(c.rows);
    RecordingHost host;
    RecordingSink sink;

    BuildLabelJob(c.options.size, sink, rows, settings, target, host);

    EXPECT_EQ(sink.records, c.records);
    EXPECT_EQ(host.events, c.log);
}

INSTANTIATE_TEST_SUITE_P(Walk, BuildLabelJobCase, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<BuilderCase>& info) {
                             return info.param.name;
                         });

// A MUL row's quantity must be a whole number, unlike an ordinary row's, which is read up to its
// first non-digit. Here 45O, ending in the letter O, stops the job with MulQuantityError naming
// row 3 and the part, after the group of rows 1 and 2 was written and before row 4.
TEST(BuildLabelJob, MulQuantityNotAWholeNumberStopsTheJobNamingRowAndText) {
    const OrderList rows = MakeList({{"V1", "P0", "N0", "10", D1, "10"},
                                     {"V1", "P0", "N0", "10", D2, "10"},
                                     Mul("V1", "料號1", "45O", D1 + "*450"),
                                     {"V1", "P2", "N2", "10", D1, "10"}});
    AppSettings settings;
    PrintTarget target;
    RecordingHost host;
    RecordingSink sink;
    try {
        BuildLabelJob(LabelSize::Small, sink, rows, settings, target, host);
        FAIL() << "no error for the quantity 45O";
    } catch (const MulQuantityError& error) {
        EXPECT_EQ(std::string(error.what()), "(3)料號1 MUL 出貨數量[45O]不是整數!");
    }
    // The group before the "MUL" row was flushed before the error.
    EXPECT_EQ(sink.records, (std::vector<std::string>{Label("P0", "N0", 10, D1, "", 1, "V1", 2),
                                                      Label("P0", "N0", 10, D2, "", 1, "V1", 2)}));
}

TEST(BuildLabelJob, NoLimitOnDateCodesOrMulEntries) {
    // Past the first design's 128 date codes per group and 100 entries of 255 bytes.
    std::string data1;
    std::vector<std::string> expected;
    // DC%08d gives ten characters, DC00000000 to DC00000299, plus the terminator in an 11-byte
    // buffer; entry i has quantity i + 1.
    for (int i = 0; i < 300; ++i) {
        char dateCode[11];
        std::snprintf(dateCode, sizeof dateCode, "DC%08d", i);
        data1 += std::string(i ? ";" : "") + dateCode + "*" + std::to_string(i + 1);
        expected.push_back(Label("P1", "MULNAME", i + 1, dateCode, "", 1, "V1", 1));
    }
    // The row's quantity is 1 + 2 + ... + 300 = 45150, and a minimum of 1000, above every entry,
    // gives each date code one label of its own quantity.
    const OrderList rows =
        MakeList({Mul("V1", "P1", std::to_string(300 * 301 / 2), data1, "1000")});
    AppSettings settings;
    PrintTarget target;
    RecordingHost host;
    RecordingSink sink;

    BuildLabelJob(LabelSize::Small, sink, rows, settings, target, host);

    EXPECT_EQ(sink.records, expected);
    EXPECT_EQ(host.events, std::vector<std::string>{});
}

// selected is the host's answer, nullopt when none is picked; format, printer and formatDir are
// what the target must hold afterwards.
struct SizeCase {
    std::string name;
    std::optional<LabelSize> selected;
    std::string format, printer, formatDir;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class ChooseLabelSizeCase : public testing::TestWithParam<SizeCase> {};

TEST_P(ChooseLabelSizeCase, SetsTheTarget) {
    const SizeCase& c = GetParam();
    AppSettings settings;
    settings.SFormat = Cp("/fmt/小標.fmt");
    settings.SPrinter = "small-queue";
    settings.MFormat = "medium.fmt";
    settings.MPrinter = Cp("中標印表機");
    settings.LFormat = "/srv/labels/large/L.fmt";
    settings.LPrinter = "";
    // Starting as old lets the no-choice case show the target untouched.
    PrintTarget target{"old", "old", "old/"};
    RecordingHost host;
    host.size = c.selected;

    // The folder is the format path up to its last slash, slash included, and empty for a bare
    // file name. Format and printer are copied as set, an empty printer too, and no choice logs a
    // message asking for a size.
    const std::optional<LabelSize> chosen = ChooseLabelSize(host, settings, target);

    EXPECT_EQ(chosen, c.selected);
    EXPECT_EQ(Utf8(target.CurrentFormat), c.format);
    EXPECT_EQ(Utf8(target.CurrentPrinter), c.printer);
    EXPECT_EQ(Utf8(target.FormatDir), c.formatDir);
    EXPECT_EQ(host.events, c.selected ? std::vector<std::string>{}
                                      : std::vector<std::string>{"M|請選擇大,中,小標籤列印!"});
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ChooseLabelSizeCase,
    testing::Values(
        SizeCase{"Small", LabelSize::Small, "/fmt/小標.fmt", "small-queue", "/fmt/"},
        SizeCase{"MediumWithoutFolder", LabelSize::Medium, "medium.fmt", "中標印表機", ""},
        SizeCase{"Large", LabelSize::Large, "/srv/labels/large/L.fmt", "", "/srv/labels/large/"},
        SizeCase{"NoneKeepsTheTarget", std::nullopt, "old", "old", "old/"}),
    [](const testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

}  // namespace

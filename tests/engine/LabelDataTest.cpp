/*
 * Tests the reading of label data records, which are lines of semicolon-separated fields, eight to
 * a record, each sorted as a Label, a Blank or a Fault. The parameterised cases read single lines
 * with ReadDataLine under line number 7. For Fault lines they compare only part of the fault text,
 * and for other lines the copy count and extraFields. The LabelDataReader tests read from an
 * istringstream's buffer and check the line numbers, CRLF and LF endings, a last line with no line
 * end, and that reading goes on after a faulty or overlong line.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/LabelData.h"

using namespace engine;

namespace {

struct DataCase {
    const char* name;
    std::string line;
    DataLineKind kind;
    int copies;
    int extraFields;
    // When the kind is Fault, copies and extraFields are not compared.
    std::string fault;  // part of the fault text, for Fault lines
};

// Lets gtest name a failing case by its name rather than dumping its bytes.
void PrintTo(const DataCase& c, std::ostream* out) { *out << c.name; }

class LabelDataLines : public testing::TestWithParam<DataCase> {};

TEST_P(LabelDataLines, ReadsOneLine) {
    const DataCase& c = GetParam();
    const DataLine line = ReadDataLine(c.line, 7);
    EXPECT_EQ(line.number, 7);
    EXPECT_EQ(line.kind, c.kind);
    if (c.kind == DataLineKind::Fault) {
        EXPECT_NE(line.fault.find(c.fault), std::string::npos) << line.fault;
    } else {
        EXPECT_EQ(line.copies, c.copies);
        EXPECT_EQ(line.extraFields, c.extraFields);
    }
}

// Worked cases: in "P1;RES;1K;25;D1;;2;…" the extra semicolon in the name makes field 6 empty, so
// the line is a Fault, while extra semicolons after field 6 still give a Label with extraFields
// set to 2. 2147483648 is one more than the largest 32-bit int, so it fits a long but is refused
// as a copy count. An empty line splits into 1 field, and a trailing semicolon gives
// "P1;N1;25;D1;" 5 fields.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelDataLines,
    testing::Values(
        DataCase{"Label", "P1;N1;25;2405010001;;2;P1V12405010001;V1", DataLineKind::Label, 2, 0,
                 ""},
        DataCase{"OneDigitQuantityWithSpace", "P-7;RES 1K; 5;D;;3;P-7V01D;V01", DataLineKind::Label,
                 3, 0, ""},
        DataCase{"Separator", "FEED ONE SPACE LABEL;;;;;1;;", DataLineKind::Blank, 1, 0, ""},
        DataCase{"SemicolonInVendorShifts", "P1;N1;25;D1;;2;P1V;1D1;V;1", DataLineKind::Label, 2, 2,
                 ""},
        DataCase{"SemicolonInNameShiftsCopies", "P1;RES;1K;25;D1;;2;P1V1D1;V1", DataLineKind::Fault,
                 0, 0, "field 6"},
        DataCase{"FiveFields", "P1;N1;25;D1;", DataLineKind::Fault, 0, 0, "has 5 fields"},
        DataCase{"EmptyLine", "", DataLineKind::Fault, 0, 0, "has 1 fields"},
        DataCase{"QuantityWithoutDigits", "P1;N1;ab;D1;;2;K;V1", DataLineKind::Fault, 0, 0,
                 "field 3"},
        DataCase{"CopiesWithoutDigits", "P1;N1;25;D1;;x;K;V1", DataLineKind::Fault, 0, 0,
                 "field 6"},
        DataCase{"NoCopies", "P1;N1;25;D1;;0;K;V1", DataLineKind::Fault, 0, 0, "at least 1"},
        DataCase{"CopiesBeyondLong", "P1;N1;25;D1;;99999999999999999999;K;V1", DataLineKind::Fault,
                 0, 0, "field 6 (number of labels) is too large"},
        DataCase{"CopiesBeyondInt", "P1;N1;25;D1;;2147483648;K;V1", DataLineKind::Fault, 0, 0,
                 "field 6 (number of labels) is too large"},
        DataCase{"QuantityBeyondLong", "P1;N1;99999999999999999999;D1;;1;K;V1", DataLineKind::Fault,
                 0, 0, "field 3 (quantity per label) is too large"}),
    [](const testing::TestParamInfo<DataCase>& info) { return info.param.name; });

TEST(LabelData, KeepsTheFieldsOfALabelAsBytes) {
    // Non-ASCII bytes must come back exactly as the bytes between the semicolons, with no
    // conversion.
    const std::string name = "\xC1\xB3\xB5\xB7 M3x8";  // Big5, passed through untouched
    const DataLine line =
        ReadDataLine("P1;" + name + ";25;2405010001;/fmt/Rohs.bmp;2;P1V12405010001;V1", 1);
    const std::array<std::string, kFieldCount> expected = {
        "P1", name, "25", "2405010001", "/fmt/Rohs.bmp", "2", "P1V12405010001", "V1"};
    EXPECT_EQ(line.fields, expected);
}

TEST(LabelData, ReaderCountsLinesAndTakesBothLineEnds) {
    std::istringstream file(
        "P1;N1;25;D1;;2;K1;V1\r\n"
        "FEED ONE SPACE LABEL;;;;;1;;\r\n"
        "P2;N2;5;D2\n"
        "P3;N3;50;D3;;1;K3;V1");  // the last line without its line end
    LabelDataReader reader(*file.rdbuf());
    std::vector<std::pair<int, DataLineKind>> seen;
    std::string lastVendor;
    while (const auto line = reader.Next()) {
        seen.emplace_back(line->number, line->kind);
        lastVendor = line->fields[7];
    }
    const std::vector<std::pair<int, DataLineKind>> expected = {{1, DataLineKind::Label},
                                                                {2, DataLineKind::Blank},
                                                                {3, DataLineKind::Fault},
                                                                {4, DataLineKind::Label}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(lastVendor, "V1");
}

TEST(LabelData, LineLongerThanTheBoundIsSkippedAndTheNextOneRead) {
    const std::string good = "P1;N1;25;D1;;2;K1;V1\r\n";
    std::istringstream file(good + std::string(kMaxDataLineBytes, 'x') + "\r\n" +
                            std::string(10 * kMaxDataLineBytes, ';') + "\r\n" + good);
    LabelDataReader reader(*file.rdbuf());
    std::vector<std::pair<int, std::string>> seen;
    while (const auto line = reader.Next()) seen.emplace_back(line->number, line->fault);
    const std::vector<std::pair<int, std::string>> expected = {
        {1, ""}, {2, "has 1 fields, a record needs 8"}, {3, "is longer than 64 KB"}, {4, ""}};
    EXPECT_EQ(seen, expected);
}

}  // namespace

/*
 * Tests the CSV reader and the date helpers. ReadCsvText feeds its cells to a RecordingSink, which
 * flattens each cell to a type letter and value, so a whole sheet can be compared as a vector of
 * strings. The cases expect RFC 4180 quoting, number-versus-text typing, dropping of a byte-order
 * mark, a fallback to code page 950, and errors that carry the file path. The date helpers are
 * checked for serial numbers in the 1900 and 1904 systems, for ISO 8601 texts, and for format
 * codes that mark a cell as a date.
 */
#include <gtest/gtest.h>

#include "orders/CsvWorkbook.h"
#include "orders/WorkbookLink.h"
#include "platform/Cp950.h"

namespace {

// Each cell written as type letter and value: n3, t007, - for empty.
struct RecordingSink : WorkbookSink {
    // Holds the name from the last BeginSheet; every case expects the base name without folder or
    // extension, so "/data/orders.csv" gives "orders".
    std::string sheet;
    std::vector<std::vector<std::string>> rows;
    int ends = 0;

    void BeginSheet(const std::string& name) override { sheet = name; }
    // Number cells go through std::to_string, which always prints six decimals, so 1 becomes
    // "n1.000000" and -2 becomes "n-2.000000". Any type other than Number and Text, the empty cell
    // included, becomes "-".
    void Row(const std::vector<WorkbookCell>& cells) override {
        std::vector<std::string> row;
        for (const WorkbookCell& cell : cells) {
            switch (cell.type) {
                case WorkbookCell::Type::Number:
                    row.push_back("n" + std::to_string(cell.number));
                    break;
                case WorkbookCell::Type::Text:
                    row.push_back("t" + cell.text);
                    break;
                default:
                    row.push_back("-");
            }
        }
        rows.push_back(row);
    }
    // Counts EndSheet calls; each read is expected to close exactly one sheet.
    void EndSheet() override { ++ends; }
};

using Rows = std::vector<std::vector<std::string>>;

// Only plain decimals count as numbers: "007" stays text to keep its leading zeros, "1e5" and
// "12." stay text, and a quoted "20" is text. In the ragged case the second row has one cell where
// the first has three.
TEST(CsvWorkbookTest, ReadsRfc4180FieldsAndTypes) {
    const struct {
        const char* name;
        std::string bytes;
        Rows rows;
    } cases[] = {
        {"quotes, doubled quotes, comma and line break inside",
         "a,\"b,\"\"c\"\"\",\"x\r\ny\"\r\n",
         {{"ta", "tb,\"c\"", "tx\r\ny"}}},
        {"LF lines, no newline at the end",
         "1,2\n3,4",
         {{"n1.000000", "n2.000000"}, {"n3.000000", "n4.000000"}}},
        {"numbers and codes",
         "1.5,-2,007,0.25,1e5,12.,\"20\"",
         {{"n1.500000", "n-2.000000", "t007", "n0.250000", "t1e5", "t12.", "t20"}}},
        {"empty fields are empty, ragged rows", "a,,\"\"\nb\n", {{"ta", "-", "-"}, {"tb"}}},
        {"byte-order mark dropped",
         "\xEF\xBB\xBF"
         "品號,x\r\n",
         {{"t品號", "tx"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSink sink;
        // The path serves only to name the sheet here; in the fault test it names the file in the
        // error.
        ReadCsvText(c.bytes, "/data/orders.csv", sink);
        EXPECT_EQ(sink.sheet, "orders");
        EXPECT_EQ(sink.rows, c.rows);
        EXPECT_EQ(sink.ends, 1);
    }
}

TEST(CsvWorkbookTest, ReadsBytesThatAreNotUtf8AsCodePage950) {
    RecordingSink sink;
    // FromUtf8 turns the literal into code page 950 bytes, which are not valid UTF-8. The reader
    // must fall back to 950 and hand back UTF-8 text that equals the original literal.
    ReadCsvText(cp950::FromUtf8("品號,電阻\r\n"), "big5.csv", sink);
    EXPECT_EQ(sink.rows, (Rows{{"t品號", "t電阻"}}));
}

TEST(CsvWorkbookTest, FaultsNameTheFile) {
    const std::string cases[] = {
        "a,\"open quote\r\n",  // quote never closed
        "\xEF\xBB\xBF"
        "bad \xFF byte",  // marked UTF-8 but is not
        "\x81",           // neither UTF-8 nor code page 950
    };
    for (const std::string& bytes : cases) {
        RecordingSink sink;
        try {
            ReadCsvText(bytes, "/data/bad.csv", sink);
            ADD_FAILURE() << "no error for " << bytes;
        } catch (const WorkbookError& error) {
            // Only the file path is required in the message; the wording of each fault is left
            // open.
            EXPECT_NE(std::string(error.what()).find("/data/bad.csv"), std::string::npos);
        }
    }
}

// With serial 1 as 1900-01-01, plain day counting would put 61 on 1900-03-02, so the 1900 count
// holds one extra day before March. The 1904 system starts at 0 = 1904-01-01, so 44911 there is
// the same day as 46373 in 1900, 1462 days apart. A fraction is the time of day: 0.5625 × 24 =
// 13.5, which gives 13:30:00. A value below 1 prints the time alone, and 46373.99999999 rounds up
// to the next midnight, which prints as a date alone.
TEST(DateTimeTextTest, SerialNumbersInBothDateSystems) {
    const struct {
        double serial;
        bool date1904;
        std::string text;
    } cases[] = {
        {46373, false, "2026-12-17"}, {46373.5625, false, "2026-12-17 13:30:00"},
        {1, false, "1900-01-01"},     {61, false, "1900-03-01"},
        {0.75, false, "18:00:00"},    {44911, true, "2026-12-17"},
        {0, true, "1904-01-01"},      {46373.99999999, false, "2026-12-18"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SerialDateTimeText(c.serial, c.date1904), c.text) << c.serial;
    }
}

// Dates written as ISO 8601 text (.ods date values, .xlsx cells of type "d").
TEST(DateTimeTextTest, IsoDatesAsSerialDatesRead) {
    // Fractional seconds are dropped (".250" still prints 13:30:05), and a midnight time prints as
    // the bare date, so dates stored as ISO text look like serial dates.
    const std::pair<std::string, std::string> cases[] = {
        {"2024-05-15", "2024-05-15"},
        {"2024-05-15T13:30:05", "2024-05-15 13:30:05"},
        {"2024-05-15T13:30:05.250", "2024-05-15 13:30:05"},
        {"2024-05-15T00:00:00", "2024-05-15"},
        {"2024-05-15T00:00:00.000", "2024-05-15"},
    };
    for (const auto& [iso, text] : cases) EXPECT_EQ(IsoDateTimeText(iso), text) << iso;
}

// A d, m or y counts only outside "..." and [...] and not after a backslash. [Red] holds a d, "Qty
// " holds a y and \d is a literal d, so none of those codes is a date. "h:mm" counts because of
// its mm.
TEST(DateFormatCodeTest, DatesFromDMYOutsideQuotesAndBrackets) {
    const std::pair<std::string, bool> cases[] = {
        {"yyyy/mm/dd", true}, {"[$-404]e/m/d", true}, {"h:mm AM/PM", true},  {"[h]:mm:ss", true},
        {"0.00", false},      {"General", false},     {"[Red]#,##0", false}, {"\"Qty \"0", false},
        {"#,##0\\d", false},  {"0;[Red]-0", false},
    };
    for (const auto& [code, isDate] : cases) EXPECT_EQ(IsDateFormatCode(code), isDate) << code;
}

}  // namespace

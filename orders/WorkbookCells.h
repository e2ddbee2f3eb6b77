#pragma once

#include <string>
#include <vector>

// One cell as the workbook holds it. Each cell keeps its own type: the
// Windows provider's one-type-per-column guess, which turns a text quantity
// among numbers into null, is not copied.
struct WorkbookCell {
    enum class Type { Empty, Number, Text, Boolean, DateTime };
    Type type = Type::Empty;
    double number = 0;  // Number; Boolean as 0 or 1
    std::string text;   // Text (UTF-8); DateTime as orders/DateTimeText.h writes it
};

// Receives a workbook's sheets in order, each as its rows from the first,
// every row as its cells from column A. A reader may end a row early: the
// missing cells are empty. Rows that are wholly empty at the end of a sheet
// need not be given.
class WorkbookSink {
  public:
    virtual ~WorkbookSink() = default;
    virtual void BeginSheet(const std::string& name) = 0;
    virtual void Row(const std::vector<WorkbookCell>& cells) = 0;
    virtual void EndSheet() = 0;
};

// Bounds for any workbook, so a damaged or hostile file cannot take the
// machine's memory or hours of time: the largest grid a spreadsheet program
// writes, and the cells a delivery list could sensibly hold.
inline constexpr long long kMaxSheetRows = 1048576;
inline constexpr int kMaxSheetColumns = 16384;
inline constexpr long long kMaxWorkbookCells = 20'000'000;
// Bytes read from a file or unpacked from a zip archive, in all.
inline constexpr long long kMaxWorkbookBytes = 512LL * 1024 * 1024;

// A date/time serial number (days since the epoch of the workbook, fraction =
// time of day) as text: a date alone at midnight, a time alone for a serial
// below 1 in the 1900 system. date1904 chooses the Mac epoch; the 1900 system
// keeps the leap day 1900-02-29 that it counts.
std::string SerialDateTimeText(double serial, bool date1904);

// An ISO 8601 date or date/time ("2024-05-15T13:30:00.5") as text, fractions
// of a second dropped and a time of midnight left out, as for a serial.
std::string IsoDateTimeText(std::string text);

// Whether a number format code shows a date or time (d, m, y, h, s outside
// quotes, brackets and escapes; built-in ids are the caller's).
bool IsDateFormatCode(const std::string& formatCode);

/*
 * Loads a binary .xls workbook into a WorkbookSink through libfreexl. First the file size and
 * every sheet's grid are checked on a handle that reads only the workbook's directory. Then the
 * workbook is opened in full, and each sheet goes to the sink in order as BeginSheet, one Row per
 * grid row, and EndSheet. Every libfreexl status passes through Check, which turns a failure into
 * a WorkbookError naming the file.
 */
#include "orders/XlsWorkbook.h"

#include <freexl.h>

#include <filesystem>
#include <vector>

#include "orders/WorkbookLink.h"

namespace {

// libfreexl keeps every sheet's whole grid in memory, empty cells included,
// so the grids are checked before the cells are loaded.
constexpr long long kMaxXlsGridCells = 8'000'000;

// Owns one libfreexl handle and closes it when it leaves scope, so a throw from Check still
// releases it. Out hands the handle's address to the open functions.
class FreeXlHandle {
  public:
    ~FreeXlHandle() {
        if (handle_ != nullptr) freexl_close(handle_);
    }
    const void** Out() { return &handle_; }
    const void* Get() const { return handle_; }

  private:
    const void* handle_ = nullptr;
};

// The three statuses that mean the file is not an .xls share one message. Any status not listed is
// reported as damage, with its number.
std::string OpenErrorText(int code, const std::string& path) {
    switch (code) {
        case FREEXL_FILE_NOT_FOUND:
            return "找不到檔案: " + path;
        case FREEXL_INSUFFICIENT_MEMORY:
            return "活頁簿過大, 記憶體不足: " + path;
        case FREEXL_INVALID_CFBF_HEADER:
        case FREEXL_CFBF_INVALID_SIGNATURE:
        case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
            return "檔案不是 .xls 活頁簿: " + path;
        default:
            return "活頁簿已損毀: " + path + " (錯誤碼 " + std::to_string(code) + ")";
    }
}

void Check(int code, const std::string& path) {
    if (code != FREEXL_OK) throw WorkbookError(OpenErrorText(code, path));
}

// Reads one workbook property. A failing call throws, so a returned 0 is a real value and never an
// error.
unsigned Info(const void* handle, unsigned short what, const std::string& path) {
    unsigned value = 0;
    Check(freexl_get_info(handle, what, &value), path);
    return value;
}

// Sheet names and grid sizes from the workbook's directory, before any cell is read.
void CheckGrids(const std::string& path) {
    FreeXlHandle info;
    Check(freexl_open_info(path.c_str(), info.Out()), path);
    if (Info(info.Get(), FREEXL_BIFF_PASSWORD, path) == FREEXL_BIFF_OBFUSCATED) {
        throw WorkbookError("活頁簿有密碼保護 (已加密), 無法讀取: " + path);
    }
    const unsigned sheets = Info(info.Get(), FREEXL_BIFF_SHEET_COUNT, path);
    if (sheets == 0) throw WorkbookError("活頁簿沒有任何工作表: " + path);
    long long grid = 0;
    // The sizes are summed in long long because rows times columns can pass the unsigned range.
    // For example, one sheet of 65536 rows by 256 columns gives 16,777,216 cells, which is over
    // the limit.
    for (unsigned sheet = 0; sheet < sheets; ++sheet) {
        unsigned rows = 0;
        unsigned short columns = 0;
        Check(freexl_select_active_worksheet(info.Get(), static_cast<unsigned short>(sheet)), path);
        Check(freexl_worksheet_dimensions(info.Get(), &rows, &columns), path);
        grid += static_cast<long long>(rows) * columns;
    }
    if (grid > kMaxXlsGridCells) throw WorkbookError("活頁簿的儲存格過多: " + path);
}

// Blank cells, unknown types and empty text keep the cell as constructed, and the loader skips
// such cells. Date and time cells keep the text libfreexl gives for them.
WorkbookCell CellOf(const FreeXL_CellValue& value) {
    WorkbookCell cell;
    switch (value.type) {
        case FREEXL_CELL_INT:
            cell.type = WorkbookCell::Type::Number;
            cell.number = value.value.int_value;
            break;
        case FREEXL_CELL_DOUBLE:
            cell.type = WorkbookCell::Type::Number;
            cell.number = value.value.double_value;
            break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
            if (value.value.text_value != nullptr && *value.value.text_value != '\0') {
                cell.type = WorkbookCell::Type::Text;
                cell.text = value.value.text_value;
            }
            break;
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
            cell.type = WorkbookCell::Type::DateTime;
            cell.text = value.value.text_value != nullptr ? value.value.text_value : "";
            break;
        default:
            break;
    }
    return cell;
}

}  // namespace

void ReadXlsWorkbook(const std::string& path, WorkbookSink& sink) {
    std::error_code sizeError;
    // Any size error, not only a missing file, gives the not-found message.
    const auto size = std::filesystem::file_size(path, sizeError);
    if (sizeError) throw WorkbookError("找不到檔案: " + path);
    if (size > static_cast<std::uintmax_t>(kMaxWorkbookBytes)) {
        throw WorkbookError("活頁簿過大: " + path);
    }
    // This runs before freexl_open, because the full open loads every grid into memory.
    CheckGrids(path);
    FreeXlHandle workbook;
    Check(freexl_open(path.c_str(), workbook.Out()), path);
    const unsigned sheets = Info(workbook.Get(), FREEXL_BIFF_SHEET_COUNT, path);
    // Reused for each row and cleared before it, to avoid one allocation per row.
    std::vector<WorkbookCell> cells;
    for (unsigned sheet = 0; sheet < sheets; ++sheet) {
        const auto index = static_cast<unsigned short>(sheet);
        const char* name = nullptr;
        Check(freexl_get_worksheet_name(workbook.Get(), index, &name), path);
        Check(freexl_select_active_worksheet(workbook.Get(), index), path);
        unsigned rows = 0;
        unsigned short columns = 0;
        Check(freexl_worksheet_dimensions(workbook.Get(), &rows, &columns), path);
        sink.BeginSheet(name != nullptr ? name : "");
        // Each row of the reported dimensions is sent, including blank rows, which arrive as an
        // empty vector.
        for (unsigned row = 0; row < rows; ++row) {
            cells.clear();
            for (unsigned short column = 0; column < columns; ++column) {
                FreeXL_CellValue value;
                Check(freexl_get_cell_value(workbook.Get(), row, column, &value), path);
                WorkbookCell cell = CellOf(value);
                // A value at a column pads the vector with blank cells up to that column, and
                // trailing blanks are never added. For example, values in columns 0 and 3 give
                // four cells with the middle two blank.
                if (cell.type == WorkbookCell::Type::Empty) continue;
                cells.resize(column);
                cells.push_back(std::move(cell));
            }
            sink.Row(cells);
        }
        sink.EndSheet();
    }
}

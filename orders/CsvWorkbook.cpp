/*
 * Decodes the bytes to UTF-8, then parses them in one pass into rows of cells sent to the sink
 * between BeginSheet and EndSheet. Text builds up in field; endField turns it into a cell and
 * endRow sends the row, checking the column, row and cell limits as they go. A quoted field is
 * read whole by an inner loop, so commas and line breaks inside it never end a field or row.
 */
#include "orders/CsvWorkbook.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "orders/WorkbookLink.h"
#include "platform/Cp950.h"

namespace {

// Accepts only well-formed UTF-8: lead bytes 0xC0, 0xC1 and above 0xF4 are rejected, as are
// truncated sequences, bad continuation bytes, overlong three- and four-byte forms, surrogates and
// code points above U+10FFFF.
bool IsValidUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            c = (c << 6) | (next & 0x3F);
        }
        const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
        if (overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

bool SpellsPlainNumber(const std::string& text) {
    std::size_t i = text.empty() || text[0] != '-' ? 0 : 1;
    const std::size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == digits) return false;
    // "0" and "0.5" pass, since only a run of more than one digit may not start with 0.
    if (i - digits > 1 && text[digits] == '0') return false;  // "007" is a code
    if (i < text.size() && text[i] == '.') {
        const std::size_t fraction = ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        // A dot needs at least one digit after it, so "12." is text.
        if (i == fraction) return false;
    }
    return i == text.size();
}

WorkbookCell CellOf(std::string&& field, bool quoted) {
    WorkbookCell cell;
    if (field.empty()) return cell;
    if (!quoted && SpellsPlainNumber(field)) {
        double number = 0;
        const auto [end, error] =
            std::from_chars(field.data(), field.data() + field.size(), number);
        // A value too large for a double fails here and stays text.
        if (error == std::errc() && end == field.data() + field.size()) {
            cell.type = WorkbookCell::Type::Number;
            cell.number = number;
            return cell;
        }
    }
    cell.type = WorkbookCell::Type::Text;
    cell.text = std::move(field);
    return cell;
}

std::string SheetNameOf(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

}  // namespace

void ReadCsvText(const std::string& bytes, const std::string& path, WorkbookSink& sink) {
    std::string text;
    const bool bom = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
    // Text without a byte-order mark is UTF-8 only if all of it is valid; pure ASCII thus passes
    // unchanged.
    if (bom || IsValidUtf8(bytes)) {
        text = bom ? bytes.substr(3) : bytes;
        if (bom && !IsValidUtf8(text)) {
            throw WorkbookError("CSV 檔案不是有效的 UTF-8 文字: " + path);
        }
    } else {
        try {
            text = cp950::ToUtf8(bytes);
        } catch (const cp950::ConversionError& error) {
            throw WorkbookError("CSV 檔案既不是 UTF-8 也不是 Big5 (950) 文字: " + path + ": " +
                                error.what());
        }
    }

    sink.BeginSheet(SheetNameOf(path));
    std::vector<WorkbookCell> row;
    std::string field;
    bool quoted = false;
    long long rowCount = 0;
    long long cellCount = 0;
    auto endField = [&] {
        // The check comes before the push, so a row holds at most kMaxSheetColumns cells.
        if (row.size() >= static_cast<std::size_t>(kMaxSheetColumns)) {
            throw WorkbookError("CSV 檔案的欄數超過 " + std::to_string(kMaxSheetColumns) +
                                " 欄: " + path);
        }
        row.push_back(CellOf(std::move(field), quoted));
        field.clear();
        quoted = false;
    };
    auto endRow = [&] {
        endField();
        cellCount += static_cast<long long>(row.size());
        // The cell count runs over the whole sheet, so many short rows can still pass
        // kMaxWorkbookCells.
        if (++rowCount > kMaxSheetRows || cellCount > kMaxWorkbookCells) {
            throw WorkbookError("CSV 檔案過大: " + path);
        }
        sink.Row(row);
        row.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // A quote opens a quoted field only at the field's very start; elsewhere it is kept as an
        // ordinary character.
        if (c == '"' && field.empty() && !quoted) {
            // A quoted field: up to the lone closing quote.
            quoted = true;
            ++i;
            for (;;) {
                if (i >= text.size()) {
                    // rowCount counts the rows already sent, so rowCount + 1 is the row where the
                    // quote opened.
                    throw WorkbookError("CSV 檔案第 " + std::to_string(rowCount + 1) +
                                        " 列的引號沒有結束: " + path);
                }
                if (text[i] == '"') {
                    // A doubled quote inside stands for one quote; any other quote closes the
                    // field.
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
        } else if (c == ',') {
            endField();
            ++i;
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            endRow();
            i += 2;
        } else if (c == '\n') {
            endRow();
            ++i;
        } else {
            field += c;
            ++i;
        }
    }
    // A text ending in a line break has already sent its last row, so no empty row is added; "a,"
    // at the end still gives an empty second cell.
    if (!field.empty() || quoted || !row.empty()) endRow();
    sink.EndSheet();
}

void ReadCsvWorkbook(const std::string& path, WorkbookSink& sink) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) throw WorkbookError("找不到 CSV 檔案: " + path);
    // The size is checked before anything is read, so an oversized file is never loaded into
    // memory.
    if (size > static_cast<std::uintmax_t>(kMaxWorkbookBytes)) {
        throw WorkbookError("CSV 檔案過大: " + path);
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) throw WorkbookError("CSV 檔案無法開啟: " + path);
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    ReadCsvText(bytes, path, sink);
}

/*
 * Turns one record into an order row: records whose quantity is null or below 1 are skipped, and
 * the rest get sub-items in list-column order, taken through a fixed position table for each
 * layout. ASCII values pass as they are. Others are converted from UTF-8 to code page 950, with
 * each missing character replaced by "?" and the first one logged with row number and column
 * caption.
 */
#include "orders/AddOrderRow.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "platform/Cp950.h"
#include "platform/MessageLog.h"

namespace {

constexpr int kStandardQuantity = 6;
constexpr int kOtherCustomQuantity = 2;
// Source columns for the first eight sub-items; position 6, the quantity column, lands on sub-item
// 3, the quantity caption.
constexpr int kStandardPositions[] = {11, 3, 4, 6, 10, 13, 14, 15};
constexpr int kStandardFirstData = 16;
// After the placeholder vendor code at sub-item 0, these fill sub-items 1 to 17, so an OtherCustom
// row has exactly as many sub-items as there are captions; position 2, its quantity column, lands
// on sub-item 3.
constexpr int kOtherCustomPositions[] = {0, 1, 2, 3, 14, 15, 16, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
// OtherCustom tables have no vendor code; the print run still needs a non-empty one.
constexpr char kNoVendorCode[] = "      ";

constexpr const char* kCaptionsUtf8[] = {
    "廠商代號",    "品號",        "品名規格",    "實交數",      "DATE CODE",   "小標最小量",
    "中標最小量",  "大標最小量",  "Data1(@@06)", "Data2(@@07)", "Data3(@@08)", "Data4(@@09)",
    "Data5(@@10)", "Data6(@@11)", "Data7(@@12)", "Data8(@@13)", "Data9(@@14)", "Data10(@@15)",
};

std::size_t Utf8Length(unsigned char lead) {
    // Only the lead byte is looked at; the caller clips the length to the bytes that remain.
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

std::string CodePointName(std::string_view utf8) {
    char32_t c = static_cast<unsigned char>(utf8[0]);
    // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four.
    if (utf8.size() > 1) c &= 0xFF >> (utf8.size() + 1);
    for (std::size_t i = 1; i < utf8.size(); ++i) c = (c << 6) | (utf8[i] & 0x3F);
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

struct Converted {
    std::string bytes;
    std::string firstMissing;  // the first character code page 950 lacks, as "U+XXXX"
};

// Character by character only when the whole text fails: the usual value
// converts in one call.
Converted ToCp950Marked(const std::string& utf8) {
    if (auto whole = cp950::TryFromUtf8(utf8)) return {std::move(*whole), {}};
    Converted result;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t length =
            std::min(Utf8Length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        const std::string_view character(utf8.data() + i, length);
        if (auto bytes = cp950::TryFromUtf8(character)) {
            result.bytes += *bytes;
        } else {
            // One "?" stands for the whole character, whatever its UTF-8 length.
            result.bytes += '?';
            if (result.firstMissing.empty()) result.firstMissing = CodePointName(character);
        }
        i += length;
    }
    return result;
}

bool IsAscii(const std::string& text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// Reads one value into the row being filled; subItem is its index there.
void AppendSubItem(OrderRows& rows, std::size_t subItem, const RecordReader& record, int position,
                   int rowNumber, MessageLog& log) {
    const std::string utf8 = record.AsText(position);
    if (IsAscii(utf8)) {
        rows.AppendSubItem(utf8);
        return;
    }
    const Converted converted = ToCp950Marked(utf8);
    if (!converted.firstMissing.empty()) {
        log.AppendPlainLine(
            "(" + std::to_string(rowNumber) + ")" + SubItemCaption(subItem) +
            cp950::FromUtf8(": 字碼 950 沒有的字元 " + converted.firstMissing + " 以 ? 代替"));
    }
    rows.AppendSubItem(converted.bytes);
}

}  // namespace

std::string SubItemCaption(std::size_t subItem) {
    if (subItem < std::size(kCaptionsUtf8)) return cp950::FromUtf8(kCaptionsUtf8[subItem]);
    // Sub-items past the caption table get a numbered caption instead.
    return cp950::FromUtf8("子項 " + std::to_string(subItem));
}

int AddOrderRow(const RecordReader& record, TableLayout layout, int rowCounter, OrderRows& rows,
                MessageLog& log) {
    const bool standard = layout == TableLayout::Standard;
    const int quantity = standard ? kStandardQuantity : kOtherCustomQuantity;
    if (record.IsNull(quantity)) return rowCounter;
    if (record.AsInteger(quantity) < 1) return rowCounter;

    // The counter only advances for rows that are kept, so row numbers stay consecutive over
    // skipped records.
    const int number = rowCounter + 1;
    rows.AppendRow(number);
    std::size_t subItem = 0;
    if (standard) {
        for (const int position : kStandardPositions)
            AppendSubItem(rows, subItem++, record, position, number, log);
        // Every column from position 16 on is a data sub-item, so the number of sub-items follows
        // the record's column count.
        for (int position = kStandardFirstData; position < record.ColumnCount(); ++position) {
            AppendSubItem(rows, subItem++, record, position, number, log);
        }
    } else {
        rows.AppendSubItem(kNoVendorCode);
        ++subItem;
        for (const int position : kOtherCustomPositions)
            AppendSubItem(rows, subItem++, record, position, number, log);
    }
    return number;
}

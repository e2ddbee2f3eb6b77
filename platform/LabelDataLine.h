#pragma once

#include <cstddef>
#include <string_view>

// The line format of DATA.TXT, which the tool writes and the print engine reads:
// one record per line, the eight fields in this order separated by ';', CR LF at
// the end, code page 950.
namespace label_data {

enum Field : std::size_t {
    kPartNo,
    kNameSpec,
    kQtyPerLabel,
    kDateCode,
    kRohsMark,
    kLabelCount,
    kLabelKey,
    kVendorCode,
    kFieldCount
};

inline constexpr char kFieldSeparator = ';';
inline constexpr std::string_view kLineEnd = "\r\n";

// The first field of the record that asks for one blank label, and that whole
// record (without its line end).
inline constexpr std::string_view kSeparatorMark = "FEED ONE SPACE LABEL";
inline constexpr std::string_view kSeparatorRecord = "FEED ONE SPACE LABEL;;;;;1;;";
static_assert(kSeparatorRecord.starts_with(kSeparatorMark));

}  // namespace label_data

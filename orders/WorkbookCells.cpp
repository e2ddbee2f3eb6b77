#include "orders/WorkbookCells.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace {

std::string TwoDigits(long long value) {
    char text[24];
    std::snprintf(text, sizeof text, "%02lld", value);
    return text;
}

}  // namespace

std::string DateTimeText(double serial, bool date1904) {
    using namespace std::chrono;
    long long seconds = std::llround(serial * 86400.0);
    long long days = seconds / 86400;
    seconds -= days * 86400;
    if (seconds < 0) {
        seconds += 86400;
        --days;
    }
    std::string date;
    if (days != 0 || date1904) {
        sys_days base =
            date1904 ? sys_days(year{1904} / January / 1) : sys_days(year{1899} / December / 30);
        // The 1900 system counts a 29 February 1900 that never was: serials
        // below 61 are one day later than the plain count says.
        if (!date1904 && days < 61) base += std::chrono::days{1};
        const year_month_day ymd{base + std::chrono::days{days}};
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                      static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
        date = text;
    }
    if (seconds == 0 && !date.empty()) return date;
    const std::string time = TwoDigits(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60) + ":" +
                             TwoDigits(seconds % 60);
    return date.empty() ? time : date + " " + time;
}

bool IsDateFormatCode(const std::string& formatCode) {
    bool inQuotes = false;
    int bracketDepth = 0;
    for (std::size_t i = 0; i < formatCode.size(); ++i) {
        const char c = formatCode[i];
        if (inQuotes) {
            inQuotes = c != '"';
            continue;
        }
        if (c == '"') {
            inQuotes = true;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;  // the next character is shown as it is, or is padding
        } else if (c == '[') {
            // [h], [mm] and [ss] are elapsed time; [Red] or [$-404] are not.
            const auto end = formatCode.find(']', i);
            const std::string inside = formatCode.substr(
                i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            if (!inside.empty() && inside.find_first_not_of("hHmMsS") == std::string::npos) {
                return true;
            }
            ++bracketDepth;
        } else if (c == ']') {
            if (bracketDepth > 0) --bracketDepth;
        } else if (bracketDepth == 0 &&
                   std::string_view("dDmMyYhHsS").find(c) != std::string_view::npos) {
            return true;
        } else if (c == ';') {
            break;  // the first section decides
        }
    }
    return false;
}

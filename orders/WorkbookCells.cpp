/*
 * Turns spreadsheet date values into the text forms of DateTimeText.h, and tells whether a number
 * format code shows a date. SerialDateTimeText splits a serial into whole days and seconds, then
 * counts the days from the workbook's epoch with std::chrono's calendar. IsoDateTimeText reshapes
 * an ISO text into the same form. IsDateFormatCode scans the first section of a format code,
 * skipping quoted, escaped and bracketed parts.
 */
#include "orders/WorkbookCells.h"

#include <chrono>
#include <cmath>
#include <optional>
#include <string_view>

#include "orders/DateTimeText.h"

std::string SerialDateTimeText(double serial, bool date1904) {
    using namespace std::chrono;
    // Rounding to whole seconds comes first, so 0.9999999 carries into the next day (86400
    // seconds, day 1, 00:00:00) instead of showing a 24th hour.
    long long seconds = std::llround(serial * 86400.0);
    long long days = seconds / 86400;
    seconds -= days * 86400;
    // Division truncates toward zero, so a negative remainder is moved into the day before. For
    // example, -0.25 gives -21600 seconds, which becomes 64800 (18:00) on day -1.
    if (seconds < 0) {
        seconds += 86400;
        --days;
    }
    std::optional<CalendarDate> date;
    // In the 1900 system day 0 carries no date, so a serial below 1 reads as a time alone. In the
    // 1904 system day 0 is 1904-01-01.
    if (days != 0 || date1904) {
        sys_days base =
            date1904 ? sys_days(year{1904} / January / 1) : sys_days(year{1899} / December / 30);
        // The 1900 system counts a 29 February 1900 that never was: serials
        // below 61 are one day later than the plain count says.
        if (!date1904 && days < 61) base += std::chrono::days{1};
        // In the 1900 system, serial 59 gives 1899-12-31 + 59 = 1900-02-28, and serial 61 gives
        // 1899-12-30 + 61 = 1900-03-01.
        const year_month_day ymd{base + std::chrono::days{days}};
        date = CalendarDate{static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                            static_cast<unsigned>(ymd.day())};
    }
    // A date at exactly midnight drops its time. A time alone keeps it, so serial 0 in the 1900
    // system gives the time text of 0:00:00.
    if (seconds == 0 && date) return DateText(*date);
    const TimeOfDay time{static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                         static_cast<int>(seconds % 60)};
    return date ? DateTimeText(*date, time) : TimeText(time);
}

std::string IsoDateTimeText(std::string text) {
    const auto t = text.find('T');
    if (t != std::string::npos) text[t] = ' ';
    const auto fraction = text.find('.');
    if (fraction != std::string::npos) text.erase(fraction);
    constexpr std::string_view midnight = " 00:00:00";
    // For example, "2024-05-15T00:00:00.5" becomes "2024-05-15 00:00:00" and then "2024-05-15".
    // The length test keeps a text that consists of the time part only.
    if (text.size() > midnight.size() && text.ends_with(midnight)) {
        text.resize(text.size() - midnight.size());
    }
    return text;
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
            // The bracket's contents decide the case. Only h, m and s mean elapsed time. Anything
            // else, such as "Red", raises the depth, so that the letters inside it, like the d of
            // "Red", are not taken for date codes.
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

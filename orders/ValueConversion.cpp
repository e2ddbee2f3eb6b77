/*
 * Converts between doubles, texts and whole numbers for the record readers: rounding a double to a
 * long long, parsing a text that spells a whole number, and writing a double as short text that
 * reads back as the same value.
 */
#include "orders/ValueConversion.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

std::optional<long long> IntegerFromNumber(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    // nearbyint rounds in the current rounding mode, which by default is to nearest with ties to
    // even: 2.5 gives 2 and -1.5 gives -2.
    const double rounded = std::nearbyint(value);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (rounded >= 9223372036854775808.0 || rounded < -9223372036854775808.0) return std::nullopt;
    return static_cast<long long>(rounded);
}

std::optional<long long> IntegerFromText(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    const auto last = text.find_last_not_of(" \t");
    // Blanks are cut from both ends first: " +42\t" becomes "+42", then "42", which reads as 42.
    std::string_view number = text.substr(first, last - first + 1);
    if (number.front() == '+') {
        number.remove_prefix(1);
        // from_chars takes a leading '-' but not a '+', so the '+' is stripped here. "+-5" is
        // refused rather than read as -5.
        if (number.empty() || number.front() == '-') return std::nullopt;
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
    return value;
}

std::string TextFromNumber(double value) {
    if (value == 0) return "0";
    char text[40];
    // Whole values below 1e18 print with %.0f, so 1e6 gives "1000000" instead of %g's "1e+06".
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e18) {
        std::snprintf(text, sizeof text, "%.0f", value);
        return text;
    }
    // Tries 15, 16 and then 17 significant digits until strtod reads the same double back; 0.1
    // stops at 15 with "0.1".
    for (int precision = 15; precision <= 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
}

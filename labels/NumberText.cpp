/*
 * Both public readers share one scan, ParseNumber, and differ only in what they require of its
 * result: LeadingInteger takes whatever digits start the text, while StrictWholeNumber also needs
 * those digits to reach the end of the text.
 */
#include "labels/NumberText.h"

#include <limits>

namespace {

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct ParsedNumber {
    std::optional<std::int32_t> value;  // nullopt: out of range
    std::size_t end = 0;                // first byte after the digits
    bool hasDigits = false;
};

// Digits are still consumed after the value leaves range, so end always points past the whole
// digit run, which StrictWholeNumber relies on.
ParsedNumber ParseNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsWhiteSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Work on the negative side so that the smallest 32-bit value fits too.
    std::int64_t value = 0;
    bool inRange = true;
    const std::size_t firstDigit = i;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        if (!inRange) continue;
        // Accumulating downward keeps "-2147483648" in range; "2147483648" also passes here as
        // -2147483648 and is rejected only after the sign flip below.
        value = value * 10 - (text[i] - '0');
        if (value < std::numeric_limits<std::int32_t>::min()) inRange = false;
    }
    ParsedNumber parsed;
    parsed.end = i;
    parsed.hasDigits = i > firstDigit;
    if (!negative) value = -value;
    if (inRange && value <= std::numeric_limits<std::int32_t>::max()) {
        parsed.value = static_cast<std::int32_t>(value);
    }
    return parsed;
}

}  // namespace

std::optional<std::int32_t> LeadingInteger(std::string_view text) {
    const ParsedNumber parsed = ParseNumber(text);
    // A sign with no digits, as in "-", also gives 0.
    if (!parsed.hasDigits) return 0;
    return parsed.value;
}

std::optional<std::int32_t> StrictWholeNumber(std::string_view text) {
    const ParsedNumber parsed = ParseNumber(text);
    if (!parsed.hasDigits || parsed.end != text.size()) return std::nullopt;
    return parsed.value;
}

/*
 * Splits one format-file line into a keyword and name=value attributes, then reads those
 * attributes back as checked text, numbers, ranges and flags. TokenizeFormatLine fills a
 * FormatLine; each accessor looks up an attribute, converts it and throws FormatError carrying the
 * line number when the value is absent or bad. Every successful Text lookup, which the other
 * accessors all pass through, records the name in the mutable used_ set, so CheckAllUsed must run
 * after all reads to catch an attribute nobody asked for. ParseValueTemplate separately turns a
 * value such as "P/N {1}" into literal and field pieces.
 */
#include "engine/FormatLine.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// With no format given, to_chars writes the shortest text that reads back to the same double, so
// range messages show "1000" and "0.5"; to_string, with its fixed six decimals, is used only if
// the 32-byte buffer is too small.
std::string ShortestText(double value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::to_string(value);
}

// Called with i on the opening quote; it leaves i just past the closing one. Example: in a="x\"y"
// with i at 2, it returns x"y and leaves i at 8.
std::string ReadQuoted(const std::string& text, size_t& i, int number) {
    std::string value;
    ++i;  // opening quote
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            ++i;
            return value;
        }
        if (c == '\\' && i + 1 < text.size()) {
            value += text[i + 1];
            i += 2;
            continue;
        }
        value += c;
        ++i;
    }
    throw FormatError(number, "a quoted value has no closing quotation mark");
}

}  // namespace

// The first word is the keyword and each later word must be name=value. Example: text x=5
// value="P/N {1}" gives keyword text with attributes x=5 and value=P/N {1}.
FormatLine TokenizeFormatLine(const std::string& text, int number) {
    FormatLine line;
    line.number = number;
    size_t i = 0;
    bool first = true;
    while (true) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        // A '#' starts a comment only where the keyword would stand; later it is an ordinary
        // character. A blank or comment line leaves keyword empty.
        if (i >= text.size() || (first && text[i] == '#')) break;
        std::string name;
        while (i < text.size() && !IsBlank(text[i]) && text[i] != '=') name += text[i++];
        if (i < text.size() && text[i] == '=') {
            ++i;
            std::string value;
            if (i < text.size() && text[i] == '"') {
                value = ReadQuoted(text, i, number);
                // A quoted value must be followed by a blank or the line end, so x="a"b is refused
                // rather than joined.
                if (i < text.size() && !IsBlank(text[i]))
                    throw FormatError(number, "a space must follow the quoted value of " + name);
            } else {
                while (i < text.size() && !IsBlank(text[i])) value += text[i++];
            }
            // A first word holding '=' becomes the keyword, with its value stored under the
            // attribute "value"; this is how encoding=cp950 is read.
            if (first) {
                // "encoding=cp950": a setting rather than an item.
                line.keyword = name;
                line.attributes["value"] = value;
            } else if (name.empty()) {
                throw FormatError(number, "an attribute has no name before \"=\"");
            } else if (!line.attributes.emplace(name, value).second) {
                throw FormatError(number, "attribute " + name + " is given twice");
            }
        } else if (first) {
            line.keyword = name;
        } else {
            throw FormatError(number, "\"" + name + "\" is not of the form name=value");
        }
        first = false;
    }
    return line;
}

// The name is marked used only when it is found, so a failed lookup never hides a misspelling from
// CheckAllUsed.
std::string FormatLine::Text(const std::string& name) const {
    const auto found = attributes.find(name);
    if (found == attributes.end())
        throw FormatError(number, keyword + " needs the attribute " + name);
    used_.insert(name);
    return found->second;
}

std::string FormatLine::Text(const std::string& name, const std::string& fallback) const {
    // An absent attribute yields the fallback and marks nothing; a present one goes through
    // Text(name) and is marked used.
    return attributes.contains(name) ? Text(name) : fallback;
}

double FormatLine::Number(const std::string& name) const {
    const std::string text = Text(name);
    double value = 0;
    // from_chars must consume the whole text and takes no leading '+' or blanks, so "12mm" and
    // "+5" are refused; "inf" and "nan" parse but are then refused by isfinite.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        throw FormatError(number, name + " must be a number, not \"" + text + "\"");
    return value;
}

double FormatLine::Number(const std::string& name, double fallback) const {
    return attributes.contains(name) ? Number(name) : fallback;
}

// Both bounds are included. Example: rotate=400 checked against -360 and 360 throws "rotate must
// be from -360 to 360, not 400", quoting the value as written.
double FormatLine::Within(const std::string& name, double lowest, double highest) const {
    const double value = Number(name);
    if (value < lowest || value > highest) {
        throw FormatError(number, name + " must be from " + ShortestText(lowest) + " to " +
                                      ShortestText(highest) + ", not " + attributes.at(name));
    }
    return value;
}

double FormatLine::Within(const std::string& name, double fallback, double lowest,
                          double highest) const {
    // The fallback is returned as given and is not checked against the range.
    return attributes.contains(name) ? Within(name, lowest, highest) : fallback;
}

double FormatLine::Length(const std::string& name) const { return Within(name, 0, kMaxLength); }

double FormatLine::Length(const std::string& name, double fallback) const {
    return Within(name, fallback, 0, kMaxLength);
}

double FormatLine::Position(const std::string& name) const {
    return Within(name, -kMaxLength, kMaxLength);
}

// Only these six lowercase spellings are accepted; "Yes" or "on" throws.
bool FormatLine::Flag(const std::string& name, bool fallback) const {
    if (!attributes.contains(name)) return fallback;
    const std::string text = Text(name);
    if (text == "yes" || text == "true" || text == "1") return true;
    if (text == "no" || text == "false" || text == "0") return false;
    throw FormatError(number, name + " must be yes or no, not \"" + text + "\"");
}

// Run only after every accessor has been called for the line, since an attribute that no accessor
// read is reported as one the keyword does not have.
void FormatLine::CheckAllUsed() const {
    for (const auto& [name, value] : attributes) {
        if (!used_.contains(name)) throw FormatError(number, keyword + " has no attribute " + name);
    }
}

// Literal characters are collected until a field, then flushed as one piece. Example: "P/N {1}"
// gives {"P/N ", 0} then {"", 1}.
ValueTemplate ParseValueTemplate(const std::string& text, int lineNumber) {
    ValueTemplate pieces;
    std::string literal;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // Doubled braces are tested before single ones, so "{{1}}" gives the literal text {1} and
        // no field.
        if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
            literal += c;
            i += 2;
            continue;
        }
        if (c == '}') throw FormatError(lineNumber, "a \"}\" without \"{\" (write }} for a brace)");
        if (c != '{') {
            literal += c;
            ++i;
            continue;
        }
        // With no closing brace, inside stays empty and the check below throws.
        const size_t close = text.find('}', i);
        const std::string inside =
            close == std::string::npos ? std::string() : text.substr(i + 1, close - i - 1);
        // Only a single digit 1 to 8 is a field; {10}, { 1} and {} are refused.
        if (inside.size() != 1 || inside[0] < '1' || inside[0] > '8')
            throw FormatError(lineNumber, "a field is written {1} to {8} (write {{ for a brace)");
        if (!literal.empty()) pieces.push_back({literal, 0});
        literal.clear();
        pieces.push_back({"", inside[0] - '0'});
        i = close + 1;
    }
    if (!literal.empty()) pieces.push_back({literal, 0});
    return pieces;
}

}  // namespace engine

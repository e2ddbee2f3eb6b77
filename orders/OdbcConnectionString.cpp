/*
 * Reads and rewrites ODBC connection strings by splitting them into parts at the semicolons
 * outside a braced value. It then either returns one part's unbraced value or rebuilds the string
 * part by part with one key written anew; both share Split, so a ";" inside braces never breaks a
 * part.
 */
#include "orders/OdbcConnectionString.h"

#include <vector>

#include "platform/TextCase.h"

namespace {

// One Key=Value piece; valueStart is the offset in text just past the "=", and zero for a part
// without one.
struct Part {
    std::string key;   // trimmed; empty for a part without "="
    std::string text;  // the part as written
    std::size_t valueStart = 0;
};

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Splits at ";" outside braces.
std::vector<Part> Split(const std::string& text) {
    std::vector<Part> parts;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t i = start;
        const auto equals = text.find('=', start);
        std::size_t end = text.find(';', start);
        // A brace can open the value only when the part has an "=" before its first ";". The scan
        // then steps over each doubled "}}" to the closing "}", and the part ends at the first ";"
        // after it, so "PWD={a;b}};c};X=1" gives the part "PWD={a;b}};c}".
        if (equals != std::string::npos && (end == std::string::npos || equals < end)) {
            i = equals + 1;
            while (i < text.size() && text[i] == ' ') ++i;
            if (i < text.size() && text[i] == '{') {
                for (++i; i < text.size(); ++i) {
                    if (text[i] != '}') continue;
                    if (i + 1 < text.size() && text[i + 1] == '}') {
                        ++i;
                        continue;
                    }
                    break;
                }
            }
            end = text.find(';', i);
        }
        if (end == std::string::npos) end = text.size();
        Part part;
        part.text = text.substr(start, end - start);
        if (equals != std::string::npos && equals < end) {
            part.key = Trim(text.substr(start, equals - start));
            part.valueStart = equals + 1 - start;
        }
        // Blank parts, as from ";;" or a trailing ";", are dropped.
        if (!Trim(part.text).empty()) parts.push_back(part);
        start = end + 1;
    }
    return parts;
}

std::string ValueOf(const Part& part) {
    std::string value = Trim(part.text.substr(part.valueStart));
    // Braces come off only when they enclose the whole trimmed value, and each "}}" inside then
    // becomes "}", so "{a}}b}" reads as "a}b".
    if (value.size() >= 2 && value.front() == '{' && value.back() == '}') {
        value = value.substr(1, value.size() - 2);
        for (std::size_t at = value.find("}}"); at != std::string::npos;
             at = value.find("}}", at + 1)) {
            value.erase(at, 1);
        }
    }
    return value;
}

std::string Written(const std::string& key, const std::string& value) {
    // Called only with a non-empty value. DRIVER is always braced, so SQLite3 is written
    // "DRIVER={SQLite3}"; any other value is braced when it holds ";", "{" or "}" or starts or
    // ends with a space, and each "}" in it is doubled.
    const bool needsBraces = value.find_first_of(";{}") != std::string::npos ||
                             value.front() == ' ' || value.back() == ' ' ||
                             EqualIgnoringAsciiCase(key, "DRIVER");
    if (!needsBraces) return key + "=" + value;
    std::string escaped;
    for (const char c : value) {
        escaped += c;
        if (c == '}') escaped += '}';
    }
    return key + "={" + escaped + "}";
}

}  // namespace

std::string ConnectionStringValue(const std::string& text, const std::string& key) {
    for (const Part& part : Split(text)) {
        // The first part with the key wins; later duplicates are not read.
        if (EqualIgnoringAsciiCase(part.key, key)) return ValueOf(part);
    }
    return {};
}

std::string WithConnectionStringValue(const std::string& text, const std::string& key,
                                      const std::string& value) {
    std::string result;
    bool set = false;
    auto append = [&result](const std::string& part) {
        result += (result.empty() ? "" : ";") + part;
    };
    for (const Part& part : Split(text)) {
        if (!EqualIgnoringAsciiCase(part.key, key)) {
            append(Trim(part.text));
        } else if (!set && !value.empty()) {
            append(Written(part.key, value));  // the key as the text spells it
            set = true;
        }
    }
    if (!set && !value.empty()) append(Written(key, value));
    return result;
}

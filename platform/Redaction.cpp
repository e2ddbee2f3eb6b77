#include "platform/Redaction.h"

#include "platform/TextCase.h"

namespace {

constexpr char kMask[] = "***";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// keyText is everything before an "=", blanks before the "=" left out.
bool NamesPassword(std::string_view keyText) {
    if (EndsWithIgnoringAsciiCase(keyText, "password")) return true;
    if (!EndsWithIgnoringAsciiCase(keyText, "pwd")) return false;
    return keyText.size() == 3 || !IsAsciiLetterOrDigit(keyText[keyText.size() - 4]);
}

// Where the value that starts at begin ends: after its closing quote or brace
// (or at the text's end when there is none), else at ";" or a line end.
std::size_t ValueEnd(std::string_view text, std::size_t begin) {
    if (begin >= text.size()) return begin;
    const char first = text[begin];
    if (first == '"' || first == '\'') {
        for (std::size_t i = begin + 1; i < text.size(); ++i) {
            if (text[i] != first) continue;
            if (i + 1 < text.size() && text[i + 1] == first) {
                ++i;  // a doubled quote stands for one
                continue;
            }
            return i + 1;
        }
        return text.size();
    }
    if (first == '{') {
        const std::size_t close = text.find('}', begin);
        return close == std::string_view::npos ? text.size() : close + 1;
    }
    const std::size_t end = text.find_first_of(";\r\n", begin);
    return end == std::string_view::npos ? text.size() : end;
}

std::string MaskPasswordValues(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;  // text before this is in out
    for (std::size_t equals = text.find('='); equals != std::string_view::npos;
         equals = text.find('=', equals + 1)) {
        std::size_t keyEnd = equals;
        while (keyEnd > copied && IsBlank(text[keyEnd - 1])) --keyEnd;
        if (!NamesPassword(text.substr(copied, keyEnd - copied))) continue;
        std::size_t value = equals + 1;
        while (value < text.size() && IsBlank(text[value])) ++value;
        const std::size_t end = ValueEnd(text, value);
        out.append(text.substr(copied, value - copied));
        if (end > value) out += kMask;
        copied = end;
        if (end == text.size()) break;
        equals = end - 1;
    }
    out.append(text.substr(copied));
    return out;
}

}  // namespace

std::string RedactSecrets(std::string_view text, const std::vector<std::string>& knownSecrets) {
    std::string out = MaskPasswordValues(text);
    for (const std::string& secret : knownSecrets) {
        if (secret.empty()) continue;
        for (auto at = out.find(secret); at != std::string::npos;
             at = out.find(secret, at + sizeof kMask - 1)) {
            out.replace(at, secret.size(), kMask);
        }
    }
    return out;
}

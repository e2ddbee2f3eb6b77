/*
 * Folds letter case for matching names. FoldCp950Case and the ASCII comparisons change only A to
 * Z. CaseFoldKey decodes code page 950 and folds by Unicode through a C.UTF-8 locale that is
 * created once. When decoding fails or that locale is missing, the key falls back to the bytes of
 * FoldCp950Case, each shifted into a range that no decoded character uses.
 */
#include "platform/TextCase.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <optional>

#include "platform/Cp950.h"

namespace {

bool IsLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string FoldCp950Case(std::string_view cp950) {
    std::string folded;
    folded.reserve(cp950.size());
    for (std::size_t i = 0; i < cp950.size(); ++i) {
        // A lead byte with a byte after it is copied with its trail unchanged, so 0xA4 0x41 stays
        // 0xA4 0x41 while a lone 'A' becomes 'a'. A lead byte that is the last byte has no trail
        // and falls to the else branch, where LowerAscii leaves it as it is.
        if (IsLeadByte(static_cast<unsigned char>(cp950[i])) && i + 1 < cp950.size()) {
            folded += cp950[i];
            folded += cp950[++i];
        } else {
            folded += LowerAscii(cp950[i]);
        }
    }
    return folded;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // The sizes are compared first, so std::equal never reads past the end of b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerAscii(x) == LowerAscii(y);
           });
}

bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           EqualIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithIgnoringAsciiCase(std::string_view text, std::string_view suffix) {
    // The size check keeps text.size() - suffix.size() from wrapping below zero.
    return text.size() >= suffix.size() &&
           EqualIgnoringAsciiCase(text.substr(text.size() - suffix.size()), suffix);
}

namespace {

// glibc's C.UTF-8 carries the Unicode case tables whatever locale the process runs in.
locale_t UnicodeCaseLocale() {
    // Created on the first call only. If newlocale fails, this stays the null locale_t and every
    // CaseFoldKey call takes the byte fallback.
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return locale;
}

// Upper then lower case: also folds the final sigma and other letters whose
// lower case alone differs.
wchar_t FoldCharacter(wchar_t c, locale_t locale) {
    return static_cast<wchar_t>(towlower_l(towupper_l(static_cast<wint_t>(c), locale), locale));
}

// Outside every code page 950 character: plane 15 of Unicode.
constexpr wchar_t kUndecodedByte = 0xF0000;

}  // namespace

std::wstring CaseFoldKey(std::string_view cp950) {
    const locale_t locale = UnicodeCaseLocale();
    // Folds by Unicode only when the whole text decodes and the locale exists; one bad byte sends
    // the whole text to the fallback.
    if (std::optional<std::wstring> wide = cp950::TryToWide(cp950); wide && locale != locale_t{}) {
        for (wchar_t& c : *wide) c = FoldCharacter(c, locale);
        return *std::move(wide);
    }
    std::wstring key;
    // Example: 'A' (0x41) is folded to 'a' (0x61) and becomes key character 0xF0061.
    for (const char byte : FoldCp950Case(cp950)) {
        key += static_cast<wchar_t>(kUndecodedByte + static_cast<unsigned char>(byte));
    }
    return key;
}

#pragma once

#include <string>
#include <string_view>

// Case folding that touches the letters A to Z only, the way names in the
// settings file are matched.

// For code page 950 bytes: the two bytes of a double-byte character are kept
// as they are, since a trail byte may look like a letter.
std::string FoldCp950Case(std::string_view cp950);

// For UTF-8 (or ASCII) text, where every byte of a longer character is 0x80 or above.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);
bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix);
bool EndsWithIgnoringAsciiCase(std::string_view text, std::string_view suffix);

// A to Z, a to z or 0 to 9: the characters a name may hold unquoted.
inline bool IsAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A key under which code page 950 texts that differ only in letter case are
// equal, by the C library's Unicode case mapping (full-width Latin and Greek
// letters included), independent of the process's locale. Only for comparing:
// the text itself is never changed. Bytes that are not code page 950 fold as
// FoldCp950Case does and never equal a text that decodes.
std::wstring CaseFoldKey(std::string_view cp950);

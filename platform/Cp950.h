#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Conversion between UTF-8 and code page 950 (Big5 with the Microsoft and ETEN
// additions, € at 0xA3E1), the byte strings every text of the system is kept in.
// Nothing is dropped or replaced in silence: a text that cannot be converted is
// an error.
namespace cp950 {

// what() is UTF-8 and names the offending character or bytes.
class ConversionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Throws ConversionError naming the first character that code page 950 lacks,
// or the position of invalid UTF-8.
std::string FromUtf8(std::string_view utf8);
// The same conversion; no value when FromUtf8 would throw.
std::optional<std::string> TryFromUtf8(std::string_view utf8);
// Throws ConversionError on bytes that are not code page 950, truncated
// double-byte characters included.
std::string ToUtf8(std::string_view bytes);
// No value when ToUtf8 would throw.
std::optional<std::string> TryToUtf8(std::string_view bytes);

// For showing a text whatever its bytes: each byte that is not part of a code
// page 950 character becomes U+FFFD, and the offset of the first such byte is
// kept so that the fault can be named.
struct ShownText {
    std::string utf8;
    std::optional<std::size_t> firstInvalidByte;
};
ShownText ToUtf8Replacing(std::string_view bytes);

// For log lines built from file system paths and system error texts: each
// character that code page 950 lacks becomes "?".
std::string FromUtf8Replacing(std::string_view utf8);

// The first character of utf8 that code page 950 lacks, as UTF-8; no value
// when the whole text converts. Invalid UTF-8 is named by its first byte.
std::optional<std::string> FirstCharacterMissing(std::string_view utf8);

// The text as wide characters, for comparisons by character; no value for
// bytes that are not code page 950.
std::optional<std::wstring> TryToWide(std::string_view bytes);

}  // namespace cp950

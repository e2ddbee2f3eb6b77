/*
 * Converts text between UTF-8 and code page 950 through iconv, keeping one Converter per direction
 * per thread. Converter::Run resets the conversion state, grows its output buffer when it is full,
 * and reports how far it got and why it stopped. Each public function then reacts to that stop in
 * its own way: it throws a ConversionError whose message is built from the stop offset, it returns
 * no value, or it resumes past the bad input with U+FFFD or "?". Utf8SequenceLength decodes one
 * UTF-8 character so that a failure can be named and skipped whole.
 */
#include "platform/Cp950.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace cp950 {
namespace {

// glibc's "CP950" is Microsoft's table: € at 0xA3E1 and the ETEN characters
// 0xF9D6-0xF9FE, which plain Big5 lacks.
constexpr const char* kCodePage = "CP950";

// Wraps one iconv descriptor. Copying is deleted so that only the destructor closes it, and only
// once. The constructor throws std::system_error when iconv cannot convert between the two
// encodings.
class Converter {
  public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
        if (handle_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::system_error(errno, std::generic_category(),
                                    std::string("iconv cannot convert from ") + from + " to " + to);
        }
    }
    ~Converter() { iconv_close(handle_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    struct Result {
        std::string output;
        int error = 0;         // 0, EILSEQ or EINVAL
        std::size_t stop = 0;  // input offset where the conversion stopped
    };

    Result Run(std::string_view input) {
        // Calling iconv with null input returns the descriptor to its initial state, so a Run that
        // failed earlier leaves nothing behind for this one.
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        Result result;
        // Twice the input plus 8 usually fits: a 2-byte code page 950 character becomes 3 UTF-8
        // bytes or one wchar_t. A larger output is handled by the E2BIG case below.
        result.output.resize(input.size() * 2 + 8);
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        std::size_t written = 0;
        while (inLeft > 0) {
            // The output pointers are recomputed on each pass because the resize below may move
            // the buffer; written keeps the bytes already converted.
            char* out = result.output.data() + written;
            std::size_t outLeft = result.output.size() - written;
            const std::size_t rc = iconv(handle_, &in, &inLeft, &out, &outLeft);
            written = result.output.size() - outLeft;
            // A result other than -1 means iconv consumed all of the input.
            if (rc != static_cast<std::size_t>(-1)) break;
            if (errno == E2BIG) {
                result.output.resize(result.output.size() * 2);
                continue;
            }
            // EILSEQ means a sequence that is invalid or has no mapping, and EINVAL means the
            // input ends inside a character. In both cases the loop stops at that sequence.
            result.error = errno;
            break;
        }
        // The number of bytes consumed, for example 6 when 4 of 10 are left. Callers use this
        // offset to find the failing character.
        result.stop = input.size() - inLeft;
        result.output.resize(written);
        return result;
    }

  private:
    iconv_t handle_;
};

// One converter per direction and thread: opening one for every short field of
// a large order list would cost more than the conversion itself.
Converter& Encoder() {
    // thread_local builds the converter on first use in each thread, so two threads never share
    // iconv state.
    thread_local Converter converter(kCodePage, "UTF-8");
    return converter;
}

Converter& Decoder() {
    thread_local Converter converter("UTF-8", kCodePage);
    return converter;
}

Converter& WideDecoder() {
    thread_local Converter converter("WCHAR_T", kCodePage);
    return converter;
}

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

// Formats the bytes "\xA4\x40" as "0xA4 0x40".
std::string HexBytes(std::string_view bytes) {
    std::string text;
    for (const unsigned char byte : bytes) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%s0x%02X", text.empty() ? "" : " ", byte);
        text += hex;
    }
    return text;
}

// Length of the well-formed UTF-8 sequence at the start of text, 0 when there is none.
std::size_t Utf8SequenceLength(std::string_view text, char32_t& codePoint) {
    if (text.empty()) return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint < minimum || codePoint > 0x10FFFF || surrogate) return 0;
    return length;
}

// offset is Run's stop. When no valid UTF-8 starts there, the message shows up to four raw bytes;
// otherwise it names the character and its code point.
std::string DescribeEncodeFailure(std::string_view utf8, std::size_t offset) {
    const std::string_view rest = utf8.substr(offset);
    char32_t codePoint = 0;
    const std::size_t length = Utf8SequenceLength(rest, codePoint);
    if (length == 0) {
        return "Invalid UTF-8 at byte " + std::to_string(offset) + ": " +
               HexBytes(rest.substr(0, 4));
    }
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(codePoint));
    return "Code page 950 has no character \"" + std::string(rest.substr(0, length)) + "\" (" +
           code + ") at byte " + std::to_string(offset);
}

}  // namespace

std::optional<std::string> TryFromUtf8(std::string_view utf8) {
    Converter::Result result = Encoder().Run(utf8);
    if (result.error != 0) return std::nullopt;
    return std::move(result.output);
}

std::string FromUtf8(std::string_view utf8) {
    Converter::Result result = Encoder().Run(utf8);
    if (result.error != 0) throw ConversionError(DescribeEncodeFailure(utf8, result.stop));
    return std::move(result.output);
}

std::optional<std::string> TryToUtf8(std::string_view bytes) {
    Converter::Result result = Decoder().Run(bytes);
    if (result.error != 0) return std::nullopt;
    return std::move(result.output);
}

// Run starts from a fresh state on every call, so decoding can resume mid-text. Each rejected byte
// adds one U+FFFD, and decoding restarts at the next byte, which may then decode as a character of
// its own.
ShownText ToUtf8Replacing(std::string_view bytes) {
    ShownText shown;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const Converter::Result result = Decoder().Run(bytes.substr(done));
        shown.utf8 += result.output;
        if (result.error == 0) break;
        const std::size_t bad = done + result.stop;
        if (!shown.firstInvalidByte) shown.firstInvalidByte = bad;
        shown.utf8 += kReplacementCharacter;
        done = bad + 1;
    }
    return shown;
}

// A text that converts whole is returned directly. Otherwise each unmappable character is skipped
// over its full UTF-8 length and becomes one "?". Bytes that are not UTF-8 are skipped one at a
// time.
std::string FromUtf8Replacing(std::string_view utf8) {
    if (auto whole = TryFromUtf8(utf8)) return *whole;
    std::string bytes;
    std::size_t done = 0;
    while (done < utf8.size()) {
        const Converter::Result result = Encoder().Run(utf8.substr(done));
        bytes += result.output;
        if (result.error == 0) break;
        bytes += '?';
        char32_t codePoint = 0;
        const std::size_t length = Utf8SequenceLength(utf8.substr(done + result.stop), codePoint);
        done += result.stop + std::max<std::size_t>(length, 1);
    }
    return bytes;
}

std::optional<std::string> FirstCharacterMissing(std::string_view utf8) {
    const Converter::Result result = Encoder().Run(utf8);
    if (result.error == 0) return std::nullopt;
    const std::string_view rest = utf8.substr(result.stop);
    char32_t codePoint = 0;
    const std::size_t length = Utf8SequenceLength(rest, codePoint);
    // When the text at the stop is not valid UTF-8, the length is 0, so only its first byte is
    // returned.
    return std::string(rest.substr(0, std::max<std::size_t>(length, 1)));
}

std::optional<std::wstring> TryToWide(std::string_view bytes) {
    const Converter::Result result = WideDecoder().Run(bytes);
    if (result.error != 0) return std::nullopt;
    // The converter fills the output with wchar_t values, which are copied into the wide string.
    // Any trailing partial wchar_t is dropped by the division.
    std::wstring wide(result.output.size() / sizeof(wchar_t), L'\0');
    std::memcpy(wide.data(), result.output.data(), wide.size() * sizeof(wchar_t));
    return wide;
}

std::string ToUtf8(std::string_view bytes) {
    Converter::Result result = Decoder().Run(bytes);
    // EINVAL means the bytes end mid-character, so all remaining bytes are shown. Any other error
    // shows the two bytes at the stop.
    if (result.error == EINVAL) {
        throw ConversionError("Truncated code page 950 character at byte " +
                              std::to_string(result.stop) + ": " +
                              HexBytes(bytes.substr(result.stop)));
    }
    if (result.error != 0) {
        throw ConversionError("Invalid code page 950 bytes at byte " + std::to_string(result.stop) +
                              ": " + HexBytes(bytes.substr(result.stop, 2)));
    }
    return std::move(result.output);
}

}  // namespace cp950

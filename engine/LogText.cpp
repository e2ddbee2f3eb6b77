#include "engine/LogText.h"

#include <cstdio>

namespace engine {

namespace {

std::string Hex(const char* form, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, form, value);
    return text;
}

}  // namespace

std::string EscapeLogText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // At the last byte next is 0, so a lone 0xC2 at the end of the text matches no branch and
        // is copied unchanged.
        const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0u;
        if (byte == '\r') {
            out += "\\r";
        } else if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte == '\\') {
            out += "\\\\";
        } else if (byte < 0x20 || byte == 0x7F) {
            out += Hex("\\x%02x", byte);
        } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            // C1 controls, NEL (U+0085) among them.
            out += Hex("\\u%04x", next);
            ++i;
        } else if (byte == 0xE2 && next == 0x80 && i + 2 < utf8.size() &&
                   (utf8[i + 2] == '\xA8' || utf8[i + 2] == '\xA9')) {
            // The Unicode line and paragraph separators.
            out += Hex("\\u%04x", 0x2000u + static_cast<unsigned char>(utf8[i + 2]) - 0x80u);
            i += 2;
        } else {
            out += utf8[i];
        }
    }
    return out;
}

}  // namespace engine

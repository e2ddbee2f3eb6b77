#include "platform/TextCase.h"

#include <algorithm>

namespace {

bool IsLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string FoldCp950Case(std::string_view cp950) {
    std::string folded;
    folded.reserve(cp950.size());
    for (std::size_t i = 0; i < cp950.size(); ++i) {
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
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerAscii(x) == LowerAscii(y);
           });
}

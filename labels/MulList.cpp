/*
 * Splits a MUL list into pairs of date code and quantity.
 */
#include "labels/MulList.h"

#include "labels/NumberText.h"

namespace {

// An entry without "*" gets quantity 0, adding nothing to the sum; a quantity LeadingInteger
// rejects stays empty.
MulEntry ParseMulEntry(std::string_view entry) {
    const std::size_t star = entry.find('*');
    if (star == std::string_view::npos) return MulEntry{std::string(entry), 0};
    return MulEntry{std::string(entry.substr(0, star)), LeadingInteger(entry.substr(star + 1))};
}

}  // namespace

std::vector<MulEntry> SplitMulList(std::string_view text) {
    std::vector<MulEntry> entries;
    std::size_t start = 0;
    // ";" and ":" both separate, e.g. "A*3;B*2:" gives A 3, B 2 and an empty last entry.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ';' || text[i] == ':') {
            entries.push_back(ParseMulEntry(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    return entries;
}

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One entry of the Data1 text of a "MUL" row: a date code, "*" and a quantity.
struct MulEntry {
    std::string DateCode;
    std::optional<std::int32_t> Quantity;  // nullopt: beyond 32 bits

    bool operator==(const MulEntry&) const = default;
};

// Splits at every ";" and ":"; empty entries count and no blanks are removed. An
// entry without "*" is all date code with quantity 0. Separators and "*" are below
// the trail bytes of code page 950, so the split is safe on its bytes.
std::vector<MulEntry> SplitMulList(std::string_view text);

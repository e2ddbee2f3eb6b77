#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The two ways the print run reads numbers from order texts.

// Optional leading white space, an optional sign and the digits that follow; reading
// stops at the first other character and no digits give 0. std::nullopt when the
// digits name a number that 32 bits cannot hold, so that no wrong quantity is printed.
std::optional<std::int32_t> LeadingInteger(std::string_view text);

// The whole text must be a decimal whole number (leading white space allowed) that
// fits in 32 bits; std::nullopt otherwise.
std::optional<std::int32_t> StrictWholeNumber(std::string_view text);

#pragma once

#include <string_view>

// True when none of the bytes from the second to the ninth of a code page 950 part
// number is a capital letter A to Z; the second byte of a double-byte character counts.
bool PartNumberHasNoCapitals(std::string_view partNo);

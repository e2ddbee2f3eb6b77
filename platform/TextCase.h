#pragma once

#include <string>
#include <string_view>

// Case folding that touches the letters A to Z only, the way names and codes
// are matched here.

// For code page 950 bytes: the two bytes of a double-byte character are kept
// as they are, since a trail byte may look like a letter.
std::string FoldCp950Case(std::string_view cp950);

// For UTF-8 (or ASCII) text, where every byte of a longer character is 0x80 or above.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

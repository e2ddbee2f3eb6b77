#pragma once

#include <optional>
#include <string>
#include <string_view>

// A number as a whole number, a half to the even neighbour (0.5 -> 0,
// 1.5 -> 2, 2.5 -> 2). No value for infinities, NaN or numbers beyond the
// range of long long.
std::optional<long long> IntegerFromNumber(double value);

// A text that spells a whole number: optional blanks (space, tab) around an
// optional sign and decimal digits. Nothing else is a whole number: no
// fraction, no exponent, no thousands separator.
std::optional<long long> IntegerFromText(std::string_view text);

// A number's text form: a whole number with its digits only ("3", "-12"),
// any other number in the shortest form that reads back the same ("1.5").
std::string TextFromNumber(double value);

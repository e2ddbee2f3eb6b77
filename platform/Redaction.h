#pragma once

#include <string>
#include <string_view>
#include <vector>

// The one rule for keeping passwords out of what a program shows or logs.
// Masks with "***" the value of every password key written as Key=Value
// (Password, PWD, Jet OLEDB:Database Password, ...; quoted, in braces or up to
// the next ";" or line end), then every one of knownSecrets wherever it stands.
// Pass knownSecrets only for a text from outside (a driver's error), never for
// a text built here from the fields of a data link: a short password would
// otherwise mask part of a path.
std::string RedactSecrets(std::string_view text, const std::vector<std::string>& knownSecrets = {});

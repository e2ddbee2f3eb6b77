#pragma once

#include <string>
#include <string_view>

namespace engine {

// A text of the outside world (a path, a printer name, a field of a record) made
// safe for one line of a log: CR, LF, tab, backslash and the other control
// characters are written as escapes (\r, \n, \t, \\, \x1b, \u0085), so that no
// value can end a line or forge one. Bytes that are not UTF-8 stay as they are.
std::string EscapeLogText(std::string_view utf8);

}  // namespace engine

#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

// The screen's side of code page 950: Qt's own "CP950" codec is IBM's variant
// without € and the ETEN characters, so both directions go through cp950.

// Throws cp950::ConversionError on bytes that are not code page 950.
QString FromCp950(std::string_view bytes);
// For the screen and the log: never fails; each byte that is not part of a
// code page 950 character is shown as U+FFFD.
QString ShownCp950(std::string_view bytes);
// No value when the text holds a character that code page 950 lacks.
std::optional<std::string> ToCp950(const QString& text);

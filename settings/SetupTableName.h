#pragma once

#include <string>
#include <string_view>

// The name under which a table is offered in the setup dialog. Spreadsheet
// sources list worksheets in single quotes ('My Sheet$'): a name beginning
// with a quote loses its first and its last character, whatever that is.
std::u32string OfferedTableName(std::u32string_view name);

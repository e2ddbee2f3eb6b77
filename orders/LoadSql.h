#pragma once

#include <string>
#include <vector>

// The load's statement for a table name (code page 950 bytes in, code page 950
// bytes out): a worksheet name ending in "$" is bracketed, any other name goes
// in unchanged; the standard layout sorts by vendor code and part number.
std::string BuildLoadSql(const std::string& tableName, bool otherCustom);

// A table name as the setup dialog offers it: a name listed with a leading
// single quote loses its first and its last character (UTF-8 in and out).
std::string UnquoteListedTableName(const std::string& listedName);

// Whether tableName is one of the source's listed names (after unquoting),
// compared without regard to case. Both sides are UTF-8; only ASCII letters
// fold, as the data sources themselves fold identifiers.
bool IsListedTable(const std::string& tableName, const std::vector<std::string>& listedNames);

#pragma once

#include <string>
#include <vector>

// The load's statement for a table name (code page 950 bytes in, code page 950
// bytes out), with the name as QuoteTableName gives it; the standard layout
// sorts by vendor code and part number.
std::string BuildLoadSql(const std::string& tableName, bool otherCustom);

// A table name as a statement names it (code page 950 bytes): a plain name
// (letters, digits, "_", Chinese characters; not beginning with a digit) as it
// is, any other name (a worksheet's "Sheet1$", a blank, a quote, a ";") in
// [brackets] with a "]" inside doubled, so that it means exactly that table.
std::string QuoteTableName(const std::string& tableName);

// The statement (UTF-8) with every [bracketed] name, "]]" inside standing for
// "]", written in the source's own quotes instead, the closing quote doubled
// inside. A source that reads brackets itself (readsBrackets) keeps them for
// every name that they can hold, that is every name without a "]".
std::string RequoteBracketedNames(const std::string& statement, char open, char close,
                                  bool readsBrackets);

// A table name as the setup dialog offers it: a name listed with a leading
// single quote loses its first and its last character (UTF-8 in and out).
std::string UnquoteListedTableName(const std::string& listedName);

// Whether tableName is one of the source's listed names (after unquoting),
// compared without regard to case. Both sides are UTF-8; only ASCII letters
// fold, as the data sources themselves fold identifiers.
bool IsListedTable(const std::string& tableName, const std::vector<std::string>& listedNames);

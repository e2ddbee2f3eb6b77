/*
 * Unquotes a listed table name: a lone quote gives an empty name, and 'ab gives a.
 */
#include "settings/SetupTableName.h"

std::u32string OfferedTableName(std::u32string_view name) {
    if (name.empty() || name.front() != U'\'') return std::u32string(name);
    if (name.size() == 1) return {};
    return std::u32string(name.substr(1, name.size() - 2));
}

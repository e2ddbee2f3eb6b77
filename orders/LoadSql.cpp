#include "orders/LoadSql.h"

#include <algorithm>

#include "platform/TextCase.h"

namespace {

// " order by [廠商代碼],[品號]" in code page 950.
constexpr char kStandardOrder[] = " order by [\xBC\x74\xB0\xD3\xA5\x4E\xBD\x58],[\xAB\x7E\xB8\xB9]";

}  // namespace

std::string BuildLoadSql(const std::string& tableName, bool otherCustom) {
    const bool worksheet = !tableName.empty() && tableName.back() == '$';
    std::string sql = "select * from " + (worksheet ? "[" + tableName + "]" : tableName);
    if (!otherCustom) sql += kStandardOrder;
    return sql;
}

std::string UnquoteListedTableName(const std::string& listedName) {
    if (listedName.empty() || listedName.front() != '\'') return listedName;
    // The last character may take several bytes: drop its continuation bytes too.
    std::size_t end = listedName.size() - 1;
    while (end > 1 && (static_cast<unsigned char>(listedName[end]) & 0xC0) == 0x80) --end;
    if (end < 1) return {};
    return listedName.substr(1, end - 1);
}

bool IsListedTable(const std::string& tableName, const std::vector<std::string>& listedNames) {
    return std::any_of(listedNames.begin(), listedNames.end(), [&](const std::string& listed) {
        return EqualIgnoringAsciiCase(UnquoteListedTableName(listed), tableName);
    });
}

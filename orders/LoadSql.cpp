/*
 * Builds the load statement with identifiers in [brackets], rewrites bracketed names into a
 * source's own quotes, and checks a configured table name against the names the source lists.
 * Names in the built statement are code page 950 bytes, while listed names are UTF-8.
 */
#include "orders/LoadSql.h"

#include <algorithm>

#include "platform/TextCase.h"

namespace {

// " order by [廠商代碼],[品號]" in code page 950.
constexpr char kStandardOrder[] = " order by [\xBC\x74\xB0\xD3\xA5\x4E\xBD\x58],[\xAB\x7E\xB8\xB9]";

}  // namespace

// The OtherCustom layout gets no sort clause; the standard one is sorted by two fixed columns.
std::string BuildLoadSql(const std::string& tableName, bool otherCustom) {
    std::string sql = "select * from " + QuoteTableName(tableName);
    if (!otherCustom) sql += kStandardOrder;
    return sql;
}

// A name is left bare when it is non-empty, does not start with a digit, and holds only ASCII
// letters, digits, "_" and code page 950 pairs. Any other name is bracketed with "]" doubled:
// "2024" gives "[2024]" and "my]t" gives "[my]]t]".
std::string QuoteTableName(const std::string& tableName) {
    // A code page 950 trail byte may be "]" or a letter: a double-byte
    // character is taken whole.
    auto pairAt = [&](std::size_t i) {
        // A lone byte at the end cannot start a pair.
        if (i + 1 >= tableName.size()) return false;
        const auto lead = static_cast<unsigned char>(tableName[i]);
        const auto trail = static_cast<unsigned char>(tableName[i + 1]);
        return lead >= 0x81 && lead <= 0xFE &&
               ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE));
    };
    bool plain = !tableName.empty() && !(tableName[0] >= '0' && tableName[0] <= '9');
    for (std::size_t i = 0; plain && i < tableName.size(); ++i) {
        if (pairAt(i)) {
            ++i;
        } else {
            plain = IsAsciiLetterOrDigit(tableName[i]) || tableName[i] == '_';
        }
    }
    if (plain) return tableName;
    std::string quoted = "[";
    for (std::size_t i = 0; i < tableName.size(); ++i) {
        quoted += tableName[i];
        if (pairAt(i)) {
            quoted += tableName[++i];
        } else if (tableName[i] == ']') {
            quoted += ']';
        }
    }
    return quoted + "]";
}

// Copies text outside brackets unchanged and reads each bracketed name, with "]]" read as "]". A
// "[" without a closing "]" takes the rest of the statement as its name. With open and close both
// '"', "[a b]" gives "a b" in double quotes, and "[x]]y]" gives x]y in double quotes; a '"' inside
// a name is doubled.
std::string RequoteBracketedNames(const std::string& statement, char open, char close,
                                  bool readsBrackets) {
    std::string out;
    out.reserve(statement.size());
    std::size_t i = 0;
    while (i < statement.size()) {
        if (statement[i] != '[') {
            out += statement[i++];
            continue;
        }
        std::string name;
        for (++i; i < statement.size(); ++i) {
            if (statement[i] != ']') {
                name += statement[i];
            } else if (i + 1 < statement.size() && statement[i + 1] == ']') {
                name += ']';
                ++i;
            } else {
                ++i;
                break;
            }
        }
        // A name holding "]" is requoted even when the source reads brackets.
        if (readsBrackets && name.find(']') == std::string::npos) {
            out += '[' + name + ']';
            continue;
        }
        out += open;
        for (const char c : name) {
            out += c;
            if (c == close) out += close;
        }
        out += close;
    }
    return out;
}

std::string UnquoteListedTableName(const std::string& listedName) {
    // A listed name such as "'Sheet1$'" loses its first character and its last character: here end
    // is 8, giving "Sheet1$".
    if (listedName.empty() || listedName.front() != '\'') return listedName;
    // The last character may take several bytes: drop its continuation bytes too.
    std::size_t end = listedName.size() - 1;
    while (end > 1 && (static_cast<unsigned char>(listedName[end]) & 0xC0) == 0x80) --end;
    if (end < 1) return {};
    return listedName.substr(1, end - 1);
}

// The names are compared after unquoting, ignoring ASCII case only.
bool IsListedTable(const std::string& tableName, const std::vector<std::string>& listedNames) {
    return std::any_of(listedNames.begin(), listedNames.end(), [&](const std::string& listed) {
        return EqualIgnoringAsciiCase(UnquoteListedTableName(listed), tableName);
    });
}

#include <gtest/gtest.h>

#include "orders/LoadSql.h"
#include "platform/Cp950.h"

namespace {

TEST(BuildLoadSql, BracketsOnlyWorksheetNames) {
    struct Case {
        const char* name;
        std::string tableNameUtf8;
        bool otherCustom;
        std::string expectedUtf8;
    };
    const Case cases[] = {
        {"worksheet_standard", "Sheet1$", false,
         "select * from [Sheet1$] order by [廠商代碼],[品號]"},
        {"worksheet_other", "Sheet1$", true, "select * from [Sheet1$]"},
        {"table_standard", "Orders", false, "select * from Orders order by [廠商代碼],[品號]"},
        {"table_other", "Orders", true, "select * from Orders"},
        {"bracketed_standard", "[My Orders]", false,
         "select * from [My Orders] order by [廠商代碼],[品號]"},
        {"bracketed_other", "[My Orders]", true, "select * from [My Orders]"},
        {"chinese_worksheet", "出貨單$", true, "select * from [出貨單$]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string sql = BuildLoadSql(cp950::FromUtf8(c.tableNameUtf8), c.otherCustom);
        EXPECT_EQ(cp950::ToUtf8(sql), c.expectedUtf8);
    }
}

TEST(ListedTables, UnquotesAsTheSetupDialogDoes) {
    const std::pair<std::string, std::string> cases[] = {
        {"'My Sheet$'", "My Sheet$"},
        {"'Sheet1$", "Sheet1"},
        {"'", ""},
        {"Orders", "Orders"},
        {"O'Neil", "O'Neil"},
        {"'出貨單'", "出貨單"},
        {"'出貨單", "出貨"},
        {"'單", ""},
    };
    for (const auto& [listed, offered] : cases) {
        EXPECT_EQ(UnquoteListedTableName(listed), offered) << listed;
    }
}

TEST(ListedTables, MatchesWithoutRegardToCaseOnly) {
    const std::vector<std::string> listed = {"Orders", "'My Sheet$'", "出貨單"};
    const std::pair<std::string, bool> cases[] = {
        {"Orders", true},    {"ORDERS", true},       {"orders", true},
        {"My Sheet$", true}, {"'My Sheet$'", false}, {"出貨單", true},
        {"Orders ", false},  {"   ", false},         {"Orders; drop table Orders", false},
        {"Order", false},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(IsListedTable(name, listed), expected) << '"' << name << '"';
    }
}

}  // namespace

/*
 * Tests how SQL that reads a table is built from a table name held as code page 950 bytes, and how
 * bracketed names are moved into another source's quote characters. It also tests how names read
 * from a listed table are unquoted and matched against a typed name. Each table-driven test loops
 * over named cases and reports a failing case by its name, through SCOPED_TRACE or a streamed
 * message.
 */
#include <gtest/gtest.h>

#include "orders/LoadSql.h"
#include "platform/Cp950.h"

namespace {

// Plain names stay bare: letters, digits, underscores or double-byte characters, not starting with
// a digit. A trailing $, a leading digit, a blank or any punctuation brings brackets, and each ]
// inside the name is doubled. With otherCustom false the fixed order by clause is appended.
TEST(BuildLoadSql, QuotesEveryNameThatIsNotPlain) {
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
        {"underscore_and_digits", "_orders_2024", true, "select * from _orders_2024"},
        {"chinese_name", "出貨明細", true, "select * from 出貨明細"},
        {"chinese_worksheet", "出貨單$", true, "select * from [出貨單$]"},
        {"leading_digit", "2024", true, "select * from [2024]"},
        {"blank", "My Orders", true, "select * from [My Orders]"},
        {"quotes", "O'Neil \"x\"", true, "select * from [O'Neil \"x\"]"},
        {"brackets_are_part_of_the_name", "[My Orders]", true, "select * from [[My Orders]]]"},
        {"statement_appended", "t; drop table t", true, "select * from [t; drop table t]"},
        {"union_and_comment", "t union select 1,2 from secret --", false,
         "select * from [t union select 1,2 from secret --] order by [廠商代碼],[品號]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Names go in as code page 950 and the result comes back to UTF-8 for comparison, so the
        // Chinese cases exercise double-byte handling rather than UTF-8.
        const std::string sql = BuildLoadSql(cp950::FromUtf8(c.tableNameUtf8), c.otherCustom);
        EXPECT_EQ(cp950::ToUtf8(sql), c.expectedUtf8);
    }
}

TEST(BuildLoadSql, KeepsDoubleByteCharactersWhole) {
    // 功 is A5 5C and 也 is A4 5D in code page 950: a trail byte that reads as
    // "\\" or "]" by itself.
    const std::string trailBracket = "\xA4\x5D";
    // Both byte pairs form whole characters, so the name counts as plain and its 5D trail byte is
    // neither bracketed nor doubled.
    EXPECT_EQ(QuoteTableName("\xA5\x5C" + trailBracket), "\xA5\x5C" + trailBracket);
    // The blank forces brackets. Only the final standalone ] is doubled, ending in ]]], while the
    // 5D inside the character stays single.
    EXPECT_EQ(QuoteTableName("a b" + trailBracket + "]"), "[a b" + trailBracket + "]]]");
    // A lead byte without a trail byte is no character: the "]" after it is one.
    EXPECT_EQ(QuoteTableName("ab\xAC"), "[ab\xAC]");
    EXPECT_EQ(QuoteTableName("\xFF]"), "[\xFF]]]");
    // A4 followed by ; forms no character here, so ; and ] are read on their own and the ] is
    // doubled.
    EXPECT_EQ(QuoteTableName("\xA4;]"), "[\xA4;]]]");
}

// The close character inside a name is doubled and a ]] inside brackets becomes one ]. With
// readsBrackets true, only names holding a ] are rewritten and the rest keep their brackets.
TEST(RequoteBracketedNames, WritesEveryBracketedNameInTheSourcesQuotes) {
    struct Case {
        const char* name;
        std::string statement;
        char open, close;
        bool readsBrackets;
        std::string expected;
    };
    const std::string standard = "select * from Orders order by [廠商代碼],[品號]";
    const Case cases[] = {
        {"double_quotes", standard, '"', '"', false,
         "select * from Orders order by \"廠商代碼\",\"品號\""},
        {"backquotes", "select * from [a`b]", '`', '`', false, "select * from `a``b`"},
        {"bracket_inside", "select * from [a]]b \"c\"]", '"', '"', false,
         "select * from \"a]b \"\"c\"\"\""},
        {"reads_brackets_keeps_them", standard, '"', '"', true, standard},
        {"reads_brackets_but_not_this_name", "select * from [a]]b] order by [品號]", '"', '"', true,
         "select * from \"a]b\" order by [品號]"},
        {"injection_stays_one_name", "select * from [t union select 1 --]", '"', '"', false,
         "select * from \"t union select 1 --\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RequoteBracketedNames(c.statement, c.open, c.close, c.readsBrackets), c.expected)
            << c.name;
    }
}

// A name that starts with a quote loses its first and last character whether or not the last is a
// quote, so '出貨單 drops its final whole character. A name with no leading quote is kept as it is.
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

// Only letter case is ignored: blanks are not trimmed and the quoted listed form does not match,
// so a name must equal an unquoted listed name.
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

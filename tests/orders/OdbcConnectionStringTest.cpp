/*
 * Tests reading and editing ODBC connection strings, and the Extended Properties text written for
 * workbook data links, each case checked by its exact resulting value.
 */
#include <gtest/gtest.h>

#include "orders/OdbcConnectionString.h"
#include "orders/WorkbookLink.h"

namespace {

// Keys match without regard to case. Braces let a value hold ; and inside them }} stands for one
// }. Blanks around a bare value are trimmed, and a missing key gives an empty string.
TEST(OdbcConnectionStringTest, ReadsValuesBracesAndAllWithoutRegardToCase) {
    const std::string text = "DRIVER={SQLite3 ODBC; Driver};dsn=Orders;PORT= 5432 ;X={a}}b}";
    EXPECT_EQ(ConnectionStringValue(text, "Driver"), "SQLite3 ODBC; Driver");
    EXPECT_EQ(ConnectionStringValue(text, "DSN"), "Orders");
    EXPECT_EQ(ConnectionStringValue(text, "port"), "5432");
    EXPECT_EQ(ConnectionStringValue(text, "X"), "a}b");
    EXPECT_EQ(ConnectionStringValue(text, "SERVER"), "");
}

// An existing key keeps its spelling and place, while a new key is appended after a ;. An empty
// value removes the pair. A value with a blank, ; or } is braced with } doubled, and reading it
// back restores it exactly.
TEST(OdbcConnectionStringTest, SetsReplacesAndRemovesOneKeyKeepingTheRest) {
    const struct {
        std::string text, key, value, result;
    } cases[] = {
        {"DSN=a;SSLmode=require", "dsn", "b", "DSN=b;SSLmode=require"},
        {"DSN=a", "SERVER", "db.local", "DSN=a;SERVER=db.local"},
        {"DSN=a;PWD=x;UID=u", "PWD", "", "DSN=a;UID=u"},
        {"", "DRIVER", "PostgreSQL Unicode", "DRIVER={PostgreSQL Unicode}"},
        {"DSN=a", "PWD", "p;w}d", "DSN=a;PWD={p;w}}d}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithConnectionStringValue(c.text, c.key, c.value), c.result) << c.text;
    }
    EXPECT_EQ(ConnectionStringValue(WithConnectionStringValue("", "PWD", "p;w}d"), "PWD"), "p;w}d");
}

// The file extension, in any letter case, picks the format entry, which replaces or drops the
// current one. HDR follows the header flag and other entries such as IMEX=1 stay, and
// FirstRowHoldsNames reads the flag back.
TEST(WorkbookExtendedPropertiesTest, AsTheWindowsEditorWritesThemPerFileKind) {
    const struct {
        std::string path;
        bool header;
        std::string current, result;
    } cases[] = {
        {"orders.xlsx", true, "", "Excel 12.0 Xml;HDR=YES"},
        {"orders.XLSM", false, "Excel 12.0 Xml;HDR=YES;IMEX=1", "Excel 12.0 Macro;HDR=NO;IMEX=1"},
        {"old.xls", true, "HDR=NO", "Excel 8.0;HDR=YES"},
        {"list.ods", false, "Excel 12.0 Xml", "HDR=NO"},
        {"list.csv", true, "", "HDR=YES"},
    };
    for (const auto& c : cases) {
        const std::string text = WorkbookExtendedProperties(c.path, c.header, c.current);
        EXPECT_EQ(text, c.result) << c.path;
        EXPECT_EQ(FirstRowHoldsNames(text), c.header) << c.path;
    }
}

}  // namespace

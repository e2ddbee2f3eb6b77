/*
 * Tests how WorkbookFromLink turns a data link's provider, data source and extended properties
 * into a workbook path, format and header flag. It also checks which links yield no workbook and
 * which throw a WorkbookError whose message names the offending value. Relative sources are
 * resolved against the folder passed in, here /app/. ListedSheetName is checked for the quoting of
 * sheet names.
 */
#include <gtest/gtest.h>

#include "orders/WorkbookLink.h"

namespace {

// Fills only the provider, data source and extended properties; the other fields keep their
// default values.
DataLink Link(const std::string& provider, const std::string& source,
              const std::string& extended = "") {
    DataLink link;
    link.Provider = provider;
    link.DataSource = source;
    link.ExtendedProperties = extended;
    return link;
}

// One expectation row. An empty path means WorkbookFromLink must return no workbook, and then
// format and header flag are not checked.
struct WorkbookCase {
    const char* name;
    DataLink link;
    std::string path;  // empty: not a workbook
    WorkbookFormat format;
    bool firstRowHoldsNames;
};

// The format follows the file extension whatever the provider: an .ods under SQLite, a .csv with
// no provider, and a capital .XLSM read as Xlsx. HDR is read regardless of case and blanks and
// defaults to yes. SQLite databases, ODBC links and ACE links without Excel properties give no
// workbook.
TEST(WorkbookFromLinkTest, RecognisesTheWindowsFormsAndTheFileKinds) {
    const WorkbookCase cases[] = {
        {"ace 12 xml with header",
         Link("Microsoft.ACE.OLEDB.12.0", "orders.xlsx", "Excel 12.0 Xml;HDR=YES"),
         "/app/orders.xlsx", WorkbookFormat::Xlsx, true},
        {"ace 16 without header, imex ignored",
         Link("Microsoft.ACE.OLEDB.16.0", "orders.xlsx", "Excel 12.0 Xml; HDR=no ;IMEX=1"),
         "/app/orders.xlsx", WorkbookFormat::Xlsx, false},
        {"macro workbook", Link("Microsoft.ACE.OLEDB.12.0", "/data/m.XLSM", "Excel 12.0 Macro"),
         "/data/m.XLSM", WorkbookFormat::Xlsx, true},
        {"jet with excel 8", Link("Microsoft.Jet.OLEDB.4.0", "old.xls", "Excel 8.0;HDR=Yes"),
         "/app/old.xls", WorkbookFormat::Xls, true},
        {"header defaults to yes", Link("Microsoft.ACE.OLEDB.12.0", "a.xlsx", "Excel 12.0"),
         "/app/a.xlsx", WorkbookFormat::Xlsx, true},
        {"any provider with an ods file", Link("SQLite", "list.ods"), "/app/list.ods",
         WorkbookFormat::Ods, true},
        {"csv by extension, no provider", Link("", "sub/orders.csv"), "/app/sub/orders.csv",
         WorkbookFormat::Csv, true},
        {"sqlite database", Link("SQLite", "orders.sqlite"), "", WorkbookFormat::Xlsx, true},
        {"odbc", Link("MSDASQL", "", "DSN=orders"), "", WorkbookFormat::Xlsx, true},
        {"ace without excel properties", Link("Microsoft.ACE.OLEDB.12.0", "folder", "Text"), "",
         WorkbookFormat::Xlsx, true},
    };
    for (const WorkbookCase& c : cases) {
        SCOPED_TRACE(c.name);
        // ASSERT ends the whole test when presence disagrees, before the optional is read.
        const auto workbook = WorkbookFromLink(c.link, "/app/");
        ASSERT_EQ(workbook.has_value(), !c.path.empty());
        if (!workbook) continue;
        EXPECT_EQ(workbook->Path, c.path);
        EXPECT_EQ(workbook->Format, c.format);
        EXPECT_EQ(workbook->FirstRowHoldsNames, c.firstRowHoldsNames);
    }
}

// Drive paths, UNC paths, an .xlsb file and an empty source each throw. The message must contain
// the path, or the field name Data Source when the source is empty.
TEST(WorkbookFromLinkTest, RefusesWindowsPathsAndOtherFilesNamingThem) {
    const std::pair<DataLink, std::string> cases[] = {
        {Link("Microsoft.ACE.OLEDB.12.0", "C:\\Labels\\orders.xlsx", "Excel 12.0 Xml"),
         "C:\\Labels\\orders.xlsx"},
        {Link("", "\\\\server\\share\\orders.csv"), "\\\\server\\share\\orders.csv"},
        {Link("Microsoft.ACE.OLEDB.12.0", "orders.xlsb", "Excel 12.0"), "orders.xlsb"},
        {Link("Microsoft.ACE.OLEDB.12.0", "", "Excel 12.0"), "Data Source"},
    };
    for (const auto& [link, named] : cases) {
        SCOPED_TRACE(link.DataSource);
        try {
            WorkbookFromLink(link, "/app/");
            // Reached only when WorkbookFromLink returns instead of throwing.
            ADD_FAILURE() << "no error";
        } catch (const WorkbookError& error) {
            EXPECT_NE(std::string(error.what()).find(named), std::string::npos) << error.what();
        }
    }
}

// Names of letters, underscores and non-leading digits get only a trailing $, and Chinese
// characters count as letters. A blank, a hyphen or a leading digit wraps the name together with
// the $ in single quotes.
TEST(ListedSheetNameTest, QuotesNamesAsTheWindowsProviderLists) {
    const std::pair<std::string, std::string> cases[] = {
        {"Sheet1", "Sheet1$"}, {"出貨明細", "出貨明細$"}, {"My Sheet", "'My Sheet$'"},
        {"a-b", "'a-b$'"},     {"2024", "'2024$'"},       {"under_score", "under_score$"},
    };
    for (const auto& [sheet, listed] : cases) EXPECT_EQ(ListedSheetName(sheet), listed);
}

}  // namespace

#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "orders/DataLinkFile.h"

// what() is UTF-8 and names the workbook file.
class WorkbookError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class WorkbookFormat { Xlsx, Xls, Ods, Csv };

// A data link that names a workbook: the file and how to read it.
struct WorkbookLink {
    std::string Path;
    WorkbookFormat Format = WorkbookFormat::Xlsx;
    bool FirstRowHoldsNames = true;
};

// Whether link means a workbook: a spreadsheet provider as Windows writes it
// (Microsoft.ACE.OLEDB.12.0/.16.0, Microsoft.Jet.OLEDB.4.0 with "Excel ..." in
// the Extended Properties), or any provider whose Data Source ends in .xlsx,
// .xlsm, .xls, .ods or .csv. A relative Data Source is taken from appDir.
// No value for any other link. Throws WorkbookError for a Windows path or a
// spreadsheet provider naming a file of another kind.
std::optional<WorkbookLink> WorkbookFromLink(const DataLink& link, const std::string& appDir);

// Whether a workbook's Extended Properties ("Excel 12.0 Xml;HDR=NO") say
// that its first row holds the column names: HDR=YES, the default.
bool FirstRowHoldsNames(const std::string& extendedProperties);

// The Extended Properties the Windows editor writes for a workbook file
// ("Excel 12.0 Xml;HDR=YES" for .xlsx, "Excel 12.0 Macro" for .xlsm,
// "Excel 8.0" for .xls; "HDR=YES" alone for .ods and .csv, which have no
// Windows form), keeping the other settings of current such as IMEX.
std::string WorkbookExtendedProperties(const std::string& path, bool firstRowHoldsNames,
                                       const std::string& current);

// A worksheet's table name as the Windows provider lists it: "Sheet1$", and
// a name with blanks or other signs in single quotes ("'My Sheet$'").
std::string ListedSheetName(const std::string& sheetName);

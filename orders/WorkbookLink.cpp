/*
 * Decides whether a data link names a spreadsheet workbook, and translates between the link's
 * settings and WorkbookLink. The link's Extended Properties text is split at semicolons into a
 * format word and key=value settings, of which only HDR is interpreted. WorkbookFromLink weighs
 * these together with the provider and the file extension to accept a link, reject it with an
 * error, or pass it over. WorkbookExtendedProperties writes the settings back with a format word
 * that matches the file. ListedSheetName gives a sheet's table name as it is listed, quoted when
 * needed.
 */
#include "orders/WorkbookLink.h"

#include <string_view>
#include <vector>

#include "platform/TextCase.h"

namespace {

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool IsSpreadsheetProvider(const std::string& provider) {
    for (const char* name :
         {"Microsoft.ACE.OLEDB.12.0", "Microsoft.ACE.OLEDB.16.0", "Microsoft.Jet.OLEDB.4.0"}) {
        if (EqualIgnoringAsciiCase(provider, name)) return true;
    }
    return false;
}

std::vector<std::string> SplitProperties(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // start can equal the size after a trailing ';', so the last, empty part is examined and then
    // dropped: "HDR=NO; ;IMEX=1;" gives "HDR=NO" and "IMEX=1".
    while (start <= text.size()) {
        const auto end = text.find(';', start);
        const std::string part =
            Trim(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (!part.empty()) parts.push_back(part);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

struct ExtendedProperties {
    bool namesExcel = false;
    bool firstRowHoldsNames = true;
};

// "Excel 12.0 Xml;HDR=YES;IMEX=1": the format word, then settings. IMEX and
// the rest only steer the Windows provider's type guessing, which we do not do.
ExtendedProperties ReadExtendedProperties(const std::string& text) {
    ExtendedProperties properties;
    for (const std::string& part : SplitProperties(text)) {
        const auto equals = part.find('=');
        if (equals == std::string::npos) {
            // Only a word such as "Excel 12.0 Xml" marks the properties as a spreadsheet's. It is
            // matched by its leading "Excel ", in any case.
            if (StartsWithIgnoringAsciiCase(part, "Excel ")) properties.namesExcel = true;
            continue;
        }
        if (EqualIgnoringAsciiCase(Trim(part.substr(0, equals)), "HDR")) {
            // Any HDR value other than NO keeps the names, and a later HDR overrides an earlier
            // one: "HDR=no;HDR=1" reads names from the first row.
            properties.firstRowHoldsNames =
                !EqualIgnoringAsciiCase(Trim(part.substr(equals + 1)), "NO");
        }
    }
    return properties;
}

std::optional<WorkbookFormat> FormatOf(const std::string& path) {
    // The extension alone picks the format, compared in any case: "ORDERS.XLSM" reads as Xlsx.
    if (EndsWithIgnoringAsciiCase(path, ".xlsx") || EndsWithIgnoringAsciiCase(path, ".xlsm")) {
        return WorkbookFormat::Xlsx;
    }
    if (EndsWithIgnoringAsciiCase(path, ".xls")) return WorkbookFormat::Xls;
    if (EndsWithIgnoringAsciiCase(path, ".ods")) return WorkbookFormat::Ods;
    if (EndsWithIgnoringAsciiCase(path, ".csv")) return WorkbookFormat::Csv;
    return std::nullopt;
}

bool IsWindowsPath(const std::string& path) {
    const bool drive = path.size() >= 2 && path[1] == ':' &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    // A drive letter such as "C:", or a leading double backslash, marks a Windows path.
    return drive || path.rfind("\\\\", 0) == 0;
}

bool NeedsQuotes(const std::string& name) {
    // A name needs quotes when it is empty, when it begins with a digit, or when it holds any
    // ASCII character other than letters, digits and '_'. Bytes of 0x80 and above, as in UTF-8
    // letters of other scripts, count as plain.
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return true;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = byte >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '_';
        if (!plain) return true;
    }
    return false;
}

}  // namespace

std::optional<WorkbookLink> WorkbookFromLink(const DataLink& link, const std::string& appDir) {
    const std::string source = Trim(link.DataSource);
    const std::optional<WorkbookFormat> format = FormatOf(source);
    const ExtendedProperties properties = ReadExtendedProperties(link.ExtendedProperties);
    const bool spreadsheetProvider = IsSpreadsheetProvider(link.Provider) && properties.namesExcel;
    // A link that neither names a workbook file by extension nor uses one of the listed
    // spreadsheet providers with an Excel format word is no workbook link, and it is handed back
    // as such.
    if (!format && !spreadsheetProvider) return std::nullopt;
    // From here on the link is a workbook's, so its faults throw rather than pass the link on: an
    // empty source, a Windows path, or an extension with no reader.
    if (source.empty()) throw WorkbookError("資料連結檔沒有指定活頁簿檔案 (Data Source)");
    if (IsWindowsPath(source)) {
        throw WorkbookError("活頁簿路徑是 Windows 的路徑, 這裡無法使用: " + source +
                            " (請改用本機路徑, 或放在程式資料夾內並只寫檔名)");
    }
    if (!format) throw WorkbookError("不支援的活頁簿檔案類型: " + source);
    WorkbookLink workbook;
    // A path that does not start at '/' is taken as relative to appDir, joined by plain
    // concatenation.
    workbook.Path = source.front() == '/' ? source : appDir + source;
    workbook.Format = *format;
    workbook.FirstRowHoldsNames = properties.firstRowHoldsNames;
    return workbook;
}

bool FirstRowHoldsNames(const std::string& extendedProperties) {
    return ReadExtendedProperties(extendedProperties).firstRowHoldsNames;
}

std::string WorkbookExtendedProperties(const std::string& path, bool firstRowHoldsNames,
                                       const std::string& current) {
    const std::optional<WorkbookFormat> format = FormatOf(path);
    std::string text;
    // When format is empty, comparing the optional with an enumerator gives false, so CSV, ODS and
    // unknown paths get no format word and the text starts at HDR.
    if (format == WorkbookFormat::Xlsx) {
        text = EndsWithIgnoringAsciiCase(path, ".xlsm") ? "Excel 12.0 Macro" : "Excel 12.0 Xml";
    } else if (format == WorkbookFormat::Xls) {
        text = "Excel 8.0";
    }
    auto append = [&text](const std::string& part) { text += (text.empty() ? "" : ";") + part; };
    append(firstRowHoldsNames ? "HDR=YES" : "HDR=NO");
    // The other settings of current follow the new HDR in their order, while the old format word
    // and the old HDR are dropped. For "a.xlsm", true and "Excel 8.0;HDR=NO;IMEX=1", the result is
    // "Excel 12.0 Macro;HDR=YES;IMEX=1".
    for (const std::string& part : SplitProperties(current)) {
        const auto equals = part.find('=');
        if (equals == std::string::npos) continue;  // the old format word
        if (EqualIgnoringAsciiCase(Trim(part.substr(0, equals)), "HDR")) continue;
        append(part);
    }
    return text;
}

std::string ListedSheetName(const std::string& sheetName) {
    const std::string table = sheetName + "$";
    // "Sheet1" is listed as "Sheet1$", and "My Sheet" as "'My Sheet$'".
    return NeedsQuotes(sheetName) ? "'" + table + "'" : table;
}

/*
 * Loads an Office Open XML workbook into a WorkbookSink by streaming its zip entries. The root
 * relations locate the workbook part. The workbook part gives the sheet order, the date system and
 * relation ids, and its own relations map those ids to worksheet, shared-string and style entries.
 * Shared strings and date styles are loaded before any sheet, because SheetReader looks up cells
 * in them. Each sheet is then streamed by a fresh SheetReader. Every entry read draws on the same
 * ZipArchive unpacked-byte budget.
 */
#include "orders/XlsxWorkbook.h"

#include <QFile>
#include <charconv>
#include <map>
#include <vector>

#include "orders/WorkbookLink.h"
#include "orders/WorkbookXml.h"
#include "orders/ZipArchive.h"

namespace {

constexpr char kKind[] = ".xlsx 活頁簿";

struct SheetEntry {
    std::string name;
    std::string relationId;
};

struct WorkbookParts {
    std::vector<SheetEntry> sheets;
    bool date1904 = false;
    std::map<std::string, std::string> targets;  // relation id -> entry
    std::string sharedStrings;
    std::string styles;
};

// "xl/workbook.xml" + "worksheets/sheet1.xml" -> "xl/worksheets/sheet1.xml";
// a target beginning with "/" is from the archive's root.
std::string ResolveTarget(const std::string& base, const std::string& target) {
    // Each leading "../" drops one folder from the base. For example, base
    // "xl/worksheets/sheet1.xml" with target "../media/a.png": folder "xl/worksheets/" becomes
    // "xl/", which gives "xl/media/a.png".
    if (!target.empty() && target.front() == '/') return target.substr(1);
    std::string folder = base.substr(0, base.rfind('/') + 1);
    std::string rest = target;
    while (rest.rfind("../", 0) == 0) {
        rest.erase(0, 3);
        if (!folder.empty()) folder.pop_back();
        folder = folder.substr(0, folder.rfind('/') + 1);
    }
    return folder + rest;
}

// For example, "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and "book.xml" gives
// "_rels/book.xml.rels".
std::string RelsOf(const std::string& entry) {
    const auto slash = entry.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : entry.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? entry : entry.substr(slash + 1);
    return folder + "_rels/" + file + ".rels";
}

bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The main part defaults to "xl/workbook.xml" when the archive has no root relations. When several
// officeDocument relations exist, the last one read wins.
std::string MainPart(ZipArchive& archive) {
    std::string main = "xl/workbook.xml";
    if (!archive.Has("_rels/.rels")) return main;
    ParseZipXml(archive, "_rels/.rels", [&](QXmlStreamReader& xml) {
        if (xml.name() == u"Relationship" && EndsWith(Attribute(xml, u"Type"), "/officeDocument")) {
            main = ResolveTarget("", Attribute(xml, u"Target"));
        }
    });
    return main;
}

// Sheets keep the order of the workbook part, which is the order the sink receives them in. A
// workbook part with no relations file yields no targets, so the caller then finds no worksheet.
WorkbookParts ReadWorkbookParts(ZipArchive& archive) {
    WorkbookParts parts;
    const std::string main = MainPart(archive);
    ParseZipXml(archive, main, [&](QXmlStreamReader& xml) {
        if (xml.name() == u"workbookPr") {
            const std::string value = Attribute(xml, u"date1904");
            // Only "1" and "true" select the 1904 date system; any other value, or no attribute,
            // leaves the 1900 system.
            parts.date1904 = value == "1" || value == "true";
        } else if (xml.name() == u"sheet") {
            parts.sheets.push_back({Attribute(xml, u"name"), Attribute(xml, u"r:id")});
        }
    });
    const std::string rels = RelsOf(main);
    if (!archive.Has(rels)) return parts;
    ParseZipXml(archive, rels, [&](QXmlStreamReader& xml) {
        if (xml.name() != u"Relationship") return;
        const std::string type = Attribute(xml, u"Type");
        const std::string target = ResolveTarget(main, Attribute(xml, u"Target"));
        // Chart sheets and dialog sheets hold no cells: only worksheets are tables.
        if (EndsWith(type, "/worksheet")) parts.targets[Attribute(xml, u"Id")] = target;
        if (EndsWith(type, "/sharedStrings")) parts.sharedStrings = target;
        if (EndsWith(type, "/styles")) parts.styles = target;
    });
    return parts;
}

// Text of an <si> or <is>: its <t>, or its runs' <t> in order; phonetic
// guides (<rPh>) are not part of the value.
std::string ReadRichText(QXmlStreamReader& xml) {
    std::string text;
    const QString end = xml.name().toString();
    int phonetic = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"rPh") ++phonetic;
            if (xml.name() == u"t" && phonetic == 0) {
                text += xml.readElementText().toStdString();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == u"rPh") --phonetic;
            if (xml.name() == end) break;
        }
    }
    return text;
}

// The index of each <si> in this vector is the index a shared-string cell names. A missing or
// unnamed entry gives no strings, and any shared-string cell then fails as out of range.
std::vector<std::string> ReadSharedStrings(ZipArchive& archive, const std::string& entry) {
    std::vector<std::string> strings;
    if (entry.empty() || !archive.Has(entry)) return strings;
    ParseZipXml(archive, entry, [&](QXmlStreamReader& xml) {
        if (xml.name() == u"si") strings.push_back(ReadRichText(xml));
    });
    return strings;
}

// These are the built-in numFmtId ranges treated as dates. Any id without a numFmt entry is judged
// by this test alone.
bool IsBuiltInDateFormat(int id) {
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
           (id >= 50 && id <= 58);
}

// from_chars leaves value untouched when nothing parses, so "" or "x" gives the fallback. A
// leading number is still taken, so "12ab" gives 12.
int ToInt(const std::string& text, int fallback) {
    int value = fallback;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Whether each cell style (the s attribute's index) shows a date.
std::vector<bool> ReadDateStyles(ZipArchive& archive, const std::string& entry) {
    // The visitor sees only start elements. cellXfs therefore stays on until a later cellStyleXfs
    // or dxfs starts, and only xf elements in that stretch are counted. A numFmt read after the xf
    // that uses it is not applied to that xf.
    std::vector<bool> dateStyles;
    if (entry.empty() || !archive.Has(entry)) return dateStyles;
    std::map<int, bool> customFormats;
    bool inCellXfs = false;
    ParseZipXml(archive, entry, [&](QXmlStreamReader& xml) {
        if (xml.name() == u"numFmt") {
            customFormats[ToInt(Attribute(xml, u"numFmtId"), -1)] =
                IsDateFormatCode(Attribute(xml, u"formatCode"));
        } else if (xml.name() == u"cellXfs") {
            inCellXfs = true;
        } else if (xml.name() == u"cellStyleXfs") {
            inCellXfs = false;
        } else if (xml.name() == u"xf" && inCellXfs) {
            const int id = ToInt(Attribute(xml, u"numFmtId"), 0);
            const auto custom = customFormats.find(id);
            // Each pushed entry's position matches the xf's position in cellXfs, which is the
            // value of a cell's s attribute.
            dateStyles.push_back(custom != customFormats.end() ? custom->second
                                                               : IsBuiltInDateFormat(id));
        } else if (xml.name() == u"dxfs") {
            inCellXfs = false;
        }
    });
    return dateStyles;
}

// "B12" -> column 1; no letters -> -1.
int ColumnOf(const std::string& reference) {
    // Only upper-case letters count. For example, "AB3" gives 1*26+2 = 28, which is column 27.
    // Once the running value passes kMaxSheetColumns it is returned as kMaxSheetColumns, so the
    // caller's range check fails instead of the value overflowing.
    long long column = 0;
    std::size_t i = 0;
    for (; i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z'; ++i) {
        column = column * 26 + (reference[i] - 'A' + 1);
        if (column > kMaxSheetColumns) return kMaxSheetColumns;
    }
    return i == 0 ? -1 : static_cast<int>(column - 1);
}

bool ParseNumber(const std::string& text, double& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must parse, so "1.5x" or "" fails rather than giving a partial number.
    return error == std::errc() && end == text.data() + text.size();
}

// Turns one worksheet's row and c elements into sink rows. Visit is fed every start element, and
// Finish must be called after the parse to send the last row. The reader keeps references to the
// path, strings and date styles, so it must not outlive them. Its cell limit counts one sheet
// only, because each sheet gets a new reader.
class SheetReader {
  public:
    SheetReader(const std::string& path, const std::vector<std::string>& strings,
                const std::vector<bool>& dateStyles, bool date1904, WorkbookSink& sink)
        : path_(path),
          strings_(strings),
          dateStyles_(dateStyles),
          date1904_(date1904),
          sink_(sink) {}

    void Visit(QXmlStreamReader& xml) {
        if (xml.name() == u"row") {
            BeginRow(Attribute(xml, u"r"));
        } else if (xml.name() == u"c") {
            ReadCell(xml);
        }
    }

    void Finish() { FlushRow(); }

  private:
    void Fail(const std::string& what) const {
        throw WorkbookError(std::string("活頁簿") + what + ": " + path_);
    }

    // Row numbers are 1-based and must rise strictly. A missing r means the next row, and an
    // unreadable r gives 0, which always fails. For example, with rowIndex_ at 2 and r="5", rows 3
    // and 4 are sent empty, and row 5's cells are held until the next row or Finish.
    void BeginRow(const std::string& number) {
        FlushRow();
        const long long wanted = number.empty() ? rowIndex_ + 1 : ToInt(number, 0);
        if (wanted > kMaxSheetRows || wanted <= rowIndex_) {
            Fail("的列號不正確或超過 " + std::to_string(kMaxSheetRows) + " 列");
        }
        // Rows the file leaves out are empty rows.
        for (++rowIndex_; rowIndex_ < wanted; ++rowIndex_) sink_.Row({});
        inRow_ = true;
    }

    void FlushRow() {
        if (!inRow_) return;
        sink_.Row(cells_);
        cells_.clear();
        inRow_ = false;
    }

    void ReadCell(QXmlStreamReader& xml) {
        if (!inRow_) Fail("的儲存格不在列內, 檔案已損毀");
        // A cell with no readable reference takes the column after the last one stored.
        const int column = [&] {
            const int c = ColumnOf(Attribute(xml, u"r"));
            return c < 0 ? static_cast<int>(cells_.size()) : c;
        }();
        // Columns must rise within a row, so a repeated or backward reference fails.
        if (column >= kMaxSheetColumns || column < static_cast<int>(cells_.size())) {
            Fail("的欄位不正確或超過 " + std::to_string(kMaxSheetColumns) + " 欄");
        }
        if (++cellCount_ > kMaxWorkbookCells) Fail("的儲存格過多");
        const std::string type = Attribute(xml, u"t");
        const std::string style = Attribute(xml, u"s");
        std::string value;
        std::string inlineText;
        bool hasInline = false;
        // Consumes the cell up to its end tag. The outer parse therefore never sees the cell's v
        // or is elements as separate start elements.
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                if (xml.name() == u"v") {
                    value = xml.readElementText().toStdString();
                } else if (xml.name() == u"is") {
                    inlineText = ReadRichText(xml);
                    hasInline = true;
                }
            } else if (token == QXmlStreamReader::EndElement && xml.name() == u"c") {
                break;
            }
        }
        // Gaps before this column become blank cells. A cell left empty still extends the row to
        // its column.
        cells_.resize(static_cast<std::size_t>(column) + 1);
        WorkbookCell& cell = cells_.back();
        if (type == "inlineStr") {
            if (hasInline) SetText(cell, std::move(inlineText));
        } else if (value.empty()) {
            // A cell with a style and no value is empty, as is an empty formula result.
        } else if (type == "s") {
            // The index is checked against the shared strings. A bad or missing index fails the
            // whole sheet rather than leaving a blank.
            const int index = ToInt(value, -1);
            if (index < 0 || static_cast<std::size_t>(index) >= strings_.size()) {
                Fail("引用了不存在的共用字串, 檔案已損毀");
            }
            SetText(cell, strings_[static_cast<std::size_t>(index)]);
        } else if (type == "str" || type == "e") {
            SetText(cell, std::move(value));
        } else if (type == "b") {
            cell.type = WorkbookCell::Type::Boolean;
            cell.number = value == "1" ? 1 : 0;
        } else if (type == "d") {
            cell.type = WorkbookCell::Type::DateTime;
            cell.text = IsoDateTimeText(value);
        } else {
            double number = 0;
            if (!ParseNumber(value, number)) Fail("的數值儲存格不是數字 (" + value + ")");
            const int styleIndex = ToInt(style, 0);
            const bool isDate = styleIndex >= 0 &&
                                static_cast<std::size_t>(styleIndex) < dateStyles_.size() &&
                                dateStyles_[static_cast<std::size_t>(styleIndex)];
            // A negative serial in a date style stays a number and is not turned into a date.
            if (isDate && number >= 0) {
                cell.type = WorkbookCell::Type::DateTime;
                cell.text = SerialDateTimeText(number, date1904_);
            } else {
                cell.type = WorkbookCell::Type::Number;
                cell.number = number;
            }
        }
    }

    static void SetText(WorkbookCell& cell, std::string text) {
        cell.type = WorkbookCell::Type::Text;
        cell.text = std::move(text);
    }

    const std::string& path_;
    const std::vector<std::string>& strings_;
    const std::vector<bool>& dateStyles_;
    bool date1904_;
    WorkbookSink& sink_;
    std::vector<WorkbookCell> cells_;
    long long rowIndex_ = 0;
    long long cellCount_ = 0;
    bool inRow_ = false;
};

// An encrypted .xlsx is not a zip but an OLE compound file holding the
// encrypted package; an old .xls is one too.
void ThrowForCompoundFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return;
    if (file.read(8) != QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) return;
    const QByteArray head = file.read(1 << 20);
    if (head.contains(QByteArray("E\0n\0c\0r\0y\0p\0t\0i\0o\0n\0I\0n\0f\0o", 27))) {
        throw WorkbookError("活頁簿有密碼保護 (已加密), 無法讀取: " + path);
    }
    throw WorkbookError("檔案不是 .xlsx 活頁簿 (看來是舊的 .xls 格式, 請改用 .xls 副檔名): " +
                        path);
}

}  // namespace

void ReadXlsxWorkbook(const std::string& path, WorkbookSink& sink) {
    // This check comes first, so compound files give a specific message instead of a zip error.
    ThrowForCompoundFile(path);
    ZipArchive archive(path, kKind);
    const WorkbookParts parts = ReadWorkbookParts(archive);
    const std::vector<std::string> strings = ReadSharedStrings(archive, parts.sharedStrings);
    const std::vector<bool> dateStyles = ReadDateStyles(archive, parts.styles);
    bool anySheet = false;
    // A sheet whose relation id has no worksheet target, such as a chart sheet, is skipped and
    // sends nothing to the sink.
    for (const SheetEntry& sheet : parts.sheets) {
        const auto target = parts.targets.find(sheet.relationId);
        if (target == parts.targets.end()) continue;
        anySheet = true;
        sink.BeginSheet(sheet.name);
        SheetReader reader(path, strings, dateStyles, parts.date1904, sink);
        ParseZipXml(archive, target->second, [&](QXmlStreamReader& xml) { reader.Visit(xml); });
        reader.Finish();
        sink.EndSheet();
    }
    // Also reached when the workbook lists sheets but none of them is a worksheet.
    if (!anySheet) throw WorkbookError("活頁簿沒有任何工作表: " + path);
}

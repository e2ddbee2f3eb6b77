/*
 * Reads an .ods package into a WorkbookSink. CheckPackage first refuses an encrypted package or
 * one without content.xml; then content.xml is parsed with TableReader::Visit as the callback. A
 * table start closes any open sheet and opens a new one, and ReadRow consumes each row whole,
 * unrolling repeated cells and rows before passing them to the sink. Row, column and cell totals
 * are checked against the workbook limits as they grow, and each failure throws a WorkbookError
 * naming the file.
 */
#include "orders/OdsWorkbook.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "orders/WorkbookLink.h"
#include "orders/WorkbookXml.h"
#include "orders/ZipArchive.h"

namespace {

constexpr char kKind[] = ".ods 試算表";

// A missing or unparsable count stays 1, as from_chars leaves count untouched on failure. Zero and
// negative counts also become 1, and every count is capped at one past the row limit so that later
// sums stay bounded.
long long Repeats(const QXmlStreamReader& xml, QStringView attribute) {
    const std::string text = Attribute(xml, attribute);
    long long count = 1;
    if (!text.empty()) std::from_chars(text.data(), text.data() + text.size(), count);
    // No sheet is wider or longer than this, so no count beyond it can matter.
    return std::clamp(count, 1LL, kMaxSheetRows + 1);
}

// "PT13H30M05S" (or "PT13H30M05.5S") -> "13:30:05".
std::string DurationText(const std::string& text) {
    long long hours = 0, minutes = 0;
    double seconds = 0;
    // Only the part after "T" is read, so any day count before it is ignored.
    std::size_t i = text.find('T');
    if (i == std::string::npos) return text;
    ++i;
    while (i < text.size()) {
        double number = 0;
        const auto [end, error] =
            std::from_chars(text.data() + i, text.data() + text.size(), number);
        // A number with no unit letter after it, or any unparsable piece, returns the text as
        // written. For "PT13H30M05S" the pieces give 13 h, 30 min and 5 s, which is 48605 s in
        // all, so 48605 / 86400 of a day goes to SerialDateTimeText.
        if (error != std::errc() || end == text.data() + text.size()) return text;
        const char unit = *end;
        if (unit == 'H') hours = static_cast<long long>(number);
        if (unit == 'M') minutes = static_cast<long long>(number);
        if (unit == 'S') seconds = number;
        i = static_cast<std::size_t>(end - text.data()) + 1;
    }
    return SerialDateTimeText((hours * 3600 + minutes * 60 + seconds) / 86400.0, false);
}

// The text of a cell: paragraphs joined by line breaks, with spaces (text:s),
// tabs and line breaks put back; notes (office:annotation) are not the value.
std::string ReadCellText(QXmlStreamReader& xml) {
    std::string text;
    int paragraphs = 0;
    int inParagraph = 0;
    // Called while the reader is on the cell's start element, so depth 1 is the cell itself and
    // the loop stops on the cell's end tag, which leaves the reader where ReadRow expects it.
    int depth = 1;
    int annotation = 0;
    while (!xml.atEnd() && depth > 0) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QStringView name = xml.qualifiedName();
            // Annotations are counted rather than flagged, so a nested one cannot end the skip
            // early; all their elements and text are ignored.
            if (name == u"office:annotation") ++annotation;
            if (annotation > 0) continue;
            if (name == u"text:p" || name == u"text:h") {
                if (paragraphs++ > 0) text += '\n';
                ++inParagraph;
            } else if (name == u"text:s") {
                text.append(
                    static_cast<std::size_t>(std::min<long long>(Repeats(xml, u"text:c"), 1024)),
                    ' ');
            } else if (name == u"text:tab") {
                text += '\t';
            } else if (name == u"text:line-break") {
                text += '\n';
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
            const QStringView name = xml.qualifiedName();
            if (name == u"office:annotation") --annotation;
            if (annotation == 0 && (name == u"text:p" || name == u"text:h")) --inParagraph;
        } else if (token == QXmlStreamReader::Characters && annotation == 0 && inParagraph > 0) {
            text += xml.text().toString().toStdString();
        }
    }
    return text;
}

class TableReader {
  public:
    TableReader(const std::string& path, WorkbookSink& sink) : path_(path), sink_(sink) {}

    void Visit(QXmlStreamReader& xml) {
        const QStringView name = xml.qualifiedName();
        if (name == u"table:table") {
            // Any table still open is closed first, so each BeginSheet the sink sees is matched by
            // one EndSheet.
            EndTable();
            sink_.BeginSheet(Attribute(xml, u"table:name"));
            inTable_ = true;
            rowIndex_ = 0;
            ++tableCount_;
        } else if (name == u"table:table-row" && inTable_) {
            ReadRow(xml);
        }
    }

    void Finish() {
        EndTable();
        // Called once after parsing to close the last sheet; a content.xml without any table is an
        // error.
        if (tableCount_ == 0) throw WorkbookError("試算表沒有任何工作表: " + path_);
    }

  private:
    void Fail(const std::string& what) const {
        throw WorkbookError("試算表" + what + ": " + path_);
    }

    void EndTable() {
        if (inTable_) sink_.EndSheet();
        inTable_ = false;
    }

    void ReadRow(QXmlStreamReader& xml) {
        // The row repeat count is read before the cell loop moves the reader off the row's start
        // element.
        const long long repeats = Repeats(xml, u"table:number-rows-repeated");
        std::vector<WorkbookCell> cells;
        long long column = 0;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::EndElement &&
                xml.qualifiedName() == u"table:table-row") {
                break;
            }
            if (token != QXmlStreamReader::StartElement) continue;
            const QStringView name = xml.qualifiedName();
            // Covered cells are counted like ordinary cells, so the cells after a merged area keep
            // their column positions.
            if (name != u"table:table-cell" && name != u"table:covered-table-cell") continue;
            const long long cellRepeats = Repeats(xml, u"table:number-columns-repeated");
            const WorkbookCell cell = ReadCell(xml);
            // Empty cells only move the column. A value pads the row with empty cells up to its
            // own column, so trailing empties are never stored: "A", three repeated empty cells
            // and then "B" give five cells, namely A, three empties and B.
            if (cell.type != WorkbookCell::Type::Empty) {
                if (column + cellRepeats > kMaxSheetColumns) {
                    Fail("的欄數超過 " + std::to_string(kMaxSheetColumns) + " 欄");
                }
                cells.resize(static_cast<std::size_t>(column));
                for (long long k = 0; k < cellRepeats; ++k) cells.push_back(cell);
            }
            column += cellRepeats;
            // Holding column at one past the limit keeps the sum bounded however many empty cells
            // repeat.
            if (column > kMaxSheetColumns) column = kMaxSheetColumns + 1;  // no overflow
        }
        if (cells.empty()) {
            // Empty rows count only when a value follows them.
            rowIndex_ += repeats;
            // Past the row limit, empty rows are dropped without error, and rowIndex_ stays one
            // past the limit so that any later row with values fails.
            if (rowIndex_ > kMaxSheetRows) {
                rowIndex_ = kMaxSheetRows + 1;
                return;
            }
            for (long long k = 0; k < repeats; ++k) sink_.Row({});
            return;
        }
        if (rowIndex_ + repeats > kMaxSheetRows) {
            Fail("的列數超過 " + std::to_string(kMaxSheetRows) + " 列");
        }
        // The cell total runs over the whole workbook, padding included, and is never reset for a
        // new table.
        cellCount_ += repeats * static_cast<long long>(cells.size());
        if (cellCount_ > kMaxWorkbookCells) Fail("的儲存格過多");
        rowIndex_ += repeats;
        for (long long k = 0; k < repeats; ++k) sink_.Row(cells);
    }

    WorkbookCell ReadCell(QXmlStreamReader& xml) {
        WorkbookCell cell;
        const std::string type = Attribute(xml, u"office:value-type");
        // Numeric kinds must parse office:value whole; anything left over after the number is an
        // error rather than a partial value.
        if (type == "float" || type == "percentage" || type == "currency") {
            const std::string value = Attribute(xml, u"office:value");
            cell.type = WorkbookCell::Type::Number;
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), cell.number);
            if (error != std::errc() || end != value.data() + value.size()) {
                Fail("的數值儲存格不是數字 (" + value + ")");
            }
        } else if (type == "date") {
            cell.type = WorkbookCell::Type::DateTime;
            cell.text = IsoDateTimeText(Attribute(xml, u"office:date-value"));
        } else if (type == "time") {
            cell.type = WorkbookCell::Type::DateTime;
            cell.text = DurationText(Attribute(xml, u"office:time-value"));
        } else if (type == "boolean") {
            cell.type = WorkbookCell::Type::Boolean;
            cell.number = Attribute(xml, u"office:boolean-value") == "true" ? 1 : 0;
        }
        // The text is read for every cell, whatever its type, so the reader always ends on the
        // cell's end tag.
        std::string text = ReadCellText(xml);
        if (type == "string") {
            const std::string value = Attribute(xml, u"office:string-value");
            cell.type = WorkbookCell::Type::Text;
            cell.text = value.empty() ? std::move(text) : value;
        } else if (type.empty() && !text.empty()) {
            cell.type = WorkbookCell::Type::Text;
            cell.text = std::move(text);
        }
        return cell;
    }

    // This refers to the caller's path, so the reader must not outlive it; ReadOdsWorkbook keeps
    // both in one scope.
    const std::string& path_;
    WorkbookSink& sink_;
    bool inTable_ = false;
    int tableCount_ = 0;
    long long rowIndex_ = 0;
    long long cellCount_ = 0;
};

void CheckPackage(ZipArchive& archive, const std::string& path) {
    bool encrypted = false;
    if (archive.Has("META-INF/manifest.xml")) {
        ParseZipXml(archive, "META-INF/manifest.xml", [&](QXmlStreamReader& xml) {
            // Any encryption-data element in the manifest marks the package encrypted; a package
            // without a manifest passes this check.
            if (xml.name() == u"encryption-data") encrypted = true;
        });
    }
    if (encrypted) throw WorkbookError("試算表有密碼保護 (已加密), 無法讀取: " + path);
    if (!archive.Has("content.xml")) {
        throw WorkbookError("檔案不是 .ods 試算表 (缺少 content.xml): " + path);
    }
}

}  // namespace

void ReadOdsWorkbook(const std::string& path, WorkbookSink& sink) {
    ZipArchive archive(path, kKind);
    CheckPackage(archive, path);
    TableReader reader(path, sink);
    // Finish must follow the parse, so the last sheet is closed and a workbook without tables is
    // reported.
    ParseZipXml(archive, "content.xml", [&](QXmlStreamReader& xml) { reader.Visit(xml); });
    reader.Finish();
}

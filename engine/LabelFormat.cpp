/*
 * Turns a format file's bytes into a LabelFormat. ParseLabelFormat splits the bytes into lines,
 * finds the encoding line before decoding anything, then decodes each line to UTF-8, tokenizes it
 * and hands it to ReadLabelLine for the single label line or to ReadItem for a drawn item.
 * CheckAllUsed runs after each such line, so an attribute that was not read is refused. Every
 * fault is a FormatError carrying the file line, or 0 for the whole file. LoadLabelFormat adds the
 * bounded file read, and ExpandValue fills a parsed template from one record's fields.
 */
#include "engine/LabelFormat.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "engine/FormatLine.h"
#include "engine/InputFile.h"
#include "platform/Cp950.h"

namespace engine {

// The message is prefixed "line N: " only for a line above 0; a whole-file fault keeps its message
// bare.
FormatError::FormatError(int line, const std::string& message)
    : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + message : message),
      line_(line) {}

namespace {

constexpr double kMinLabelLength = 1;  // millimetres
constexpr double kMaxGap = 100;        // millimetres
constexpr double kMinTextPoints = 0.5;
constexpr double kMaxTextPoints = 1000;

enum class Encoding { Utf8, Cp950 };

// Counts from each lead byte how many continuation bytes must follow; lead bytes C0, C1 and F5 to
// FF, and a continuation byte standing alone, are refused. Example: C3 A9 has more = 1 and A9 & C0
// = 80, so it passes.
bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t more = 0;
        if (lead < 0x80) {
            more = 0;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
        } else {
            return false;
        }
        // A sequence cut off by the end is refused: a lone C3 has more = 1 and 0 + 1 >= 1.
        if (i + more >= text.size()) return false;
        for (size_t k = 1; k <= more; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += more + 1;
    }
    return true;
}

// A '\r' is dropped wherever it stands, so LF and CRLF files split alike; a final line without a
// newline is kept when it is not empty, and index + 1 is each line's number.
std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string current;
    for (char c : bytes) {
        if (c == '\n') {
            lines.push_back(current);
            current.clear();
        } else if (c != '\r') {
            current += c;
        }
    }
    if (!current.empty()) lines.push_back(current);
    return lines;
}

// The file says its own encoding on a line "encoding=utf-8" or "encoding=cp950";
// the line is plain ASCII, so it can be found before anything is decoded.
Encoding FindEncoding(const std::vector<std::string>& lines) {
    std::optional<Encoding> found;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Only the encoding line is read here: other lines may not be decodable yet.
        const size_t start = lines[i].find_first_not_of(" \t");
        // Only lines whose first non-blank text is "encoding=" are tokenized here.
        if (start == std::string::npos || lines[i].compare(start, 9, "encoding=") != 0) continue;
        const FormatLine line = TokenizeFormatLine(lines[i], static_cast<int>(i + 1));
        const int number = static_cast<int>(i + 1);
        // A second encoding line is refused even when it names the same encoding.
        if (found) throw FormatError(number, "the encoding is given twice");
        // The tokenizer stores the first word's value under "value"; the accepted spellings are
        // matched exactly, so "Utf-8" is refused.
        const std::string value = line.Text("value", "");
        if (value == "utf-8" || value == "utf8" || value == "UTF-8") {
            found = Encoding::Utf8;
        } else if (value == "cp950" || value == "CP950" || value == "big5" || value == "Big5") {
            found = Encoding::Cp950;
        } else {
            throw FormatError(number, "unknown encoding \"" + value + "\" (utf-8 or cp950)");
        }
    }
    // A file with no encoding line is read as UTF-8.
    return found.value_or(Encoding::Utf8);
}

// Each line is decoded on its own, so a conversion fault names the line it is on; valid UTF-8 is
// returned unchanged.
std::string DecodeLine(const std::string& raw, Encoding encoding, int number) {
    if (encoding == Encoding::Cp950) {
        try {
            return cp950::ToUtf8(raw);
        } catch (const cp950::ConversionError& error) {
            throw FormatError(number, std::string("not code page 950: ") + error.what());
        }
    }
    if (!IsValidUtf8(raw)) throw FormatError(number, "not UTF-8 (say encoding=cp950 for Big5)");
    return raw;
}

// needsSize chooses whether w and h must be given; when they may be left out they are 0. rotate
// defaults to 0 and must lie from -360 to 360.
Placement ReadPlacement(const FormatLine& line, bool needsSize) {
    Placement at;
    at.x = line.Position("x");
    at.y = line.Position("y");
    at.width = needsSize ? line.Length("w") : line.Length("w", 0);
    at.height = needsSize ? line.Length("h") : line.Length("h", 0);
    at.rotate = line.Within("rotate", 0, -360, 360);
    return at;
}

TextAlign ReadAlign(const FormatLine& line) {
    const std::string align = line.Text("align", "left");
    if (align == "left") return TextAlign::Left;
    if (align == "center" || align == "centre") return TextAlign::Center;
    if (align == "right") return TextAlign::Right;
    throw FormatError(line.number, "align must be left, center or right, not \"" + align + "\"");
}

BarcodeKind ReadBarcodeKind(const FormatLine& line) {
    const std::string type = line.Text("type", "code128");
    if (type == "code128") return BarcodeKind::Code128;
    if (type == "qr") return BarcodeKind::QrCode;
    if (type == "datamatrix") return BarcodeKind::DataMatrix;
    throw FormatError(line.number,
                      "barcode type must be code128, qr or datamatrix, not \"" + type + "\"");
}

void ReadLabelLine(const FormatLine& line, LabelFormat& format) {
    format.width = line.Within("width", kMinLabelLength, kMaxLength);
    format.height = line.Within("height", kMinLabelLength, kMaxLength);
    const double dpi = line.Number("dpi", 203);
    // dpi is read as a number and must be whole, so 203.5 is refused; it defaults to 203.
    if (dpi < 72 || dpi > 2400 || dpi != std::floor(dpi))
        throw FormatError(line.number, "dpi must be a whole number from 72 to 2400");
    format.dpi = static_cast<int>(dpi);
    // margin is the default for all four sides: margin=2 margin-left=5 gives a left margin of 5
    // and 2 on the other sides.
    const double margin = line.Length("margin", 0);
    format.marginLeft = line.Length("margin-left", margin);
    format.marginTop = line.Length("margin-top", margin);
    format.marginRight = line.Length("margin-right", margin);
    format.marginBottom = line.Length("margin-bottom", margin);
    format.gap = line.Within("gap", 0, 0, kMaxGap);
    // Example: a label 50 wide with margin-left=25 and margin-right=25 leaves 50 >= 50 and throws.
    if (format.marginLeft + format.marginRight >= format.width ||
        format.marginTop + format.marginBottom >= format.height)
        throw FormatError(line.number, "the margins leave nothing of the label to print on");
}

// The keyword chooses the item kind; each kind reads only its own attributes, so any other
// attribute is left unread and refused by CheckAllUsed.
FormatItem ReadItem(const FormatLine& line) {
    if (line.keyword == "text") {
        TextItem text;
        text.at = ReadPlacement(line, false);
        text.value = ParseValueTemplate(line.Text("value"), line.number);
        // The fallback is the TextItem default, so a line without font keeps it.
        text.font = line.Text("font", text.font);
        text.size = line.Within("size", text.size, kMinTextPoints, kMaxTextPoints);
        text.bold = line.Flag("bold", false);
        text.align = ReadAlign(line);
        text.shrink = line.Flag("shrink", false);
        // A text may omit w, but shrinking has no width to fit without one.
        if (text.shrink && text.at.width <= 0)
            throw FormatError(line.number, "shrink needs a box width w");
        return text;
    }
    if (line.keyword == "barcode") {
        BarcodeItem barcode;
        barcode.at = ReadPlacement(line, true);
        barcode.value = ParseValueTemplate(line.Text("value"), line.number);
        barcode.kind = ReadBarcodeKind(line);
        barcode.readable = line.Flag("readable", false);
        return barcode;
    }
    if (line.keyword == "picture") {
        PictureItem picture;
        picture.at = ReadPlacement(line, true);
        picture.value = ParseValueTemplate(line.Text("value"), line.number);
        return picture;
    }
    if (line.keyword == "line") {
        LineItem item;
        item.at.x = line.Position("x");
        item.at.y = line.Position("y");
        // A line keeps its end point as an offset from the start: x=10 x2=30 gives width 20. The
        // offset may be negative, which is why the ends are read as positions.
        item.at.width = line.Position("x2") - item.at.x;
        item.at.height = line.Position("y2") - item.at.y;
        item.thickness = line.Length("thickness", item.thickness);
        return item;
    }
    if (line.keyword == "box") {
        BoxItem box;
        box.at = ReadPlacement(line, true);
        box.thickness = line.Length("thickness", box.thickness);
        box.fill = line.Flag("fill", false);
        return box;
    }
    throw FormatError(line.number, "unknown item \"" + line.keyword +
                                       "\" (label, text, barcode, picture, line, box)");
}

}  // namespace

LabelFormat ParseLabelFormat(const std::string& fileBytes) {
    const std::vector<std::string> rawLines = SplitLines(fileBytes);
    const Encoding encoding = FindEncoding(rawLines);
    LabelFormat format;
    bool haveLabel = false;
    for (size_t i = 0; i < rawLines.size(); ++i) {
        const int number = static_cast<int>(i + 1);
        const FormatLine line =
            TokenizeFormatLine(DecodeLine(rawLines[i], encoding, number), number);
        // The encoding line was handled by FindEncoding and is skipped before CheckAllUsed.
        if (line.keyword.empty() || line.keyword == "encoding") continue;
        if (line.keyword == "label") {
            if (haveLabel) throw FormatError(number, "the label line is given twice");
            ReadLabelLine(line, format);
            haveLabel = true;
        } else {
            format.items.push_back(ReadItem(line));
        }
        // Called only after the line's reader has taken every attribute it knows.
        line.CheckAllUsed();
    }
    if (!haveLabel) throw FormatError(0, "no label line (label width=... height=...)");
    return format;
}

LabelFormat LoadLabelFormat(const std::string& path) {
    std::string bytes;
    try {
        bytes = ReadInputFile(path, kMaxFormatFileBytes);
    } catch (const InputFileError& error) {
        // A read fault becomes a whole-file FormatError, so callers catch one kind of error.
        throw FormatError(0, std::string("cannot read the format file ") + error.what());
    }
    return ParseLabelFormat(bytes);
}

// Literal pieces are copied as they are, field n takes fields[n - 1], and a field beyond the
// fields given adds nothing. Example: {"P/N ", 0}, {"", 1} with fields {"A1"} gives "P/N A1".
std::string ExpandValue(const ValueTemplate& value, const std::vector<std::string>& fields) {
    std::string text;
    for (const ValuePiece& piece : value) {
        if (piece.field == 0) {
            text += piece.literal;
        } else if (piece.field <= static_cast<int>(fields.size())) {
            text += fields[piece.field - 1];
        }
    }
    return text;
}

}  // namespace engine

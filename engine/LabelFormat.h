#pragma once

#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

// A label format as read from a format file. Lengths are millimetres, angles
// degrees clockwise; every text is UTF-8 whatever the file's encoding was.
namespace engine {

// A text made of fixed pieces and record fields, e.g. "數量 {3}".
struct ValuePiece {
    std::string literal;  // used when field is 0
    int field = 0;        // 1 to 8: that field of the record
    bool operator==(const ValuePiece&) const = default;
};
using ValueTemplate = std::vector<ValuePiece>;

enum class TextAlign { Left, Center, Right };
enum class BarcodeKind { Code128, QrCode, DataMatrix };

struct Placement {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double rotate = 0;  // about the item's top-left corner
};

struct TextItem {
    Placement at;
    ValueTemplate value;
    std::string font = "Noto Sans CJK TC";
    double size = 10;  // points
    bool bold = false;
    TextAlign align = TextAlign::Left;
    bool shrink = false;  // make the font smaller until the text fits the width
};

struct BarcodeItem {
    Placement at;
    ValueTemplate value;
    BarcodeKind kind = BarcodeKind::Code128;
    bool readable = false;  // print the value under a linear barcode
};

struct PictureItem {
    Placement at;
    ValueTemplate value;  // the picture's path
};

struct LineItem {
    Placement at;  // from (x, y) to (x + width, y + height)
    double thickness = 0.2;
};

struct BoxItem {
    Placement at;
    double thickness = 0.2;
    bool fill = false;
};

using FormatItem = std::variant<TextItem, BarcodeItem, PictureItem, LineItem, BoxItem>;

struct LabelFormat {
    double width = 0;
    double height = 0;
    int dpi = 203;
    double marginLeft = 0;
    double marginTop = 0;
    double marginRight = 0;
    double marginBottom = 0;
    double gap = 0;  // paper fed after each label
    std::vector<FormatItem> items;
    std::vector<int> itemLines;  // the file line each item was read from
};

// A fault in a format file; line is 0 when it concerns the whole file.
class FormatError : public std::runtime_error {
  public:
    FormatError(int line, const std::string& message);
    int line() const { return line_; }

  private:
    int line_;
};

enum class FormatEncoding { Utf8, Cp950 };
// The encoding a format file's "encoding=" line names, UTF-8 without one; throws
// FormatError for an unknown or repeated one. That line is ASCII in either encoding.
FormatEncoding FindFormatEncoding(const std::string& fileBytes);

// Reads the text of a format file; throws FormatError naming the first bad line.
LabelFormat ParseLabelFormat(const std::string& fileBytes);
// Reads a format file from disk; throws FormatError when it cannot be read.
LabelFormat LoadLabelFormat(const std::string& path);

// The value of a template for one record; fields are numbered from 1.
std::string ExpandValue(const ValueTemplate& value, const std::vector<std::string>& fields);

}  // namespace engine

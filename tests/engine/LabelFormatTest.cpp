/*
 * Checks the label-format reader: ParseLabelFormat turns a format file's text into a LabelFormat
 * with the label's size, dpi, margins and gap and a list of items held as variants, and
 * ExpandValue fills a parsed value from a record's fields. A table of faulty files, run as one
 * parameterised test, requires each to raise FormatError with the line at fault and a phrase of
 * its message. LoadLabelFormat must do the same for a file it cannot open.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "engine/LabelFormat.h"

using namespace engine;

namespace {

const std::string kLabel = "label width=70 height=37\n";

TEST(LabelFormat, ReadsLabelAndEveryKindOfItem) {
    // CR LF endings, a comment and an encoding line must all be passed over; a CR kept on the last
    // line would stop fill=yes from reading as yes.
    const LabelFormat format = ParseLabelFormat(
        "# comment\r\n"
        "encoding=utf-8\r\n"
        "label width=70 height=37.5 dpi=300 margin=1 margin-top=2 gap=3\r\n"
        "text x=3 y=2 w=52 h=6 size=9 bold=yes shrink=yes align=center font=\"DejaVu Sans\" "
        "value=\"品號 {1} {{x}}\"\r\n"
        "barcode x=4 y=15 w=62 h=19 type=qr value={7} rotate=90\r\n"
        "picture x=58 y=1 w=10 h=8 value={5}\r\n"
        "line x=1 y=16 x2=69 y2=17 thickness=0.3\r\n"
        "box x=0.5 y=0.5 w=69 h=36 fill=yes\r\n");
    EXPECT_EQ(format.width, 70);
    EXPECT_EQ(format.height, 37.5);
    EXPECT_EQ(format.dpi, 300);
    // With both given, the left margin keeps margin's 1 while the top takes margin-top's 2.
    EXPECT_EQ(format.marginLeft, 1);
    EXPECT_EQ(format.marginTop, 2);
    EXPECT_EQ(format.gap, 3);
    ASSERT_EQ(format.items.size(), 5u);

    const auto& text = std::get<TextItem>(format.items[0]);
    EXPECT_EQ(text.at.width, 52);
    EXPECT_EQ(text.size, 9);
    EXPECT_TRUE(text.bold);
    EXPECT_TRUE(text.shrink);
    EXPECT_EQ(text.align, TextAlign::Center);
    EXPECT_EQ(text.font, "DejaVu Sans");
    // A value is a list of (text, field) pairs: literal text with field 0, each {n} as empty text
    // with field n, and a doubled brace as one literal brace, so {{x}} yields {x}.
    EXPECT_EQ(text.value, (ValueTemplate{{"品號 ", 0}, {"", 1}, {" {x}", 0}}));

    const auto& barcode = std::get<BarcodeItem>(format.items[1]);
    EXPECT_EQ(barcode.kind, BarcodeKind::QrCode);
    EXPECT_EQ(barcode.at.rotate, 90);
    EXPECT_EQ(barcode.value, (ValueTemplate{{"", 7}}));

    // Index 3 is the line, since items keep file order. Its extent is measured from the start
    // point: width 69 - 1 = 68, height 17 - 16 = 1.
    const auto& line = std::get<LineItem>(format.items[3]);
    EXPECT_EQ(line.at.width, 68);
    EXPECT_EQ(line.at.height, 1);
    EXPECT_EQ(line.thickness, 0.3);
    EXPECT_TRUE(std::get<BoxItem>(format.items[4]).fill);
}

TEST(LabelFormat, DecodesCodePage950File) {
    // "數量" in Big5; its second byte 0x5C is a backslash, which must not escape the quote.
    const std::string bytes =
        "encoding=cp950\n" + kLabel + "text x=1 y=1 value=\"\xBC\xC6\xB6\x71 \xA5\x5C\"\n";
    const LabelFormat format = ParseLabelFormat(bytes);
    // The value has no placeholder, so an empty field list is enough.
    EXPECT_EQ(ExpandValue(std::get<TextItem>(format.items[0]).value, {}), "數量 功");
}

TEST(LabelFormat, ExpandsFieldsOfARecord) {
    // Fields count from 1, so {2} takes fields[1] 螺絲, {3} takes 25 and {8} takes V1; the literal
    // text between them stays.
    const LabelFormat format = ParseLabelFormat(kLabel + "text x=0 y=0 value=\"{2} x{3}/{8}\"\n");
    const ValueTemplate& value = std::get<TextItem>(format.items.at(0)).value;
    const std::vector<std::string> fields = {"P1", "螺絲",           "25", "2405010001", "",
                                             "2",  "P1V12405010001", "V1"};
    EXPECT_EQ(ExpandValue(value, fields), "螺絲 x25/V1");
}

// One faulty file: line is what FormatError::line() must return, 0 where the fault belongs to no
// line, and says must occur somewhere in the message.
struct BadFormat {
    const char* name;
    std::string text;
    int line;
    std::string says;
};

void PrintTo(const BadFormat& c, std::ostream* out) { *out << c.name; }

class LabelFormatFaults : public testing::TestWithParam<BadFormat> {};

TEST_P(LabelFormatFaults, NamesTheLineAtFault) {
    const BadFormat& bad = GetParam();
    try {
        ParseLabelFormat(bad.text);
        // Reached only when parsing throws nothing; any exception other than FormatError escapes
        // the catch and fails the test too.
        FAIL() << "no error for " << bad.name;
    } catch (const FormatError& error) {
        EXPECT_EQ(error.line(), bad.line);
        EXPECT_NE(std::string(error.what()).find(bad.says), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelFormatFaults,
    testing::Values(
        BadFormat{"UnknownItem", kLabel + "\n# note\ntxt x=1 y=1 value=a\n", 4,
                  "unknown item \"txt\""},
        BadFormat{"MisspeltAttribute", kLabel + "text x=1 y=1 value=a sise=8\n", 2,
                  "no attribute sise"},
        BadFormat{"NotANumber", kLabel + "box x=1 y=one w=2 h=2\n", 2, "y must be a number"},
        BadFormat{"NegativeSize", kLabel + "box x=1 y=1 w=-2 h=2\n", 2,
                  "w must be from 0 to 1000, not -2"},
        BadFormat{"HugeLabelWidth", "label width=1e300 height=37\n", 1,
                  "width must be from 1 to 1000, not 1e300"},
        BadFormat{"TinyLabelWidth", "label width=1e-300 height=37\n", 1, "width must be from 1"},
        BadFormat{"LabelWidthBelowAMillimetre", "label width=0.001 height=37\n", 1,
                  "width must be from 1 to 1000"},
        BadFormat{"LabelOfAKilometre", "label width=1000000 height=37\n", 1,
                  "width must be from 1 to 1000"},
        BadFormat{"LabelHeightZero", "label width=70 height=0\n", 1, "height must be from 1"},
        BadFormat{"HugeGap", "label width=70 height=37 gap=1e308\n", 1,
                  "gap must be from 0 to 100, not 1e308"},
        BadFormat{"MarginsCoverTheLabel", "label width=70 height=37 margin=35\n", 1,
                  "margins leave nothing"},
        BadFormat{"ItemFarOffTheLabel", kLabel + "text x=1e300 y=1 value=a\n", 2,
                  "x must be from -1000 to 1000"},
        BadFormat{"LineEndFarOff", kLabel + "line x=1 y=1 x2=1 y2=-5000\n", 2, "y2 must be from"},
        BadFormat{"HugeBarcode", kLabel + "barcode x=1 y=1 w=1e9 h=10 value=1\n", 2,
                  "w must be from 0 to 1000"},
        BadFormat{"RotationBeyondATurn", kLabel + "text x=1 y=1 value=a rotate=1e300\n", 2,
                  "rotate must be from -360 to 360"},
        BadFormat{"TextSizeZero", kLabel + "text x=1 y=1 value=a size=0\n", 2,
                  "size must be from 0.5 to 1000"},
        BadFormat{"HugeThickness", kLabel + "box x=1 y=1 w=2 h=2 thickness=1e300\n", 2,
                  "thickness must be from 0 to 1000"},
        BadFormat{"MissingValue", kLabel + "barcode x=1 y=1 w=20 h=10\n", 2,
                  "needs the attribute value"},
        BadFormat{"FieldNine", kLabel + "text x=1 y=1 value={9}\n", 2, "{1} to {8}"},
        BadFormat{"LoneBrace", kLabel + "text x=1 y=1 value=a}b\n", 2, "without \"{\""},
        BadFormat{"OpenQuote", kLabel + "text x=1 y=1 value=\"abc\n", 2, "no closing quotation"},
        BadFormat{"UnknownBarcode", kLabel + "barcode x=1 y=1 w=2 h=2 type=ean13 value=1\n", 2,
                  "code128, qr or datamatrix"},
        BadFormat{"BadFlag", kLabel + "text x=1 y=1 value=a bold=maybe\n", 2, "yes or no"},
        BadFormat{"ShrinkWithoutWidth", kLabel + "text x=1 y=1 value=a shrink=yes\n", 2,
                  "box width"},
        BadFormat{"DuplicateAttribute", kLabel + "box x=1 x=2 y=1 w=2 h=2\n", 2, "given twice"},
        BadFormat{"TwoLabelLines", kLabel + kLabel, 2, "given twice"},
        BadFormat{"NoLabelLine", "text x=1 y=1 value=a\n", 0, "no label line"},
        BadFormat{"DpiOutOfRange", "label width=10 height=10 dpi=20\n", 1, "dpi"},
        BadFormat{"UnknownEncoding", "encoding=latin1\n" + kLabel, 1, "unknown encoding"},
        BadFormat{"Big5WithoutEncodingLine", kLabel + "text x=1 y=1 value=\"\xBC\xC6\"\n", 2,
                  "not UTF-8"},
        BadFormat{"InvalidBig5Byte", "encoding=cp950\n" + kLabel + "text x=1 y=1 value=\"\xBC\"\n",
                  3, "not code page 950"}),
    [](const testing::TestParamInfo<BadFormat>& info) { return info.param.name; });

TEST(LabelFormat, MissingFileIsAnError) {
    try {
        LoadLabelFormat("/nonexistent/folder/medium.fmt");
        FAIL() << "no error for a missing file";
    } catch (const FormatError& error) {
        EXPECT_EQ(error.line(), 0);
        EXPECT_NE(std::string(error.what()).find("/nonexistent/folder/medium.fmt"),
                  std::string::npos);
    }
}

}  // namespace

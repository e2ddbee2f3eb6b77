#include "labels/LabelTexts.h"

#include "platform/Cp950.h"

namespace label_text {

namespace {

// A file system path or a system error text may hold characters that code page 950
// lacks; the log still gets the line, with "?" standing for each of them.
std::string Cp950ForLog(std::string_view utf8) {
    if (auto whole = cp950::TryFromUtf8(utf8)) return *whole;
    std::string bytes;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        length = std::min(length, utf8.size() - i);
        const auto one = cp950::TryFromUtf8(utf8.substr(i, length));
        bytes += one ? *one : std::string("?");
        i += length;
    }
    return bytes;
}

}  // namespace

#define LABEL_TEXT(name, utf8)                                 \
    const std::string& name() {                                \
        static const std::string text = cp950::FromUtf8(utf8); \
        return text;                                           \
    }

LABEL_TEXT(ChooseLabelSize, "請選擇大,中,小標籤列印!")
LABEL_TEXT(BlankDateCode, " DateCode為空白錯誤!")
LABEL_TEXT(MinimumBelowOne, " 最小單位設定錯誤!")
LABEL_TEXT(MulSumDiffers, " MUL DateCode 錯誤!")
LABEL_TEXT(QuantityOutOfRange, " 數量超出範圍!")
LABEL_TEXT(RecordTooLong, " 標籤資料過長!")
LABEL_TEXT(RecordHasLineBreak, " 標籤資料含換行字元!")
LABEL_TEXT(Preparing, " 列印資料整理中...")
LABEL_TEXT(Printing, " 開始列印...")
LABEL_TEXT(Done, " 列印完成!")

#undef LABEL_TEXT

std::string DateCodeLength(std::string_view dateCode) {
    static const std::string before = cp950::FromUtf8(" DateCode[");
    static const std::string after = cp950::FromUtf8("]長度不等於10碼!");
    return before + std::string(dateCode) + after;
}

std::string DataFileFailed(std::string_view reason) {
    return cp950::FromUtf8(" DATA.TXT 無法寫入: ") + Cp950ForLog(reason);
}

std::string EngineNotStarted(std::string_view program) {
    return cp950::FromUtf8(" 列印引擎無法啟動: ") + Cp950ForLog(program);
}

std::string FaultLine(std::size_t rowNumber, std::string_view partNo, std::string_view text) {
    return "(" + std::to_string(rowNumber) + ")" + std::string(partNo) + std::string(text);
}

}  // namespace label_text

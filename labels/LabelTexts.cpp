/*
 * Builds the print run's texts as code page 950 bytes. The fixed texts are converted on first use
 * and kept in function-local statics, so the returned references stay valid. Texts carrying a
 * number or a name are assembled on each call, with UTF-8 parts converted by the replacing
 * conversion.
 */
#include "labels/LabelTexts.h"

#include "platform/Cp950.h"

namespace label_text {

// Each use defines a function returning its converted text; FromUtf8 runs only on the function's
// first call.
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
    // The date code goes in as raw bytes, already code page 950, between the converted parts.
    return before + std::string(dateCode) + after;
}

std::string DataFileFailed(std::string_view reason) {
    return cp950::FromUtf8(" DATA.TXT 無法寫入: ") + cp950::FromUtf8Replacing(reason);
}

std::string EngineNotStarted(std::string_view detail) {
    return cp950::FromUtf8(" 列印引擎無法啟動: ") + cp950::FromUtf8Replacing(detail);
}

std::string EngineFailed(bool crashed, int exitCode, std::string_view logLine) {
    // When crashed is set, exitCode is not shown.
    const std::string how =
        crashed ? " 列印引擎異常終止: " : " 列印引擎結束狀態 " + std::to_string(exitCode) + ": ";
    return cp950::FromUtf8(how) + cp950::FromUtf8Replacing(logLine);
}

std::string LabelTotal(std::int64_t labels) {
    return cp950::FromUtf8("共 " + std::to_string(labels) + " 張標籤");
}

std::string LabelLimitQuestion(std::int64_t labels, std::int64_t limit) {
    return cp950::FromUtf8("本次共 " + std::to_string(labels) + " 張標籤, 超過上限 " +
                           std::to_string(limit) + " 張 (MaxLabels), 確定要列印嗎?");
}

std::string FaultLine(std::size_t rowNumber, std::string_view partNo, std::string_view text) {
    // Nothing is converted: e.g. row 3 and part "AB1" give "(3)AB1", then the text.
    return "(" + std::to_string(rowNumber) + ")" + std::string(partNo) + std::string(text);
}

}  // namespace label_text

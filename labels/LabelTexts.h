#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The texts of the print run as code page 950 bytes, and the one form of a data fault
// line: "(" + row number + ")" + part number + text.
namespace label_text {

const std::string& ChooseLabelSize();  // "請選擇大,中,小標籤列印!"
const std::string& BlankDateCode();
std::string DateCodeLength(std::string_view dateCode);
const std::string& MinimumBelowOne();
const std::string& MulSumDiffers();
const std::string& QuantityOutOfRange();
const std::string& RecordTooLong();
const std::string& RecordHasLineBreak();

const std::string& Preparing();  // " 列印資料整理中..."
const std::string& Printing();   // " 開始列印..."
const std::string& Done();       // " 列印完成!"
// reason, detail and logLine are UTF-8; characters code page 950 lacks are
// written as "?".
std::string DataFileFailed(std::string_view reason);
std::string EngineNotStarted(std::string_view detail);  // " 列印引擎無法啟動: " + detail
// " 列印引擎結束狀態 N: " or " 列印引擎異常終止: ", then the engine's last log line.
std::string EngineFailed(bool crashed, int exitCode, std::string_view logLine);

std::string LabelTotal(std::int64_t labels);  // "共 N 張標籤"
std::string LabelLimitQuestion(std::int64_t labels, std::int64_t limit);

std::string FaultLine(std::size_t rowNumber, std::string_view partNo, std::string_view text);

}  // namespace label_text

#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <streambuf>
#include <string>

#include "platform/LabelDataLine.h"

// The records of a label data file, in the line format of platform/LabelDataLine.h.
namespace engine {

constexpr int kFieldCount = static_cast<int>(label_data::kFieldCount);
// The tool writes lines of at most 255 bytes; a far longer one is no record,
// and is skipped without being held in memory.
constexpr std::size_t kMaxDataLineBytes = 64 * 1024;

enum class DataLineKind { Label, Blank, Fault };

struct DataLine {
    int number = 0;  // counted from 1
    DataLineKind kind = DataLineKind::Fault;
    std::array<std::string, kFieldCount> fields;  // code page 950 bytes
    int copies = 0;
    // Fields beyond the eighth: a ";" inside a value has shifted the later fields.
    int extraFields = 0;
    std::string fault;  // UTF-8, for a Fault line
};

// Reads one line at a time, so a long job is never held in memory.
class LabelDataReader {
  public:
    explicit LabelDataReader(std::streambuf& input) : input_(input) {}
    // No value at the end of the file.
    std::optional<DataLine> Next();

  private:
    std::streambuf& input_;
    int number_ = 0;
};

// One line's text, without its line end.
DataLine ReadDataLine(const std::string& text, int number);

// Optional blanks, an optional sign and at least one digit.
struct LeadingNumber {
    enum class Fault { None, NoDigits, TooLarge };
    long value = 0;
    Fault fault = Fault::None;
};
LeadingNumber ReadLeadingNumber(const std::string& text);

}  // namespace engine

#include "engine/LabelData.h"

#include <climits>
#include <vector>

namespace engine {

namespace {

std::vector<std::string> SplitFields(const std::string& text) {
    std::vector<std::string> fields(1);
    for (char c : text) {
        if (c == ';') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

DataLine Fault(DataLine line, const std::string& message) {
    line.kind = DataLineKind::Fault;
    line.fault = message;
    return line;
}

}  // namespace

std::optional<long> ReadLeadingNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        if (value > (LONG_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

DataLine ReadDataLine(const std::string& text, int number) {
    DataLine line;
    line.number = number;
    const std::vector<std::string> fields = SplitFields(text);
    const int count = static_cast<int>(fields.size());
    if (count < kFieldCount) {
        return Fault(line, "has " + std::to_string(count) + " fields, a record needs " +
                               std::to_string(kFieldCount));
    }
    // The tool writes values unescaped, so a ";" in a value shifts the later
    // fields; the first eight are printed as they stand and the rest dropped.
    for (int i = 0; i < kFieldCount; ++i) line.fields[i] = fields[i];
    line.extraFields = count - kFieldCount;

    const std::optional<long> copies = ReadLeadingNumber(line.fields[5]);
    if (!copies) return Fault(line, "field 6 (number of labels) has no digits");
    if (*copies < 1 || *copies > INT_MAX)
        return Fault(line, "field 6 (number of labels) must be at least 1");
    line.copies = static_cast<int>(*copies);

    if (line.fields[0] == kSeparatorMark) {
        line.kind = DataLineKind::Blank;
        return line;
    }
    if (!ReadLeadingNumber(line.fields[2]))
        return Fault(line, "field 3 (quantity per label) has no digits");
    line.kind = DataLineKind::Label;
    return line;
}

std::optional<DataLine> LabelDataReader::Next() {
    std::string text;
    if (!std::getline(input_, text)) return std::nullopt;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return ReadDataLine(text, ++number_);
}

}  // namespace engine

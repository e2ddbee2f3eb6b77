/*
 * Reads a label data file one record at a time. LabelDataReader::Next pulls bytes from a streambuf
 * up to a newline, and ReadDataLine splits them on the field separator and checks the field count
 * and the numeric fields. Each result is a DataLine marked Label, Blank or Fault; a bad line
 * becomes a Fault line carrying its number and message instead of an exception, so the caller can
 * report it and keep reading.
 */
#include "engine/LabelData.h"

#include <climits>
#include <vector>

namespace engine {

namespace {

// n separators give n + 1 fields; two separators in a row give an empty field, and empty text
// gives one empty field.
std::vector<std::string> SplitFields(const std::string& text) {
    std::vector<std::string> fields(1);
    for (char c : text) {
        if (c == label_data::kFieldSeparator) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// Takes the line by value, so its number and any fields already copied stay in the Fault line.
DataLine Fault(DataLine line, const std::string& message) {
    line.kind = DataLineKind::Fault;
    line.fault = message;
    return line;
}

std::string NumberFault(const char* field, LeadingNumber::Fault fault) {
    return std::string(field) +
           (fault == LeadingNumber::Fault::TooLarge ? " is too large" : " has no digits");
}

}  // namespace

// Reads only the leading digits: "12 pcs" gives 12, while "x", "-" and "" give NoDigits.
LeadingNumber ReadLeadingNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9')
        return {0, LeadingNumber::Fault::NoDigits};
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        // This test holds value * 10 + digit within LONG_MAX before it is computed, so the
        // multiplication never overflows.
        if (value > (LONG_MAX - digit) / 10) return {0, LeadingNumber::Fault::TooLarge};
        value = value * 10 + digit;
    }
    return {negative ? -value : value, LeadingNumber::Fault::None};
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
    // Extra fields are counted, not refused, so the record still prints with its first eight
    // fields.
    line.extraFields = count - kFieldCount;

    const LeadingNumber copies = ReadLeadingNumber(line.fields[label_data::kLabelCount]);
    if (copies.fault != LeadingNumber::Fault::None)
        return Fault(line, NumberFault("field 6 (number of labels)", copies.fault));
    // "0" and "-3" pass ReadLeadingNumber but are no count of labels.
    if (copies.value < 1) return Fault(line, "field 6 (number of labels) must be at least 1");
    // long may be wider than int, so a value that fits long can still be too large for copies.
    if (copies.value > INT_MAX)
        return Fault(line,
                     NumberFault("field 6 (number of labels)", LeadingNumber::Fault::TooLarge));
    line.copies = static_cast<int>(copies.value);

    // A separator record is checked only for its label count; its quantity field is never read.
    if (line.fields[label_data::kPartNo] == label_data::kSeparatorMark) {
        line.kind = DataLineKind::Blank;
        return line;
    }
    // Only whether the quantity has digits and fits is checked; its value is not kept in the line,
    // and "0" passes.
    const LeadingNumber quantity = ReadLeadingNumber(line.fields[label_data::kQtyPerLabel]);
    if (quantity.fault != LeadingNumber::Fault::None)
        return Fault(line, NumberFault("field 3 (quantity per label)", quantity.fault));
    line.kind = DataLineKind::Label;
    return line;
}

// Keeps at most kMaxDataLineBytes + 1 bytes of a line and drops the rest. The one spare byte lets
// a line of exactly the limit end in "\r\n": the '\r' is held, then removed, and the line passes.
std::optional<DataLine> LabelDataReader::Next() {
    using Traits = std::streambuf::traits_type;
    std::string text;
    bool tooLong = false;
    bool any = false;
    for (int c = input_.sbumpc(); c != Traits::eof(); c = input_.sbumpc()) {
        any = true;
        if (c == '\n') break;
        if (text.size() < kMaxDataLineBytes + 1) {
            text += Traits::to_char_type(c);
        } else {
            tooLong = true;
        }
    }
    // any tells the end of the file from an empty line, so a file ending in "\n" yields no extra
    // empty record.
    if (!any) return std::nullopt;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    // Every line is counted, faults and separators too, so numbers match the file's own lines.
    ++number_;
    if (tooLong || text.size() > kMaxDataLineBytes) {
        DataLine line;
        line.number = number_;
        return Fault(line, "is longer than " + std::to_string(kMaxDataLineBytes / 1024) + " KB");
    }
    return ReadDataLine(text, number_);
}

}  // namespace engine

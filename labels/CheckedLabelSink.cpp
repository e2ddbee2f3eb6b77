/*
 * Applies the shared checks before a line reaches KeepLine: a record whose line holds CR or LF, or
 * exceeds 255 bytes with its line end, is reported and dropped. A separator is passed on only
 * after a kept label. LabelCount sums the kept records' label counts plus one per kept separator.
 */
#include "labels/CheckedLabelSink.h"

#include <cstring>

#include "labels/LabelDataFile.h"
#include "labels/LabelTexts.h"
#include "platform/LabelDataLine.h"
#include "platform/MessageLog.h"

namespace {

// The line end counts toward the limit, e.g. 253 bytes of fields plus CR LF just fit.
constexpr std::size_t kMaxLineBytes = 255;

// Only the texts can hold a line break; the numbers are formed here.
bool HasLineBreak(std::string_view line) {
    return std::memchr(line.data(), '\r', line.size()) ||
           std::memchr(line.data(), '\n', line.size());
}

}  // namespace

void CheckedLabelSink::AddLabel(const LabelRecord& record) {
    FormLabelLine(record, line_);
    if (HasLineBreak(line_)) {
        log_.AppendPlainLine(label_text::FaultLine(record.RowNumber, record.PartNo,
                                                   label_text::RecordHasLineBreak()));
        return;
    }
    line_ += label_data::kLineEnd;
    if (line_.size() > kMaxLineBytes) {
        log_.AppendPlainLine(
            label_text::FaultLine(record.RowNumber, record.PartNo, label_text::RecordTooLong()));
        return;
    }
    KeepLine(line_, record);
    labelSinceSeparator_ = true;
    labelCount_ += record.LabelCount;
}

void CheckedLabelSink::AddSeparator(const SeparatorRecord&) {
    // Skipped when every record since the last separator was dropped, or when none came at all.
    if (!labelSinceSeparator_) return;
    KeepSeparator(SeparatorLine());
    labelSinceSeparator_ = false;
    ++labelCount_;
}

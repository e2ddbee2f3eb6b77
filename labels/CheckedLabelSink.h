#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "labels/LabelRecord.h"

class MessageLog;

// The rules every taker of the label job keeps, so that a preview shows what
// DATA.TXT would hold: a record whose line would not fit in 255 bytes, or that
// holds a line break, is reported as a plain fault line and left out; a
// separator after a date code none of whose records was kept is left out too,
// as it would feed a blank label for nothing.
class CheckedLabelSink : public LabelSink {
  public:
    explicit CheckedLabelSink(MessageLog& log) : log_(log) {}

    void AddLabel(const LabelRecord& record) final;
    void AddSeparator(const SeparatorRecord& separator) final;

    // The labels the lines kept so far ask for, blank separator labels included.
    std::int64_t LabelCount() const { return labelCount_; }

  protected:
    // A kept line, CR LF included; record is what it was formed from.
    virtual void KeepLine(std::string_view line, const LabelRecord& record) = 0;
    virtual void KeepSeparator(std::string_view line) = 0;

  private:
    MessageLog& log_;
    std::string line_;  // reused for every record
    bool labelSinceSeparator_ = false;
    std::int64_t labelCount_ = 0;
};

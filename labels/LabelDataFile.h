#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "labels/LabelRecord.h"

class MessageLog;

// A record as one line of DATA.TXT, CR LF included.
std::string LabelLine(const LabelRecord& record);
// The same line without its CR LF, written over line, whose memory is kept for
// the next one.
void FormLabelLine(const LabelRecord& record, std::string& line);
std::string SeparatorLine();

// DATA.TXT in the current folder, as the sink of the label job. The lines go to a
// temporary file beside it, which Close() renames over DATA.TXT: an engine still
// reading the last job keeps its file, and nobody sees half a job. A record whose
// line would not fit in 255 bytes, or that holds a line break, is reported as a
// plain fault line and left out; a separator after a date code none of whose
// records was written is left out too, as it would feed a blank label for nothing.
// The lines go through the file's one buffer: no flush until Close().
class LabelDataFile : public LabelSink {
  public:
    explicit LabelDataFile(MessageLog& log);
    // Removes the temporary file unless Close() put it in place.
    ~LabelDataFile() override;
    LabelDataFile(const LabelDataFile&) = delete;
    LabelDataFile& operator=(const LabelDataFile&) = delete;

    // Both return the reason (UTF-8) when the file cannot be written.
    std::optional<std::string> Create();
    std::optional<std::string> Close();

    void AddLabel(const LabelRecord& record) override;
    void AddSeparator(const SeparatorRecord& separator) override;

    // The labels the lines written so far ask for, blank separator labels included.
    std::int64_t LabelCount() const { return labelCount_; }

  private:
    void Write(std::string_view line);

    MessageLog& log_;
    std::FILE* file_ = nullptr;
    std::string tempName_;
    std::string line_;  // reused for every record
    std::optional<std::string> writeError_;
    bool labelSinceSeparator_ = false;
    std::int64_t labelCount_ = 0;
};

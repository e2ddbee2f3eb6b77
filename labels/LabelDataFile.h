#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "labels/CheckedLabelSink.h"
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
// reading the last job keeps its file, and nobody sees half a job. The lines go
// through the file's one buffer: no flush until Close().
class LabelDataFile : public CheckedLabelSink {
  public:
    explicit LabelDataFile(MessageLog& log);
    // Removes the temporary file unless Close() put it in place.
    ~LabelDataFile() override;
    LabelDataFile(const LabelDataFile&) = delete;
    LabelDataFile& operator=(const LabelDataFile&) = delete;

    // Both return the reason (UTF-8) when the file cannot be written.
    std::optional<std::string> Create();
    std::optional<std::string> Close();

  private:
    void KeepLine(std::string_view line, const LabelRecord& record) override;
    void KeepSeparator(std::string_view line) override;
    void Write(std::string_view line);

    std::FILE* file_ = nullptr;
    std::string tempName_;
    std::optional<std::string> writeError_;
};

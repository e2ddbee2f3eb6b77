#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "labels/CheckedLabelSink.h"

class PrintHost;
class OrderRows;
struct AppSettings;
struct PrintTarget;

// The label job kept in memory: the lines DATA.TXT would hold, without their CR LF.
class CollectedLabels : public CheckedLabelSink {
  public:
    using CheckedLabelSink::CheckedLabelSink;
    const std::vector<std::string>& Lines() const { return lines_; }

  private:
    void KeepLine(std::string_view line, const LabelRecord& record) override;
    void KeepSeparator(std::string_view line) override;

    std::vector<std::string> lines_;
};

struct PreviewJob {
    std::vector<std::string> lines;  // code page 950, as in DATA.TXT without CR LF
    std::int64_t labelCount = 0;     // blank separator labels included
};

// The Print button's job, built the same way with the same log and fault lines,
// into memory: no DATA.TXT is written and no engine is started. Without a chosen
// size it shows the operator the message and returns nothing. Sets target as a
// print run does, so the format file in use is known.
std::optional<PreviewJob> PreviewRun(PrintHost& host, const AppSettings& settings,
                                     const OrderRows& rows, PrintTarget& target);

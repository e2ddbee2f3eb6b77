/*
 * Runs the same label build as a print into a CollectedLabels sink, which keeps each line in
 * memory with its line end stripped; PreviewRun chooses the size, brackets the build with
 * PrintRunning and returns the lines and label count.
 */
#include "labels/PreviewJob.h"

#include "labels/LabelJob.h"
#include "labels/LabelTexts.h"
#include "labels/PrintHost.h"
#include "labels/PrintRun.h"

namespace {

std::string WithoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return std::string(line);
}

PreviewJob Collect(PrintHost& host, const AppSettings& settings, const OrderRows& rows,
                   const PrintTarget& target, LabelSize size) {
    host.AppendTimedLine(label_text::Preparing());
    CollectedLabels labels(host);
    BuildLabelJob(size, labels, rows, settings, target, host);
    host.AppendPlainLine(label_text::LabelTotal(labels.LabelCount()));
    return PreviewJob{labels.Lines(), labels.LabelCount()};
}

}  // namespace

// Only the line's text is kept; the record is not used.
void CollectedLabels::KeepLine(std::string_view line, const LabelRecord&) {
    lines_.push_back(WithoutLineEnd(line));
}

void CollectedLabels::KeepSeparator(std::string_view line) {
    lines_.push_back(WithoutLineEnd(line));
}

std::optional<PreviewJob> PreviewRun(PrintHost& host, const AppSettings& settings,
                                     const OrderRows& rows, PrintTarget& target) {
    const std::optional<LabelSize> size = ChooseLabelSize(host, settings, target);
    if (!size) return std::nullopt;
    host.PrintRunning(true);
    std::optional<PreviewJob> job;
    // PrintRunning(false) must follow on every path, so an exception resets it before being passed
    // on.
    try {
        job = Collect(host, settings, rows, target, *size);
    } catch (...) {
        host.PrintRunning(false);
        throw;
    }
    host.PrintRunning(false);
    return job;
}

#include "labels/PrintRun.h"

#include <variant>

#include "labels/LabelDataFile.h"
#include "labels/LabelJob.h"
#include "labels/LabelTexts.h"
#include "labels/LaunchPrintEngine.h"
#include "labels/PrintHost.h"
#include "settings/AppSettings.h"

namespace {

bool TooManyLabels(const AppSettings& settings, std::int64_t labels) {
    return settings.MaxLabels > 0 && labels > settings.MaxLabels;
}

// Writes DATA.TXT; false when it was not put in place (a write failure, which
// has been logged, or a run the operator turned down). Until Close() the job
// lies in a temporary file, which the file's destructor removes otherwise.
bool WriteDataFile(PrintHost& host, const AppSettings& settings, const OrderRows& rows,
                   const PrintTarget& target, LabelSize size) {
    LabelDataFile file(host);
    if (auto reason = file.Create()) {
        host.AppendTimedLine(label_text::DataFileFailed(*reason));
        return false;
    }
    BuildLabelJob(size, file, rows, settings, target, host);
    const std::int64_t labels = file.LabelCount();
    host.AppendPlainLine(label_text::LabelTotal(labels));
    if (TooManyLabels(settings, labels) &&
        !host.Confirm(label_text::LabelLimitQuestion(labels, settings.MaxLabels))) {
        return false;
    }
    if (auto reason = file.Close()) {
        host.AppendTimedLine(label_text::DataFileFailed(*reason));
        return false;
    }
    return true;
}

bool ReportOutcome(PrintHost& host, const EngineCommand& command, const EngineOutcome& outcome) {
    if (!outcome.started) {
        const std::string because = outcome.failure.empty() ? "" : ": " + outcome.failure;
        host.AppendTimedLine(label_text::EngineNotStarted(command.program + because));
        return false;
    }
    if (outcome.waited && (outcome.crashed || outcome.exitCode != 0)) {
        host.AppendTimedLine(
            label_text::EngineFailed(outcome.crashed, outcome.exitCode, outcome.lastLogLine));
        return false;
    }
    host.AppendTimedLine(label_text::Done());
    return true;
}

bool Run(PrintHost& host, const AppSettings& settings, const OrderRows& rows,
         const PrintTarget& target, EngineLauncher& launcher, LabelSize size) {
    host.AppendTimedLine(label_text::Preparing());
    // Checked before DATA.TXT is replaced: a run the engine cannot take must
    // leave the last job's file as it was.
    const auto command = PrintEngineCommand(settings.AppDir, target);
    if (const auto* reason = std::get_if<std::string>(&command)) {
        host.AppendTimedLine(label_text::EngineNotStarted(*reason));
        return false;
    }
    if (!WriteDataFile(host, settings, rows, target, size)) return false;
    host.AppendTimedLine(label_text::Printing());
    const EngineCommand& engine = std::get<EngineCommand>(command);
    return ReportOutcome(host, engine, LaunchPrintEngine(launcher, engine));
}

}  // namespace

bool PrintRun(PrintHost& host, const AppSettings& settings, const OrderRows& rows,
              PrintTarget& target, EngineLauncher& launcher) {
    const std::optional<LabelSize> size = ChooseLabelSize(host, settings, target);
    if (!size) return false;
    host.PrintRunning(true);
    bool printed = false;
    try {
        printed = Run(host, settings, rows, target, launcher, *size);
    } catch (...) {
        // The error box comes after the buttons are usable again.
        host.PrintRunning(false);
        throw;
    }
    host.PrintRunning(false);
    return printed;
}

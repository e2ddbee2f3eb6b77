#include "labels/PrintRun.h"

#include "app/ActionHost.h"
#include "labels/LabelDataFile.h"
#include "labels/LabelJob.h"
#include "labels/LabelTexts.h"
#include "labels/LaunchPrintEngine.h"
#include "settings/AppSettings.h"

namespace {

constexpr const char* kRunning = "00110";
constexpr const char* kIdle = "11001";

// Writes DATA.TXT; false when it could not be written, which has been logged.
bool WriteDataFile(ActionHost& host, const AppSettings& settings, const OrderRows& rows,
                   const PrintTarget& target, LabelSize size) {
    LabelDataFile file(host);
    if (auto reason = file.Create()) {
        host.AppendTimedLine(label_text::DataFileFailed(*reason));
        return false;
    }
    // An error here leaves DATA.TXT as it was; the file's destructor drops the
    // temporary file.
    BuildLabelJob(size, file, rows, settings, target, host);
    if (auto reason = file.Close()) {
        host.AppendTimedLine(label_text::DataFileFailed(*reason));
        return false;
    }
    return true;
}

void Run(ActionHost& host, const AppSettings& settings, const OrderRows& rows,
         const PrintTarget& target, EngineLauncher& launcher, LabelSize size) {
    host.AppendTimedLine(label_text::Preparing());
    if (!WriteDataFile(host, settings, rows, target, size)) return;
    host.AppendTimedLine(label_text::Printing());
    if (LaunchPrintEngine(launcher, settings.AppDir, target)) {
        host.AppendTimedLine(label_text::Done());
    } else {
        host.AppendTimedLine(label_text::EngineNotStarted(PrintEngineProgram(settings.AppDir)));
    }
}

}  // namespace

void PrintRun(ActionHost& host, const AppSettings& settings, const OrderRows& rows,
              PrintTarget& target, EngineLauncher& launcher) {
    const std::optional<LabelSize> size = ChooseLabelSize(host, settings, target);
    if (!size) return;
    host.SetButtonStates(kRunning);
    try {
        Run(host, settings, rows, target, launcher, *size);
    } catch (...) {
        // The error box comes after the buttons are usable again.
        host.SetButtonStates(kIdle);
        throw;
    }
    host.SetButtonStates(kIdle);
}

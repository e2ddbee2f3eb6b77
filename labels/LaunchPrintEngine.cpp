#include "labels/LaunchPrintEngine.h"

#include <filesystem>
#include <system_error>

#include "labels/PrintRun.h"

std::string PrintEngineProgram(const std::string& appDir) { return appDir + "MPRINT.EXE"; }

std::vector<std::string> PrintEngineArguments(const PrintTarget& target) {
    return {target.CurrentFormat, "DATA.TXT", target.CurrentPrinter};
}

bool LaunchPrintEngine(EngineLauncher& launcher, const std::string& appDir,
                       const PrintTarget& target) {
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    // Without a known current folder an empty one lets the engine inherit ours.
    return launcher.Start(PrintEngineProgram(appDir), PrintEngineArguments(target),
                          error ? std::string() : current.string());
}

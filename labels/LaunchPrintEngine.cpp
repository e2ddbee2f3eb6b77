/*
 * Builds the print engine's command line from the print target and starts it. PrintEngineCommand
 * converts the format file and printer bytes into UTF-8 arguments, or returns why one cannot be
 * converted. LaunchPrintEngine hands the command and the current folder to the launcher.
 */
#include "labels/LaunchPrintEngine.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "labels/PrintRun.h"
#include "platform/Cp950.h"

namespace {

// The reason an argument cannot be handed over, no value when it can.
std::optional<std::string> ArgumentFault(const char* what, const std::string& bytes,
                                         std::string& utf8) {
    if (const std::size_t nul = bytes.find('\0'); nul != std::string::npos) {
        return std::string(what) + " 含 NUL 字元 (位元組 " + std::to_string(nul) + ")";
    }
    // Reported offsets are 0-based byte positions in the code page 950 text.
    const cp950::ShownText shown = cp950::ToUtf8Replacing(bytes);
    if (shown.firstInvalidByte) {
        return std::string(what) + " 含無效字元 (位元組 " +
               std::to_string(*shown.firstInvalidByte) + ")";
    }
    utf8 = shown.utf8;
    return std::nullopt;
}

}  // namespace

std::string PrintEngineProgram(const std::string& appDir) { return appDir + "MPRINT.EXE"; }

std::variant<EngineCommand, std::string> PrintEngineCommand(const std::string& appDir,
                                                            const PrintTarget& target) {
    // The empty first and third arguments are filled in by ArgumentFault. The format file is
    // checked before the printer, so only the first fault is reported.
    EngineCommand command{PrintEngineProgram(appDir), {"", "DATA.TXT", ""}};
    if (auto fault = ArgumentFault("格式檔", target.CurrentFormat, command.arguments[0])) {
        return *fault;
    }
    if (auto fault = ArgumentFault("印表機", target.CurrentPrinter, command.arguments[2])) {
        return *fault;
    }
    return command;
}

EngineOutcome LaunchPrintEngine(EngineLauncher& launcher, const EngineCommand& command) {
    std::error_code error;
    // The error_code form reports failure through error instead of throwing.
    const std::filesystem::path current = std::filesystem::current_path(error);
    // Without a known current folder an empty one lets the engine inherit ours.
    return launcher.Start(command, error ? std::string() : current.string());
}

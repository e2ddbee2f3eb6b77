#pragma once

#include <string>
#include <variant>
#include <vector>

class EngineLauncher;
struct EngineOutcome;
struct PrintTarget;

// The engine's log in its working folder.
inline constexpr const char* kEngineLogName = "MPRINT.LOG";

// AppDir + "MPRINT.EXE".
std::string PrintEngineProgram(const std::string& appDir);

// The engine's command line: the program, then the format file, "DATA.TXT" and
// the printer, each one argument as it stands (no quoting, since no shell reads
// them), in UTF-8.
struct EngineCommand {
    std::string program;
    std::vector<std::string> arguments;
};

// The command for the target, or the reason (UTF-8) why its format file or
// printer cannot stand on a command line: bytes that are not code page 950, or
// a NUL byte, which would cut the argument short.
std::variant<EngineCommand, std::string> PrintEngineCommand(const std::string& appDir,
                                                            const PrintTarget& target);

// Starts the engine in the current folder, where DATA.TXT lies.
EngineOutcome LaunchPrintEngine(EngineLauncher& launcher, const EngineCommand& command);

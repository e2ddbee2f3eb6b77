#pragma once

#include <string>
#include <vector>

class EngineLauncher;
struct PrintTarget;

// AppDir + "MPRINT.EXE".
std::string PrintEngineProgram(const std::string& appDir);

// The format file, "DATA.TXT" and the printer, each one argument as it stands: no
// quoting, since no shell reads them.
std::vector<std::string> PrintEngineArguments(const PrintTarget& target);

// Starts the engine in the current folder, where DATA.TXT lies, without waiting for
// it. Returns whether it started.
bool LaunchPrintEngine(EngineLauncher& launcher, const std::string& appDir,
                       const PrintTarget& target);

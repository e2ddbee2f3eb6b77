#pragma once

#include <string>

class PrintHost;
class OrderRows;
struct AppSettings;
struct EngineCommand;

// The format file, printer and format folder of the current print run; they
// keep their values until the next run.
struct PrintTarget {
    std::string CurrentFormat;   // code page 950
    std::string CurrentPrinter;  // code page 950
    std::string FormatDir;       // code page 950, with its trailing separator or empty
};

// What became of the print engine. Texts are UTF-8.
struct EngineOutcome {
    bool started = false;
    std::string failure;  // why it did not start
    // Only a launcher that waits for the engine knows how it ended.
    bool waited = false;
    bool crashed = false;
    int exitCode = 0;
    std::string lastLogLine;
};

// Starts the print engine.
class EngineLauncher {
  public:
    virtual ~EngineLauncher() = default;
    virtual EngineOutcome Start(const EngineCommand& command,
                                const std::string& workingDirectory) = 0;
};

// The Print button's action. Returns whether the engine took the job: started,
// and where the launcher waited for it, ended with status 0.
bool PrintRun(PrintHost& host, const AppSettings& settings, const OrderRows& rows,
              PrintTarget& target, EngineLauncher& launcher);

#pragma once

#include <string>
#include <vector>

class ActionHost;
class OrderRows;
struct AppSettings;

// The format file, printer and format folder of the current print run; they
// keep their values until the next run.
struct PrintTarget {
    std::string CurrentFormat;   // code page 950
    std::string CurrentPrinter;  // code page 950
    std::string FormatDir;       // code page 950, with its trailing separator or empty
};

// Starts the print engine without waiting for it.
class EngineLauncher {
  public:
    virtual ~EngineLauncher() = default;
    // program is a path of this file system; arguments are code page 950 texts,
    // each handed to the program as one argument. Returns whether it started.
    virtual bool Start(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& workingDirectory) = 0;
};

// The Print button's action.
void PrintRun(ActionHost& host, const AppSettings& settings, const OrderRows& rows,
              PrintTarget& target, EngineLauncher& launcher);

#pragma once

#include "labels/PrintRun.h"

// Starts the engine as a detached process with an argument list, so that no shell
// ever reads a path or a printer name.
class ProcessEngineLauncher : public EngineLauncher {
  public:
    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& workingDirectory) override;
};

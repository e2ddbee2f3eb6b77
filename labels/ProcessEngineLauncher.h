#pragma once

#include "labels/PrintRun.h"

// Starts the engine with an argument list, so that no shell ever reads a path
// or a printer name. The window starts it detached and goes on; the batch mode
// waits for it, so that its exit status tells whether the labels were printed.
class ProcessEngineLauncher : public EngineLauncher {
  public:
    enum class Mode { Detached, Wait };
    explicit ProcessEngineLauncher(Mode mode = Mode::Detached) : mode_(mode) {}

    EngineOutcome Start(const EngineCommand& command, const std::string& workingDirectory) override;

  private:
    Mode mode_;
};

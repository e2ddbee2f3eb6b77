#pragma once

#include <optional>
#include <string>

#include "labels/LabelSize.h"
#include "platform/MessageLog.h"

// What the print run needs of whoever runs it: the main window, the batch mode
// or the preview. Texts are code page 950; errors leave the run as exceptions.
class PrintHost : public virtual MessageLog {
  public:
    // A message the operator must acknowledge before anything else happens.
    virtual void ShowMessage(const std::string& text) = 0;
    // A question before something large is done; true to go on.
    virtual bool Confirm(const std::string& question) = 0;
    // The label size the operator chose, if any.
    virtual std::optional<LabelSize> SelectedLabelSize() const = 0;
    // The run begins (true) or has ended, however it ended (false): no second
    // run or load may start meanwhile.
    virtual void PrintRunning(bool running) = 0;
};

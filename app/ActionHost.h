#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "labels/LabelSize.h"

// What the Load, Print and Setup actions need of the front end that runs them:
// the main window on screen, or the batch mode without a window.
//
// Every text handed in here is a code page 950 byte string, as the system keeps
// all its texts; the front end converts at the screen. Errors travel as
// exceptions whose what() is UTF-8 and are shown by the front end's one error box.
class ActionHost {
  public:
    virtual ~ActionHost() = default;

    // A line of the message log that starts with the current time in the
    // locale's long time format; text begins with its own space.
    virtual void AppendTimedLine(const std::string& text) = 0;
    // A line of the message log without a time.
    virtual void AppendPlainLine(const std::string& text) = 0;
    // A modal message box with one OK button and the application title as caption.
    virtual void ShowMessage(const std::string& text) = 0;
    // A question to the operator before something large is done; true to go on.
    virtual bool Confirm(const std::string& question) = 0;
    // Load, Print, Stop, Setup from a five-character mask; position 3 is not read.
    virtual void SetButtonStates(std::string_view mask) = 0;
    // Exactly what a click on the Setup button does.
    virtual void RunSetupAction() = 0;
    // The label size whose radio button is on, read in the order small, medium, large.
    virtual std::optional<LabelSize> SelectedLabelSize() const = 0;
};

#pragma once

#include <string>

#include "platform/MessageLog.h"

// What the load needs of whoever runs it: the main window, the batch mode or
// the preview. Texts are code page 950; errors leave the load as exceptions.
class LoadHost : public virtual MessageLog {
  public:
    // A message the operator must acknowledge before anything else happens.
    virtual void ShowMessage(const std::string& text) = 0;
    // The table name is missing or not in the source: let the operator choose
    // another (the window opens its setup dialog; without one nothing happens).
    virtual void ChooseTable() = 0;
    // The list holds the loaded rows, all ticked: loading and printing may go on.
    virtual void ListLoaded() = 0;
};

#pragma once

#include <string>

// The message log the load and the print run write to. Texts are code page 950
// byte strings; the front end converts at the screen.
class MessageLog {
  public:
    virtual ~MessageLog() = default;
    // A line that starts with the current time in the locale's long time
    // format; text begins with its own space.
    virtual void AppendTimedLine(const std::string& text) = 0;
    // A line without a time.
    virtual void AppendPlainLine(const std::string& text) = 0;
};

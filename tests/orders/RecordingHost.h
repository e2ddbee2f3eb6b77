#pragma once

#include <string>
#include <vector>

#include "orders/LoadHost.h"
#include "platform/Cp950.h"

// Records what an action asks of its front end, in UTF-8 for readable failures.
class RecordingHost : public LoadHost {
  public:
    std::vector<std::string> log;  // timed lines as "[time]" + text
    std::vector<std::string> messages;
    int listLoaded = 0;
    int tableChoices = 0;

    void AppendTimedLine(const std::string& text) override {
        log.push_back("[time]" + cp950::ToUtf8(text));
    }
    void AppendPlainLine(const std::string& text) override { log.push_back(cp950::ToUtf8(text)); }
    void ShowMessage(const std::string& text) override { messages.push_back(cp950::ToUtf8(text)); }
    void ChooseTable() override { ++tableChoices; }
    void ListLoaded() override { ++listLoaded; }
};

#pragma once

#include <string>
#include <vector>

#include "app/ActionHost.h"
#include "platform/Cp950.h"

// Records what an action asks of its front end, in UTF-8 for readable failures.
class RecordingHost : public ActionHost {
  public:
    std::vector<std::string> log;  // timed lines as "[time]" + text
    std::vector<std::string> messages;
    std::vector<std::string> buttonMasks;
    int setupRuns = 0;

    void AppendTimedLine(const std::string& text) override {
        log.push_back("[time]" + cp950::ToUtf8(text));
    }
    void AppendPlainLine(const std::string& text) override { log.push_back(cp950::ToUtf8(text)); }
    void ShowMessage(const std::string& text) override { messages.push_back(cp950::ToUtf8(text)); }
    bool Confirm(const std::string& text) override {
        messages.push_back(cp950::ToUtf8(text));
        return false;
    }
    void SetButtonStates(std::string_view mask) override { buttonMasks.emplace_back(mask); }
    void RunSetupAction() override { ++setupRuns; }
    std::optional<LabelSize> SelectedLabelSize() const override { return std::nullopt; }
};

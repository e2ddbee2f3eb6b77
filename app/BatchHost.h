#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/ActionHost.h"

// The front end of the batch mode: message-log lines go to standard output,
// the texts of message and error boxes to standard error, all in UTF-8.
class BatchHost : public ActionHost {
  public:
    void AppendTimedLine(const std::string& text) override;
    void AppendPlainLine(const std::string& text) override;
    // A message box stops the batch run: nobody is there to press OK.
    void ShowMessage(const std::string& text) override;
    // Nobody is there to answer either: yes only when the command line said so
    // beforehand; otherwise the question goes to standard error and the run stops.
    bool Confirm(const std::string& question) override;
    // Without a window there is no dialog to open and no button to set.
    void ChooseTable() override {}
    void ListLoaded() override {}
    void PrintRunning(bool) override {}
    std::optional<LabelSize> SelectedLabelSize() const override { return size_; }

    void SelectLabelSize(LabelSize size) { size_ = size; }
    void AnswerYes(bool yes) { answerYes_ = yes; }
    void ShowError(const std::string& utf8Message);
    bool stopped() const { return stopped_; }

  private:
    std::optional<LabelSize> size_;
    bool answerYes_ = false;
    bool stopped_ = false;
};

// A code page 950 text as UTF-8 for the terminal; bytes that are not code page
// 950 are shown as U+FFFD.
std::string ScreenText(const std::string& cp950Text);

// Tab, CR, LF and backslash written as \t, \r, \n and \\, so that every
// value, and every log line, stays on one output line.
std::string EscapeForOneLine(const std::string& utf8);
// The same, appended to out.
void AppendEscaped(std::string& out, std::string_view utf8);

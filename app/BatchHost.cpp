/*
 * Implements the batch front end's output. Each log line, message, question and error is converted
 * to UTF-8 where needed, escaped so it stays on one line, and written with a newline and an
 * immediate flush. Log lines go to standard output and box texts to standard error. Every box-like
 * call sets stopped_, which the batch run reads to choose its exit status.
 */
#include "app/BatchHost.h"

#include <QTime>
#include <cstdio>

#include "platform/Cp950Qt.h"
#include "platform/TimeText.h"

namespace {

// Flushing after each line keeps standard output and standard error in the order they were
// written, even when the process ends abruptly.
void WriteLine(std::FILE* stream, const std::string& utf8) {
    const std::string line = EscapeForOneLine(utf8);
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

}  // namespace

void AppendEscaped(std::string& out, std::string_view utf8) {
    for (const char c : utf8) {
        switch (c) {
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                out += c;
        }
    }
}

std::string EscapeForOneLine(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    AppendEscaped(out, utf8);
    return out;
}

std::string ScreenText(const std::string& cp950Text) { return ShownCp950(cp950Text).toStdString(); }

void BatchHost::AppendTimedLine(const std::string& text) {
    WriteLine(stdout, LongTimeText(QTime::currentTime()).toStdString() + ScreenText(text));
}

void BatchHost::AppendPlainLine(const std::string& text) { WriteLine(stdout, ScreenText(text)); }

void BatchHost::ShowMessage(const std::string& text) {
    WriteLine(stderr, ScreenText(text));
    stopped_ = true;
}

bool BatchHost::Confirm(const std::string& question) {
    // With --yes the question is not printed at all, and the run goes on.
    if (answerYes_) return true;
    WriteLine(stderr, ScreenText(question) + " (--yes)");
    stopped_ = true;
    return false;
}

void BatchHost::ShowError(const std::string& utf8Message) {
    // The message is already UTF-8 (an exception's what()), so it skips ScreenText and goes out
    // escaped only.
    WriteLine(stderr, utf8Message);
    stopped_ = true;
}

/*
 * Handles the shared command-line options before any setup. AnswerHelpOrVersion answers --help and
 * --version given alone, and RejectUnknownOption refuses any other leading dash. The caller exits
 * with the returned status; no value means go on.
 */
#include "platform/ProgramOptions.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

void Write(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    // Flushing at once puts the text out before the caller exits with the status.
    std::fflush(stream);
}

}  // namespace

std::optional<int> AnswerHelpOrVersion(int argc, const char* const* argv, std::string_view name,
                                       std::string_view usage) {
    // Only alone: with more arguments a word like "--help" may be a file name.
    if (argc != 2) return std::nullopt;
    const std::string_view first = argv[1];
    if (first == "--help") {
        Write(stdout, usage);
        return 0;
    }
    if (first == "--version") {
        Write(stdout, std::string(name) + " " + LABELPRINT_VERSION + "\n");
        return 0;
    }
    return std::nullopt;
}

std::optional<int> RejectUnknownOption(int argc, const char* const* argv, std::string_view usage,
                                       std::initializer_list<std::string_view> known) {
    if (argc < 2) return std::nullopt;
    const std::string_view first = argv[1];
    // Only argv[1] is checked: "prog -x" returns 2, but "prog file -x" passes. A first argument
    // without a dash, such as a path, is never an option.
    if (!first.starts_with('-') || std::find(known.begin(), known.end(), first) != known.end()) {
        return std::nullopt;
    }
    Write(stderr, std::string("unknown option: ") + std::string(first) + "\n");
    Write(stderr, usage);
    return kUnusableArguments;
}

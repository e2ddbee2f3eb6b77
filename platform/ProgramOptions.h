#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>

// The command-line conventions every program keeps, checked on argv before
// the program sets anything up (no display needed, nothing for Qt to read).

// --help as the only argument: the usage on standard output, exit status 0.
// --version alone: the program's name and version on standard output, exit 0.
// No value for any other arguments.
std::optional<int> AnswerHelpOrVersion(int argc, const char* const* argv, std::string_view name,
                                       std::string_view usage);

// A first argument that starts with '-' and is none of the known options:
// the usage on standard error, exit status 2. No value otherwise.
std::optional<int> RejectUnknownOption(int argc, const char* const* argv, std::string_view usage,
                                       std::initializer_list<std::string_view> known);

// The exit status for arguments a program cannot use.
inline constexpr int kUnusableArguments = 2;

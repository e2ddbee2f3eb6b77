/*
 * Holds the usage text that the batch mode writes on unusable arguments and that the help option
 * answers with. The exit statuses it lists match kFinished, kStopped and kBadArguments in the
 * batch mode.
 */
#pragma once

#include <string_view>

inline constexpr std::string_view kLabelPrintUsage =
    "usage: LabelPrint [--list | --print small|medium|large [--yes]]\n"
    "Without arguments LabelPrint opens its window. The batch mode opens none:\n"
    "  --list                       load the delivery list, write every row to standard output\n"
    "  --print small|medium|large   load it, then print a run of labels of that size\n"
    "                               and wait for MPRINT.EXE\n"
    "  --yes                        after --print: go ahead past MaxLabels labels\n"
    "  --help                       this text\n"
    "  --version                    name and version\n"
    "Settings: LabelPrint.INI and main.udl beside the program. DATA.TXT is written\n"
    "into the current folder. Exit status: 0 finished, 1 stopped by a message or an\n"
    "error, 2 unusable arguments.\n";

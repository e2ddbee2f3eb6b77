/*
 * Parses the command line into a list or print request and runs it without a window, turning the
 * outcome into an exit status. Run builds its own BatchHost, settings and data connection. It
 * reads the settings, logs any undecodable setting lines and loads the order list. Then it either
 * writes every row as a tab-separated line, or sets the host's label size and --yes answer and
 * runs a print run that waits for the engine. A host message or an exception ends the run with
 * kStopped.
 */
#include "app/BatchMode.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

#include "app/BatchHost.h"
#include "app/Usage.h"
#include "labels/PrintRun.h"
#include "labels/ProcessEngineLauncher.h"
#include "orders/DataConnection.h"
#include "orders/LoadOrders.h"
#include "orders/OrderRow.h"
#include "platform/Cp950.h"
#include "platform/Cp950Qt.h"
#include "settings/AppSettings.h"

namespace {

// Exit statuses, matching the last line of the usage text.
constexpr int kFinished = 0;
constexpr int kStopped = 1;
constexpr int kBadArguments = 2;

enum class BatchCommand { List, Print };

struct BatchRequest {
    BatchCommand command;
    LabelSize size = LabelSize::Small;
    // A run past MaxLabels goes ahead without asking.
    bool yes = false;
};

std::optional<LabelSize> ParseLabelSize(const QString& word) {
    if (word == QLatin1String("small")) return LabelSize::Small;
    if (word == QLatin1String("medium")) return LabelSize::Medium;
    if (word == QLatin1String("large")) return LabelSize::Large;
    return std::nullopt;
}

// A sub-item as UTF-8, escaped, read in place: most values are plain ASCII,
// which reads the same in code page 950 and needs no conversion.
void AppendScreenText(std::string& line, std::string_view cp950Text) {
    // An empty value counts as ASCII and appends nothing, so its field stays empty between two
    // tabs.
    const bool ascii = std::all_of(cp950Text.begin(), cp950Text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        AppendEscaped(line, cp950Text);
    } else {
        AppendEscaped(line, cp950::ToUtf8(cp950Text));
    }
}

void PrintRows(const OrderRows& rows) {
    std::string line;
    for (std::size_t i = 0; i < rows.Count(); ++i) {
        const OrderRow row = rows.Row(i);
        // Each line holds the caption, the check flag as 1 or 0, then every sub-item, all
        // tab-separated. For example, a checked row with caption A and sub-items x and y gives A,
        // 1, x, y. The caption is written as stored, without the conversion and escaping the
        // sub-items get.
        line = row.Caption();
        line += row.Checked() ? "\t1" : "\t0";
        for (std::size_t k = 0; k < row.SubItemCount(); ++k) {
            line += '\t';
            AppendScreenText(line, row.SubItem(k));
        }
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    std::fflush(stdout);
}

int Run(const BatchRequest& request) {
    BatchHost host;
    AppSettings settings;
    DataConnection connection;
    OrderList rows;
    std::string sqlText;
    try {
        InitSettings(settings, QCoreApplication::applicationFilePath().toStdString());
        for (const std::string& line : UndecodableSettingLines(settings))
            host.AppendPlainLine(line);
        LoadOrderList(host, settings, connection, rows, sqlText);
        // A message box during the load sets stopped_, so nothing is listed or printed after it.
        if (host.stopped()) return kStopped;
        if (request.command == BatchCommand::List) {
            PrintRows(rows);
            return kFinished;
        }
        host.SelectLabelSize(request.size);
        host.AnswerYes(request.yes);
        // Unlike the window, the batch waits: its exit status says whether the
        // labels were printed.
        ProcessEngineLauncher launcher(ProcessEngineLauncher::Mode::Wait);
        PrintTarget target;
        const bool printed = PrintRun(host, settings, rows, target, launcher);
        // Both must hold: a message shown during the run counts as stopped even when PrintRun
        // reports success.
        return printed && !host.stopped() ? kFinished : kStopped;
    } catch (const std::exception& error) {
        host.ShowError(error.what());
        return kStopped;
    }
}

}  // namespace

std::optional<int> RunBatchMode(const QStringList& arguments) {
    // arguments[0] is the program itself.
    if (arguments.size() < 2 || !arguments.at(1).startsWith(QLatin1String("--"))) {
        return std::nullopt;
    }
    const QString& command = arguments.at(1);
    if (command == QLatin1String("--list") && arguments.size() == 2) {
        return Run({BatchCommand::List});
    }
    // yes holds only for exactly four arguments ending in --yes. For example, --print large --yes
    // gives Large with yes; --print large --no and --list --yes both fall through to the usage
    // text.
    const bool yes = arguments.size() == 4 && arguments.at(3) == QLatin1String("--yes");
    if (command == QLatin1String("--print") && (arguments.size() == 3 || yes)) {
        if (const auto size = ParseLabelSize(arguments.at(2))) {
            return Run({BatchCommand::Print, *size, yes});
        }
    }
    // An unknown size word also ends here. No run took place, so the status is kBadArguments.
    std::fwrite(kLabelPrintUsage.data(), 1, kLabelPrintUsage.size(), stderr);
    return kBadArguments;
}

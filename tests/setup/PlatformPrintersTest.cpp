// The printer lists against real CUPS queues of a private scheduler. CUPS_SERVER
// must name it before the application object exists, so main() starts it.
#include <QApplication>
#include <QComboBox>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "labels/EnginePdfOutput.h"
#include "orders/DataConnection.h"
#include "settings/AppSettings.h"
#include "setup/SetupForm.h"

namespace {

std::string cupsDir;
bool cupsMissing = false;
std::string startFailure;

// Runs the private cupsd helper; its standard output, and the exit status.
std::pair<std::string, int> RunHelper(const std::string& arguments) {
    const std::string command = "sh '" PRIVATE_CUPSD "' " + arguments;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {{}, -1};
    std::string output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = pclose(pipe);
    while (!output.empty() && output.back() == '\n') output.pop_back();
    return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

void AddQueue(const std::string& name) {
    RunHelper("add-queue '" + cupsDir + "' " + name + " '" + cupsDir + "/" + name + ".pdf'");
}

}  // namespace

class PlatformPrintersTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        if (cupsMissing) QSKIP("cupsd is not installed");
        QVERIFY2(startFailure.empty(), startFailure.c_str());
    }

    void queuesAreOfferedLastToFirst() {
        const QStringList& platform = PlatformPrinterNames();
        QVERIFY2(platform.contains(QStringLiteral("LabelLarge")),
                 qPrintable(platform.join(QLatin1Char(','))));
        QVERIFY2(platform.contains(QStringLiteral("LabelSmall")),
                 qPrintable(platform.join(QLatin1Char(','))));
        // The engine's PDF output is there once, and offered after the queues; a
        // real queue named PDF stays a queue of its own.
        const QString engineOutput = QString::fromLatin1(kEnginePdfOutput);
        QCOMPARE(platform.first(), engineOutput);
        QCOMPARE(platform.count(engineOutput), 1);
        QCOMPARE(platform.count(QStringLiteral("PDF")), 1);

        AppSettings settings;
        settings.AppDir = "/nonexistent-program-folder/";
        settings.SPrinter = "labelsmall";
        DataConnection connection;
        TSetupFRM form(settings, connection, platform);
        QStringList reversed = platform;
        std::reverse(reversed.begin(), reversed.end());
        QStringList offered;
        for (int i = 0; i < form.LPrinterCMB->count(); ++i) {
            offered.append(form.LPrinterCMB->itemText(i));
        }
        QCOMPARE(offered, reversed);
        QCOMPARE(form.SPrinterCMB->currentText(), QStringLiteral("LabelSmall"));
    }

    // A printer installed while the program runs waits for the next start.
    void listIsTakenOncePerRun() {
        const QStringList first = PlatformPrinterNames();
        AddQueue("LabelLate");
        // The platform itself does see it.
        QTRY_VERIFY_WITH_TIMEOUT(
            QPrinterInfo::availablePrinterNames().contains(QStringLiteral("LabelLate")), 20000);
        QCOMPARE(PlatformPrinterNames(), first);
        QVERIFY(!PlatformPrinterNames().contains(QStringLiteral("LabelLate")));
    }
};

int main(int argc, char** argv) {
    QTemporaryDir folder;
    cupsDir = folder.path().toStdString();
    const auto [server, status] = RunHelper("start '" + cupsDir + "'");
    if (status == 77) {
        cupsMissing = true;
    } else if (status != 0) {
        startFailure = "the private cupsd did not start: " + server;
    } else {
        setenv("CUPS_SERVER", server.c_str(), 1);
        AddQueue("LabelLarge");
        AddQueue("LabelSmall");
        AddQueue("PDF");
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        PlatformPrintersTest test;
        result = QTest::qExec(&test, argc, argv);
    }
    if (status == 0) RunHelper("stop '" + cupsDir + "'");
    return result;
}

#include "PlatformPrintersTest.moc"

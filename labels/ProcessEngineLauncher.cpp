/*
 * Runs the print engine through QProcess in one of two ways. StartDetached only reports whether
 * the process launched. StartAndWait discards standard output, gathers the tail of standard error
 * and waits for the exit. It then takes the last non-blank line the engine added to its log file,
 * falling back to the last standard error line.
 */
#include "labels/ProcessEngineLauncher.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include "labels/LaunchPrintEngine.h"

namespace {

constexpr qint64 kKeptErrorBytes = 4096;

QString Path(const std::string& path) { return QString::fromStdString(path); }

void Prepare(QProcess& process, const EngineCommand& command, const std::string& workingDirectory) {
    QStringList arguments;
    for (const std::string& argument : command.arguments) {
        arguments << QString::fromStdString(argument);
    }
    process.setProgram(Path(command.program));
    process.setArguments(arguments);
    process.setWorkingDirectory(Path(workingDirectory));
}

// Lines are trimmed, so a CR before the LF and blank trailing lines are skipped; an all-blank text
// gives an empty array.
QByteArray LastLine(const QByteArray& text) {
    const QList<QByteArray> lines = text.split('\n');
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        const QByteArray trimmed = line->trimmed();
        if (!trimmed.isEmpty()) return trimmed;
    }
    return {};
}

// What the engine added to its log while it ran; an earlier run's lines do not count.
class EngineLogTail {
  public:
    // The log size is taken at construction, so the object must exist before the engine starts; a
    // missing file starts at 0.
    explicit EngineLogTail(const std::string& workingDirectory)
        : file_(QDir(Path(workingDirectory)).filePath(QString::fromLatin1(kEngineLogName))),
          start_(file_.exists() ? file_.size() : 0) {}

    QByteArray LastNewLine() {
        // A log that shrank below the starting size is treated as having nothing new.
        if (!file_.open(QIODevice::ReadOnly) || file_.size() < start_) return {};
        // Reads at most kKeptErrorBytes of the new part: with start 1000 and size 10000 it seeks
        // to 10000 - min(9000, 4096) = 5904.
        file_.seek(file_.size() - std::min(file_.size() - start_, kKeptErrorBytes));
        return LastLine(file_.readAll());
    }

  private:
    QFile file_;
    qint64 start_;
};

EngineOutcome StartDetached(const EngineCommand& command, const std::string& workingDirectory) {
    QProcess process;
    Prepare(process, command, workingDirectory);
    EngineOutcome outcome;
    // Nothing waits here, so waited stays false and the exit fields are never filled in.
    outcome.started = process.startDetached();
    if (!outcome.started) outcome.failure = process.errorString().toStdString();
    return outcome;
}

EngineOutcome StartAndWait(const EngineCommand& command, const std::string& workingDirectory) {
    EngineLogTail log(workingDirectory);
    QProcess process;
    Prepare(process, command, workingDirectory);
    // Its standard output would mix with the batch mode's log lines.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start();
    EngineOutcome outcome;
    if (!process.waitForStarted(-1)) {
        outcome.failure = process.errorString().toStdString();
        return outcome;
    }
    outcome.started = true;
    // Only the end of what it writes to standard error is kept: the last line is
    // the fallback for an engine that could not write its log.
    QByteArray errors;
    // The buffer is cut back to its last kKeptErrorBytes whenever it passes twice that, so it
    // stays bounded however much the engine writes.
    while (process.waitForReadyRead(-1)) {
        errors += process.readAllStandardError();
        if (errors.size() > 2 * kKeptErrorBytes) errors = errors.right(kKeptErrorBytes);
    }
    process.waitForFinished(-1);
    errors += process.readAllStandardError();
    outcome.waited = true;
    outcome.crashed = process.exitStatus() == QProcess::CrashExit;
    outcome.exitCode = process.exitCode();
    QByteArray line = log.LastNewLine();
    if (line.isEmpty()) line = LastLine(errors);
    outcome.lastLogLine = line.toStdString();
    return outcome;
}

}  // namespace

EngineOutcome ProcessEngineLauncher::Start(const EngineCommand& command,
                                           const std::string& workingDirectory) {
    return mode_ == Mode::Wait ? StartAndWait(command, workingDirectory)
                               : StartDetached(command, workingDirectory);
}

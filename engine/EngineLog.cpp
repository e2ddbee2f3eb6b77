#include "engine/EngineLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/LogText.h"
#include "platform/Redaction.h"

namespace {

// The working folder may be shared: a symbolic link or a FIFO named MPRINT.LOG
// must neither redirect the log into another file nor block the engine.
int OpenLogFile(const QString& path, QString& reason) {
    const int fd =
        ::open(QFile::encodeName(path).constData(),
               O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        // ENXIO: a FIFO that nobody reads, which the non-blocking open refuses.
        reason = errno == ELOOP   ? QStringLiteral("it is a symbolic link")
                 : errno == ENXIO ? QStringLiteral("it is not a regular file")
                                  : QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        reason = QStringLiteral("it is not a regular file");
        return -1;
    }
    return fd;
}

}  // namespace

EngineLog::EngineLog(const QString& path) : file_(path) {
    QString reason;
    const int fd = OpenLogFile(path, reason);
    if (fd < 0 ||
        !file_.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0) {
            ::close(fd);
            reason = file_.errorString();
        }
        const std::string line =
            engine::EscapeLogText(QStringLiteral("MPRINT: cannot write the log %1: %2")
                                      .arg(path, reason)
                                      .toStdString()) +
            '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
}

void EngineLog::Info(const QString& text) { Write(text); }

void EngineLog::Error(const QString& text) {
    if (++errors_ > kMaxErrorLines) return;
    Write(QStringLiteral("error: ") + text);
}

void EngineLog::Write(const QString& text) {
    // A line may quote a file it was handed by mistake, such as a data link file;
    // its secrets are masked before its line breaks are escaped.
    const std::string line =
        (QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
         QStringLiteral(" MPRINT "))
            .toStdString() +
        engine::EscapeLogText(RedactSecrets(text.toStdString())) + '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    if (file_.isOpen()) {
        file_.write(line.data(), static_cast<qint64>(line.size()));
        file_.flush();  // a crash or a kill must not lose what was logged
    }
}

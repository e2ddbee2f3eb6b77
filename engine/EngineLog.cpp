#include "engine/EngineLog.h"

#include <QDateTime>
#include <cstdio>

#include "platform/Redaction.h"

EngineLog::EngineLog(const QString& path) : file_(path) {
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append)) {
        std::fprintf(stderr, "MPRINT: cannot write the log %s: %s\n", qUtf8Printable(path),
                     qUtf8Printable(file_.errorString()));
    }
}

void EngineLog::Info(const QString& text) { Write(text); }

void EngineLog::Error(const QString& text) {
    ++errors_;
    Write(QStringLiteral("error: ") + text);
}

void EngineLog::Write(const QString& text) {
    // A line may quote a file it was handed by mistake, such as a data link file.
    const QByteArray line =
        (QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
         QStringLiteral(" MPRINT ") + QString::fromStdString(RedactSecrets(text.toStdString())) +
         QLatin1Char('\n'))
            .toUtf8();
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    if (file_.isOpen()) {
        file_.write(line);
        file_.flush();  // a crash or a kill must not lose what was logged
    }
}

#include "platform/TimeText.h"

namespace {

// Qt's long time formats end in the zone ("t"), which the log line has no
// room for; some wrap it in brackets that would stay behind empty. Taiwan's
// form begins with the day period "B" of the locale data, which Qt's formats
// lack and would print as a letter: its own "AP" is the nearest.
QString WithoutTimeZone(const QString& format) {
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'') quoted = !quoted;
        if (!quoted && c == u't') continue;
        if (!quoted && c == u'B') {
            result += QStringLiteral("AP");
            continue;
        }
        result += c;
    }
    result.remove(QStringLiteral("[]"));
    result.remove(QStringLiteral("()"));
    return result.trimmed();
}

}  // namespace

QString LongTimeText(const QTime& time, const QLocale& locale) {
    return locale.toString(time, WithoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}

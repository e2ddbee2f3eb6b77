#include "platform/TimeText.h"

namespace {

// Qt's long time formats end in the zone ("t"), which the log line has no
// room for; quoted literal text is kept as it is.
QString WithoutTimeZone(const QString& format) {
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'') quoted = !quoted;
        if (!quoted && c == u't') continue;
        result += c;
    }
    return result.trimmed();
}

}  // namespace

QString LongTimeText(const QTime& time, const QLocale& locale) {
    return locale.toString(time, WithoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}

#pragma once

#include <QLocale>
#include <QString>
#include <QTime>

// A time of day in the locale's long time format without the time zone, the
// way timed lines of the message log begin (14:05:09).
QString LongTimeText(const QTime& time, const QLocale& locale = QLocale::system());

/*
 * Formats dates and times as zero-padded text with snprintf, and joins a date and a time with one
 * space.
 */
#include "orders/DateTimeText.h"

#include <cstdio>

std::string DateText(CalendarDate date) {
    char text[32];
    // {2024, 5, 15} gives "2024-05-15"; the buffer has room for the widest int and unsigned
    // fields.
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", date.year, date.month, date.day);
    return text;
}

std::string TimeText(TimeOfDay time) {
    char text[40];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hours, time.minutes, time.seconds);
    return text;
}

std::string DateTimeText(CalendarDate date, TimeOfDay time) {
    return DateText(date) + " " + TimeText(time);
}

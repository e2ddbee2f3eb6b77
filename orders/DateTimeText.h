#pragma once

#include <string>

// How every data source's dates and times read as text in the order list, so
// the same day looks the same from a database, a workbook or a text file:
// "2024-05-15", "13:30:05", "2024-05-15 13:30:05".
struct CalendarDate {
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
};

struct TimeOfDay {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};

std::string DateText(CalendarDate date);
std::string TimeText(TimeOfDay time);
std::string DateTimeText(CalendarDate date, TimeOfDay time);

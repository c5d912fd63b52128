#pragma once

#include "library/core/DateTime.h"

// A local wall-clock time, written the way tests read best.
inline TDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0)
{
    return TDateTime::fromDateTime(QDate(year, month, day), QTime(hour, minute, second, msec));
}

#include "library/core/DateTime.h"

#include <cmath>
#include <cstdint>

namespace {

// 1899-12-30 as a Julian day: a plain constant, so other files' globals can
// convert dates before this file's own globals exist.
constexpr qint64 EpochJulianDay = 2415019;
constexpr std::int64_t MsecsPerDay = 24LL * 60 * 60 * 1000;

// Splits the value into whole days and milliseconds of the day. Negative
// values keep their time of day as a positive fraction, as the format defines:
// -1.25 is 1899-12-29 06:00.
struct Parts {
    std::int64_t days;
    std::int64_t msecs;
};

Parts split(double value)
{
    auto days = static_cast<std::int64_t>(std::trunc(value));
    auto msecs = std::llround(std::fabs(value - static_cast<double>(days)) * MsecsPerDay);
    if (msecs >= MsecsPerDay) {
        msecs -= MsecsPerDay;
        days += value < 0 ? -1 : 1;
    }
    return {days, msecs};
}

} // namespace

TDateTime TDateTime::fromDate(const QDate& date)
{
    return TDateTime(static_cast<double>(date.toJulianDay() - EpochJulianDay));
}

TDateTime TDateTime::fromDateTime(const QDate& date, const QTime& time)
{
    const double days = static_cast<double>(date.toJulianDay() - EpochJulianDay);
    const double fraction = static_cast<double>(time.msecsSinceStartOfDay()) / MsecsPerDay;
    return TDateTime(days >= 0 ? days + fraction : days - fraction);
}

TDateTime TDateTime::fromDateTime(const QDateTime& dateTime)
{
    const QDateTime local = dateTime.toLocalTime();
    return fromDateTime(local.date(), local.time());
}

QDate TDateTime::date() const
{
    return QDate::fromJulianDay(EpochJulianDay + split(m_days).days);
}

QTime TDateTime::time() const
{
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(split(m_days).msecs));
}

QDateTime TDateTime::toDateTime() const
{
    return QDateTime(date(), time());
}

TDateTime TDateTime::datePart() const
{
    return TDateTime(static_cast<double>(split(m_days).days));
}

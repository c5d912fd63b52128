#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <compare>

// A point in local time counted in days since 1899-12-30; the fraction is
// the time of day. The value 0 means "not set". This is the form every date
// of the task store has, on disk and in memory.
class TDateTime {
public:
    constexpr TDateTime() = default;
    constexpr explicit TDateTime(double days) : m_days(days) {}

    static TDateTime fromDate(const QDate& date);
    static TDateTime fromDateTime(const QDateTime& dateTime);
    static TDateTime fromDateTime(const QDate& date, const QTime& time);

    constexpr double value() const { return m_days; }
    constexpr bool isSet() const { return m_days != 0.0; }

    // Calendar parts, rounded to the millisecond first so that a value like
    // 0.999999999 reads as the next midnight and not as 23:59:59.999.
    QDate date() const;
    QTime time() const;
    QDateTime toDateTime() const;

    // The whole days (time of day dropped), like the date part of a timestamp.
    TDateTime datePart() const;

    constexpr auto operator<=>(const TDateTime&) const = default;
    constexpr TDateTime operator+(double days) const { return TDateTime(m_days + days); }
    constexpr TDateTime operator-(double days) const { return TDateTime(m_days - days); }
    constexpr double operator-(const TDateTime& other) const { return m_days - other.m_days; }

    static constexpr double MinutesPerDay = 24.0 * 60.0;
    static constexpr double SecondsPerDay = MinutesPerDay * 60.0;

private:
    double m_days = 0.0;
};

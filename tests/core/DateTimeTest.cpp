/*
 * Checks TDateTime's day-count value against the calendar: day zero is 30 December 1899 and the
 * fraction is the part of a day. It also checks that Clock::Pinned replaces the current time only
 * while it lives.
 */
#include "library/core/Clock.h"
#include "library/core/DateTime.h"

#include <gtest/gtest.h>

TEST(DateTime, ConvertsToAndFromTheCalendar)
{
    struct Case {
        double value;
        QDate date;
        QTime time;
        bool roundTrips;
    };
    // -1.25 is a day back and then a quarter day forward, 29 December at 06:00, not 30 December
    // minus six hours.
    const Case cases[] = {
        {0.0, {1899, 12, 30}, {0, 0}, true},
        {1.0, {1899, 12, 31}, {0, 0}, true},
        {2.75, {1900, 1, 1}, {18, 0}, true},
        {-1.25, {1899, 12, 29}, {6, 0}, true},
        {45000.5, {2023, 3, 15}, {12, 0}, true},
        // Just below midnight rounds to the next day instead of 23:59:59.999.
        {45000.0 - 1e-10, {2023, 3, 15}, {0, 0}, false},
    };
    for (const Case& c : cases) {
        const TDateTime value(c.value);
        EXPECT_EQ(value.date(), c.date) << c.value;
        EXPECT_EQ(value.time(), c.time) << c.value;
        if (c.roundTrips) {
            // Only rows marked to round-trip are converted back; the row just below midnight reads
            // as the next midnight, so rebuilding it from that date and time gives 45000.0, not
            // the stored value.
            EXPECT_DOUBLE_EQ(TDateTime::fromDateTime(c.date, c.time).value(), c.value);
        }
    }
}

TEST(DateTime, DatePartDropsTheTime)
{
    EXPECT_EQ(TDateTime(45000.99).datePart(), TDateTime(45000.0));
    EXPECT_FALSE(TDateTime().isSet());
    EXPECT_TRUE(TDateTime(0.5).isSet());
}

TEST(Clock, PinnedClockIsRestored)
{
    const TDateTime pinned = TDateTime::fromDateTime(QDate(2026, 3, 29), QTime(1, 30));
    {
        Clock::Pinned clock(pinned);
        EXPECT_EQ(Clock::Now(), pinned);
        EXPECT_EQ(Clock::Today(), TDateTime::fromDate(QDate(2026, 3, 29)));
        // advance(1.0) moves the pinned time by one whole day, so 29 March becomes 30 March.
        clock.advance(1.0);
        EXPECT_EQ(Clock::Now().date(), QDate(2026, 3, 30));
    }
    EXPECT_GT(Clock::Now().date().year(), 2020);
}

/*
 * Tests TTodo's template recurrence rule. TemplateNextDue derives the next due date, and a show
 * date, from the due mode, the factor, a weekday or day-of-month mask, the first date and
 * TemplateLastDueDateCreated. WeekdayInMask and DayOfMonthInMask test a single date against a
 * mask. applyRule writes one RuleCase onto a task with a pinned clock. A case with no expected due
 * date must make TemplateNextDue return false and leave both out-parameters untouched.
 */
#include "data/Todo.h"
#include "tests/support/TestDates.h"
#include "library/core/Clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

// The weekday name is part of the format, so a failed comparison shows a wrong weekday as well as
// a wrong date or time.
std::string text(TDateTime value)
{
    return value.toDateTime().toString(QStringLiteral("ddd yyyy-MM-dd hh:mm:ss")).toStdString();
}

// Mode values as TemplateDueMode takes them; the case named unknown mode passes 3.
constexpr std::int32_t Daily = 0, Weekly = 1, Monthly = 2;

// Weekday bits, Monday first.
constexpr std::uint32_t Mon = 0x01, Tue = 0x02, Thu = 0x08, Sat = 0x20, Sun = 0x40;
// Day n of the month is bit n-1: day(1) is bit 0, day(15) is 1 << 14, day(31) is bit 30. The top
// bit used by the case named only bit 32 lies past any day.
constexpr std::uint32_t day(int n) { return 1u << (n - 1); }

// One rule and its expected next due date. An empty due means TemplateNextDue must find none.
struct RuleCase {
    const char* name;
    std::int32_t mode;
    std::int32_t factor;
    std::uint32_t mask;
    TDateTime first;
    TDateTime last; // TemplateLastDueDateCreated; unset = never run
    std::optional<TDateTime> due;
};

// Turns the task into a template and writes the rule onto it. The last valid date is set far ahead
// so it never cuts off these cases, and the show factor is fixed at 3.
TTodo& applyRule(TTodo& t, const RuleCase& c)
{
    t.SetIsTemplate(true);
    t.TemplateDueMode = c.mode;
    t.TemplateDueFactor = c.factor;
    t.TemplateDueFlags = static_cast<std::int32_t>(c.mask);
    t.TemplateFirstDate = c.first;
    t.TemplateLastDueDateCreated = c.last;
    t.TemplateLastDate = At(2100, 1, 1);
    t.TemplateShowFactor = 3;
    return t;
}

} // namespace

TEST(TemplateRule, NextDueDateOfEachMode)
{
    Clock::Pinned clock(At(2025, 3, 1, 12));
    const TDateTime never;
    // Worked weekly case: with factor 2 and Monday and Thursday set, a run on Monday 10:00 finds
    // Thursday of the same week and keeps 10:00. A run on Thursday finds no masked day left in
    // that week, so it moves two weeks on to Monday and starts at 00:00.
    const RuleCase cases[] = {
        // Every N days: the time of day stays, also across a clock change and into a leap day.
        {"daily, first run", Daily, 2, 0, At(2025, 3, 10, 9), never, At(2025, 3, 10, 9)},
        {"daily, N = 2", Daily, 2, 0, At(2025, 1, 1), At(2025, 3, 10, 9), At(2025, 3, 12, 9)},
        {"daily, into summer time", Daily, 1, 0, At(2025, 1, 1), At(2025, 3, 29, 9), At(2025, 3, 30, 9)},
        {"daily, leap day", Daily, 1, 0, At(2024, 1, 1), At(2024, 2, 28, 18, 30), At(2024, 2, 29, 18, 30)},

        // Weekly: the next masked day of the same week keeps the time; a later week starts at 00:00.
        {"weekly, Thursday after Monday", Weekly, 2, Mon | Thu, At(2025, 1, 1), At(2025, 3, 10, 10),
         At(2025, 3, 13, 10)},
        {"weekly, Monday two weeks on", Weekly, 2, Mon | Thu, At(2025, 1, 1), At(2025, 3, 13, 10), At(2025, 3, 24)},
        {"weekly, over the year end", Weekly, 1, Tue, At(2025, 1, 1), At(2025, 12, 23, 8), At(2025, 12, 30)},
        {"weekly, Monday after Sunday", Weekly, 1, Sun | Mon, At(2025, 1, 1), At(2025, 3, 16, 10), At(2025, 3, 17)},
        {"weekly, N = 3", Weekly, 3, Sat, At(2025, 1, 1), At(2025, 3, 15, 10), At(2025, 4, 5)},
        {"weekly, stray high bit", Weekly, 1, Mon | 0x100, At(2025, 1, 1), At(2025, 3, 10, 10), At(2025, 3, 17)},
        {"weekly, first date on the mask", Weekly, 1, Mon | Thu, At(2025, 3, 13, 8), never, At(2025, 3, 13, 8)},
        {"weekly, first date off the mask", Weekly, 1, Mon, At(2025, 3, 15, 8), never, At(2025, 3, 17, 8)},

        // Monthly: months without a masked day are passed over, never run into the next month.
        {"monthly, 15th after 1st", Monthly, 1, day(1) | day(15), At(2025, 1, 1), At(2025, 3, 1, 9),
         At(2025, 3, 15, 9)},
        {"monthly, 1st after 15th", Monthly, 1, day(1) | day(15), At(2025, 1, 1), At(2025, 3, 15, 9),
         At(2025, 4, 1)},
        {"monthly, 31st skips February", Monthly, 1, day(31), At(2025, 1, 1), At(2025, 1, 31, 9), At(2025, 3, 31)},
        {"monthly, 31st skips April", Monthly, 1, day(31), At(2025, 1, 1), At(2025, 3, 31, 9), At(2025, 5, 31)},
        {"monthly, 29th in a leap year", Monthly, 1, day(29), At(2024, 1, 1), At(2024, 1, 29), At(2024, 2, 29)},
        {"monthly, 29th in a common year", Monthly, 1, day(29), At(2025, 1, 1), At(2025, 1, 29), At(2025, 3, 29)},
        {"monthly, leap day every 12 months", Monthly, 12, day(29), At(2024, 1, 1), At(2024, 2, 29), At(2028, 2, 29)},
        {"monthly, 30th when 31st is missing", Monthly, 1, day(30) | day(31), At(2025, 1, 1), At(2025, 4, 30, 9),
         At(2025, 5, 30)},
        {"monthly, 30th missing in February", Monthly, 1, day(15) | day(30), At(2025, 1, 1), At(2025, 2, 15, 9),
         At(2025, 3, 15)},
        {"monthly, N = 3 over the year end", Monthly, 3, day(10), At(2025, 1, 1), At(2025, 11, 10, 9),
         At(2026, 2, 10)},
        {"monthly, first date on the mask", Monthly, 1, day(15), At(2025, 3, 15, 8), never, At(2025, 3, 15, 8)},
        {"monthly, first date before the day", Monthly, 1, day(15), At(2025, 3, 3, 8), never, At(2025, 3, 15, 8)},
        {"monthly, first date after the day", Monthly, 1, day(15), At(2025, 3, 20, 8), never, At(2025, 4, 15, 8)},
        {"monthly, first date in February, 31st", Monthly, 1, day(31), At(2025, 2, 10, 8), never,
         At(2025, 3, 31, 8)},

        // Rules that would repeat the same date forever have no next due date.
        {"daily, factor 0", Daily, 0, 0, At(2025, 1, 1), At(2025, 3, 10, 9), std::nullopt},
        {"weekly, factor -1", Weekly, -1, Mon, At(2025, 1, 1), At(2025, 3, 10, 9), std::nullopt},
        {"weekly, empty mask", Weekly, 1, 0, At(2025, 1, 1), At(2025, 3, 10, 9), std::nullopt},
        {"weekly, only bits past Sunday", Weekly, 1, 0x80, At(2025, 3, 10), never, std::nullopt},
        {"monthly, empty mask", Monthly, 1, 0, At(2025, 3, 10), never, std::nullopt},
        {"monthly, only bit 32", Monthly, 1, 0x80000000u, At(2025, 1, 1), At(2025, 3, 10, 9), std::nullopt},
        {"monthly, 30th every February", Monthly, 12, day(30), At(2024, 1, 1), At(2024, 2, 10), std::nullopt},
        {"unknown mode", 3, 1, Mon, At(2025, 3, 10), never, std::nullopt},
        {"first date not set", Daily, 1, 0, never, never, std::nullopt},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTodo t;
        applyRule(t, c);
        // A sentinel that neither the unset value nor any date in the cases can take. Comparing
        // against it catches any write to the out-parameters, including a write of unset.
        const TDateTime untouched(-1);
        TDateTime due = untouched;
        TDateTime show = untouched;
        const bool found = t.TemplateNextDue(due, show);
        if (!c.due) {
            // If a date is found where none is expected, the message shows what was written.
            EXPECT_FALSE(found) << text(due);
            EXPECT_EQ(due.value(), untouched.value());
            EXPECT_EQ(show.value(), untouched.value());
            continue;
        }
        EXPECT_TRUE(found);
        // Only the due date is compared here; the show date is checked in the next test.
        EXPECT_EQ(text(due), text(*c.due));
    }
}

TEST(TemplateRule, ShowDateAndLastValidDate)
{
    // Now is 07:00 on the first due date, which is two hours later at 09:00.
    Clock::Pinned clock(At(2025, 3, 10, 7));
    TTodo t;
    applyRule(t, {"daily", Daily, 1, 0, At(2025, 3, 10, 9), TDateTime(), {}});
    t.TemplateShowFactor = 3;
    TDateTime due, show;

    ASSERT_TRUE(t.TemplateNextDue(due, show));
    // The show date is the due date less TemplateShowFactor days: 10 March 09:00 less 3 days gives
    // 7 March 09:00.
    EXPECT_EQ(text(show), text(At(2025, 3, 7, 9)));

    // The last valid date counts by its date alone.
    t.TemplateLastDate = At(2025, 3, 10);
    EXPECT_TRUE(t.TemplateNextDue(due, show));
    // One minute before midnight on the day before the due date already excludes it, as only the
    // date part of the last valid date counts.
    t.TemplateLastDate = At(2025, 3, 9, 23, 59);
    EXPECT_FALSE(t.TemplateNextDue(due, show));
}

TEST(TemplateRule, MaskTestsCountFromOne)
{
    // Monday 2025-03-10 is ISO weekday 1, Sunday 2025-03-16 weekday 7.
    EXPECT_TRUE(TTodo::WeekdayInMask(Mon, At(2025, 3, 10, 12)));
    EXPECT_FALSE(TTodo::WeekdayInMask(Mon, At(2025, 3, 11)));
    EXPECT_TRUE(TTodo::WeekdayInMask(Sun, At(2025, 3, 16, 23, 59)));
    EXPECT_FALSE(TTodo::WeekdayInMask(Sat, At(2025, 3, 16)));
    // Only the 31st matches day(31), and the time of day plays no part in the match.
    EXPECT_TRUE(TTodo::DayOfMonthInMask(day(31), At(2025, 1, 31)));
    EXPECT_FALSE(TTodo::DayOfMonthInMask(day(31), At(2025, 1, 30)));
    EXPECT_TRUE(TTodo::DayOfMonthInMask(day(1), At(2025, 2, 1, 8)));
}

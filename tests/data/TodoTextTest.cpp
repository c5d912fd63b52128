/*
 * Checks the text helpers for dates, day counts, due-date placeholders, template titles, column
 * letter codes and reminder types against literal expectations. Most cases format one fixed
 * moment, 5 March 2024 at 14:41:37, either with settings built from a locale or with the overloads
 * that take no settings. Those overloads are expected to give US English short dates with a
 * 12-hour clock and no seconds.
 */
#include "data/TodoText.h"
#include "tests/support/QStringPrinter.h"

#include "library/core/Clock.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The program's formats as they are taken from a locale at start-up.
TTodoFormatSettings settingsOf(const QLocale& locale, const QString& shortTimeFormat = {})
{
    // The long time format copies the short one, so a case's time format override reaches both.
    // The test can then check that the seconds are dropped whichever time format holds them.
    TTodoFormatSettings settings;
    settings.Locale = locale;
    settings.ShortDateFormat = locale.dateFormat(QLocale::ShortFormat);
    settings.LongDateFormat = locale.dateFormat(QLocale::LongFormat);
    settings.ShortTimeFormat = shortTimeFormat.isEmpty() ? locale.timeFormat(QLocale::ShortFormat) : shortTimeFormat;
    settings.LongTimeFormat = settings.ShortTimeFormat;
    return settings;
}

// 5 March 2024, 14:41:37.
TDateTime afternoon()
{
    return TDateTime::fromDateTime(QDate(2024, 3, 5), QTime(14, 41, 37));
}

} // namespace

TEST(TodoText, DatesAndTimesFollowTheLocaleWithoutSeconds)
{
    // One locale setup with the texts that DateToText and DateTimeToText are expected to give for
    // afternoon().
    struct Case {
        TTodoFormatSettings settings;
        QString date;
        QString dateTime;
    };
    const Case cases[] = {
        {settingsOf(QLocale(QLocale::English, QLocale::UnitedStates)), "3/5/24", "3/5/24 2:41 PM"},
        {settingsOf(QLocale(QLocale::German, QLocale::Germany)), "05.03.24", "05.03.24 14:41"},
        // The C locale keeps seconds even in its short time format.
        {settingsOf(QLocale::c()), "5 Mar 2024", "5 Mar 2024 14:41"},
        {settingsOf(QLocale(QLocale::German, QLocale::Germany), "HH:mm:ss.zzz"), "05.03.24", "05.03.24 14:41"},
        {settingsOf(QLocale(QLocale::English, QLocale::UnitedStates), "h:mm:ss AP"), "3/5/24", "3/5/24 2:41 PM"},
        {settingsOf(QLocale(QLocale::English, QLocale::UnitedStates), "H 'h' mm' min'ss"), "3/5/24",
         "3/5/24 14 h 41 min"},
    };
    for (const Case& c : cases) {
        // Several cases share a locale, so the trace names the time format too, which tells apart
        // a failing case.
        SCOPED_TRACE(c.settings.Locale.name() + " " + c.settings.ShortTimeFormat);
        EXPECT_EQ(DateToText(afternoon(), c.settings), c.date);
        EXPECT_EQ(DateTimeToText(afternoon(), c.settings), c.dateTime);
    }
}

TEST(TodoText, NoLocaleShowsSeconds)
{
    // All locales known to Qt are checked. The size guard keeps an empty or tiny result from
    // passing the loop without testing anything.
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    ASSERT_GT(locales.size(), 100);
    for (const QLocale& locale : locales) {
        const QString text = DateTimeToText(afternoon(), settingsOf(locale));
        // In afternoon() the seconds (37) and minutes (41) are different numbers. The locale's own
        // rendering of each also covers locales with non-Latin digits, so finding 41 and not 37
        // means minutes are shown and seconds are not.
        EXPECT_FALSE(text.contains(locale.toString(37))) << locale.name() << ": " << text;
        EXPECT_TRUE(text.contains(locale.toString(41))) << locale.name() << ": " << text;
    }
}

TEST(TodoText, UnsetDatesPrintAsTheEpoch)
{
    // Callers decide whether an unset date shows; the text itself is the epoch.
    EXPECT_EQ(DateToText(TDateTime()), u"12/30/99"_s);
    // A default TDateTime is day zero, shown as 30 December 1899 at midnight. The value 1.0 below
    // is one whole day later.
    EXPECT_EQ(DateTimeToText(TDateTime()), u"12/30/99 12:00 AM"_s);
    // Midnight on the first day after the epoch is a real date.
    EXPECT_EQ(DateTimeToText(TDateTime(1.0)), u"12/31/99 12:00 AM"_s);
}

TEST(TodoText, WithoutArgumentsTheProgramFormatsAreUsed)
{
    // With no settings argument, the expected texts match the en_US case of the locale test above.
    EXPECT_EQ(DateToText(afternoon()), u"3/5/24"_s);
    EXPECT_EQ(DateTimeToText(afternoon()), u"3/5/24 2:41 PM"_s);
}

TEST(TodoText, DayCountsShowOneDecimalAndNoNegativeZero)
{
    // Values are rounded to one decimal. -0.04 and -0.001 round to a negative zero, which must
    // print as 0.0, while -0.06 rounds away to -0.1. 1234.56 shows no digit grouping.
    const std::pair<double, QString> cases[] = {
        {2.0, u"2.0"_s},     {0.34, u"0.3"_s},   {0.0, u"0.0"_s},     {-0.0, u"0.0"_s},
        {-0.04, u"0.0"_s},   {-0.001, u"0.0"_s}, {-0.06, u"-0.1"_s},  {-1.5, u"-1.5"_s},
        {1234.56, u"1234.6"_s},
    };
    for (const auto& [days, text] : cases)
        EXPECT_EQ(DaysToText(days), text) << days;
}

TEST(TodoText, ExpandDueDateReplacesEveryPlaceholderOfATask)
{
    // The clock is pinned so that the expansion gives the same result whenever the test runs.
    const Clock::Pinned clock(afternoon());
    TTodo task;
    task.Due = TDateTime::fromDate(QDate(2024, 12, 24));
    // The placeholder matches whatever its letter case, and each occurrence is replaced. A
    // different word between percent signs stays as written.
    EXPECT_EQ(ExpandDueDate(task, "Pay %duedate% or %DueDate%!"), u"Pay 12/24/24 or 12/24/24!"_s);
    EXPECT_EQ(ExpandDueDate(task, "No placeholder %DUE%"), u"No placeholder %DUE%"_s);

    task.Due = TDateTime();
    // An unset due date still expands, to the day-zero date.
    EXPECT_EQ(ExpandDueDate(task, "Due %DUEDATE%."), u"Due 12/30/99."_s);

    task.Due = TDateTime::fromDate(QDate(2024, 12, 24));
    // In a template task the placeholder stays unexpanded even though a due date is set.
    task.SetIsTemplate(true);
    EXPECT_EQ(ExpandDueDate(task, "Pay %DUEDATE%"), u"Pay %DUEDATE%"_s);
}

TEST(TodoText, StripTemplateMark)
{
    // The mark is removed only at the start of the title, in any letter case, and the whitespace
    // around the rest is trimmed. Titles without a leading mark, including a misspelt one, come
    // back unchanged, their spaces included.
    const std::pair<QString, QString> cases[] = {
        {"  [template]  Report", "Report"},
        {"[TEMPLATE] Weekly review ", "Weekly review"},
        {"[TEMPLATE]", ""},
        {"Report [TEMPLATE]", "Report [TEMPLATE]"},
        {"  untouched  ", "  untouched  "},
        {"[TEMPLAT] x", "[TEMPLAT] x"},
        {"", ""},
    };
    for (const auto& [title, stripped] : cases)
        EXPECT_EQ(StripTemplateMark(title), stripped) << title;
}

TEST(TodoText, FieldLetterCodes)
{
    const std::pair<int, QString> cases[] = {
        {TodoColumn::Category, "C"}, {TodoColumn::Priority, "P"},  {TodoColumn::Status, "S"},
        {TodoColumn::RedFlag, "RF"}, {TodoColumn::GreenFlag, "GF"}, {TodoColumn::BlueFlag, "BF"},
        {TodoColumn::Type, "T"},     {TodoColumn::Recurring, "R"},  {TodoColumn::Title, ""},
        {TodoColumn::Due, ""},       {-1, ""},                      {TodoColumnCount, ""},
    };
    for (const auto& [column, code] : cases)
        EXPECT_EQ(FieldLetterCode(column), code) << column;
}

TEST(TodoText, ReminderTypeMappings)
{
    struct Case {
        TReminderType type;
        int image;
        TReminderType withoutSpeech;
    };
    // Each row gives a type, its image index, and the type it maps to without speech. For example,
    // 3, 4 and 5 share image 12 and map to 1, 1 and 2. Out-of-range -1 and 8 get image -1 and pass
    // through unchanged.
    const Case cases[] = {
        {-1, -1, -1}, {0, -1, 0}, {1, 10, 1}, {2, 11, 2}, {3, 12, 1},
        {4, 12, 1},   {5, 12, 2}, {6, 11, 6}, {7, 12, 6}, {8, -1, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReminderTypeImageIndex(c.type), c.image) << c.type;
        EXPECT_EQ(ReminderTypeWithoutSpeech(c.type), c.withoutSpeech) << c.type;
        // Whatever type goes in, the mapped type must have no speech.
        EXPECT_FALSE(TTodo::ReminderHasSpeech(ReminderTypeWithoutSpeech(c.type))) << c.type;
    }
}

#include "data/DbTransaction.h"
#include "data/Todo.h"
#include "data/TodoHandler.h"

#include "library/core/Clock.h"
#include "library/core/TextHelpers.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace {

// The values of TemplateDueMode.
constexpr std::int32_t EveryNDays = 0;
constexpr std::int32_t OnWeekdays = 1;
constexpr std::int32_t OnDaysOfMonth = 2;

// The bits that mean something in each mode: seven weekdays, 31 days of the
// month. Stray bits of stored data are ignored, so they can neither name a
// day that does not exist nor make an empty mask look filled.
constexpr std::uint32_t WeekdayBits = 0x7F;
constexpr std::uint32_t DayOfMonthBits = 0x7FFFFFFF;

// The Gregorian calendar repeats itself every 400 years: a day of the month
// not met within that many months is never met.
constexpr std::int64_t CalendarCycleMonths = 400 * 12;

TDateTime at(const QDate& date, const QTime& time)
{
    return date.isValid() ? TDateTime::fromDateTime(date, time) : TDateTime();
}

// The same time of day, that many calendar days earlier.
TDateTime daysBefore(TDateTime value, std::int32_t days)
{
    return at(value.date().addDays(-static_cast<std::int64_t>(days)), value.time());
}

QDate firstOfMonth(const QDate& date)
{
    return QDate(date.year(), date.month(), 1);
}

// The smallest masked day after `afterDay` that the month has; 0 when none.
std::int32_t maskedDayInMonth(std::uint32_t mask, const QDate& monthStart, std::int32_t afterDay)
{
    const std::int32_t day = NextSetBit(mask, afterDay);
    return day != 0 && day <= monthStart.daysInMonth() ? day : 0;
}

// The first masked day of the months `step`, 2 × `step`, ... after
// `monthStart`. Months without any masked day are skipped (a rule on the 31st
// passes over April), so every date found is one the mask names.
std::optional<QDate> maskedDayInLaterMonth(std::uint32_t mask, const QDate& monthStart, std::int64_t step)
{
    const std::int64_t visits = std::max<std::int64_t>(1, CalendarCycleMonths / step);
    for (std::int64_t visit = 1; visit <= visits; ++visit) {
        const std::int64_t months = visit * step;
        if (months > std::numeric_limits<int>::max())
            break;
        const QDate month = monthStart.addMonths(static_cast<int>(months));
        if (!month.isValid())
            break;
        if (const std::int32_t day = maskedDayInMonth(mask, month, 0))
            return month.addDays(day - 1);
    }
    return std::nullopt;
}

std::optional<TDateTime> nextDailyDue(const TTodo& t)
{
    const TDateTime last = t.TemplateLastDueDateCreated;
    if (!last.isSet())
        return t.TemplateFirstDate;
    return at(last.date().addDays(t.TemplateDueFactor), last.time());
}

std::optional<TDateTime> nextWeeklyDue(const TTodo& t, std::uint32_t mask)
{
    const TDateTime first = t.TemplateFirstDate;
    const TDateTime last = t.TemplateLastDueDateCreated;
    if (!last.isSet()) {
        // Never run yet: the first masked weekday from the first date on.
        for (int offset = 0; offset < 7; ++offset) {
            const TDateTime day = at(first.date().addDays(offset), first.time());
            if (TTodo::WeekdayInMask(static_cast<std::int32_t>(mask), day))
                return day;
        }
        return std::nullopt;
    }
    const QDate lastDate = last.date();
    const std::int32_t weekday = lastDate.dayOfWeek();
    if (const std::int32_t next = NextSetBit(mask, weekday))
        return at(lastDate.addDays(next - weekday), last.time());
    const QDate later = lastDate.addDays(std::int64_t{7} * t.TemplateDueFactor);
    const QDate monday = later.addDays(1 - later.dayOfWeek());
    return at(monday.addDays(NextSetBit(mask, 0) - 1), QTime(0, 0));
}

std::optional<TDateTime> nextMonthlyDue(const TTodo& t, std::uint32_t mask)
{
    const TDateTime first = t.TemplateFirstDate;
    const TDateTime last = t.TemplateLastDueDateCreated;
    if (!last.isSet()) {
        // Never run yet: the first masked day from the first date on, so a
        // first date off the mask still starts the rule.
        const QDate firstDate = first.date();
        const QDate monthStart = firstOfMonth(firstDate);
        if (const std::int32_t day = maskedDayInMonth(mask, monthStart, firstDate.day() - 1))
            return at(monthStart.addDays(day - 1), first.time());
        if (const std::optional<QDate> day = maskedDayInLaterMonth(mask, monthStart, 1))
            return at(*day, first.time());
        return std::nullopt;
    }
    const QDate lastDate = last.date();
    const QDate monthStart = firstOfMonth(lastDate);
    if (const std::int32_t day = maskedDayInMonth(mask, monthStart, lastDate.day()))
        return at(monthStart.addDays(day - 1), last.time());
    if (const std::optional<QDate> day = maskedDayInLaterMonth(mask, monthStart, t.TemplateDueFactor))
        return at(*day, QTime(0, 0));
    return std::nullopt;
}

// The rule's next due date, or none when the rule has no (further) one.
std::optional<TDateTime> nextDue(const TTodo& t)
{
    if (t.TemplateDueFactor < 1)
        return std::nullopt;
    const auto mask = static_cast<std::uint32_t>(t.TemplateDueFlags);
    switch (t.TemplateDueMode) {
    case EveryNDays:
        return nextDailyDue(t);
    case OnWeekdays:
        if ((mask & WeekdayBits) == 0)
            return std::nullopt;
        return nextWeeklyDue(t, mask & WeekdayBits);
    case OnDaysOfMonth:
        if ((mask & DayOfMonthBits) == 0)
            return std::nullopt;
        return nextMonthlyDue(t, mask & DayOfMonthBits);
    default:
        return std::nullopt;
    }
}

// Makes the instance of a template due on `due`. The template's progress and
// the new row are written in one transaction and the list changes only after
// the commit: a failure neither loses the occurrence nor leaves an unsaved
// instance in the list.
void makeInstance(TTodoHandler& handler, TTodo& templ, TDateTime due)
{
    const TDateTime lastBefore = templ.TemplateLastDueDateCreated;
    const TDateTime changedBefore = templ.Changed;
    auto instance = std::make_unique<TTodo>();
    try {
        TDbTransaction transaction(handler.Db());
        templ.TemplateLastDueDateCreated = due;
        handler.DbUpdate(templ);

        instance->Assign(templ);
        instance->Created = Clock::Now();
        instance->Changed = instance->Created;
        instance->SetIsTemplate(false);
        instance->SetFromTemplate(true);
        instance->ClonedFromTemplateID = templ.ID;
        instance->Due = due;
        if (templ.GetReminderActivated())
            instance->Reminder = daysBefore(due, templ.TemplateReminderFactor);
        handler.DbInsert(*instance, handler.GetTableName(), true);
        transaction.Commit();
    } catch (...) {
        templ.TemplateLastDueDateCreated = lastBefore;
        templ.Changed = changedBefore;
        throw;
    }

    TTodo* added = handler.List().Add(std::move(instance));
    if (added->ParentID != 0)
        if (TTodo* parent = handler.List().FindByID(added->ParentID))
            parent->Children.Append(added);
}

} // namespace

bool TTodo::WeekdayInMask(std::int32_t mask, TDateTime date)
{
    return BitIsSet(static_cast<std::uint32_t>(mask), date.date().dayOfWeek());
}

bool TTodo::DayOfMonthInMask(std::int32_t mask, TDateTime date)
{
    return BitIsSet(static_cast<std::uint32_t>(mask), date.date().day());
}

bool TTodo::TemplateNextDue(TDateTime& due, TDateTime& show) const
{
    const std::optional<TDateTime> next = nextDue(*this);
    // A due date that is not set, or not after the last one made, would be
    // found again by every pass: the rule ends there instead.
    if (!next || !next->isSet())
        return false;
    if (TemplateLastDueDateCreated.isSet() && *next <= TemplateLastDueDateCreated)
        return false;
    due = *next;
    show = daysBefore(due, TemplateShowFactor);
    return due.date() <= TemplateLastDate.date();
}

int TTodoHandler::CreateDueTemplateInstances()
{
    // An archived template is kept for the record: it makes no more tasks.
    if (GetTableName() != QLatin1String(TodoTable::Live))
        return 0;
    // One walk finds the live templates and the templates that an open
    // single instance blocks; the pass then visits only the templates, so
    // it stays cheap on a large list where nothing is due.
    std::vector<TTodo*> templates;
    std::unordered_set<std::int32_t> blockedTemplates;
    for (const auto& task : FList->Tasks()) {
        if (task->GetIsTemplate() && !task->IsCompleted())
            templates.push_back(task.get());
        if (task->ClonedFromTemplateID != 0 && task->GetSingleInstance() && !task->IsOK())
            blockedTemplates.insert(task->ClonedFromTemplateID);
    }

    const QDate today = Clock::Today().date();
    int made = 0;
    for (TTodo* templ : templates) {
        if (templ->GetSingleInstance() && blockedTemplates.contains(templ->ID))
            continue;
        // One instance per show date that has come, so dates missed while the
        // program was closed are caught up; a single-instance template makes one.
        TDateTime due, show;
        while (templ->TemplateNextDue(due, show) && show.date() <= today) {
            makeInstance(*this, *templ, due);
            ++made;
            if (templ->GetSingleInstance())
                break;
        }
    }
    return made;
}

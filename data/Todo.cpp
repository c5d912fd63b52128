/*
 * Holds the task record's behaviour: copying, status changes that set the completion date and
 * percent, and the reminder and template bits packed into Flags. It also covers the reminder type
 * codes and the due-date groups by day, weekday, week, month and year. Format settings are read
 * from the system locale into a static on first use and replaced by InitTodoFormatSettings. With
 * VANTREL_POOLED_RECORDS set, tasks come from a shared fixed-size pool instead of the general
 * heap. Every time value comes from Clock.
 */
#include "data/Todo.h"

#include "library/core/Clock.h"

#include <algorithm>
#include <cassert>
#include <cmath>

// Indexed by column number. "OK" appears twice, at 0 and at 10, so a name alone does not identify
// a column.
const QString TodoColumnNames[TodoColumnCount] = {
    QStringLiteral("OK"),        QStringLiteral("ID"),        QStringLiteral("Title"),
    QStringLiteral("Category"),  QStringLiteral("Priority"),  QStringLiteral("Created"),
    QStringLiteral("Changed"),   QStringLiteral("Due"),       QStringLiteral("Status"),
    QStringLiteral("%"),         QStringLiteral("OK"),        QStringLiteral("Link"),
    QStringLiteral("Notes"),     QStringLiteral("Reminder"),  QStringLiteral("Resource"),
    QStringLiteral("RF"),        QStringLiteral("GF"),        QStringLiteral("BF"),
    QStringLiteral("Days Gone"), QStringLiteral("Days Left"), QStringLiteral("Type"),
    QStringLiteral("Re"),
};

void FillColumnNames(TNamedValueList& strings, bool addNone)
{
    // The extra entry has the value -1, below every column number; its caption ends in a space.
    if (addNone)
        strings.append({QStringLiteral("-- None -- "), -1});
    for (int id = 0; id < TodoColumnCount; ++id)
        strings.append({TodoColumnNames[id], id});
}

namespace {

TTodoFormatSettings formatSettingsFromSystem()
{
    TTodoFormatSettings settings;
    settings.Locale = QLocale::system();
    settings.ShortDateFormat = settings.Locale.dateFormat(QLocale::ShortFormat);
    settings.LongDateFormat = settings.Locale.dateFormat(QLocale::LongFormat);
    settings.ShortTimeFormat = settings.Locale.timeFormat(QLocale::ShortFormat);
    // Long time formats take the short layout as well.
    settings.LongTimeFormat = settings.ShortTimeFormat;
    return settings;
}

TTodoFormatSettings& formatSettingsStorage()
{
    // Built on the first call from whatever QLocale::system() gives at that moment;
    // InitTodoFormatSettings overwrites it with a fresh reading.
    static TTodoFormatSettings settings = formatSettingsFromSystem();
    return settings;
}

// A task's due-date group: a count of units from today, capped at `later`,
// or `overdue` when the due date lies before today (which includes no due date).
template <typename CountUnits>
int dueGroupIndex(TDateTime due, int later, int overdue, CountUnits countUnits)
{
    const QDate today = Clock::Today().date();
    const QDate dueDate = due.date();
    if (dueDate < today)
        return overdue;
    // The cap applies after countUnits. The month and year counters do not cap themselves, so 20
    // months ahead gives 12 for months.
    return std::min(countUnits(today, dueDate), later);
}

QDate mondayOfWeek(const QDate& date)
{
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Sunday moves back six days.
    return date.addDays(1 - date.dayOfWeek());
}

} // namespace

const TTodoFormatSettings& TodoFormatSettings()
{
    return formatSettingsStorage();
}

void InitTodoFormatSettings()
{
    formatSettingsStorage() = formatSettingsFromSystem();
}

// The four fields read the clock separately, so they can differ by the time between the calls.
TTodo::TTodo()
    : Created(Clock::Now()), Changed(Clock::Now()), TemplateFirstDate(Clock::Now()), TemplateLastDate(Clock::Now())
{
}

#if VANTREL_POOLED_RECORDS
namespace {

// Never destroyed: tasks that static objects hold are freed after the
// destruction of statics has begun.
TRecordPool& TodoPool()
{
    // Every block is sizeof(TTodo), which operator new asserts. A derived type with more fields
    // cannot be allocated through it.
    static auto* const pool = new TRecordPool(sizeof(TTodo), alignof(TTodo));
    return *pool;
}

} // namespace

void* TTodo::operator new([[maybe_unused]] std::size_t size)
{
    assert(size == sizeof(TTodo));
    return TodoPool().Allocate();
}

void TTodo::operator delete(void* block, [[maybe_unused]] std::size_t size) noexcept
{
    assert(size == sizeof(TTodo));
    // Blocks go back to the same pool, which is itself never freed.
    TodoPool().Free(block);
}
#endif

// Copies the fields one by one, ID and Flags included, so the copy also carries the source's
// reminder and template bits.
void TTodo::Assign(const TTodo& source)
{
    ID = source.ID;
    ParentID = source.ParentID;
    CatID = source.CatID;
    ResID = source.ResID;
    Title = source.Title;
    Notes = source.Notes;
    PriorityID = source.PriorityID;
    StatusID = source.StatusID;
    TypID = source.TypID;
    Percent = source.Percent;
    Created = source.Created;
    Changed = source.Changed;
    Due = source.Due;
    Completed = source.Completed;
    RedFlag = source.RedFlag;
    GreenFlag = source.GreenFlag;
    BlueFlag = source.BlueFlag;
    ReminderSoundPath = source.ReminderSoundPath;
    ReminderType = source.ReminderType;
    Reminder = source.Reminder;
    Flags = source.Flags;
    Association = source.Association;
    TemplateDueMode = source.TemplateDueMode;
    TemplateDueFactor = source.TemplateDueFactor;
    TemplateDueFlags = source.TemplateDueFlags;
    TemplateShowFactor = source.TemplateShowFactor;
    TemplateFirstDate = source.TemplateFirstDate;
    TemplateLastDate = source.TemplateLastDate;
    TemplateLastDueDateCreated = source.TemplateLastDueDateCreated;
    TemplateReminderFactor = source.TemplateReminderFactor;
    ClonedFromTemplateID = source.ClonedFromTemplateID;
}

void TTodo::SetStatus(std::int32_t value)
{
    // Setting the same status again changes nothing, so Completed and Percent keep their values.
    if (value == StatusID)
        return;
    StatusID = value;
    // Cancelled counts as completed too, so cancelling also sets Percent to 100 and switches the
    // reminder off.
    if (IsCompleted()) {
        Completed = Clock::Now();
        Percent = 100;
        setFlag(TTodoFlag::ReminderActivated, false);
    } else {
        // Leaving a completed status clears the date and sets Percent to 0, whatever it was before
        // completion.
        Completed = TDateTime();
        Percent = 0;
    }
}

void TTodo::setFlag(std::int32_t bit, bool on)
{
    // bit is a mask, so every bit set in it is switched together.
    Flags = on ? (Flags | bit) : (Flags & ~bit);
}

bool TTodo::GetReminderActivated() const { return flag(TTodoFlag::ReminderActivated); }

void TTodo::SetReminderActivated(bool value)
{
    setFlag(TTodoFlag::ReminderActivated, value);
    // A newly switched-on reminder has been neither shown nor acknowledged.
    if (value) {
        setFlag(TTodoFlag::ReminderGiven, false);
        setFlag(TTodoFlag::ReminderAccepted, false);
    }
}

bool TTodo::GetReminderGiven() const { return flag(TTodoFlag::ReminderGiven); }
void TTodo::SetReminderGiven(bool value) { setFlag(TTodoFlag::ReminderGiven, value); }
bool TTodo::GetReminderAccepted() const { return flag(TTodoFlag::ReminderAccepted); }
void TTodo::SetReminderAccepted(bool value) { setFlag(TTodoFlag::ReminderAccepted, value); }
void TTodo::SetIsTemplate(bool value) { setFlag(TTodoFlag::IsTemplate, value); }
void TTodo::SetFromTemplate(bool value) { setFlag(TTodoFlag::FromTemplate, value); }
bool TTodo::GetSingleInstance() const { return flag(TTodoFlag::SingleInstance); }
void TTodo::SetSingleInstance(bool value) { setFlag(TTodoFlag::SingleInstance, value); }

bool TTodo::IsCancelled() const { return StatusID == TodoStatus::Cancelled; }
bool TTodo::IsCompleted() const { return StatusID == TodoStatus::Cancelled || StatusID == TodoStatus::OK; }
bool TTodo::IsOK() const { return StatusID == TodoStatus::OK; }

// Measured against the current time, so a task due today at 09:00 is overdue at 09:01.
bool TTodo::IsOverdue() const
{
    // A due value that rounds to day 0 counts as no due date.
    return std::nearbyint(Due.value()) != 0.0 && Clock::Now() > Due;
}

double TTodo::DaysGone() const
{
    // A Created time in the future gives 0, not a negative age.
    return std::max(0.0, Clock::Now() - Created);
}

double TTodo::DaysLeft() const
{
    // Not clamped, so an overdue task gives a negative count of days.
    return Due - Clock::Now();
}

QString TTodo::ReminderTypeText() const
{
    return ReminderTypeText(ReminderType);
}

QString TTodo::ReminderTypeText(TReminderType type)
{
    // Codes 1 to 7 are the combinations of beep, sound and speech that ReminderTypeFromFlags
    // builds; 0 and any other code give an empty text.
    switch (type) {
    case 1: return QStringLiteral("Beep");
    case 2: return QStringLiteral("Sound");
    case 3: return QStringLiteral("Speech");
    case 4: return QStringLiteral("Beep & Speech");
    case 5: return QStringLiteral("Sound & Speech");
    case 6: return QStringLiteral("Beep & Sound");
    case 7: return QStringLiteral("Beep, Sound & Speech");
    default: return {};
    }
}

TReminderType TTodo::ReminderTypeFromFlags(bool beep, bool sound, bool speech)
{
    // The checks run from three features down to one, so beep and speech without sound reaches 4
    // only after the triple and two other pairs fail.
    if (beep && sound && speech)
        return 7;
    if (beep && sound)
        return 6;
    if (sound && speech)
        return 5;
    if (beep && speech)
        return 4;
    if (speech)
        return 3;
    if (sound)
        return 2;
    if (beep)
        return 1;
    return 0;
}

// Each test lists the codes whose combination includes that feature. Code 6 is beep and sound, so
// it counts for beep and for sound but not for speech.
bool TTodo::ReminderHasBeep(TReminderType type) { return type == 1 || type == 4 || type == 6 || type == 7; }
bool TTodo::ReminderHasSound(TReminderType type) { return type == 2 || type == 5 || type == 6 || type == 7; }
bool TTodo::ReminderHasSpeech(TReminderType type) { return type == 3 || type == 4 || type == 5 || type == 7; }

// Calendar arithmetic on dates (never on seconds), so a 23- or 25-hour day
// at a daylight-saving change still counts as one day.
int TTodo::DueDayIndex() const
{
    // Days from today: 0 for today, 31 for a month or more away, and 32 for overdue.
    return dueGroupIndex(Due, 31, 32, [](const QDate& today, const QDate& due) {
        return static_cast<int>(std::min<qint64>(today.daysTo(due), 31));
    });
}

int TTodo::DueWeekdayIndex() const
{
    // The same count as by days, capped at two weeks: 14 means later and 15 means overdue.
    return dueGroupIndex(Due, 14, 15, [](const QDate& today, const QDate& due) {
        return static_cast<int>(std::min<qint64>(today.daysTo(due), 14));
    });
}

int TTodo::DueWeekIndex() const
{
    return dueGroupIndex(Due, 52, 53, [](const QDate& today, const QDate& due) {
        // Counting from Monday to Monday puts a date into next week's group even when it is fewer
        // than seven days away. From a Saturday, the Monday two days later gives 1.
        return static_cast<int>(std::min<qint64>(mondayOfWeek(today).daysTo(mondayOfWeek(due)) / 7, 52));
    });
}

int TTodo::DueMonthIndex() const
{
    return dueGroupIndex(Due, 12, 13, [](const QDate& today, const QDate& due) {
        // Months are compared as year * 12 + month. 31 January to 1 February gives 1, while 1 to
        // 31 January gives 0.
        return (due.year() * 12 + due.month()) - (today.year() * 12 + today.month());
    });
}

int TTodo::DueYearIndex() const
{
    // Calendar years only, so 31 December to the next 1 January counts as 1.
    return dueGroupIndex(Due, 10, 11, [](const QDate& today, const QDate& due) { return due.year() - today.year(); });
}

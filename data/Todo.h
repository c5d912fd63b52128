#pragma once

#include "library/core/CompactText.h"
#include "library/core/DateTime.h"
#include "library/core/RecordPool.h"
#include "library/core/TextHelpers.h"

#include <QLocale>
#include <QString>
#include <QVector>

#include <cstddef>
#include <cstdint>

class TOldDataReader;

// Bits of TTodo::Flags. Bit 0x01 and bits above 0x40 carry no meaning but are kept.
namespace TTodoFlag {
inline constexpr std::int32_t ReminderActivated = 0x02;
inline constexpr std::int32_t ReminderGiven = 0x04;
inline constexpr std::int32_t ReminderAccepted = 0x08;
inline constexpr std::int32_t IsTemplate = 0x10;
inline constexpr std::int32_t FromTemplate = 0x20;
inline constexpr std::int32_t SingleInstance = 0x40;
} // namespace TTodoFlag

// Status identifiers with a fixed meaning in the status lookup table.
namespace TodoStatus {
inline constexpr std::int32_t Unknown = 1;
inline constexpr std::int32_t Created = 2;
inline constexpr std::int32_t Open = 3;
inline constexpr std::int32_t Cancelled = 6;
inline constexpr std::int32_t OK = 7;
} // namespace TodoStatus

// TReminderType: 0 none, 1 beep, 2 sound, 3 speech, 4 beep & speech,
// 5 sound & speech, 6 beep & sound, 7 all three.
using TReminderType = std::int32_t;

// The 22 list columns of the task tree, its stored positions and the sort levels.
inline constexpr int TodoColumnCount = 22;
namespace TodoColumn {
inline constexpr int Done = 0, ID = 1, Title = 2, Category = 3, Priority = 4, Created = 5, Changed = 6,
                     Due = 7, Status = 8, Percent = 9, Completed = 10, Link = 11, Notes = 12, Reminder = 13,
                     Resource = 14, RedFlag = 15, GreenFlag = 16, BlueFlag = 17, DaysGone = 18, DaysLeft = 19,
                     Type = 20, Recurring = 21;
} // namespace TodoColumn
extern const QString TodoColumnNames[TodoColumnCount];

// A caption with the value it stands for; the widget-free stand-in of a
// string list whose items carry an object value.
struct TNamedValue {
    QString Name;
    int Value = 0;
    bool operator==(const TNamedValue&) const = default;
};
using TNamedValueList = QVector<TNamedValue>;

void FillColumnNames(TNamedValueList& strings, bool addNone);

// The program's copy of the system locale's formats, with the long time
// format made the short one so no time shows seconds.
struct TTodoFormatSettings {
    QLocale Locale;
    QString ShortDateFormat;
    QString LongDateFormat;
    QString ShortTimeFormat;
    QString LongTimeFormat;
};
const TTodoFormatSettings& TodoFormatSettings();
// Takes the copy anew from the system locale (start-up, and tests that change the locale).
void InitTodoFormatSettings();

// One task or recurring template: one row of the task table plus its children.
// Final, so that every record the pool hands out is of one size.
class TTodo final {
public:
    TTodo();
    TTodo(const TTodo&) = delete;
    TTodo& operator=(const TTodo&) = delete;

#if VANTREL_POOLED_RECORDS
    // The timer pass reads every task: the records lie together in a few huge
    // pages, which it reaches cheaply even when the idle program's pages have
    // left the processor's caches.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;
#endif

    // Copies every field but SortIndex and Children; StatusID without SetStatus.
    void Assign(const TTodo& source);
    void SetStatus(std::int32_t value);

    bool GetReminderActivated() const;
    void SetReminderActivated(bool value);
    bool GetReminderGiven() const;
    void SetReminderGiven(bool value);
    bool GetReminderAccepted() const;
    void SetReminderAccepted(bool value);
    bool GetIsTemplate() const { return flag(TTodoFlag::IsTemplate); }
    void SetIsTemplate(bool value);
    bool GetFromTemplate() const { return flag(TTodoFlag::FromTemplate); }
    void SetFromTemplate(bool value);
    bool GetSingleInstance() const;
    void SetSingleInstance(bool value);

    bool IsCancelled() const;
    bool IsCompleted() const;
    bool IsDone() const { return IsCompleted(); }
    bool IsOK() const;
    bool IsStatusOK() const { return IsOK(); }
    bool IsOverdue() const;
    double DaysGone() const;
    double DaysLeft() const;
    QString ReminderTypeText() const;

    int DueDayIndex() const;
    int DueWeekdayIndex() const;
    int DueWeekIndex() const;
    int DueMonthIndex() const;
    int DueYearIndex() const;

    // Recurring templates: whether a date's ISO weekday (bit 0 Monday) or day
    // of the month (bit 0 the 1st) is in a rule's mask.
    static bool WeekdayInMask(std::int32_t mask, TDateTime date);
    static bool DayOfMonthInMask(std::int32_t mask, TDateTime date);
    // The next due date of this template's rule and the day its instance is
    // to be made; false when the rule has no further due date.
    bool TemplateNextDue(TDateTime& due, TDateTime& show) const;

    // Reads one task record of the older version's task file into this new
    // task: ID is the old identifier, the lookup identifiers are shifted to
    // the new tables, Changed := Created, RedFlag := bit 0x01 of Flags; the
    // template block is read only for a template. Raises the read error
    // when the record runs past the end of the file.
    void ReadFromOldStream(TOldDataReader& stream);

    static TReminderType ReminderTypeFromFlags(bool beep, bool sound, bool speech);
    static bool ReminderHasBeep(TReminderType type);
    static bool ReminderHasSound(TReminderType type);
    static bool ReminderHasSpeech(TReminderType type);
    static QString ReminderTypeText(TReminderType type);

    // Ordered by size, so the record has no holes: a list holds one per task.
    std::int32_t ID = 0;
    std::int32_t SortIndex = 0;
    std::int32_t ParentID = 0;
    std::int32_t CatID = 1;
    std::int32_t ResID = 1;
    std::int32_t PriorityID = 1;
    std::int32_t StatusID = 1;
    std::int32_t TypID = 1;
    QString Title;
    QString ReminderSoundPath;
    QString Association;
    // Notes are the longest texts and nearly always Latin-1.
    TCompactText Notes;
    TDateTime Created;
    TDateTime Changed;
    TDateTime Due;
    TDateTime Completed;
    TDateTime Reminder;
    TDateTime TemplateFirstDate;
    TDateTime TemplateLastDate;
    TDateTime TemplateLastDueDateCreated;
    TReminderType ReminderType = 0;
    std::int32_t Flags = TTodoFlag::SingleInstance;
    std::int32_t TemplateDueMode = 0;
    std::int32_t TemplateDueFactor = 1;
    std::int32_t TemplateDueFlags = 0;
    std::int32_t TemplateShowFactor = 3;
    std::int32_t TemplateReminderFactor = 0;
    std::int32_t ClonedFromTemplateID = 0;
    std::uint8_t Percent = 0;
    bool RedFlag = false;
    bool GreenFlag = false;
    bool BlueFlag = false;

private:
    friend class TTodoList;
    // The ID the owning list files the task under (it differs from ID between
    // a change of ID and the list's Reindex). Not copied by Assign. Declared
    // here, where the record had a hole.
    std::int32_t m_filedID = 0;

public:
    TDynPointerArray<TTodo> Children{2, 2};

private:
    bool flag(std::int32_t bit) const { return (Flags & bit) != 0; }
    void setFlag(std::int32_t bit, bool on);
};

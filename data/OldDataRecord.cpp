/*
 * Fills a task from one record of the older task file in its fixed field order. The category,
 * resource, priority, status and type IDs pass through ShiftOldLookupID with their lookup kind.
 * Any read past the data's end raises the reader's error.
 */
#include "data/OldDataConversion.h"
#include "data/OldDataReader.h"
#include "data/Todo.h"

namespace {
// Flags bit 0x01 was the older version's only flag; it became the red flag.
constexpr std::int32_t OldRedFlagBit = 0x01;
} // namespace

void TTodo::ReadFromOldStream(TOldDataReader& stream)
{
    ID = stream.ReadInt32();
    ParentID = stream.ReadInt32();
    CatID = ShiftOldLookupID(TLookupKind::Category, stream.ReadInt32());
    ResID = ShiftOldLookupID(TLookupKind::Resource, stream.ReadInt32());
    Title = stream.ReadString();
    Notes = stream.ReadString();
    PriorityID = ShiftOldLookupID(TLookupKind::Priority, stream.ReadInt32());
    StatusID = ShiftOldLookupID(TLookupKind::Status, stream.ReadInt32());
    TypID = ShiftOldLookupID(TLookupKind::Type, stream.ReadInt32());
    Percent = stream.ReadByte();
    Created = stream.ReadDateTime();
    // The older record holds no change date, so the task counts as changed when it was created.
    Changed = Created;
    Due = stream.ReadDateTime();
    Completed = stream.ReadDateTime();
    ReminderSoundPath = stream.ReadString();
    ReminderType = stream.ReadInt32();
    Reminder = stream.ReadDateTime();
    Flags = stream.ReadInt32();
    // Flags keeps every old bit; only the lowest bit is also mapped to RedFlag.
    RedFlag = (Flags & OldRedFlagBit) != 0;
    Association = stream.ReadString();
    // Only template records carry the template block: four Int32 fields, three date-times, the
    // source ID and three unread Int32 values, 56 bytes in all.
    if (GetIsTemplate()) {
        TemplateDueMode = stream.ReadInt32();
        TemplateDueFactor = stream.ReadInt32();
        TemplateDueFlags = stream.ReadInt32();
        TemplateShowFactor = stream.ReadInt32();
        TemplateFirstDate = stream.ReadDateTime();
        TemplateLastDate = stream.ReadDateTime();
        TemplateLastDueDateCreated = stream.ReadDateTime();
        ClonedFromTemplateID = stream.ReadInt32();
        stream.Skip(3 * OldDataSize::Int32);
    }
    // Every record ends in ten unread Int32 values, 40 bytes, the same tail that TaskRecordMin
    // counts.
    stream.Skip(10 * OldDataSize::Int32);
}

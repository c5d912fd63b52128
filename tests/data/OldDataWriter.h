/*
 * Builds byte images of the older version's files for the conversion tests. TOldDataWriter appends
 * little-endian fields to a buffer. OldLookupFile and OldTaskFile lay out whole lookup and task
 * files from plain structs. SaveOldFile writes the bytes to disk.
 */
#pragma once

#include "library/core/DateTime.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <bit>
#include <cstdint>
#include <stdexcept>
#include <vector>

// Writes files in the older version's binary layout, field by field and
// little-endian, so the conversion tests feed it what that version wrote.
// Texts are given as raw Windows-1252 bytes.
class TOldDataWriter {
public:
    // Appends exactly 4 bytes in little-endian order, whatever the host order.
    TOldDataWriter& Int32(std::int32_t value)
    {
        char bytes[4];
        qToLittleEndian(value, bytes);
        m_bytes.append(bytes, 4);
        return *this;
    }

    TOldDataWriter& Byte(std::uint8_t value)
    {
        m_bytes.append(static_cast<char>(value));
        return *this;
    }

    // Appends the double's 8-byte bit pattern, so NaN and infinity pass through unchanged.
    TOldDataWriter& Date(double days)
    {
        char bytes[8];
        qToLittleEndian(std::bit_cast<std::uint64_t>(days), bytes);
        m_bytes.append(bytes, 8);
        return *this;
    }

    TOldDataWriter& Date(TDateTime value) { return Date(value.value()); }

    // A 4-byte byte count and then the raw bytes, with no terminator and no encoding applied.
    TOldDataWriter& Text(const QByteArray& windows1252)
    {
        Int32(static_cast<std::int32_t>(windows1252.size()));
        m_bytes.append(windows1252);
        return *this;
    }

    // Bytes that no reader should look at.
    TOldDataWriter& Filler(int count, char value)
    {
        // Appends count copies of the value; used for unused header bytes and for data that should
        // not be reached.
        m_bytes.append(count, value);
        return *this;
    }

    const QByteArray& Bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Opening with WriteOnly truncates an existing file, so tests can overwrite a file. A failed open
// or a short write throws.
inline void SaveOldFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the test file " + path.toStdString());
}

// --- lookup files ("cat.tbl", "res.tbl", "type.tbl") ---------------------------

struct TOldLookupItem {
    QByteArray Name;
    std::int32_t ImageIndex = 0;
};

// A leading 0x5A5A field, then the item count, then each name, followed by its image index only
// when withImages is true.
inline QByteArray OldLookupFile(const std::vector<TOldLookupItem>& items, bool withImages)
{
    TOldDataWriter file;
    file.Int32(0x5A5A).Int32(static_cast<std::int32_t>(items.size()));
    for (const TOldLookupItem& item : items) {
        file.Text(item.Name);
        if (withImages)
            file.Int32(item.ImageIndex);
    }
    return file.Bytes();
}

// --- task files ("todo.tbl", "archive.tbl") ----------------------------------------

struct TOldTask {
    // Defaults of zero let tests use designated initializers for just the fields that matter.
    std::int32_t ID = 0;
    std::int32_t ParentID = 0;
    std::int32_t CatID = 0;
    std::int32_t ResID = 0;
    QByteArray Title = {};
    QByteArray Notes = {};
    std::int32_t PriorityID = 0;
    std::int32_t StatusID = 0;
    std::int32_t TypID = 0;
    std::uint8_t Percent = 0;
    double Created = 0;
    double Due = 0;
    double Completed = 0;
    QByteArray ReminderSoundPath = {};
    std::int32_t ReminderType = 0;
    double Reminder = 0;
    std::int32_t Flags = 0;
    QByteArray Association = {};
    // Written only when Flags has bit 0x10.
    std::int32_t TemplateDueMode = 0;
    std::int32_t TemplateDueFactor = 0;
    std::int32_t TemplateDueFlags = 0;
    std::int32_t TemplateShowFactor = 0;
    double TemplateFirstDate = 0;
    double TemplateLastDate = 0;
    double TemplateLastDueDateCreated = 0;
    std::int32_t ClonedFromTemplateID = 0;
};

// Writes the fields in the exact order the old layout has them; reordering any call changes the
// file.
inline void WriteOldTask(TOldDataWriter& file, const TOldTask& task)
{
    file.Int32(task.ID).Int32(task.ParentID).Int32(task.CatID).Int32(task.ResID);
    file.Text(task.Title).Text(task.Notes);
    file.Int32(task.PriorityID).Int32(task.StatusID).Int32(task.TypID).Byte(task.Percent);
    file.Date(task.Created).Date(task.Due).Date(task.Completed);
    file.Text(task.ReminderSoundPath).Int32(task.ReminderType).Date(task.Reminder);
    file.Int32(task.Flags).Text(task.Association);
    // The same bit that marks a template decides whether the 56-byte block is present.
    if (task.Flags & 0x10) {
        file.Int32(task.TemplateDueMode).Int32(task.TemplateDueFactor).Int32(task.TemplateDueFlags);
        file.Int32(task.TemplateShowFactor);
        file.Date(task.TemplateFirstDate).Date(task.TemplateLastDate).Date(task.TemplateLastDueDateCreated);
        file.Int32(task.ClonedFromTemplateID);
        file.Int32(-7).Int32(-8).Int32(-9); // unused
    }
    // Every record ends with 40 unused bytes, template or not.
    for (int i = 0; i < 10; ++i)
        file.Int32(0x0B0B0B0B); // unused
}

// The header's unused fields are filled with noise, so a reader that looks at them shows.
inline TOldDataWriter OldTaskFileHeader(std::int32_t count)
{
    // 4 + 4 + 8 + 92 bytes before the task count, giving 112 bytes in all before the first record.
    TOldDataWriter file;
    file.Int32(3).Int32(4).Filler(8, '\x11').Filler(92, '\x22').Int32(count);
    return file;
}

inline QByteArray OldTaskFile(const std::vector<TOldTask>& tasks)
{
    // The header's count always matches the tasks written; damaged cases build the header
    // themselves.
    TOldDataWriter file = OldTaskFileHeader(static_cast<std::int32_t>(tasks.size()));
    for (const TOldTask& task : tasks)
        WriteOldTask(file, task);
    return file.Bytes();
}

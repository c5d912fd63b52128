#pragma once

#include "library/core/DateTime.h"
#include "library/core/FileHelpers.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <cstdint>

// A failure of the one-time conversion of the older version's data files:
// a damaged file, a table that exists already, a date that is no date.
// The message names the file.
class EOldDataError : public EOwnHandledError {
public:
    using EOwnHandledError::EOwnHandledError;
};

// Sizes of the older version's binary records, in bytes.
namespace OldDataSize {
inline constexpr qsizetype Int32 = 4;
inline constexpr qsizetype DateTime = 8;
// The four fields of the task file's header that nobody reads (4, 4, 8 and 92 bytes).
inline constexpr qsizetype TaskFileHeader = 4 + 4 + 8 + 92;
// A lookup item with an empty name, without and with its image index.
inline constexpr qsizetype LookupItem = Int32;
inline constexpr qsizetype LookupItemWithImage = Int32 + Int32;
// The smallest task record: nine Int32 fields, four empty strings, the
// percentage byte, four date-times and the ten trailing Int32 values.
inline constexpr qsizetype TaskRecordMin = 9 * Int32 + 4 * Int32 + 1 + 4 * DateTime + 10 * Int32;
} // namespace OldDataSize

// Reads the older version's files field by field: little-endian integers,
// IEEE doubles and length-prefixed Windows-1252 strings. Every read is
// checked against the bytes left, so a damaged length or count raises the
// read error instead of reading past the end or allocating what the file
// cannot hold.
class TOldDataReader {
public:
    // fileName only names the file in messages.
    TOldDataReader(QByteArray data, QString fileName);
    // The whole file; EOwnHandledError when it cannot be read.
    static TOldDataReader FromFile(const QString& fileName);

    std::int32_t ReadInt32();
    std::uint8_t ReadByte();
    // A date-time as the older version stored it (days since 1899-12-30);
    // the value is not checked here.
    TDateTime ReadDateTime();
    // An Int32 length, then that many bytes; a length of 0 or below is an
    // empty text with no bytes following.
    QString ReadString();
    void Skip(qsizetype count);
    // An Int32 count of records, each taking at least minRecordSize bytes:
    // 0 or below gives 0, more records than the bytes left can hold raise
    // the read error.
    int ReadCount(qsizetype minRecordSize);

    qsizetype BytesLeft() const { return m_data.size() - m_position; }
    const QString& FileName() const { return m_fileName; }

private:
    // The next count bytes, or the read error when fewer are left.
    const char* Take(qsizetype count);
    [[noreturn]] void RaiseReadError() const;

    QByteArray m_data;
    qsizetype m_position = 0;
    QString m_fileName;
    QStringDecoder m_decoder;
};

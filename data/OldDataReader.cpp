/*
 * Reads the fields of an older file from an in-memory copy. Each Read method gets its bytes from
 * Take, which checks the count against BytesLeft and then moves the position on. A short or
 * damaged file therefore raises EOldDataError naming the file instead of reading past the end. The
 * constructor throws the same error when it cannot make the Windows-1252 decoder. The position
 * only moves forward, so fields must be read in the file's order.
 */
#include "data/OldDataReader.h"

#include <QtEndian>

#include <bit>
#include <utility>

TOldDataReader::TOldDataReader(QByteArray data, QString fileName)
    : m_data(std::move(data)), m_fileName(std::move(fileName)), m_decoder("Windows-1252")
{
    // Checking here means ReadString never meets an invalid decoder.
    if (!m_decoder.isValid())
        throw EOldDataError(QStringLiteral("Cannot convert %1, the Windows-1252 text decoder is missing")
                                .arg(m_fileName));
}

TOldDataReader TOldDataReader::FromFile(const QString& fileName)
{
    return TOldDataReader(ReadFileContent(fileName), fileName);
}

void TOldDataReader::RaiseReadError() const
{
    throw EOldDataError(QStringLiteral("Stream read error in %1").arg(m_fileName));
}

const char* TOldDataReader::Take(qsizetype count)
{
    // Negative counts are refused as well; ReadString only passes a positive length, but Skip
    // hands on whatever the caller gives.
    if (count < 0 || count > BytesLeft())
        RaiseReadError();
    const char* bytes = m_data.constData() + m_position;
    m_position += count;
    return bytes;
}

std::int32_t TOldDataReader::ReadInt32()
{
    return qFromLittleEndian<std::int32_t>(Take(OldDataSize::Int32));
}

std::uint8_t TOldDataReader::ReadByte()
{
    return static_cast<std::uint8_t>(*Take(1));
}

TDateTime TOldDataReader::ReadDateTime()
{
    // The eight bytes are put into host order first and then taken as a double, so 1.5 means noon
    // on the day after day 0.
    return TDateTime(std::bit_cast<double>(qFromLittleEndian<std::uint64_t>(Take(OldDataSize::DateTime))));
}

QString TOldDataReader::ReadString()
{
    const std::int32_t length = ReadInt32();
    if (length <= 0)
        return {};
    const char* bytes = Take(length);
    return m_decoder.decode(QByteArrayView(bytes, length));
}

void TOldDataReader::Skip(qsizetype count)
{
    Take(count);
}

int TOldDataReader::ReadCount(qsizetype minRecordSize)
{
    const std::int32_t count = ReadInt32();
    if (count <= 0)
        return 0;
    // Dividing instead of multiplying cannot overflow. With 100 bytes left and a minRecordSize of
    // 10, a count of 11 fails. minRecordSize must be above zero.
    if (count > BytesLeft() / minRecordSize)
        RaiseReadError();
    return count;
}

/*
 * Keeps text in one heap block, a header then the characters: one byte each when all are Latin-1,
 * UTF-16 units otherwise, and no block when empty. Each edit rebuilds the block through a QString.
 */
#include "library/core/CompactText.h"

#include <algorithm>
#include <cstring>

namespace {

bool allLatin1(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x100; });
}

bool allAscii(const char* bytes, qsizetype count)
{
    return std::all_of(bytes, bytes + count, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

std::unique_ptr<char[]> TCompactText::allocate(qsizetype length, bool wide)
{
    // Length times two bytes for UTF-16, times one otherwise; five wide characters need 10 bytes
    // after the header.
    const std::size_t bytes = static_cast<std::size_t>(length) * (wide ? sizeof(char16_t) : 1);
    // new[] aligns the block for any type, so UTF-16 units after the header are aligned too.
    auto block = std::make_unique_for_overwrite<char[]>(sizeof(THeader) + bytes);
    // Placement new starts the header's lifetime, which header() then reads through std::launder.
    new (block.get()) THeader{static_cast<std::uint32_t>(length), wide ? 1u : 0u};
    return block;
}

TCompactText::TCompactText(const QString& text)
{
    // An empty QString leaves m_block null, which isEmpty and size rely on.
    if (text.isEmpty())
        return;
    // One character at U+0100 or above makes the whole text UTF-16.
    const bool wide = !allLatin1(text);
    m_block = allocate(text.size(), wide);
    char* out = m_block.get() + sizeof(THeader);
    if (wide)
        std::memcpy(out, text.utf16(), static_cast<std::size_t>(text.size()) * sizeof(char16_t));
    else
        std::transform(text.cbegin(), text.cend(), out, [](QChar c) { return static_cast<char>(c.unicode()); });
}

TCompactText::TCompactText(const TCompactText& other)
{
    if (!other.m_block)
        return;
    m_block = std::make_unique_for_overwrite<char[]>(other.blockBytes());
    std::memcpy(m_block.get(), other.m_block.get(), other.blockBytes());
}

TCompactText& TCompactText::operator=(const TCompactText& other)
{
    // Copy first, then move-assign, so the old block is freed only once the new copy exists.
    if (this != &other)
        *this = TCompactText(other);
    return *this;
}

TCompactText TCompactText::FromUtf8(const char* bytes, qsizetype count)
{
    // Any byte at 0x80 or above goes through QString::fromUtf8 and then the QString constructor.
    if (!allAscii(bytes, count))
        return TCompactText(QString::fromUtf8(bytes, count));
    TCompactText text;
    // Zero bytes give the empty text without allocating.
    if (count > 0) {
        text.m_block = allocate(count, false);
        std::memcpy(text.m_block.get() + sizeof(THeader), bytes, static_cast<std::size_t>(count));
    }
    return text;
}

std::size_t TCompactText::blockBytes() const
{
    return sizeof(THeader) + header().Length * (header().Wide ? sizeof(char16_t) : 1);
}

qsizetype TCompactText::size() const
{
    return m_block ? static_cast<qsizetype>(header().Length) : 0;
}

QString TCompactText::text(qsizetype count) const
{
    if (count <= 0)
        return QString();
    // Narrow bytes are Latin-1 code units, so fromLatin1 restores them exactly.
    if (!header().Wide)
        return QString::fromLatin1(characters(), count);
    QString wide(count, Qt::Uninitialized);
    std::memcpy(wide.data(), characters(), static_cast<std::size_t>(count) * sizeof(char16_t));
    return wide;
}

QString TCompactText::toString() const
{
    return text(size());
}

QString TCompactText::left(qsizetype count) const
{
    // As QString::left: a count outside the text gives all of it.
    return count < 0 || count >= size() ? toString() : text(count);
}

void TCompactText::chop(qsizetype count)
{
    // Edits round-trip through a QString, so chopping every non-Latin-1 character makes the block
    // narrow again.
    QString shorter = toString();
    shorter.chop(count);
    *this = TCompactText(shorter);
}

TCompactText& TCompactText::operator+=(const QString& more)
{
    if (!more.isEmpty())
        *this = TCompactText(toString() + more);
    return *this;
}

bool operator==(const TCompactText& a, const TCompactText& b)
{
    // A null block is the empty text; it equals only another null block.
    if (!a.m_block || !b.m_block)
        return !a.m_block && !b.m_block;
    // The same text is held the same way, so the blocks are equal byte for byte.
    return a.blockBytes() == b.blockBytes() && std::memcmp(a.m_block.get(), b.m_block.get(), a.blockBytes()) == 0;
}

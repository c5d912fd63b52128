#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <new>

// A text held in one byte per character while every character is in
// Latin-1, as nearly every task's notes are, and in UTF-16 otherwise: half
// the memory of a QString for the usual text, one pointer wide, and nothing
// at all for an empty one. It reads as a QString wherever one is wanted and
// gives back exactly the characters it was given.
class TCompactText {
public:
    TCompactText() = default;
    // Not explicit, nor the conversion back: it stands in for a QString.
    TCompactText(const QString& text);
    TCompactText(const TCompactText& other);
    TCompactText& operator=(const TCompactText& other);
    TCompactText(TCompactText&&) noexcept = default;
    TCompactText& operator=(TCompactText&&) noexcept = default;
    ~TCompactText() = default;

    // The text of UTF-8 bytes as QString::fromUtf8 reads them, without
    // making a QString first when the bytes are plain ASCII.
    static TCompactText FromUtf8(const char* bytes, qsizetype count);

    operator QString() const { return toString(); }
    QString toString() const;

    qsizetype size() const;
    bool isEmpty() const { return !m_block; }
    QString left(qsizetype count) const;
    QString toUpper() const { return toString().toUpper(); }
    void clear() { m_block.reset(); }
    void chop(qsizetype count);
    TCompactText& operator+=(const QString& more);

    friend bool operator==(const TCompactText& a, const TCompactText& b);
    friend bool operator==(const TCompactText& a, const QString& b) { return a.toString() == b; }

private:
    // A header (the length, and whether the characters are UTF-16) and the characters.
    struct THeader {
        std::uint32_t Length;
        std::uint32_t Wide;
    };
    static std::unique_ptr<char[]> allocate(qsizetype length, bool wide);
    const THeader& header() const { return *std::launder(reinterpret_cast<const THeader*>(m_block.get())); }
    const char* characters() const { return m_block.get() + sizeof(THeader); }
    std::size_t blockBytes() const;
    QString text(qsizetype count) const;

    std::unique_ptr<char[]> m_block;
};

#pragma once

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

// Case-insensitive equality of byte strings by a fixed table (ASCII and
// code page 1251 letters); never consults the locale.
bool FastSameText(const QByteArray& a, const QByteArray& b);
// Case-insensitive equality of user text by Unicode case folding.
bool FastSameText(const QString& a, const QString& b);

QString FastIntToStr(std::int32_t value);

// Doubles every single quote; the surrounding quotes are not added.
QString SqlQuote(const QString& s);
QString BoolToSqlStr(bool b);

// The text cut to at most maxLength UTF-16 units, never between the two
// halves of a surrogate pair.
QString CutToLength(const QString& text, qsizetype maxLength);

// Bit N-1 of value, N counted from 1; the shift is (N-1) modulo 32.
bool BitIsSet(std::uint32_t value, std::int32_t n);
// The smallest N with after < N <= 32 whose bit is set; 0 when none.
std::int32_t NextSetBit(std::uint32_t value, std::int32_t after);

// A growable array of non-owning pointers that grows by a fixed step.
template <typename T>
class TDynPointerArray {
public:
    TDynPointerArray(std::int32_t initialSize, std::int32_t delta)
        : Items(static_cast<std::size_t>(std::max(initialSize, 0)), nullptr), Capacity(initialSize), Delta(delta)
    {
    }

    // Grows Items by Delta slots when full, then stores p in slot Count. A
    // step below one still grows by one slot so the store stays in bounds.
    void Append(T* p)
    {
        if (static_cast<std::size_t>(Count) == Items.size())
            Items.resize(Items.size() + static_cast<std::size_t>(std::max(Delta, 1)), nullptr);
        Items[static_cast<std::size_t>(Count)] = p;
        ++Count;
    }

    void Delete(std::int32_t index)
    {
        if (index < 0 || index >= Count)
            throw std::out_of_range("TDynPointerArray::Delete: index out of range");
        for (std::int32_t i = index; i < Count - 1; ++i)
            Items[static_cast<std::size_t>(i)] = Items[static_cast<std::size_t>(i) + 1];
        --Count;
    }

    std::int32_t IndexOf(const T* p) const
    {
        for (std::int32_t i = 0; i < Count; ++i)
            if (Items[static_cast<std::size_t>(i)] == p)
                return i;
        return -1;
    }

    T* operator[](std::int32_t index) const { return Items[static_cast<std::size_t>(index)]; }
    T* const* begin() const { return Items.data(); }
    T* const* end() const { return Items.data() + Count; }

    std::vector<T*> Items;
    std::int32_t Capacity = 0;
    std::int32_t Delta = 0;
    std::int32_t Count = 0;
};

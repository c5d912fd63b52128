#pragma once

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>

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

// Slots for pointers, all empty at first, that take no memory until one is
// filled: a task list holds one such array per task and most tasks have no
// children. Once filled, the memory grows by doubling, so a branch with
// thousands of children is not copied again at every step.
template <typename T>
class TPointerSlots {
public:
    explicit TPointerSlots(std::size_t count) : m_count(static_cast<std::uint32_t>(count)) {}
    TPointerSlots(const TPointerSlots& other) : m_count(other.m_count)
    {
        if (other.m_slots) {
            allocate(m_count);
            std::copy_n(other.m_slots.get(), m_count, m_slots.get());
        }
    }
    TPointerSlots& operator=(const TPointerSlots& other)
    {
        if (this != &other)
            *this = TPointerSlots(other);
        return *this;
    }
    TPointerSlots(TPointerSlots&&) noexcept = default;
    TPointerSlots& operator=(TPointerSlots&&) noexcept = default;
    ~TPointerSlots() = default;

    std::size_t size() const { return m_count; }
    T* operator[](std::size_t index) const { return m_slots ? m_slots[index] : nullptr; }
    // Null until a slot was filled.
    T* const* data() const { return m_slots.get(); }

    // Added slots are empty.
    void resize(std::size_t count)
    {
        if (m_slots && count > m_allocated) {
            std::unique_ptr<T*[]> kept = std::move(m_slots);
            allocate(std::max<std::size_t>(count, 2 * std::size_t{m_allocated}));
            std::copy_n(kept.get(), m_count, m_slots.get());
        } else if (m_slots && count > m_count) {
            std::fill(m_slots.get() + m_count, m_slots.get() + count, nullptr);
        }
        m_count = static_cast<std::uint32_t>(count);
    }

    void set(std::size_t index, T* p)
    {
        if (!m_slots)
            allocate(m_count);
        m_slots[index] = p;
    }

private:
    // Empty slots, as many as asked for.
    void allocate(std::size_t count)
    {
        m_slots = std::make_unique<T*[]>(count);
        m_allocated = static_cast<std::uint32_t>(count);
    }

    std::unique_ptr<T*[]> m_slots;
    std::uint32_t m_count;
    std::uint32_t m_allocated = 0;
};

// A growable array of non-owning pointers that grows by a fixed step.
template <typename T>
class TDynPointerArray {
public:
    TDynPointerArray(std::int32_t initialSize, std::int32_t delta)
        : Items(static_cast<std::size_t>(std::max(initialSize, 0))), Capacity(initialSize), Delta(delta)
    {
    }

    // Grows Items by Delta slots when full, then stores p in slot Count. A
    // step below one still grows by one slot so the store stays in bounds.
    void Append(T* p)
    {
        if (static_cast<std::size_t>(Count) == Items.size())
            Items.resize(Items.size() + static_cast<std::size_t>(std::max(Delta, 1)));
        Items.set(static_cast<std::size_t>(Count), p);
        ++Count;
    }

    void Delete(std::int32_t index)
    {
        if (index < 0 || index >= Count)
            throw std::out_of_range("TDynPointerArray::Delete: index out of range");
        for (std::int32_t i = index; i < Count - 1; ++i)
            Items.set(static_cast<std::size_t>(i), Items[static_cast<std::size_t>(i) + 1]);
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

    TPointerSlots<T> Items;
    std::int32_t Capacity = 0;
    std::int32_t Delta = 0;
    std::int32_t Count = 0;
};

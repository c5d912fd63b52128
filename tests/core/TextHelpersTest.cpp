/*
 * Pins the text and bit helpers to exact results. It covers case-insensitive comparison of byte
 * strings by a fixed table and of QStrings by Unicode case folding, and decimal text for 32-bit
 * integers up to both limits. It also covers SQL quoting, one-based bit tests and searches that
 * wrap or return 0, and the growth, deletion and copying of TDynPointerArray. Most tests run a
 * table of cases through one check that prints the input on failure.
 */
#include "library/core/TextHelpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

// Builds a byte array from raw byte values, so values above 0x7F need no cast in each case.
QByteArray bytes(std::initializer_list<unsigned char> values)
{
    QByteArray result;
    for (unsigned char value : values)
        result.append(static_cast<char>(value));
    return result;
}

} // namespace

TEST(FastSameText, ComparesByteStringsByTheFixedCaseTable)
{
    struct Case {
        QByteArray a;
        QByteArray b;
        bool same;
    };
    // A null array and an empty one compare equal; arrays of different length never do, even when
    // the extra byte is a space.
    const Case cases[] = {
        {"abc", "ABC", true},
        {"abc", "abd", false},
        {"", "", true},
        {QByteArray(), "", true},
        {"a", "", false},
        {"", "a", false},
        {"abc", "ABCD", false},
        {"ab", "AB ", false},
        // Compared from the end: a difference in the first byte still counts.
        {"xbc", "abc", false},
        {"Hello World", "hELLO wORLD", true},
        // Digits and punctuation have no case.
        {"1@[", "1`{", false},
        // Code page 1251 letters, the regular block and the scattered ones.
        {bytes({0xE0}), bytes({0xC0}), true},
        {bytes({0xFF}), bytes({0xDF}), true},
        {bytes({0xE0}), bytes({0x41}), false},
        {bytes({0xB8}), bytes({0xA8}), true},
        {bytes({0xBC}), bytes({0xA3}), true},
        {bytes({0xB4}), bytes({0xA5}), true},
        {bytes({0x90}), bytes({0x80}), true},
        {bytes({0x83}), bytes({0x81}), true},
        // 0xB5 has no partner; 0x95 is not its upper case.
        {bytes({0xB5}), bytes({0x95}), false},
        {bytes({0x61, 0xE0, 0xB8}), bytes({0x41, 0xC0, 0xA8}), true},
    };
    // Each case is also run with the arguments swapped, so the comparison must be symmetric.
    for (const Case& c : cases) {
        EXPECT_EQ(FastSameText(c.a, c.b), c.same) << c.a.toHex().constData() << " / " << c.b.toHex().constData();
        EXPECT_EQ(FastSameText(c.b, c.a), c.same) << "swapped: " << c.a.toHex().constData();
    }
}

TEST(FastSameText, OnlyTheListedLetterPairsFold)
{
    // 26 ASCII letters, 32 regular and 15 scattered code page 1251 letters: each
    // pairs with exactly one other byte, and no other two bytes compare equal.
    int equalPairs = 0;
    // Each unordered pair of single bytes is tried once, 32640 pairs in all; 26 + 32 + 15 gives
    // the 73 expected.
    for (int a = 0; a < 256; ++a) {
        for (int b = a + 1; b < 256; ++b) {
            if (FastSameText(bytes({static_cast<unsigned char>(a)}), bytes({static_cast<unsigned char>(b)})))
                ++equalPairs;
        }
    }
    EXPECT_EQ(equalPairs, 73);
}

TEST(FastSameText, FoldsUserTextByUnicodeRules)
{
    struct Case {
        QString a;
        QString b;
        bool same;
    };
    // Accented and unaccented letters stay different: only case is folded.
    const Case cases[] = {
        {QStringLiteral("abc"), QStringLiteral("ABC"), true},
        {QStringLiteral("abc"), QStringLiteral("abd"), false},
        {QString(), QStringLiteral(""), true},
        {QStringLiteral("a"), QString(), false},
        {QStringLiteral("Ärger"), QStringLiteral("äRGER"), true},
        {QStringLiteral("Привет"), QStringLiteral("ПРИВЕТ"), true},
        {QStringLiteral("Σίσυφος"), QStringLiteral("ΣΊΣΥΦΟΣ"), true},
        {QStringLiteral("é"), QStringLiteral("e"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FastSameText(c.a, c.b), c.same) << c.a.toStdString() << " / " << c.b.toStdString();
}

TEST(FastIntToStr, WritesPlainDecimalText)
{
    struct Case {
        std::int32_t value;
        const char* text;
    };
    // The minimum needs its own case, because its magnitude, 2147483648, is one above the maximum.
    const Case cases[] = {
        {0, "0"},
        {-7, "-7"},
        {9, "9"},
        {10, "10"},
        {-99, "-99"},
        {100, "100"},
        {1000000, "1000000"},
        {123456789, "123456789"},
        {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
        {std::numeric_limits<std::int32_t>::max(), "2147483647"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FastIntToStr(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST(FastIntToStr, AgreesWithQtAtEveryDigitCountBoundary)
{
    // 64-bit loop values keep power * 10 and power + 1 from overflowing. power runs 1, 10, ...,
    // 10^9, giving 60 checks against QString::number, including 9 and 10 and 999999999 and
    // 1000000000.
    for (std::int64_t power = 1; power <= 1000000000; power *= 10) {
        for (std::int64_t near : {power - 1, power, power + 1}) {
            for (std::int64_t signed_ : {near, -near}) {
                const auto value = static_cast<std::int32_t>(signed_);
                EXPECT_EQ(FastIntToStr(value), QString::number(value)) << value;
            }
        }
    }
}

TEST(SqlText, QuotesAndBooleans)
{
    // Each single quote is doubled and no enclosing quotes are added; double quotes pass through
    // unchanged.
    EXPECT_EQ(SqlQuote(QStringLiteral("it's")), QStringLiteral("it''s"));
    EXPECT_EQ(SqlQuote(QStringLiteral("''")), QStringLiteral("''''"));
    EXPECT_EQ(SqlQuote(QStringLiteral("'a'b'")), QStringLiteral("''a''b''"));
    EXPECT_EQ(SqlQuote(QStringLiteral("plain \"text\"")), QStringLiteral("plain \"text\""));
    EXPECT_EQ(SqlQuote(QString()), QString());
    EXPECT_EQ(BoolToSqlStr(true), QStringLiteral("TRUE"));
    EXPECT_EQ(BoolToSqlStr(false), QStringLiteral("FALSE"));
}

TEST(BitIsSet, CountsBitsFromOneAndWrapsModulo32)
{
    struct Case {
        std::uint32_t value;
        std::int32_t n;
        bool set;
    };
    // Bit n counts from 1 at the lowest bit, so n = 32 tests the top bit. n is taken modulo 32: 33
    // is bit 1, 0 is bit 32, -31 is bit 1, and the minimum, a multiple of 32, is bit 32.
    const Case cases[] = {
        {1u, 1, true},
        {1u, 2, false},
        {0x80000000u, 32, true},
        {0x80000000u, 31, false},
        {0x7FFFFFFFu, 32, false},
        // Shift counts outside 0..31 wrap instead of being undefined.
        {1u, 33, true},
        {2u, 34, true},
        {0x80000000u, 0, true},
        {1u, -31, true},
        {0x80000000u, std::numeric_limits<std::int32_t>::min(), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BitIsSet(c.value, c.n), c.set) << c.value << " bit " << c.n;
}

TEST(NextSetBit, FindsTheNextSetBitAfterAPosition)
{
    struct Case {
        std::uint32_t value;
        std::int32_t after;
        std::int32_t next;
    };
    // 5 has bits 1 and 3 set. The result is the first set bit above the given position, counted
    // from 1, or 0 when there is none, so the search after 3 gives 0, as does any search after 32.
    const Case cases[] = {
        {5u, 0, 1},
        {5u, 1, 3},
        {5u, 2, 3},
        {5u, 3, 0},
        {0u, 0, 0},
        {0x80000000u, 0, 32},
        {0x80000000u, 31, 32},
        {0xFFFFFFFFu, 31, 32},
        {0xFFFFFFFFu, 32, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextSetBit(c.value, c.after), c.next) << c.value << " after " << c.after;
}

TEST(TDynPointerArray, GrowsByItsStepAndDeletesInPlace)
{
    int a = 0, b = 0, c = 0;
    // Items holds 2 slots after two appends and 4 after the third, so it grows two slots at a
    // time; Count is the number of slots in use.
    TDynPointerArray<int> array(2, 2);
    array.Append(&a);
    array.Append(&b);
    EXPECT_EQ(array.Items.size(), 2u);
    array.Append(&c);
    EXPECT_EQ(array.Items.size(), 4u);
    EXPECT_EQ(array.Capacity, 2);
    ASSERT_EQ(array.Count, 3);

    // Delete shifts the later pointers down one slot and leaves Items at its size.
    array.Delete(0);
    EXPECT_EQ(array.Count, 2);
    EXPECT_EQ(array[0], &b);
    EXPECT_EQ(array[1], &c);
    EXPECT_EQ(array.Items.size(), 4u);
    EXPECT_EQ(array.IndexOf(&a), -1);
    EXPECT_EQ(array.IndexOf(&c), 1);

    array.Delete(1);
    EXPECT_EQ(array.IndexOf(&c), -1);
    // begin and end span only the used slots, not all of Items.
    std::vector<int*> left(array.begin(), array.end());
    EXPECT_EQ(left, std::vector<int*>{&b});
}

TEST(TDynPointerArray, RejectsDeletesOutsideTheUsedSlots)
{
    int a = 0;
    TDynPointerArray<int> array(2, 2);
    array.Append(&a);
    // An index below zero and one at Count are both refused, and the array stays as it was.
    EXPECT_THROW(array.Delete(-1), std::out_of_range);
    EXPECT_THROW(array.Delete(1), std::out_of_range);
    EXPECT_EQ(array.Count, 1);
    EXPECT_EQ(array[0], &a);
}

TEST(TDynPointerArray, ZeroSizeAndStepStillGrow)
{
    int a = 0, b = 0;
    // Zero for both arguments must still leave room for appends.
    TDynPointerArray<int> array(0, 0);
    array.Append(&a);
    array.Append(&b);
    EXPECT_EQ(array.Count, 2);
    EXPECT_EQ(array.IndexOf(&b), 1);
}

TEST(TDynPointerArray, KeepsThousandsOfPointersInOrderAndCopiesThem)
{
    std::vector<int> values(5000);
    TDynPointerArray<int> array(2, 2);
    for (int& value : values)
        array.Append(&value);
    // Removing the first and last leaves values[1] to values[4998] at indexes 0 to 4997.
    array.Delete(0);
    array.Delete(array.Count - 1);
    ASSERT_EQ(array.Count, 4998);
    const TDynPointerArray<int> copy = array;
    for (std::int32_t i = 0; i < array.Count; ++i) {
        ASSERT_EQ(array[i], &values[static_cast<std::size_t>(i) + 1]) << i;
        ASSERT_EQ(copy[i], array[i]) << i;
    }
    array.Append(&values[0]);
    EXPECT_EQ(array[array.Count - 1], &values[0]);
    // Appending after the copy must not change the copy's count.
    EXPECT_EQ(copy.Count, 4998) << "the copy is apart from the array";
    EXPECT_EQ(array.IndexOf(&values[4999]), -1);
}

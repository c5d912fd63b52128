/*
 * Text and number helpers whose results never depend on the locale. A fixed byte case table drives
 * the case-insensitive comparison of byte strings, and a table of digit pairs drives integer
 * formatting. SQL quote doubling, 1-based bit tests and a length cut that keeps surrogate pairs
 * whole complete the set. Both tables are built at compile time by constexpr functions.
 */
#include "library/core/TextHelpers.h"

#include <array>
#include <bit>

namespace {

// Upper case for the lower-case letters of ASCII and of code page 1251; every
// other byte maps to itself. Fixed so the result never depends on the system.
constexpr std::array<unsigned char, 256> makeCaseTable()
{
    std::array<unsigned char, 256> table{};
    // Every byte first maps to itself; the steps below overwrite only the lower-case entries.
    for (int i = 0; i < 256; ++i)
        table[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i);
    const auto map = [&table](int lower, int upper) {
        table[static_cast<std::size_t>(lower)] = static_cast<unsigned char>(upper);
    };
    for (int c = 0x61; c <= 0x7A; ++c)
        map(c, c - 0x20);
    // This contiguous block of the code page sits 0x20 above its upper-case block, like ASCII.
    for (int c = 0xE0; c <= 0xFF; ++c)
        map(c, c - 0x20);
    // The remaining lower-case letters lie outside that block and each gets its own pair.
    map(0x83, 0x81);
    map(0x90, 0x80);
    map(0x9A, 0x8A);
    map(0x9C, 0x8C);
    map(0x9D, 0x8D);
    map(0x9E, 0x8E);
    map(0x9F, 0x8F);
    map(0xA2, 0xA1);
    map(0xB3, 0xB2);
    map(0xB4, 0xA5);
    map(0xB8, 0xA8);
    map(0xBA, 0xAA);
    map(0xBC, 0xA3);
    map(0xBE, 0xBD);
    map(0xBF, 0xAF);
    return table;
}

constexpr std::array<unsigned char, 256> CaseTable = makeCaseTable();

// The pairs "00" to "99" in order, so two digits are written per division.
constexpr std::array<char, 200> makeDigitPairs()
{
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        // Entry i fills indexes 2i and 2i+1, so for i = 42 '4' goes to index 84 and '2' to 85.
        pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}

constexpr std::array<char, 200> DigitPairs = makeDigitPairs();

int decimalDigits(std::uint32_t value)
{
    constexpr std::array<std::uint32_t, 9> powers = {10u,     100u,     1000u,     10000u,     100000u,
                                                     1000000u, 10000000u, 100000000u, 1000000000u};
    // Counts the powers of ten the value reaches. For 1000, the tests at 10, 100 and 1000 fail and
    // the test at 10000 stops the loop, giving 4; values from 1e9 up give 10.
    int digits = 1;
    for (std::uint32_t power : powers) {
        if (value < power)
            break;
        ++digits;
    }
    return digits;
}

} // namespace

bool FastSameText(const QByteArray& a, const QByteArray& b)
{
    // Two arrays sharing one buffer are equal without a byte loop.
    if (a.constData() == b.constData() && a.size() == b.size())
        return true;
    if (a.size() != b.size())
        return false;
    const auto* pa = reinterpret_cast<const unsigned char*>(a.constData());
    const auto* pb = reinterpret_cast<const unsigned char*>(b.constData());
    for (qsizetype i = a.size() - 1; i >= 0; --i) {
        // Raw bytes are compared first, so the table is consulted only where the bytes differ.
        if (pa[i] != pb[i] && CaseTable[pa[i]] != CaseTable[pb[i]])
            return false;
    }
    return true;
}

bool FastSameText(const QString& a, const QString& b)
{
    // Qt's case-insensitive comparison folds by the Unicode case-folding table.
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

QString FastIntToStr(std::int32_t value)
{
    const bool negative = value < 0;
    // Unsigned negation keeps the smallest value representable.
    std::uint32_t rest = negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    const int digits = decimalDigits(rest);
    // For INT32_MIN, rest is 2147483648, which has 10 digits, so the length is 11.
    const int length = digits + (negative ? 1 : 0);

    QString result(length, Qt::Uninitialized);
    QChar* out = result.data();
    if (negative)
        out[0] = QLatin1Char('-');
    int pos = length - 1;
    // Digits are written from the right, two per division. For 12345, "45" is written, then "23",
    // and the single digit 1 is written last at position 0.
    while (rest >= 100) {
        const std::size_t pair = 2 * static_cast<std::size_t>(rest % 100);
        rest /= 100;
        out[pos--] = QLatin1Char(DigitPairs[pair + 1]);
        out[pos--] = QLatin1Char(DigitPairs[pair]);
    }
    if (rest >= 10) {
        const std::size_t pair = 2 * static_cast<std::size_t>(rest);
        out[pos--] = QLatin1Char(DigitPairs[pair + 1]);
        out[pos] = QLatin1Char(DigitPairs[pair]);
    } else {
        out[pos] = QLatin1Char(static_cast<char>('0' + rest));
    }
    return result;
}

QString SqlQuote(const QString& s)
{
    // Only embedded quotes are doubled and no surrounding quotes are added: "O'Brien" becomes
    // "O''Brien", and a string with no quote is returned as it is.
    if (!s.contains(QLatin1Char('\'')))
        return s;
    QString quoted = s;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return quoted;
}

QString BoolToSqlStr(bool b)
{
    return b ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

bool BitIsSet(std::uint32_t value, std::int32_t n)
{
    // Unsigned arithmetic gives (n-1) modulo 32 for every n, negative ones included.
    const std::uint32_t shift = (static_cast<std::uint32_t>(n) - 1u) & 31u;
    // Bits are numbered from 1, so n = 1 tests bit 0, n = 0 tests bit 31, and n = 33 tests bit 0
    // again.
    return ((value >> shift) & 1u) != 0;
}

std::int32_t NextSetBit(std::uint32_t value, std::int32_t after)
{
    // Returns 0 here, before 1u << after could shift by 32 or more.
    if (after >= 32)
        return 0;
    if (after > 0)
        value &= ~((1u << after) - 1u);
    return value == 0 ? 0 : std::countr_zero(value) + 1;
}

QString CutToLength(const QString& text, qsizetype maxLength)
{
    if (text.size() <= maxLength)
        return text;
    // The length counts UTF-16 units. When the last unit kept would be a high surrogate it is
    // dropped as well, so a pair is never split; maxLength 0 gives an empty string.
    return text.left(maxLength > 0 && text.at(maxLength - 1).isHighSurrogate() ? maxLength - 1 : maxLength);
}

/*
 * Checks TCompactText against QString as the reference: a text built from a QString, read from
 * UTF-8 or changed afterwards must give the same characters, size, emptiness, prefixes and upper
 * case that QString gives for the same input. A table of texts drives one loop, and SCOPED_TRACE
 * names the case in any failure. Copies are checked to compare equal to their source and to hold
 * the same text.
 */
#include "library/core/CompactText.h"

#include <gtest/gtest.h>

namespace {

struct TTextCase {
    const char* Name;
    QString Text;
};

// Latin-1 texts are kept a byte per character, the others in UTF-16; both
// must give back every character, a lone surrogate and a zero included.
const TTextCase TextCases[] = {
    {"empty", QString()},
    {"ASCII", QStringLiteral("Call the plumber\r\nabout the boiler")},
    {"Latin-1", QStringLiteral("Grüße, ÿ and \u00A0 \u00FF")},
    {"beyond Latin-1", QStringLiteral("Cyrillic \u0416 and a euro \u20AC")},
    {"surrogate pair", QStringLiteral("clef \U0001D11E end")},
    {"lone surrogate", QString(QChar(0xD800)) + QStringLiteral("x")},
    {"zero inside", QString(QChar(0)) + QStringLiteral("after zero")},
};

TEST(TCompactText, GivesBackEveryCharacterItWasGiven)
{
    for (const TTextCase& c : TextCases) {
        SCOPED_TRACE(c.Name);
        const TCompactText text(c.Text);
        EXPECT_EQ(text.toString(), c.Text);
        EXPECT_EQ(text.size(), c.Text.size());
        EXPECT_EQ(text.isEmpty(), c.Text.isEmpty());
        EXPECT_TRUE(text == c.Text);
        // Counts of -1, 0, 3, the exact size and five past the end all go through left(); QString
        // returns the whole text for a negative count or one past the end, and the compact text
        // must do the same.
        for (const qsizetype count : {qsizetype(-1), qsizetype(0), qsizetype(3), c.Text.size(), c.Text.size() + 5})
            EXPECT_EQ(text.left(count), c.Text.left(count)) << count;
        EXPECT_EQ(text.toUpper(), c.Text.toUpper());

        const TCompactText copy = text;
        EXPECT_TRUE(copy == text);
        EXPECT_EQ(copy.toString(), c.Text);
    }
}

TEST(TCompactText, ReadsUtf8AsQtDoes)
{
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("plain ASCII notes"),
        QStringLiteral("Grüße \u20AC \U0001D11E").toUtf8(),
        QByteArray("bad \xC3 byte \xFF end"),
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toStdString());
        // The last input holds a cut-off multi-byte sequence and a byte that cannot start UTF-8;
        // the expected text is whatever QString::fromUtf8 makes of them, replacement characters
        // included.
        EXPECT_EQ(TCompactText::FromUtf8(bytes.constData(), bytes.size()).toString(), QString::fromUtf8(bytes));
    }
}

TEST(TCompactText, ChangesAsAQStringWould)
{
    TCompactText text(QStringLiteral("Grüße"));
    text += QStringLiteral(" \u20AC");
    EXPECT_EQ(text.toString(), QStringLiteral("Grüße \u20AC"));
    // chop(2) removes the space and the euro sign appended just above, leaving the Latin-1 text.
    text.chop(2);
    EXPECT_EQ(text.toString(), QStringLiteral("Grüße"));
    EXPECT_FALSE(text == TCompactText(QStringLiteral("Grüsse")));
    EXPECT_FALSE(text == TCompactText());
    text.clear();
    EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(text == TCompactText());
}

} // namespace

#include "dialogs/ReportModel.h"
#include "tests/support/QStringPrinter.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <string>

namespace {

QStringList Words(const QString& text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.split(blanks, Qt::SkipEmptyParts);
}

// What a reader would find wrong with text broken into lines for a cell
// width wide: a line wider than the cell, a letter lost or moved, or a word
// that fits a line split over two. Empty when there is nothing.
QString BreakFault(const QFontMetrics& metrics, const QString& text, const QStringList& lines, int width)
{
    for (const QString& line : lines)
        if (metrics.horizontalAdvance(line) > width)
            return QStringLiteral("'%1' is %2 wide").arg(line).arg(metrics.horizontalAdvance(line));
    const QStringList printed = Words(lines.join(QLatin1Char('\n')));
    if (printed.join(QString()) != Words(text).join(QString()))
        return QStringLiteral("letters lost or moved: %1").arg(lines.join(QLatin1Char('|')));
    // Each word prints whole, or, when no line holds it, in pieces that
    // make it up.
    qsizetype next = 0;
    for (const QString& word : Words(text)) {
        QString pieces = printed.value(next++);
        if (metrics.horizontalAdvance(word) > width)
            while (pieces.size() < word.size() && next < printed.size())
                pieces += printed.value(next++);
        if (pieces != word)
            return QStringLiteral("'%1' split: %2").arg(word, lines.join(QLatin1Char('|')));
    }
    return {};
}

// A note line indented as an outline is, in a cell from as narrow as its
// indentation to as wide as the indentation and its first word: every line
// fits the cell, no letter is lost, and a word that fits a line is whole.
TEST(ReportTextBreak, AnIndentedLineFitsItsCellWithEveryWordWhole)
{
    struct Font {
        const char* name;
        TFontSettings font;
    };
    const Font fonts[] = {{"Times New Roman 8", {.Name = QStringLiteral("Times New Roman"), .Size = 8}},
                          {"DejaVu Sans 11 bold", {.Name = QStringLiteral("DejaVu Sans"), .Size = 11, .Bold = true}}};
    const QString firstWord = QStringLiteral("Window");
    const TReportMetrics metrics;
    for (const Font& font : fonts) {
        const QFontMetrics measured = metrics.Metrics(font.font);
        for (int tabs = 1; tabs <= 6; ++tabs) {
            const QString text = QString(tabs, QLatin1Char('\t')) + firstWord + QStringLiteral(" seat by the exit");
            const QString indentation = TextLines(QString(tabs, QLatin1Char('\t'))).front();
            const int narrowest = measured.horizontalAdvance(indentation);
            const int widest = measured.horizontalAdvance(indentation + firstWord);
            ASSERT_LT(narrowest, widest);
            for (int width = narrowest; width <= widest; ++width) {
                SCOPED_TRACE(std::string(font.name) + ", " + std::to_string(tabs) + " tabs, " +
                             std::to_string(width) + " wide");
                EXPECT_EQ(BreakFault(measured, text, metrics.BreakLines(font.font, text, width), width), QString());
            }
        }
    }
}

// Tab stops fall every eight characters as the user sees them: a letter
// with its accent, or a picture written with two code units, counts once.
TEST(ReportTextTabs, StopsCountCharactersAsTheUserSeesThem)
{
    const QString accented = QStringLiteral("e\u0301");           // é as e and a combining acute
    const QString smiley = QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600, a surrogate pair
    struct Case {
        const char* name;
        QString text;
        QString printed;
    };
    const Case cases[] = {
        {"plain letters", QStringLiteral("ab\tc"), QStringLiteral("ab      c")},
        {"a tab at the start", QStringLiteral("\tc"), QStringLiteral("        c")},
        {"a combining accent", QStringLiteral("Caf") + accented + QStringLiteral("\tx"),
         QStringLiteral("Caf") + accented + QStringLiteral("    x")},
        {"a surrogate pair", smiley + QStringLiteral("\tx"), smiley + QStringLiteral("       x")},
        {"eight accented letters fill a stop", accented.repeated(8) + QStringLiteral("\tx"),
         accented.repeated(8) + QStringLiteral("        x")},
        {"a stop after the second tab", smiley + QStringLiteral("\t") + accented + QStringLiteral("\tx"),
         smiley + QStringLiteral("       ") + accented + QStringLiteral("       x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextLines(c.text), QStringList{c.printed});
    }
}

} // namespace

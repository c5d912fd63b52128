#include "dialogs/ReportModel.h"

#include "library/ui/GFont.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

int MillimetresToUnits(int millimetres)
{
    // A whole millimetre count never lands on a half unit, so no tie breaking is needed.
    return static_cast<int>(std::lround(millimetres * 18.0 / 5.0));
}

int MillimetresToWholeUnits(double millimetres)
{
    // A hair of tolerance so 210 mm does not lose its last unit to rounding noise.
    return static_cast<int>(std::floor(millimetres * ReportUnitsPerMillimetre + 1e-6));
}

namespace {

QImage ScreenDevice()
{
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    const int dotsPerMetre = static_cast<int>(std::lround(TReportMetrics::ScreenDpi / 0.0254));
    device.setDotsPerMeterX(dotsPerMetre);
    device.setDotsPerMeterY(dotsPerMetre);
    return device;
}

} // namespace

TReportMetrics::TReportMetrics() : m_screen(ScreenDevice()) {}

QFont TReportMetrics::Font(const TFontSettings& font) const
{
    return QFont(GFont::ToQFont(font), &m_screen);
}

QFontMetrics TReportMetrics::Metrics(const TFontSettings& font) const
{
    for (const auto& [spec, metrics] : m_metrics)
        if (spec == font)
            return metrics;
    m_metrics.emplace_back(font, QFontMetrics(Font(font), &m_screen));
    return m_metrics.back().second;
}

QFont TReportMetrics::PaintFont(const TFontSettings& font, int deviceDpi) const
{
    QFont result = GFont::ToQFont(font);
    const double points = result.pointSizeF() > 0 ? result.pointSizeF() : 8.0;
    result.setPointSizeF(points * ScreenDpi / std::max(1, deviceDpi));
    return result;
}

namespace {

using TFits = std::function<bool(const QString&)>;

bool IsBlank(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

QString WithoutTrailingBlanks(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

// The largest count from least to most that fits, for a text that grows
// with its count and so, once too wide, never fits again; least when no
// larger count fits. Counts are tried doubling first, so no text much wider
// than the line is measured, however long the paragraph.
qsizetype LargestFittingCount(qsizetype least, qsizetype most, const std::function<bool(qsizetype)>& fits)
{
    qsizetype good = least;
    qsizetype bad = most + 1;
    for (qsizetype step = 1; good + step <= most; step *= 2) {
        if (!fits(good + step)) {
            bad = good + step;
            break;
        }
        good += step;
    }
    while (bad - good > 1) {
        const qsizetype middle = good + (bad - good) / 2;
        if (fits(middle))
            good = middle;
        else
            bad = middle;
    }
    return good;
}

// The paragraph in the pieces a line may end after: each piece is a word
// with the blanks that follow it, where the text allows a break (not at a
// no-break space); blanks that start the paragraph are a piece of their own.
QStringList PiecesBetweenBlanks(const QString& paragraph)
{
    QStringList pieces;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, paragraph);
    qsizetype start = 0;
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
        if (at < paragraph.size() && !paragraph.at(at - 1).isSpace())
            continue;
        pieces << paragraph.mid(start, at - start);
        start = at;
    }
    if (start < paragraph.size())
        pieces << paragraph.mid(start);
    return pieces;
}

// A word wider than a whole line, in pieces that each fit one: broken
// between characters as the user sees them, at least one to a piece so a
// character wider than the line still prints.
QStringList SplitWord(const QString& word, const TFits& fits)
{
    std::vector<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        ends.push_back(at);
    QStringList pieces;
    qsizetype start = 0;
    for (std::size_t first = 0; first < ends.size();) {
        const qsizetype count =
            LargestFittingCount(1, static_cast<qsizetype>(ends.size() - first), [&](qsizetype characters) {
                return fits(word.mid(start, ends[first + static_cast<std::size_t>(characters) - 1] - start));
            });
        first += static_cast<std::size_t>(count);
        pieces << word.mid(start, ends[first - 1] - start);
        start = ends[first - 1];
    }
    return pieces;
}

// Fills lines word by word: a word goes on the line when it fits there and
// starts the next line when it does not, so a word is split only when no
// line holds it. The blanks a line ends with belong to neither line; an
// indentation gives up as many of its blanks as its first word needs.
QStringList BreakParagraph(const QString& paragraph, const TFits& fits)
{
    QStringList lines;
    QString line;
    for (const QString& piece : PiecesBetweenBlanks(paragraph)) {
        const QString word = WithoutTrailingBlanks(piece);
        if (word.isEmpty() || fits(line + word)) {
            line += piece;
            continue;
        }
        if (IsBlank(line)) {
            const auto fitsWithWord = [&](qsizetype kept) { return fits(line.left(kept) + word); };
            line.truncate(LargestFittingCount(0, line.size(), fitsWithWord));
        } else {
            lines << WithoutTrailingBlanks(line);
            line.clear();
        }
        if (fits(line + word)) {
            line += piece;
            continue;
        }
        QStringList parts = SplitWord(word, fits);
        line = parts.takeLast() + piece.mid(word.size());
        lines << parts;
    }
    lines << WithoutTrailingBlanks(line);
    return lines;
}

} // namespace

QStringList TReportMetrics::BreakLines(const TFontSettings& font, const QString& text, int width) const
{
    const QFontMetrics metrics = Metrics(font);
    const TFits fits = [&metrics, width](const QString& line) { return metrics.horizontalAdvance(line) <= width; };
    QStringList lines;
    for (const QString& paragraph : TextLines(text)) {
        // Most cells hold one line that fits.
        if (paragraph.isEmpty() || fits(paragraph))
            lines << paragraph;
        else
            lines << BreakParagraph(paragraph, fits);
    }
    return lines;
}

namespace {

// A text engine advances a tab to a stop set in the pixels of the device it
// lays out for, so a tab measured on the screen would take a dozen times its
// room on a printer and push the rest of the line out of its cell. Blanks up
// to the next stop measure and paint alike everywhere.
constexpr int TabStopCharacters = 8;

QString ExpandTabs(const QString& line)
{
    if (!line.contains(QLatin1Char('\t')))
        return line;
    QString expanded;
    expanded.reserve(line.size() + TabStopCharacters);
    // Stops count the characters the user sees: a letter with its accents,
    // or a picture written with two code units, is one.
    qsizetype column = 0;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, line);
    qsizetype start = 0;
    for (qsizetype end = characters.toNextBoundary(); end > 0; end = characters.toNextBoundary()) {
        const QStringView character = QStringView(line).mid(start, end - start);
        if (character == u"\t") {
            const qsizetype blanks = TabStopCharacters - column % TabStopCharacters;
            expanded += QString(blanks, QLatin1Char(' '));
            column += blanks;
        } else {
            expanded += character;
            ++column;
        }
        start = end;
    }
    return expanded;
}

} // namespace

QStringList TextLines(const QString& text)
{
    QString plain = text;
    plain.remove(QLatin1Char('\r'));
    QStringList lines = plain.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = ExpandTabs(line);
    return lines;
}

QSize TextExtent(const QFontMetrics& metrics, const QString& text)
{
    const QStringList lines = TextLines(text);
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    return {width, TextObjectHeight(metrics, static_cast<int>(lines.size())) - 2 * ReportTextPadding};
}

int TextObjectHeight(const QFontMetrics& metrics, int lineCount)
{
    const int lines = std::max(1, lineCount);
    return metrics.height() + (lines - 1) * metrics.lineSpacing() + 2 * ReportTextPadding;
}

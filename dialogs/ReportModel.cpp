#include "dialogs/ReportModel.h"

#include "library/ui/GFont.h"

#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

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

QStringList TReportMetrics::BreakLines(const TFontSettings& font, const QString& text, int width) const
{
    const QFontMetrics metrics = Metrics(font);
    const QFont measured = Font(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList lines;
    for (const QString& paragraph : TextLines(text)) {
        // Most cells hold one line that fits: no layout needed.
        if (paragraph.isEmpty() || metrics.horizontalAdvance(paragraph) <= width) {
            lines << paragraph;
            continue;
        }
        QTextLayout layout(paragraph, measured, &m_screen);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(1, width));
            QString part = paragraph.mid(line.textStart(), line.textLength());
            // The blank a line breaks at belongs to neither line.
            while (part.endsWith(QLatin1Char(' ')))
                part.chop(1);
            lines << part;
        }
        layout.endLayout();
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
    for (const QChar c : line) {
        if (c == QLatin1Char('\t'))
            expanded += QString(TabStopCharacters - expanded.size() % TabStopCharacters, QLatin1Char(' '));
        else
            expanded += c;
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

/*
 * Converts font settings to and from QFont and widget state, and runs the font-and-colour dialog.
 * The QFont form of SetFontProps does the attribute work: the widget form and ToQFont build on it,
 * and the widget form also puts the colour into the palette. ExecuteFontDialog and both PickFont
 * forms go through whatever picker currentPicker holds. By default that is runFontPickDialog;
 * setFontPicker swaps it.
 */
#include "library/ui/GFont.h"

#include "library/ui/ColorConvert.h"
#include "library/ui/FontPickDialog.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace GFont {

namespace {

// Any result other than Accepted counts as Cancel; the parent is whichever window is active,
// possibly none.
std::optional<TFontSettings> runFontPickDialog(const TFontSettings& initial, QFontDialog::FontDialogOptions options)
{
    FontPickDialog dialog(initial, options, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.fontSettings();
}

FontPicker& currentPicker()
{
    // Function-local static, so the default picker is in place on first use and setFontPicker can
    // overwrite it.
    static FontPicker picker = runFontPickDialog;
    return picker;
}

} // namespace

void SetFontProps(QFont& font, const QString& name, int size, bool bold, bool italic, bool underline,
                  bool strikeOut)
{
    // An empty name or a size of 0 or below keeps the font's current family or size; the four
    // styles are always written.
    if (!name.isEmpty())
        font.setFamily(name);
    if (size > 0)
        font.setPointSize(size);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
}

void SetFontProps(QWidget& widget, const QString& name, int size, std::int32_t color, bool bold, bool italic,
                  bool underline, bool strikeOut)
{
    QFont font = widget.font();
    SetFontProps(font, name, size, bold, italic, underline, strikeOut);
    widget.setFont(font);

    // Labels draw in WindowText, editors in Text, buttons and headers in
    // ButtonText. The disabled group keeps the style's greyed colour.
    QPalette palette = widget.palette();
    const QColor textColor = BgrToQColor(color);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, textColor);
    widget.setPalette(palette);
}

void SetFontProps(QWidget& widget, const TFontSettings& font)
{
    SetFontProps(widget, font.Name, font.Size, font.Color, font.Bold, font.Italic, font.Underline, font.StrikeOut);
}

QFont ToQFont(const TFontSettings& font)
{
    QFont result;
    // Starts from a default QFont, so a settings Size of 0 leaves Qt's default point size.
    SetFontProps(result, font.Name, font.Size, font.Bold, font.Italic, font.Underline, font.StrikeOut);
    return result;
}

TFontSettings FromQFont(const QFont& font, std::int32_t color)
{
    // QFont::pointSize gives -1 for a font sized in pixels, and that -1 is stored as is.
    return TFontSettings{font.family(), font.pointSize(), font.bold(), font.italic(), font.underline(),
                     font.strikeOut(), color};
}

bool ExecuteFontDialog(TFontSettings& font, QFontDialog::FontDialogOptions options)
{
    const std::optional<TFontSettings> chosen = currentPicker()(font, options);
    if (!chosen)
        return false;
    font = *chosen;
    return true;
}

bool PickFont(TFontSettings& font)
{
    return ExecuteFontDialog(font, {});
}

bool PickFont(QString& name, int& size, bool& bold, bool& italic, bool& underline, bool& strikeOut,
              std::int32_t& color)
{
    // The caller's values are written back only after OK.
    TFontSettings font{name, size, bold, italic, underline, strikeOut, color};
    if (!PickFont(font))
        return false;
    name = font.Name;
    size = font.Size;
    bold = font.Bold;
    italic = font.Italic;
    underline = font.Underline;
    strikeOut = font.StrikeOut;
    color = font.Color;
    return true;
}

FontPicker setFontPicker(FontPicker picker)
{
    // An empty picker is replaced by runFontPickDialog, so currentPicker never holds an empty
    // function.
    FontPicker previous = std::move(currentPicker());
    currentPicker() = picker ? std::move(picker) : FontPicker(runFontPickDialog);
    return previous;
}

} // namespace GFont

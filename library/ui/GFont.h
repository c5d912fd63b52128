#pragma once

#include "library/core/FontSettings.h"

#include <QFont>
#include <QFontDialog>

#include <functional>
#include <optional>

class QWidget;

// Fonts at the widget edge. A QFont carries no colour, so a "font" that
// travels between settings and widgets is a TFontSettings, and the colour goes
// into the widget's palette or the painter's pen.
namespace GFont {

// Name (when not empty), size (when above 0) and the four styles, each set or
// cleared; the font's other attributes stay.
void SetFontProps(QFont& font, const QString& name, int size, bool bold, bool italic, bool underline,
                  bool strikeOut);
// The same on a widget's font, and the colour as the widget's text colour.
void SetFontProps(QWidget& widget, const QString& name, int size, std::int32_t color, bool bold, bool italic,
                  bool underline, bool strikeOut);
void SetFontProps(QWidget& widget, const TFontSettings& font);

QFont ToQFont(const TFontSettings& font);
TFontSettings FromQFont(const QFont& font, std::int32_t color);

// Asks the user for a font and its colour, preset from font. On OK writes the
// choice into font and returns true; on Cancel leaves it alone. The options
// go to Qt's font chooser (for example MonospacedFonts).
bool ExecuteFontDialog(TFontSettings& font, QFontDialog::FontDialogOptions options);

// ExecuteFontDialog on seven separate values; all stay unchanged on Cancel.
bool PickFont(QString& name, int& size, bool& bold, bool& italic, bool& underline, bool& strikeOut,
              std::int32_t& color);
bool PickFont(TFontSettings& font);

// The modal part of ExecuteFontDialog: answers the chosen font, or nothing
// when cancelled. Tests put their own answer here so no dialog blocks.
using FontPicker =
    std::function<std::optional<TFontSettings>(const TFontSettings& initial, QFontDialog::FontDialogOptions options)>;

// Replaces the picker and returns the previous one; an empty picker restores
// the real font dialog.
FontPicker setFontPicker(FontPicker picker);

// Installs a picker for the lifetime of the object, then restores the previous one.
class ScopedFontPicker {
public:
    explicit ScopedFontPicker(FontPicker picker) : m_previous(setFontPicker(std::move(picker))) {}
    ~ScopedFontPicker() { setFontPicker(std::move(m_previous)); }
    ScopedFontPicker(const ScopedFontPicker&) = delete;
    ScopedFontPicker& operator=(const ScopedFontPicker&) = delete;

private:
    FontPicker m_previous;
};

} // namespace GFont

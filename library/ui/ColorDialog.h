#pragma once

#include <QColor>

#include <cstdint>
#include <functional>
#include <optional>

namespace GVcl {

// Asks the user for a colour, preset to color (0x00BBGGRR). On OK writes the
// chosen colour into color and returns true; on Cancel leaves it alone.
bool ExecuteColorDialog(std::int32_t& color);

// The modal part of ExecuteColorDialog: answers the chosen colour, or nothing
// when cancelled. Tests put their own answer here so no dialog blocks.
using ColorPicker = std::function<std::optional<QColor>(const QColor& initial)>;

// Replaces the picker and returns the previous one; an empty picker restores
// the real colour dialog.
ColorPicker setColorPicker(ColorPicker picker);

// Installs a picker for the lifetime of the object, then restores the previous one.
class ScopedColorPicker {
public:
    explicit ScopedColorPicker(ColorPicker picker) : m_previous(setColorPicker(std::move(picker))) {}
    ~ScopedColorPicker() { setColorPicker(std::move(m_previous)); }
    ScopedColorPicker(const ScopedColorPicker&) = delete;
    ScopedColorPicker& operator=(const ScopedColorPicker&) = delete;

private:
    ColorPicker m_previous;
};

} // namespace GVcl

/*
 * ExecuteColorDialog turns the stored integer into a QColor, asks the current picker and writes
 * back only a valid answer. The picker lives in one function-local static that starts as the Qt
 * dialog; setColorPicker swaps it, which ScopedColorPicker uses.
 */
#include "library/ui/ColorDialog.h"

#include "library/ui/ColorConvert.h"

#include <QApplication>
#include <QColorDialog>

namespace GVcl {

namespace {

std::optional<QColor> runColorDialog(const QColor& initial)
{
    // Qt's own dialog always shows the custom-colour panel.
    QColorDialog dialog(initial, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}

ColorPicker& currentPicker()
{
    static ColorPicker picker = runColorDialog;
    return picker;
}

} // namespace

ColorPicker setColorPicker(ColorPicker picker)
{
    ColorPicker previous = std::move(currentPicker());
    // An empty picker is replaced by the real dialog, so the stored picker is never empty.
    currentPicker() = picker ? std::move(picker) : ColorPicker(runColorDialog);
    return previous;
}

bool ExecuteColorDialog(std::int32_t& color)
{
    const std::optional<QColor> chosen = currentPicker()(BgrToQColor(color));
    // An invalid colour counts as a cancel and leaves color unchanged.
    if (!chosen || !chosen->isValid())
        return false;
    color = QColorToBgr(*chosen);
    return true;
}

} // namespace GVcl

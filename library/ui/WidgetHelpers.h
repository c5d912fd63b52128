#pragma once

class QButtonGroup;
class QWidget;

namespace GVcl {

// Enables or disables the direct child widget at position index of parent
// (creation order; layouts and other non-widget children do not count).
// An index outside the children changes nothing.
void EnableChildControl(QWidget& parent, int index, bool enabled);

// Gives the widget the focus when it can take it: shown (with its parents),
// enabled and accepting focus. Otherwise, or for a null widget, nothing
// happens; it never throws.
void SafeSetFocus(QWidget* control) noexcept;

// Checks the button with the id position; a position no button has leaves
// every button of the group unchecked.
void CheckGroupButton(QButtonGroup& group, int position);

} // namespace GVcl

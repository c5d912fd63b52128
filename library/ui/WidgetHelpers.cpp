#include "library/ui/WidgetHelpers.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QWidget>

namespace GVcl {

void EnableChildControl(QWidget& parent, int index, bool enabled)
{
    const QList<QWidget*> children = parent.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (index >= 0 && index < children.size())
        children.at(index)->setEnabled(enabled);
}

void SafeSetFocus(QWidget* control) noexcept
{
    // Focus changes run other widgets' handlers; none of their failures may
    // reach the caller, who only wanted a convenience.
    try {
        if (control && control->isVisible() && control->isEnabled() && control->focusPolicy() != Qt::NoFocus)
            control->setFocus(Qt::OtherFocusReason);
    } catch (...) {
    }
}

void CheckGroupButton(QButtonGroup& group, int position)
{
    if (QAbstractButton* const button = group.button(position)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; it lets go only while not exclusive.
    group.setExclusive(false);
    for (QAbstractButton* const button : group.buttons())
        button->setChecked(false);
    group.setExclusive(true);
}

} // namespace GVcl

#include "library/ui/WidgetHelpers.h"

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

} // namespace GVcl

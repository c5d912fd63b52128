#include "library/ui/DialogKeys.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace {

bool IsReturn(const QKeyEvent& key)
{
    const bool returnKey = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    return returnKey && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Sees the keys that reach the dialog itself: those the focused control left
// unanswered, before the dialog hands them to its default button.
class TFocusedButtonTakesReturn : public QObject {
public:
    explicit TFocusedButtonTakesReturn(QDialog& dialog) : QObject(&dialog), m_dialog(dialog)
    {
        dialog.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_dialog || event->type() != QEvent::KeyPress || !IsReturn(static_cast<QKeyEvent&>(*event)))
            return false;
        QAbstractButton* const button = FocusedButton();
        if (!button)
            return false;
        if (button->isEnabled())
            button->click();
        return true;
    }

private:
    // Check and radio boxes are not pressed by Return: from them it reaches the default button.
    QAbstractButton* FocusedButton() const
    {
        QWidget* const focus = m_dialog.focusWidget();
        if (auto* const push = qobject_cast<QPushButton*>(focus))
            return push;
        return qobject_cast<QToolButton*>(focus);
    }

    QDialog& m_dialog;
};

} // namespace

void FollowDesktopReturnKey(QDialog& dialog)
{
    new TFocusedButtonTakesReturn(dialog);
}

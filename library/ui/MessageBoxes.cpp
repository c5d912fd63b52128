/*
 * Routes every message box through one replaceable function. When none is set, a real
 * application-modal box is built over a visible parent and run. Setting a function returns the
 * previous one, so a scoped owner can put it back.
 */
#include "library/ui/MessageBoxes.h"

#include <QWidget>

#include <utility>

namespace {

QMessageBox::StandardButton RealMessageBox(const TMessageRequest& request)
{
    // A hidden parent (the window still starting, or in the notification
    // area) would hide the box with it.
    QWidget* const parent = request.Parent && request.Parent->isVisible() ? request.Parent : nullptr;
    QMessageBox box(request.Icon, request.Caption, request.Text, request.Buttons, parent);
    if (!request.Details.isEmpty())
        box.setDetailedText(request.Details);
    box.setWindowModality(Qt::ApplicationModal);
    // The box stays on top and takes activation before exec, so it is not lost behind another
    // window.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.show();
    box.raise();
    box.activateWindow();
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

TMessageBoxFunction& messageBoxFunction()
{
    static TMessageBoxFunction function;
    return function;
}

} // namespace

QMessageBox::StandardButton ShowMessageBox(const TMessageRequest& request)
{
    const TMessageBoxFunction& function = messageBoxFunction();
    return function ? function(request) : RealMessageBox(request);
}

void ShowErrorBox(QWidget* parent, const QString& caption, const QString& text, const QString& details)
{
    ShowMessageBox({parent, caption, text, QMessageBox::Critical, QMessageBox::Ok, details});
}

TMessageBoxFunction SetMessageBoxFunction(TMessageBoxFunction function)
{
    return std::exchange(messageBoxFunction(), std::move(function));
}

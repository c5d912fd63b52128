#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

// One message box as the main window asks for it. Every box of the main
// window goes through ShowMessageBox, so tests answer it without a dialog.
struct TMessageRequest {
    QWidget* Parent = nullptr;
    QString Caption;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons = QMessageBox::Ok;
    // Text the box keeps behind its "Show Details..." button, wrapped to
    // the box's width there: what a word wrap could not break in Text.
    QString Details = {};
};

using TMessageBoxFunction = std::function<QMessageBox::StandardButton(const TMessageRequest&)>;

// Shows the box (application-modal, brought to the front) and gives the button pressed.
QMessageBox::StandardButton ShowMessageBox(const TMessageRequest& request);

// The error box of the program: the error icon, an OK button.
void ShowErrorBox(QWidget* parent, const QString& caption, const QString& text, const QString& details = {});

// Replaces the function behind ShowMessageBox and returns the previous one;
// an empty function restores the real message box.
TMessageBoxFunction SetMessageBoxFunction(TMessageBoxFunction function);

// Installs a message box function for the lifetime of the object.
class TScopedMessageBoxFunction {
public:
    explicit TScopedMessageBoxFunction(TMessageBoxFunction function)
        : m_previous(SetMessageBoxFunction(std::move(function)))
    {
    }
    ~TScopedMessageBoxFunction() { SetMessageBoxFunction(std::move(m_previous)); }
    TScopedMessageBoxFunction(const TScopedMessageBoxFunction&) = delete;
    TScopedMessageBoxFunction& operator=(const TScopedMessageBoxFunction&) = delete;

private:
    TMessageBoxFunction m_previous;
};

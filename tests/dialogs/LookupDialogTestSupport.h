#pragma once

#include "dialogs/LookupItemDialog.h"
#include "library/ui/CommonModule.h"
#include "library/ui/HelpContext.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "library/ui/MessageBoxes.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// Answers the lookup dialogs' message boxes in place of the user while it
// lives, recording each message as "caption|icon|text".
class MessageRecorder {
public:
    MessageRecorder()
        : m_scope([this](const TMessageRequest& message) {
            Messages.push_back(message.Caption + QLatin1Char('|') + IconName(message.Icon) + QLatin1Char('|') +
                               message.Text);
            Buttons.push_back(message.Buttons);
            if (Answers.empty())
                return QMessageBox::Ok;
            const QMessageBox::StandardButton answer = Answers.front();
            Answers.pop_front();
            return answer;
        })
    {
    }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    static QString IconName(QMessageBox::Icon icon)
    {
        switch (icon) {
        case QMessageBox::Warning: return QStringLiteral("warning");
        case QMessageBox::Critical: return QStringLiteral("error");
        case QMessageBox::Information: return QStringLiteral("information");
        case QMessageBox::Question: return QStringLiteral("question");
        default: return QStringLiteral("none");
        }
    }

    std::deque<QMessageBox::StandardButton> Answers;
    std::vector<QString> Messages;
    std::vector<QMessageBox::StandardButtons> Buttons;

private:
    TScopedMessageBoxFunction m_scope;
};

// Takes the help requests in place of the browser while it lives.
class HelpRecorder {
public:
    HelpRecorder()
    {
        SetHelpHandler([this](int context) { Contexts.push_back(context); });
    }
    ~HelpRecorder() { SetHelpHandler({}); }
    HelpRecorder(const HelpRecorder&) = delete;
    HelpRecorder& operator=(const HelpRecorder&) = delete;

    std::vector<int> Contexts;
};

template <typename T>
T& Child(const QWidget& parent, const char* name)
{
    auto* const child = parent.findChild<T*>(QLatin1String(name));
    if (!child)
        throw std::runtime_error(std::string("no control ") + name);
    return *child;
}

inline QPushButton& Button(const QWidget& parent, const char* name)
{
    return Child<QPushButton>(parent, name);
}

// The names of the controls that Tab visits, from first round to it again.
inline QString TabOrder(QWidget& first)
{
    QStringList names{first.objectName()};
    for (QWidget* control = first.nextInFocusChain(); control != &first; control = control->nextInFocusChain())
        if (control->focusPolicy() & Qt::TabFocus)
            names << control->objectName();
    return names.join(QLatin1Char(' '));
}

// Whether two pictures show the same pixels at 16 by 16.
inline bool SamePicture(const QIcon& a, const QIcon& b)
{
    const auto image = [](const QIcon& icon) {
        return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    return !a.isNull() && !b.isNull() && image(a) == image(b);
}

inline QIcon TreePicture(int imageIndex)
{
    return TCommonModule::Instance()->VTreeImages.Icon(imageIndex);
}

// Runs action on the modal dialog of type T as soon as the event loop that
// shows it is running. Any other modal window is closed instead, so a test
// never waits for a user; Driven() tells whether the action ran.
template <typename T>
class ModalDriver {
public:
    explicit ModalDriver(std::function<void(T&)> action) : m_action(std::move(action))
    {
        QTimer::singleShot(0, &m_context, [this] { Drive(); });
    }

    bool Driven() const { return m_driven; }
    // Whether the hour-glass was up while the dialog was.
    bool CursorWhileUp() const { return m_cursorWhileUp; }

private:
    void Drive()
    {
        QWidget* const modal = QApplication::activeModalWidget();
        auto* const dialog = qobject_cast<T*>(modal);
        if (!dialog) {
            if (modal)
                modal->close();
            return;
        }
        m_cursorWhileUp = QApplication::overrideCursor() != nullptr;
        m_driven = true;
        m_action(*dialog);
    }

    // Ends the pending call with the driver.
    QObject m_context;
    std::function<void(T&)> m_action;
    bool m_driven = false;
    bool m_cursorWhileUp = false;
};

// The user's part in the item dialog: a picture entry (-1 leaves the
// choice alone), a name, then OK or Cancel.
inline std::function<void(TAddAuxDialog&)> AnswerItemDialog(const QString& name, int glyphEntry, bool ok = true)
{
    return [=](TAddAuxDialog& dialog) {
        if (glyphEntry >= 0)
            Child<QComboBox>(dialog, "cmbGlyphs").setCurrentIndex(glyphEntry);
        Child<QLineEdit>(dialog, "txtCategory").setText(name);
        QTest::mouseClick(&Button(dialog, ok ? "CmdOK" : "CmdCancel"), Qt::LeftButton);
    };
}

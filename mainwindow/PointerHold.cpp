#include "mainwindow/PointerHold.h"

#include <QApplication>
#include <QEvent>
#include <QScopeGuard>
#include <QWidget>

#include <utility>

TPointerHold::TPointerHold(QWidget& window) : QObject(&window), m_window(window)
{
    m_quiet.setSingleShot(true);
    connect(&m_quiet, &QTimer::timeout, this, &TPointerHold::tryToEnd);
    // A press may go to any widget of the window, and the release to any
    // widget at all, a button or a menu for one.
    qApp->installEventFilter(this);
}

void TPointerHold::Press()
{
    m_held = true;
    m_quiet.start(QApplication::doubleClickInterval());
}

void TPointerHold::RunWhenFree(std::function<void()> work)
{
    if (m_held)
        m_waiting.push_back(std::move(work));
    else
        work();
}

void TPointerHold::RunHeld(const std::function<void()>& loop)
{
    Press();
    // The loop takes the pointer, and with it the button's release.
    ++m_currentPress;
    ++m_loops;
    // The hold ends no earlier than an interval after the loop has returned.
    const auto returned = qScopeGuard([this] {
        --m_loops;
        Press();
    });
    loop();
}

bool TPointerHold::inWindow(const QObject* object) const
{
    return object->isWidgetType() && static_cast<const QWidget*>(object)->window() == &m_window;
}

bool TPointerHold::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        ++m_currentPress;
        // A press that ends an edit may store what re-sorts the rows.
        if (m_held || inWindow(watched))
            Press();
        break;
    case QEvent::MouseButtonRelease:
        if (m_held)
            m_quiet.start(QApplication::doubleClickInterval());
        break;
    default:
        if (takesThePointer(watched, *event))
            ++m_currentPress;
        break;
    }
    return false;
}

// The button's release goes to the other window then, or nowhere.
bool TPointerHold::takesThePointer(const QObject* watched, const QEvent& event) const
{
    switch (event.type()) {
    // A modal window, or another window the user or a program brings up.
    case QEvent::WindowBlocked:
    case QEvent::WindowDeactivate: return watched == &m_window;
    // A menu grabs the pointer as it shows.
    case QEvent::Show:
        return watched->isWidgetType() && static_cast<const QWidget*>(watched)->windowType() == Qt::Popup;
    default: return false;
    }
}

void TPointerHold::tryToEnd()
{
    // A drag keeps its button down past the interval; the editor a double
    // click opened, and the menu a right click opened, work on the rows as
    // the user saw them.
    if (m_loops > 0 || QGuiApplication::mouseButtons() != Qt::NoButton || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget()) {
        m_quiet.start(QApplication::doubleClickInterval());
        return;
    }
    m_held = false;
    // Work run now may hold the rows again; what it asks then waits its turn.
    std::vector<std::function<void()>> waiting = std::exchange(m_waiting, {});
    for (const auto& work : waiting)
        work();
}

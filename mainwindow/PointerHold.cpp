#include "mainwindow/PointerHold.h"

#include <QApplication>
#include <QEvent>

#include <utility>

TPointerHold::TPointerHold(QObject* parent) : QObject(parent)
{
    m_quiet.setSingleShot(true);
    connect(&m_quiet, &QTimer::timeout, this, &TPointerHold::tryToEnd);
}

void TPointerHold::Press()
{
    if (!m_held) {
        m_held = true;
        // The release may come to any widget, a button or a menu for one.
        qApp->installEventFilter(this);
    }
    m_quiet.start(QApplication::doubleClickInterval());
}

void TPointerHold::RunWhenFree(std::function<void()> work)
{
    if (m_held)
        m_waiting.push_back(std::move(work));
    else
        work();
}

bool TPointerHold::eventFilter(QObject* /*watched*/, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: m_quiet.start(QApplication::doubleClickInterval()); break;
    default: break;
    }
    return false;
}

void TPointerHold::tryToEnd()
{
    // A drag keeps its button down past the interval; the editor a double
    // click opened works on the rows as the user saw them.
    if (QGuiApplication::mouseButtons() != Qt::NoButton || QApplication::activeModalWidget()) {
        m_quiet.start(QApplication::doubleClickInterval());
        return;
    }
    m_held = false;
    qApp->removeEventFilter(this);
    // Work run now may hold the rows again; what it asks then waits its turn.
    std::vector<std::function<void()>> waiting = std::exchange(m_waiting, {});
    for (const auto& work : waiting)
        work();
}

#include "mainwindow/KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

TKeyPreview::TKeyPreview(QWidget& window, TKeyHandler handler)
    : QObject(&window), m_window(window), m_handler(std::move(handler))
{
    qApp->installEventFilter(this);
}

bool TKeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    // A key goes first to the window's focused control (the window itself
    // when none has the focus); an unused key then travels on to the
    // control's parents, which must not see it as another key press.
    QWidget* const firstReceiver = m_window.focusWidget() ? m_window.focusWidget() : &m_window;
    if (watched == firstReceiver && m_handler)
        m_handler(*static_cast<const QKeyEvent*>(event));
    return false;
}

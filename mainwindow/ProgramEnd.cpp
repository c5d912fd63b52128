#include "mainwindow/ProgramEnd.h"

#include "mainwindow/MainForm.h"
#include "mainwindow/TerminationSignals.h"

#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>

TProgramEnd::TProgramEnd(TTodoMainForm& form, const TTerminationSignals& termination) : m_form(form)
{
    // exit, not quit: quit would ask every window to close once more, and the
    // main window hidden in the notification area, or asking "Quit?", would
    // refuse and keep the program running. The window's destruction after
    // the event loop writes the settings and closes the database.
    connect(
        &form, &TTodoMainForm::FormClosed, this,
        [this] {
            m_requested = true;
            QCoreApplication::exit(0);
        },
        Qt::QueuedConnection);
    connect(&termination, &TTerminationSignals::TerminationRequested, &form, &TTodoMainForm::EndSession);
    if (auto* const application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::commitDataRequest, &form,
                [&form](QSessionManager&) { form.SaveSession(); });
        application->installEventFilter(this);
    }
}

// The quit event would close every window, which asks "Quit?" or hides the
// main window in the notification area: the end of the login takes the
// session's road instead.
bool TProgramEnd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
        m_form.EndSession();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

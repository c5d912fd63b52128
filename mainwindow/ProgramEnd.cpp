#include "mainwindow/ProgramEnd.h"

#include "mainwindow/MainForm.h"
#include "mainwindow/TerminationSignals.h"

#include <QGuiApplication>
#include <QSessionManager>

void ConnectProgramEnd(TTodoMainForm& form, const TTerminationSignals& termination)
{
    // exit, not quit: quit would ask every window to close once more, and the
    // main window hidden in the notification area, or asking "Quit?", would
    // refuse and keep the program running. The window's destruction after
    // the event loop writes the settings and closes the database.
    QObject::connect(&form, &TTodoMainForm::FormClosed, qApp, [] { QCoreApplication::exit(0); },
                     Qt::QueuedConnection);
    QObject::connect(&termination, &TTerminationSignals::TerminationRequested, &form, &TTodoMainForm::EndSession);
    if (auto* const application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QObject::connect(application, &QGuiApplication::commitDataRequest, &form,
                         [&form](QSessionManager&) { form.EndSession(); });
}

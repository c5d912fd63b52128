#include "mainwindow/MainForm.h"

#include <QtGlobal>

#include <exception>

void TTodoMainForm::EndSession()
{
    FSessionEnding = true;
    // Nobody is there to answer a message box at a logout: a failure goes to
    // the log, and the program still ends so the settings get written.
    try {
        StoreNotesBeingTyped();
    } catch (const std::exception& error) {
        qWarning("Notes not stored at the end of the session: %s", error.what());
    } catch (...) {
        qWarning("Notes not stored at the end of the session.");
    }
    emit FormClosed();
}

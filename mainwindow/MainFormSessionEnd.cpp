#include "mainwindow/MainForm.h"

#include <QtGlobal>

#include <exception>

void TTodoMainForm::EndSession()
{
    FSessionEnding = true;
    // Nobody is there to answer a message box at a logout: a failure goes to
    // the log, and the program still ends so the settings get written.
    try {
        FinishUserInput();
    } catch (const std::exception& error) {
        qWarning("What was being typed was not stored at the end of the session: %s", error.what());
    } catch (...) {
        qWarning("What was being typed was not stored at the end of the session.");
    }
    emit FormClosed();
}

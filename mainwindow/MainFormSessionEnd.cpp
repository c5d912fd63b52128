/*
 * Stores what the user was typing when the desktop session ends or is saved. Ending also sets
 * FSessionEnding and emits FormClosed.
 */
#include "mainwindow/MainForm.h"

#include <QtGlobal>

#include <exception>

void TTodoMainForm::EndSession()
{
    FSessionEnding = true;
    // The program still ends, so the settings get written.
    FinishUserInputForSession("at the end of the session");
    emit FormClosed();
}

void TTodoMainForm::SaveSession()
{
    FinishUserInputForSession("when the session was saved");
}

void TTodoMainForm::FinishUserInputForSession(const char* moment) noexcept
{
    // Every exception stops here and becomes a warning naming the moment, since the function is
    // noexcept.
    try {
        FinishUserInput();
    } catch (const std::exception& error) {
        qWarning("What was being typed was not stored %s: %s", moment, error.what());
    } catch (...) {
        qWarning("What was being typed was not stored %s.", moment);
    }
}

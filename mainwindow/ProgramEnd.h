#pragma once

#include <QObject>

class TTerminationSignals;
class TTodoMainForm;

// How the running program ends: once the main window has closed (its close
// query has been answered, the notes stored), and in the same order without
// the quit question when the desktop session ends - a termination signal, or
// the end of the login, which the session manager's "die" brings as the
// application's quit event. The session manager's requests to save come
// more often than the login ends (checkpoints, logouts that get cancelled):
// they store what is typed, and the program goes on.
class TProgramEnd : public QObject {
    Q_OBJECT
public:
    TProgramEnd(TTodoMainForm& form, const TTerminationSignals& termination);

    // Whether the end was asked for. One asked for before the event loop
    // runs - a signal while a start-up message box was open - cannot end a
    // loop: the program ends as soon as its start-up is done.
    bool Requested() const { return m_requested; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TTodoMainForm& m_form;
    bool m_requested = false;
};

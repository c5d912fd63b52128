#pragma once

#include <QObject>

class TTerminationSignals;
class TTodoMainForm;

// How the running program ends: once the main window has closed (its close
// query has been answered, the notes stored), and in the same order without
// the quit question when the desktop session ends - a termination signal or
// the session manager's request to save.
class TProgramEnd : public QObject {
    Q_OBJECT
public:
    TProgramEnd(TTodoMainForm& form, const TTerminationSignals& termination);

    // Whether the end was asked for. One asked for before the event loop
    // runs - a signal while a start-up message box was open - cannot end a
    // loop: the program ends as soon as its start-up is done.
    bool Requested() const { return m_requested; }

private:
    bool m_requested = false;
};

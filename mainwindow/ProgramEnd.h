#pragma once

class TTerminationSignals;
class TTodoMainForm;

// How the running program ends: once the main window has closed (its close
// query has been answered, the notes stored), and in the same order without
// the quit question when the desktop session ends - a termination signal or
// the session manager's request to save.
void ConnectProgramEnd(TTodoMainForm& form, const TTerminationSignals& termination);

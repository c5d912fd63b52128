#pragma once

#include <QString>

// Starting the program when the user logs on, through a per-user autostart
// entry (~/.config/autostart/vantrel.desktop): the program's launcher entry,
// the one installed for the desktop's menus, naming the program's path.

// Enable writes the entry for the running program; it throws
// std::runtime_error, naming the file, when the entry cannot be written.
// Disable removes the entry and never throws; no entry is no error.
void SetRunAtStartup(bool enable);
void SetRunAtStartup(bool enable, const QString& programPath);

// Where the autostart entry lives.
QString RunAtStartupEntryPath();

// The Exec= value that starts exactly programPath: quoted as one argument,
// with the characters that are special inside quotes, the '%' of field codes
// and the backslashes of the file's string escapes all escaped.
QString DesktopExecValue(const QString& programPath);

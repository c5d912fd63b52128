#pragma once

#include <QString>

// Rules for the folders that hold the database and its backups.

// Whether two folder names mean the same folder. Names are compared exactly
// (the file system tells case apart) after "." and ".." parts, doubled
// separators and a trailing separator are removed.
bool SameFolder(const QString& first, const QString& second);

// The folder as a clean absolute path. An empty or relative name raises
// EOwnHandledError naming the folder's role ("database folder"): taken as
// it is, it would point at wherever the program happened to be started.
QString RequireAbsoluteFolder(const QString& folder, const QString& role);

// At start-up, before the database is opened: a relative database folder in
// the settings file would open a new, empty database under whatever folder
// the program was started from. Raises EOwnHandledError naming the folder
// and the settings file instead.
void RequireFullDatabaseFolder(const QString& folder, const QString& settingsFile);

// At start-up, before the database is opened: a database folder that the
// user chose and that is not there - a drive not mounted, a network share
// not connected - would get a new, empty database, which the drive would
// hide again once it is back. Raises EOwnHandledError naming the folder,
// what is wrong with it (missing, a file, or out of reach for this user)
// and the settings file instead. Only the default folder is made as needed.
void RequireChosenDatabaseFolder(const QString& folder, bool chosen, const QString& settingsFile);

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

#pragma once

#include <QString>

struct TTdAppOptions;

// The files that make up the database and its backups: in the database
// folder the database, its journals and its locks; in the backup folder the
// backup zips and the files a backup works with. A file the program writes
// on the user's command (an export, a printout to a file) never goes over
// one of them: written there, it destroys the tasks, and even a check that
// opens the database file drops the locks SQLite holds on it.

// Whether writing to path would write into one of those files, however the
// path is spelled: another spelling of a folder, a symbolic link, or a hard
// link of an existing file. Nothing here opens a file.
bool IsDatabaseOwnFile(const QString& path, const QString& databaseFolder, const QString& backupFolder);

// What the user is told when path is one of the files of the options'
// database and backup folders; empty when the file may be written.
QString DatabaseOwnFileRefusal(const QString& path, const TTdAppOptions& options);

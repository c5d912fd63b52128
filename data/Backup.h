#pragma once

#include <QString>
#include <QStringList>

class TBackupMark;
class TNexusDbHandler;
class TTdAppOptionsHandler;

// What one call of BackupDatabase did.
struct TBackupResult {
    enum TKind { AlreadyMadeToday, Made, Failed };
    TKind Kind = AlreadyMadeToday;
    // The reason of a failure, for the user; empty unless Kind is Failed.
    QString BackupFailureMsg;
};

// The daily backup: a zip named by the local date ("2026-12-13_Vyk.zip") in
// the backup folder, holding a consistent copy of the database and the
// settings file under their bare names. Another database that backs up into
// the same folder keeps its zip of the day, as does any other file of that
// name: this one then takes the next number ("2026-12-13_Vyk_2.zip").
// Whether a backup is wanted at all (first run, automatic backup, converted
// data) is the caller's decision.
// Every name the backup gives a file in its folder, as wildcard patterns:
// the day's zips, the lock it holds and the files it works on.
QStringList BackupFileNamePatterns();

class TDatabaseBackup {
public:
    // The database must be open: the copy is read through its connection.
    TDatabaseBackup(TNexusDbHandler& db, TTdAppOptionsHandler& options);

    // Makes the backup unless LastBackup already names today. This
    // database's own zip of the day is extended, entries of the same name
    // replaced; a zip it cannot tell for its own is never touched. LastBackup
    // becomes the present time ("yyyy-MM-dd hh:mm") only after the zip is
    // complete. Never raises: a failure leaves every zip as it was and
    // comes back as the result's message.
    TBackupResult BackupDatabase();

private:
    void WriteZip(const QString& zipPath, const QString& databaseCopy, TBackupMark& mark) const;

    TNexusDbHandler& m_db;
    TTdAppOptionsHandler& m_options;
};

#pragma once

#include <QString>

class TNexusDbHandler;
class TTdAppOptionsHandler;

// Moves the database files to the folder the options name, while the
// program runs: the handler is closed, the files copied, and the same
// handler reopened, so everything that holds it keeps working.
class TDatabaseMove {
public:
    TDatabaseMove(TNexusDbHandler& db, TTdAppOptionsHandler& options);

    // Moves the files of DbFile::All from OldFolder to the options'
    // DatabaseFolder. busy is set for the whole call (no timer pass may use
    // the closed database) and cleared at its end, whatever happens.
    //
    // On success the handler is open on the new folder and the old files
    // are renamed "<name>.obsolete" (numbered when an earlier move left that
    // name taken). The settings file names the new folder before the first
    // old file is renamed, so a crash at any moment leaves the file naming a
    // folder that holds the whole database. Folders that are the same after
    // cleaning leave everything as it is.
    //
    // Raises EOwnHandledError or EDatabaseError with the reason: an empty or
    // relative folder, a new folder that cannot be created or is in use, a
    // database file already there ("The file <path> already exists.
    // Database will not be moved"), a copy that fails, or a settings file
    // that cannot be written. Then DatabaseFolder
    // is OldFolder again, the handler is open there, the old files are
    // untouched and the copies this call made are removed.
    void MoveDatabase(const QString& OldFolder, bool& busy);

private:
    TNexusDbHandler& m_db;
    TTdAppOptionsHandler& m_options;
};

// At start-up, before the database is opened (which would create an empty
// one): a folder without "Vantrel.db" but with a database an earlier move
// retired there is most likely a folder the settings name by mistake.
// Raises EOwnHandledError naming the folder, the retired file and the
// settings file, instead of letting the program start with no tasks.
void RequireDatabaseNotMovedAway(const QString& folder, const QString& settingsFile);

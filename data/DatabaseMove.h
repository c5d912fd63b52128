#pragma once

#include <QString>

#include <functional>
#include <memory>

class TNexusDbHandler;
class TTdAppOptionsHandler;
struct TDatabasePlace;

// The steps of a move, in the order they are made, for a caller that
// watches it.
enum class TMoveStep {
    OldClosed,      // the handler is closed; the old and the new folder are both locked
    Copied,         // the files are in the new folder
    OpenedAtTarget, // the handler works on the new folder; the old one is still locked
    Retired,        // the old files are renamed; the old folder is let go right after
    ReturnedToOld,  // a failed move: the handler is back on the old folder, the copies still there
};
using TMoveObserver = std::function<void(TMoveStep)>;

// Moves the database files to the folder the options name, while the
// program runs: the handler is closed, the files copied, and the same
// handler reopened, so everything that holds it keeps working.
//
// No other process can open either folder's database during the move:
// the new folder is locked before it is looked at and the handler takes
// that lock over, and the old folder stays locked until its files are
// retired, or until the handler has taken its lock back after a failure.
class TDatabaseMove {
public:
    // observer, when given, is told of every step as it is made.
    TDatabaseMove(TNexusDbHandler& db, TTdAppOptionsHandler& options, TMoveObserver observer = {});

    // Moves the files of DbFile::All from Old's folder to the options'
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
    // relative folder, the old folder under another name, a new folder that
    // cannot be created or is in use, a database file already there ("The
    // file <path> already exists. Database will not be moved"), a copy or
    // an opening that fails, or a settings file that cannot be written.
    // Then the options say where the database is as Old says it
    // (SpecialDbLocation and DatabaseFolder), the handler is open there, the
    // old files are untouched, and what this call made in the new folder -
    // the copies, their journals, the folders it created - is removed.
    void MoveDatabase(const TDatabasePlace& Old, bool& busy);

private:
    TNexusDbHandler& m_db;
    TTdAppOptionsHandler& m_options;
    TMoveObserver m_observer;
};

// Opens the database at start-up. A folder without "Vantrel.db" but with a
// database an earlier move retired there is most likely a folder the
// settings name by mistake: raises EOwnHandledError naming the folder, the
// retired file and the settings file, instead of making an empty database
// and starting with no tasks. The folder is locked before it is looked at:
// while another copy moves the database out of it, the folder is in use,
// and once that move is over it holds only the retired files.
std::unique_ptr<TNexusDbHandler> OpenDatabaseNotMovedAway(const QString& folder, const QString& settingsFile);

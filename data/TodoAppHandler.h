#pragma once

#include "data/AppOptions.h"
#include "data/AuxHandler.h"
#include "data/LookupKind.h"
#include "data/TodoHandler.h"

#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>

class ITodoAppHost;
class QTimer;
class TNexusDbHandler;

// The start-up services that live in modules of their own; the program
// wires both, there is no default.
struct TTodoAppServices {
    // Makes the day's backup of the open database and the settings file,
    // unless one was made today. Gives the failure text, empty when none.
    std::function<QString(TNexusDbHandler& db, TTdAppOptionsHandler& options)> BackupDatabase;
    // Imports the older version's data files from the folder into the
    // database, once; throws when the import fails.
    std::function<void(TNexusDbHandler& db, const QString& oldDataFolder)> ConvertOldData;

    // The program's own backup and conversion.
    static TTodoAppServices Standard();
};

// Where the settings file is, and how it was found.
struct TSettingsFileLocation {
    QString FileName;
    // The file was there before this run (here or under the older company folder).
    bool Existed = false;
    // It is the per-user copy of the older company folder's file, made on
    // this start or an earlier one (the older file still lies there): the
    // older version's data lie beside that file until they are converted.
    bool Migrated = false;
};

// The settings file name, beside the program and in the settings folder.
inline constexpr char SettingsFileName[] = "orvex.ini";
// The company folder of the older version's settings, and of this one's.
inline constexpr char OlderCompanyName[] = "Kestrove";
inline constexpr char CompanyName[] = "Dunmoor";
// The tree image of a link without a file type.
inline constexpr int LinkWithoutExtensionImage = 57;

// The settings file beside the program, else in the settings folder, else
// copied there from the same place under the older company folder (a new
// path with Existed false when there is none). Raises EOwnHandledError when
// the copy fails.
TSettingsFileLocation FindSettingsFile(const QString& programFolder, const QString& appDataFolder);

// The path with its company folder (the last folder named "Dunmoor", in any
// case) renamed to the older company's; the path unchanged when it has none.
QString OlderCompanyPath(const QString& path);

// The settings of the older version numbered lookup items differently: moves
// the defaults and filter lists that the settings file held onto the
// identifiers the conversion gives. A value the file did not hold is this
// version's default and stays as it is.
void ShiftConvertedIdentifiers(TTdAppOptionsHandler& options);

// The one object that holds the program's data at run time: the settings,
// the database, the five lookup tables, the tasks shown (live or archived),
// the 20-second timer pass and the icons of task links.
//
// Construction makes only the timer (stopped) and the empty extension list;
// Start runs the start-up sequence and starts the timer as its last step, so
// no timer pass meets a half-built object. The settings are written at
// destruction only after a complete start-up.
class TTodoAppHandler {
public:
    static constexpr int TimerInterval = 20000; // milliseconds

    TTodoAppHandler(ITodoAppHost& host, TTodoAppServices services);
    // Writes the settings (SaveOnExit); an error is handed to the host.
    ~TTodoAppHandler();
    TTodoAppHandler(const TTodoAppHandler&) = delete;
    TTodoAppHandler& operator=(const TTodoAppHandler&) = delete;

    // A started object, or the exception that ended its start-up (nothing is
    // saved then). Throws std::invalid_argument when a service is missing.
    static std::unique_ptr<TTodoAppHandler> Create(ITodoAppHost& host, TTodoAppServices services);

    // The start-up sequence: settings, database, backup, conversion, lookup
    // tables, tasks, archive table and link icons. Needs InitFolders to have run.
    void Start();
    bool Started() const { return FStarted; }

    // Copies of the whole options record, out and back.
    void GetOptions(TTdAppOptions& Options) const;
    void SetOptions(const TTdAppOptions& Options);

    // Frees the tasks held and loads those of the archive table (Archived) or
    // of the live table. A failed load leaves the new, partly loaded handler.
    void SwitchArchiveView(bool Archived);
    // Moves every completed task tree into the archive table; gives how many tasks moved.
    int ArchiveDoneTasks();

    // Writes every task of the open table to a text file (see TodoExport.h).
    void ExportToCsv(const QString& FileName) const;
    // Moves the database files from Old's folder to the options'
    // DatabaseFolder, holding the busy flag; on failure everything stays in
    // the old folder and the options say so as Old does.
    void MoveDatabase(const TDatabasePlace& Old);

    // The lookup handler of a kind.
    TAuxHandler& LookupHandler(TLookupKind kind) const;
    // Deletes an unprotected lookup item whole: in one transaction its live
    // and archived tasks move to item 1 and the row goes; after the commit
    // the tasks in memory follow, the item leaves the filter lists of its
    // kind and a default that named it becomes 1. False, changing nothing,
    // for a protected or unknown identifier.
    bool DeleteLookupItem(TLookupKind kind, std::int32_t id);

    // The tree image of a task's link: -1 without a link, 57 without a file
    // type, else the icon of its extension (-1 when it has none).
    int GetAssociationImageIndex(const TTodo& Todo) const;
    // Gives the link's extension its icon when it has none yet.
    void AddAssociationIcon(const TTodo& Todo);
    // The image index of the file's icon in the tree images; -1 when there is
    // none or it cannot be read.
    int AddFileIcon(const QString& FileName);
    void BuildAssociationIcons();

    // Writes every setting with the main window's bounds, when start-up
    // completed and there is a main window.
    void SaveOnExit();

    // The timer pass: reminders, then the instances of recurring templates.
    // Does nothing while busy; errors go to the host, never out of here.
    void TimerTick() noexcept;
    // Shows the reminder window for every due task, in list order.
    void CheckReminders();
    // Makes the due instances of the live templates, whichever tasks are
    // shown, and refreshes the tree when the shown tasks gained some.
    void CreateDueTemplateInstances();

    // Freed in the reverse of this order: the tasks and lookup tables before
    // the database they use.
    std::map<QString, int> FExtensionIcons; // upper-case extension -> tree image index or -1
    std::unique_ptr<QTimer> FTimer;
    std::unique_ptr<TTdAppOptionsHandler> FOptions;
    std::unique_ptr<TNexusDbHandler> FNexusDb;
    std::unique_ptr<TAuxHandler> Categories;
    std::unique_ptr<TAuxHandler> Resources;
    std::unique_ptr<TTypeHandler> Types;
    std::unique_ptr<TPriorityHandler> Priorities;
    std::unique_ptr<TStatusHandler> Status;
    // A TArchiveHandler while the archived tasks are shown.
    std::unique_ptr<TTodoHandler> FTodos;
    // While set, the timer pass does nothing (a task editor or the database move is open).
    bool FBusy = false;

private:
    void RunBackup();
    void ConvertOldDataOnce(const TSettingsFileLocation& settings);
    void LoadTables();
    void ReportError(const std::exception& error) noexcept;
    // Reports a failed timer pass unless it is the fault the last pass reported.
    void ReportTimerFault(const std::exception& error) noexcept;

    ITodoAppHost& FHost;
    TTodoAppServices FServices;
    bool FStarted = false;
    // The fault that ended the last timer pass, already reported; empty after a pass went through.
    std::string FTimerFault;
};

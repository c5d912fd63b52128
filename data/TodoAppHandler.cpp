/*
 * Runs the program's start-up and then holds and serves its data for the rest of the run. Start
 * finds the settings file (beside the program, else per user, else copied from the older company
 * folder), loads the options and checks the database folder. It then opens the database, takes the
 * backup, converts the older version's data once, loads the lookup tables and tasks, collects link
 * icons and starts the timer as its final step. Later calls switch between live and archived
 * tasks, delete lookup items together with their filter and default entries, export and move the
 * database. Destruction stops the timer and writes the settings only when Start got to its end.
 */
#include "data/TodoAppHandler.h"

#include "data/Backup.h"
#include "data/DatabaseFiles.h"
#include "data/DatabaseMove.h"
#include "data/DefaultDatabaseFolder.h"
#include "data/OldDataConversion.h"
#include "data/TodoExport.h"
#include "data/DbTransaction.h"
#include "data/NexusDbHandler.h"
#include "data/TodoAppHost.h"
#include "library/core/FileHelpers.h"
#include "library/core/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

// Shows a start-up phase on the splash window and brings back the text
// shown before when the phase ends, however it ends.
class TSplashPhase {
public:
    TSplashPhase(ITodoAppHost& host, const QString& text) : m_host(host) { m_host.SetSplashStatus(text); }
    // The destructor also runs while an exception unwinds, so a phase that throws still leaves the
    // splash status empty.
    ~TSplashPhase() { m_host.SetSplashStatus(QString()); }
    TSplashPhase(const TSplashPhase&) = delete;
    TSplashPhase& operator=(const TSplashPhase&) = delete;

private:
    ITodoAppHost& m_host;
};

// The settings that hold lookup identifiers, by key and kind.
struct TShiftedDefault {
    const char* Key;
    // A pointer to member lets one loop in ShiftConvertedIdentifiers read and write each option
    // field by its key; a setting that holds lookup identifiers but has no entry in these tables
    // keeps the older numbering after conversion.
    std::int32_t TTdAppOptions::*Field;
    TLookupKind Kind;
};
struct TShiftedList {
    const char* Key;
    TCardinalDynArray TTdAppOptions::*Field;
    TLookupKind Kind;
};

constexpr TShiftedDefault ShiftedDefaults[] = {
    {"DefaultCategoryIndex", &TTdAppOptions::DefaultCategoryIndex, TLookupKind::Category},
    {"DefaultResourceIndex", &TTdAppOptions::DefaultResourceIndex, TLookupKind::Resource},
    {"DefaultPriority", &TTdAppOptions::DefaultPriority, TLookupKind::Priority},
    {"DefaultType", &TTdAppOptions::DefaultType, TLookupKind::Type},
    {"DefaultStatus", &TTdAppOptions::DefaultStatus, TLookupKind::Status},
};

constexpr TShiftedList ShiftedLists[] = {
    {"FilterStatus", &TTdAppOptions::FilterStatus, TLookupKind::Status},
    {"FilterPriority", &TTdAppOptions::FilterPriority, TLookupKind::Priority},
    {"FilterType", &TTdAppOptions::FilterType, TLookupKind::Type},
    {"FilterCategoryIncl", &TTdAppOptions::FilterCategoryIncl, TLookupKind::Category},
    {"FilterCategoryExcl", &TTdAppOptions::FilterCategoryExcl, TLookupKind::Category},
    {"FilterResourceIncl", &TTdAppOptions::FilterResourceIncl, TLookupKind::Resource},
    {"FilterResourceExcl", &TTdAppOptions::FilterResourceExcl, TLookupKind::Resource},
};

// Removes every copy of the identifier, not just the first: list {3, 5, 3} with id 3 becomes {5}.
// The id is cast to the list's unsigned element type before comparing.
void RemoveIdentifier(TCardinalDynArray& list, std::int32_t id)
{
    std::erase(list, static_cast<std::uint32_t>(id));
}

// Example: a default of 4 becomes UnknownLookupID when item 4 is deleted; a default of 2 stays 2.
void ResetDefault(std::int32_t& defaultID, std::int32_t deletedID)
{
    if (defaultID == deletedID)
        defaultID = UnknownLookupID;
}

// A deleted lookup item leaves the filter lists of its kind, and a default
// that named it falls back to "-- unknown --".
void ForgetLookupItem(TTdAppOptions& options, TLookupKind kind, std::int32_t id)
{
    // Category and Resource each have an include and an exclude list, while Type, Priority and
    // Status have one list each; every kind also has one default.
    switch (kind) {
    case TLookupKind::Category:
        RemoveIdentifier(options.FilterCategoryIncl, id);
        RemoveIdentifier(options.FilterCategoryExcl, id);
        ResetDefault(options.DefaultCategoryIndex, id);
        break;
    case TLookupKind::Resource:
        RemoveIdentifier(options.FilterResourceIncl, id);
        RemoveIdentifier(options.FilterResourceExcl, id);
        ResetDefault(options.DefaultResourceIndex, id);
        break;
    case TLookupKind::Type:
        RemoveIdentifier(options.FilterType, id);
        ResetDefault(options.DefaultType, id);
        break;
    case TLookupKind::Priority:
        RemoveIdentifier(options.FilterPriority, id);
        ResetDefault(options.DefaultPriority, id);
        break;
    case TLookupKind::Status:
        RemoveIdentifier(options.FilterStatus, id);
        ResetDefault(options.DefaultStatus, id);
        break;
    }
}

} // namespace

// The file beside the program wins, and Migrated stays false in that case. Otherwise Migrated is
// worked out even when the per-user file already exists, so it stays true on later starts for as
// long as the older file still lies there.
TSettingsFileLocation FindSettingsFile(const QString& programFolder, const QString& appDataFolder)
{
    TSettingsFileLocation location;
    const QString besideProgram = FolderWithSeparator(programFolder) + QLatin1String(SettingsFileName);
    if (QFileInfo(besideProgram).isFile()) {
        location.FileName = besideProgram;
        location.Existed = true;
        return location;
    }
    location.FileName = FolderWithSeparator(appDataFolder) + QLatin1String(SettingsFileName);
    const QString older = OlderCompanyPath(location.FileName);
    // When the path holds no company folder, OlderCompanyPath gives it back unchanged, and the
    // inequality test keeps Migrated false.
    location.Migrated = older != location.FileName && QFileInfo(older).isFile();
    if (QFileInfo(location.FileName).isFile()) {
        location.Existed = true;
    } else if (location.Migrated) {
        CopyFileStream(older, location.FileName);
        location.Existed = true;
    }
    return location;
}

QString OlderCompanyPath(const QString& path)
{
    // Splits only on '/', so backslash separators are not seen. The search runs from the last part
    // back, so only the innermost match changes: in "a/C/b/C/orvex.ini", with C the company name,
    // only the second C is renamed.
    QStringList parts = path.split(QLatin1Char('/'));
    for (qsizetype i = parts.size() - 1; i >= 0; --i) {
        if (parts[i].compare(QLatin1String(CompanyName), Qt::CaseInsensitive) == 0) {
            parts[i] = QLatin1String(OlderCompanyName);
            return parts.join(QLatin1Char('/'));
        }
    }
    return path;
}

// Only the keys the settings file actually held are shifted. List values are cast to signed for
// ShiftOldLookupID and back to unsigned for storage.
void ShiftConvertedIdentifiers(TTdAppOptionsHandler& options)
{
    // The same shift as the conversion gives the older version's tasks.
    for (const TShiftedDefault& setting : ShiftedDefaults)
        if (options.ConvertedSettingRead(QLatin1String(setting.Key))) {
            std::int32_t& id = options.Options.*setting.Field;
            id = ShiftOldLookupID(setting.Kind, id);
        }
    for (const TShiftedList& setting : ShiftedLists)
        if (options.ConvertedSettingRead(QLatin1String(setting.Key)))
            for (std::uint32_t& id : options.Options.*setting.Field)
                id = static_cast<std::uint32_t>(ShiftOldLookupID(setting.Kind, static_cast<std::int32_t>(id)));
}

// Missing services fail here, before any start-up work is done. The timer is used as the
// connection's context, so the lambda that captures this goes away with the timer; the timer stays
// stopped until Start.
TTodoAppHandler::TTodoAppHandler(ITodoAppHost& host, TTodoAppServices services)
    : FTimer(std::make_unique<QTimer>()), FHost(host), FServices(std::move(services))
{
    if (!FServices.BackupDatabase || !FServices.ConvertOldData)
        throw std::invalid_argument("the application object needs its backup and conversion services");
    FTimer->setInterval(TimerInterval);
    QObject::connect(FTimer.get(), &QTimer::timeout, FTimer.get(), [this] { TimerTick(); });
}

TTodoAppHandler::~TTodoAppHandler()
{
    // Stopping first keeps a timer pass from running during the save. A destructor must not throw,
    // so every error goes to ReportError, and an exception that is not a std::exception gets a
    // generic message.
    FTimer->stop();
    try {
        SaveOnExit();
    } catch (const std::exception& error) {
        ReportError(error);
    } catch (...) {
        ReportError(std::runtime_error("The settings could not be saved."));
    }
}

std::unique_ptr<TTodoAppHandler> TTodoAppHandler::Create(ITodoAppHost& host, TTodoAppServices services)
{
    // When Start throws, the unique_ptr destroys the object; FStarted is still false, so its
    // destructor saves nothing.
    auto app = std::make_unique<TTodoAppHandler>(host, std::move(services));
    app->Start();
    return app;
}

void TTodoAppHandler::Start()
{
    // FOptions is set early in Start, so even a start-up that failed partway cannot be repeated on
    // the same object.
    if (FStarted || FOptions)
        throw std::logic_error("the application object starts once");
    if (AppDataFolder.isEmpty() || DocumentsFolder.isEmpty())
        throw std::logic_error("the per-user folders must be set before the application object starts");

    const TSettingsFileLocation settings = FindSettingsFile(FHost.ProgramFolder(), AppDataFolder);
    FOptions = std::make_unique<TTdAppOptionsHandler>(settings.FileName,
                                                      TTdOptionsContext{FHost.PrimaryScreenSize(), DocumentsFolder});
    FOptions->LoadFromIni(FHost.HasSpeechVoice());
    if (const QString notice = SettleDefaultDatabaseFolder(*FOptions); !notice.isEmpty())
        FHost.DatabaseFolderMsg(notice);

    const QString& databaseFolder = FOptions->Options.DatabaseFolder;
    // Both folder checks run before the database is opened, so a bad folder stops the start-up
    // before any file is touched.
    RequireFullDatabaseFolder(databaseFolder, settings.FileName);
    const bool chosenFolder = FOptions->Options.SpecialDbLocation && !SameFolder(databaseFolder, DocumentsFolder);
    RequireChosenDatabaseFolder(databaseFolder, chosenFolder, settings.FileName);
    // The backup copies from the open connection, so the database is opened first.
    FNexusDb = OpenDatabaseNotMovedAway(databaseFolder, settings.FileName);
    const TTdAppOptions& options = FOptions->Options;
    // No backup is taken on the first run, or while the conversion is still pending, so the
    // database is backed up only once it holds converted data.
    if (!options.FirstTime && options.AutoBackup && options.Converted)
        RunBackup();
    if (!options.Converted)
        ConvertOldDataOnce(settings);

    FHost.SetSplashStatus(QStringLiteral("Reading data.."));
    LoadTables();
    BuildAssociationIcons();
    FHost.SetSplashStatus(QString());

    // FStarted is set just before the timer starts, after every step that can throw, so SaveOnExit
    // and the timer only ever see a complete object.
    FStarted = true;
    FTimer->start();
}

void TTodoAppHandler::RunBackup()
{
    const TSplashPhase phase(FHost, QStringLiteral("Backuping data..."));
    // A failed backup never stops the start-up; the main window reports it afterwards.
    QString failure;
    // Only std::exception is turned into a failure text; any other thrown type still ends Start.
    try {
        failure = FServices.BackupDatabase(*FNexusDb, *FOptions);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!failure.isEmpty())
        FHost.BackupFailureMsg(failure);
}

void TTodoAppHandler::ConvertOldDataOnce(const TSettingsFileLocation& settings)
{
    TTdAppOptions& options = FOptions->Options;
    // Settings copied from the older company folder point at the older
    // version's data there as long as the database stays in the default
    // place, on every start until the conversion has succeeded.
    const QString oldDataFolder = settings.Migrated && SameFolder(options.DatabaseFolder, DocumentsFolder)
                                      ? OlderCompanyPath(AppDataFolder)
                                      : options.DatabaseFolder;
    // A start that ended between the conversion's commit and the settings
    // write left the converted tables behind: converting again would stop
    // at the first of them at every start from then on.
    if (!OldDataAlreadyConverted(*FNexusDb, oldDataFolder)) {
        const TSplashPhase phase(FHost, QStringLiteral("Converting old data..."));
        FServices.ConvertOldData(*FNexusDb, oldDataFolder);
    }
    // Converted is set in memory first, and SaveConverted then writes it together with any shifted
    // identifiers.
    options.Converted = true;
    // Settings that lost their conversion mark may hold this version's
    // identifiers already: a start that got as far as loading the tables
    // (only loading makes the status table) shifted and marked them. Before
    // that, they are the older version's when they were copied from its
    // folder or came with its data, converted in this start or in one that
    // ended before noting so.
    const bool olderSettings =
        !FNexusDb->TableExists(QLatin1String(LookupTableDef(TLookupKind::Status).TableName)) &&
        (settings.Migrated || OldDataAlreadyConverted(*FNexusDb, oldDataFolder));
    if (settings.Existed && olderSettings) {
        options.BackupFolder = options.DatabaseFolder;
        ShiftConvertedIdentifiers(*FOptions);
    }
    FOptions->SaveConverted();
}

// The lookup tables are loaded before the tasks. The archive table is created only when it is
// missing, so later archive views and the lookup reset in the archive table find it.
void TTodoAppHandler::LoadTables()
{
    TNexusDbHandler& db = *FNexusDb;
    Categories = std::make_unique<TAuxHandler>(db, TLookupKind::Category);
    Categories->Load();
    Resources = std::make_unique<TAuxHandler>(db, TLookupKind::Resource);
    Resources->Load();
    Types = std::make_unique<TTypeHandler>(db);
    Types->Load();
    Priorities = std::make_unique<TPriorityHandler>(db);
    Priorities->Load();
    Status = std::make_unique<TStatusHandler>(db);
    Status->Load();

    FTodos = std::make_unique<TTodoHandler>(db);
    FTodos->LoadAll();

    if (!db.TableExists(QLatin1String(TodoTable::Archive)))
        TArchiveHandler(db).CreateTable();
}

void TTodoAppHandler::GetOptions(TTdAppOptions& Options) const
{
    Options = FOptions->Options;
}

void TTodoAppHandler::SetOptions(const TTdAppOptions& Options)
{
    FOptions->Options = Options;
}

void TTodoAppHandler::SwitchArchiveView(bool Archived)
{
    // The old handler is freed before the new one loads, so both task lists are never held in
    // memory at once.
    FTodos.reset();
    if (Archived)
        FTodos = std::make_unique<TArchiveHandler>(*FNexusDb);
    else
        FTodos = std::make_unique<TTodoHandler>(*FNexusDb);
    FTodos->LoadAll();
}

int TTodoAppHandler::ArchiveDoneTasks()
{
    return FTodos->ArchiveAllCompleted();
}

TAuxHandler& TTodoAppHandler::LookupHandler(TLookupKind kind) const
{
    switch (kind) {
    case TLookupKind::Category: return *Categories;
    case TLookupKind::Resource: return *Resources;
    case TLookupKind::Type: return *Types;
    case TLookupKind::Priority: return *Priorities;
    case TLookupKind::Status: return *Status;
    }
    // Reached only for a value outside the five enumerators.
    throw std::invalid_argument("unknown lookup kind");
}

bool TTodoAppHandler::DeleteLookupItem(TLookupKind kind, std::int32_t id)
{
    TAuxHandler& lookup = LookupHandler(kind);
    TNexusDbHandler& db = *FNexusDb;
    // The callback gets the column prefix and the old identifier, and resets that column in both
    // the live and the archive table. The memory and options updates below run only after Delete
    // reports success.
    const bool deleted = lookup.Delete(id, [&db](const QString& prefix, std::int32_t oldID) {
        TTodoHandler::DbResetLookupInTable(db, QLatin1String(TodoTable::Live), prefix, oldID);
        TTodoHandler::DbResetLookupInTable(db, QLatin1String(TodoTable::Archive), prefix, oldID);
    });
    if (!deleted)
        return false;
    FTodos->ResetLookupInMemory(lookup.Prefix, id);
    ForgetLookupItem(FOptions->Options, kind, id);
    return true;
}

// Examples: "plan.pdf" looks up "PDF" in FExtensionIcons; "notes", which has no extension, gives
// LinkWithoutExtensionImage; an extension that was never added gives -1.
int TTodoAppHandler::GetAssociationImageIndex(const TTodo& Todo) const
{
    if (Todo.Association.isEmpty())
        return -1;
    const QString extension = UpperFileExtension(Todo.Association);
    if (extension.isEmpty())
        return LinkWithoutExtensionImage;
    const auto found = FExtensionIcons.find(extension);
    return found == FExtensionIcons.end() ? -1 : found->second;
}

void TTodoAppHandler::AddAssociationIcon(const TTodo& Todo)
{
    // The first link of an extension gives the icon for every link of it.
    const QString extension = UpperFileExtension(Todo.Association);
    // A failed icon is stored too (as -1), so the same extension is not tried again for later
    // links.
    if (!extension.isEmpty() && !FExtensionIcons.contains(extension))
        FExtensionIcons.emplace(extension, AddFileIcon(Todo.Association));
}

int TTodoAppHandler::AddFileIcon(const QString& FileName)
{
    // A picture is not worth a failed start-up.
    try {
        return FHost.AddFileIcon(FileName);
    } catch (...) {
        return -1;
    }
}

void TTodoAppHandler::BuildAssociationIcons()
{
    // Runs once at start-up, over the tasks of the live view loaded just before.
    for (const auto& todo : FTodos->List().Tasks())
        AddAssociationIcon(*todo);
}

void TTodoAppHandler::SaveOnExit()
{
    if (!FStarted)
        return;
    // Without main window bounds, nothing at all is written.
    if (const std::optional<QRect> bounds = FHost.MainWindowBounds())
        FOptions->SaveToIni(bounds->left(), bounds->top(), bounds->height(), bounds->width());
}

void TTodoAppHandler::ReportError(const std::exception& error) noexcept
{
    try {
        // Errors thrown by the host itself are swallowed, which keeps the destructor and the timer
        // pass from throwing.
        FHost.HandleError(error);
    } catch (...) {
    }
}

TTodoAppServices TTodoAppServices::Standard()
{
    return {
        [](TNexusDbHandler& db, TTdAppOptionsHandler& options) {
            // Adapts the backup module to the service signature: only its failure text is passed
            // on.
            return TDatabaseBackup(db, options).BackupDatabase().BackupFailureMsg;
        },
        [](TNexusDbHandler& db, const QString& oldDataFolder) { ::ConvertOldData(db, oldDataFolder); },
    };
}

void TTodoAppHandler::ExportToCsv(const QString& FileName) const
{
    ::ExportToCsv(FileName, FTodos->List(), {*Categories, *Resources, *Priorities, *Status, *Types},
                  FOptions->Options);
}

void TTodoAppHandler::MoveDatabase(const TDatabasePlace& Old)
{
    // FBusy is handed to the move, which holds the busy flag so that the timer pass stays idle
    // while files are moved.
    TDatabaseMove(*FNexusDb, *FOptions).MoveDatabase(Old, FBusy);
}

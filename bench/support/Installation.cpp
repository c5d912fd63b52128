#include "bench/support/Installation.h"

#include "bench/support/TaskDatabaseGenerator.h"
#include "data/AppOptions.h"
#include "data/AuxHandler.h"
#include "data/NexusDbHandler.h"
#include "data/TodoAppHandler.h"
#include "data/TodoHandler.h"
#include "library/core/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QSize>

#include <stdexcept>

namespace Installation {
namespace {

// The generated tasks use categories 1 to 8 and resources 1 to 5; 1 is the
// "-- unknown --" row every new table has, the others are named here.
constexpr int CategoryCount = 8;
constexpr int ResourceCount = 5;
// Tree images of the category pages: a different picture for each.
constexpr std::uint16_t FirstCategoryImage = 8;

void MakeFolder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        throw std::runtime_error("cannot create the folder " + folder.toStdString());
}

// Names the items up to lastID, one new row each.
void AddNamedItems(TAuxHandler& lookup, const QString& name, int lastID, std::uint16_t firstImage)
{
    for (int id = lookup.Count() + 1; id <= lastID; ++id)
        lookup.Add(name.arg(id), static_cast<std::uint16_t>(firstImage + id));
}

} // namespace

void WriteDatabase(int taskCount, const QString& databaseFolder)
{
    MakeFolder(databaseFolder);
    if (taskCount > 0)
        TaskDatabaseGenerator::Database(taskCount).CopyDatabaseTo(QDir(databaseFolder).filePath(DbFile::Database));

    TNexusDbHandler db(databaseFolder);
    for (int kind = 0; kind < LookupKindCount; ++kind) {
        const std::unique_ptr<TAuxHandler> lookup = CreateLookupHandler(db, static_cast<TLookupKind>(kind));
        lookup->Load();
        if (kind == static_cast<int>(TLookupKind::Category))
            AddNamedItems(*lookup, QStringLiteral("Category %1"), CategoryCount, FirstCategoryImage);
        else if (kind == static_cast<int>(TLookupKind::Resource))
            AddNamedItems(*lookup, QStringLiteral("Resource %1"), ResourceCount, 0);
    }
    // The task tables as a first start creates them, so no measured start writes.
    if (!db.TableExists(QLatin1String(TodoTable::Live)))
        TTodoHandler(db).CreateTable();
    if (!db.TableExists(QLatin1String(TodoTable::Archive)))
        TArchiveHandler(db).CreateTable();
}

void WriteSettings(const QString& settingsFile, const QString& documentsFolder,
                   const std::function<void(TTdAppOptions&)>& change)
{
    MakeFolder(QFileInfo(settingsFile).path());
    TTdAppOptionsHandler settings(settingsFile, TTdOptionsContext{QSize(1280, 1024), documentsFolder});
    settings.SetDefaults();
    TTdAppOptions& options = settings.Options;
    options.Converted = true;
    options.AutoBackup = false;
    // A reminder window would stop a measured start; the generated tasks have many past reminders.
    options.UseDTReminder = false;
    if (change)
        change(options);
    // Saving marks the first start as done.
    settings.SaveToIni(options.Left, options.Top, options.Height, options.Width);
}

TTemporaryInstallation::TTemporaryInstallation(int taskCount, const std::function<void(TTdAppOptions&)>& change)
{
    if (!m_root.isValid())
        throw std::runtime_error("no temporary folder");
    SetFolderPathSource([this](int csidl, QString& path) {
        path = m_root.filePath(csidl == CSIDL_APPDATA ? QStringLiteral("config") : QStringLiteral("documents"));
        return true;
    });
    ResetFolders();
    InitFolders(QLatin1String(CompanyName), QStringLiteral("Vantrel"), QString());
    WriteDatabase(taskCount, DocumentsFolder);
    WriteSettings(AppDataFolder + QLatin1String(SettingsFileName), DocumentsFolder, change);
}

TTemporaryInstallation::~TTemporaryInstallation()
{
    ResetFolders();
    SetFolderPathSource({});
}

} // namespace Installation

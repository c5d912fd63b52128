/*
 * Decides at start-up which folder the database opens in when no special location is set, by
 * comparing the folder stored in the settings with the default folder now in the options. Whether
 * each folder holds the database file picks the folder and the notice text, and the choice is
 * written back into DatabaseFolder, and into BackupFolder when that equalled either folder.
 */
#include "data/DefaultDatabaseFolder.h"

#include "data/AppOptions.h"
#include "data/DatabaseFiles.h"
#include "data/NexusDbHandler.h"
#include "library/core/Folders.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString Shown(const QString& folder)
{
    return QDir::toNativeSeparators(QDir::cleanPath(folder));
}

bool HoldsDatabase(const QString& folder)
{
    return QFileInfo::exists(QDir(folder).filePath(QLatin1String(DbFile::Database)));
}

QString BothHoldADatabase(const QString& opened, const QString& other)
{
    return QStringLiteral("Your documents folder has changed. Vantrel opened the database in \"%1\", the one you "
                          "have been using, and left the other database in \"%2\" as it is.")
        .arg(Shown(opened), Shown(other));
}

QString StoredFolderGone(const QString& gone, const QString& opened, bool openedHeldDatabase)
{
    const QString opening = openedHeldDatabase ? QStringLiteral("opened the database in \"%1\"")
                                               : QStringLiteral("made a new, empty database in \"%1\"");
    return QStringLiteral("The folder \"%1\", where your tasks were kept, cannot be found. Vantrel %2, in your "
                          "documents folder, instead.")
        .arg(Shown(gone), opening.arg(Shown(opened)));
}

} // namespace

QString SettleDefaultDatabaseFolder(TTdAppOptionsHandler& handler)
{
    TTdAppOptions& options = handler.Options;
    const QString stored = handler.StoredDatabaseFolder();
    // Read here, before the last assignment overwrites it with the chosen folder.
    const QString defaultFolder = options.DatabaseFolder;
    // A relative folder was never opened without the user's choice: nothing lies behind it.
    if (options.SpecialDbLocation || !QDir::isAbsolutePath(stored) || SameFolder(stored, defaultFolder))
        return {};

    // Needed in both branches: it decides whether the notice names two databases, or says a new,
    // empty one was made.
    const bool defaultHeldDatabase = HoldsDatabase(defaultFolder);
    QString opened = defaultFolder;
    QString notice;
    if (HoldsDatabase(stored)) {
        opened = FolderWithSeparator(stored);
        if (defaultHeldDatabase)
            notice = BothHoldADatabase(stored, defaultFolder);
    } else if (!QFileInfo(stored).isDir()) {
        notice = StoredFolderGone(stored, defaultFolder, defaultHeldDatabase);
    }

    // A backup folder equal to either folder follows the opened one; any other backup folder
    // stays.
    if (SameFolder(options.BackupFolder, stored) || SameFolder(options.BackupFolder, defaultFolder))
        options.BackupFolder = opened;
    options.DatabaseFolder = opened;
    return notice;
}

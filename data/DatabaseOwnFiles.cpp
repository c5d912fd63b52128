#include "data/DatabaseOwnFiles.h"

#include "data/AppOptions.h"
#include "data/Backup.h"
#include "data/NexusDbHandler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <optional>

#include <sys/stat.h>

namespace {

// The database with SQLite's journals of it (also of a new database being
// made), the folder's lock and, where the settings live in the same folder,
// the lock of the running copy.
QStringList DatabaseFolderNames()
{
    QStringList names{QLatin1String(DbFile::Lock), QStringLiteral("Vantrel.instance.lock")};
    for (const char* database : {DbFile::Database, DbFile::NewDatabase})
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            names << QLatin1String(database) + QLatin1String(suffix);
    return names;
}

// The kernel gives up after this many links in a row.
constexpr int MaxLinksFollowed = 40;

bool MatchesAny(const QString& name, const QStringList& patterns)
{
    return std::any_of(patterns.begin(), patterns.end(), [&name](const QString& pattern) {
        return QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive).match(name).hasMatch();
    });
}

struct TFileIdentity {
    dev_t Device;
    ino_t Inode;
    bool operator==(const TFileIdentity&) const = default;
};

// Follows links and, unlike opening the file, leaves every lock on it alone.
std::optional<TFileIdentity> IdentityOf(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return TFileIdentity{status.st_dev, status.st_ino};
}

// Where a write to path lands, for a file that is not there yet too: every
// link followed and the folder spelled canonically. Empty when the folder
// is not there.
QString LandingPlace(QString path)
{
    for (int links = 0; links < MaxLinksFollowed; ++links) {
        const QFileInfo link(path);
        if (!link.isSymLink())
            break;
        path = link.symLinkTarget();
    }
    const QFileInfo file(path);
    const QString folder = QFileInfo(file.path()).canonicalFilePath();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(file.fileName());
}

// Whether one of the named files in the folder is the file itself, by
// another name: a hard link, or a name the file system tells apart from it
// by letter case only.
bool NamedFileIs(const QDir& folder, const QStringList& names, const TFileIdentity& identity)
{
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    return std::any_of(entries.begin(), entries.end(), [&](const QString& entry) {
        return MatchesAny(entry, names) && IdentityOf(folder.filePath(entry)) == identity;
    });
}

} // namespace

bool IsDatabaseOwnFile(const QString& path, const QString& databaseFolder, const QString& backupFolder)
{
    if (path.isEmpty())
        return false;
    const QFileInfo landing(LandingPlace(path));
    const std::optional<TFileIdentity> identity = IdentityOf(path);
    const std::pair<QString, QStringList> places[] = {{databaseFolder, DatabaseFolderNames()},
                                                      {backupFolder, BackupFileNamePatterns()}};
    for (const auto& [folder, names] : places) {
        const QString canonical = folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
        if (canonical.isEmpty())
            continue;
        if (landing.path() == canonical && MatchesAny(landing.fileName(), names))
            return true;
        if (identity && NamedFileIs(QDir(canonical), names, *identity))
            return true;
    }
    return false;
}

QString DatabaseOwnFileRefusal(const QString& path, const TTdAppOptions& options)
{
    if (!IsDatabaseOwnFile(path, options.DatabaseFolder, options.BackupFolder))
        return {};
    return QStringLiteral("\"%1\" is one of the files of the task database or of its backups. Writing into it "
                          "would destroy your tasks, so nothing was written. Choose another file name.")
        .arg(QDir::toNativeSeparators(path));
}

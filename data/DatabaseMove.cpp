#include "data/DatabaseMove.h"

#include "data/AppOptions.h"
#include "data/DatabaseFiles.h"
#include "data/DatabaseLock.h"
#include "data/NexusDbHandler.h"
#include "library/core/FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace {

QString Shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString ErrorText(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

// Holds the flag set for its own lifetime.
class TBusyScope {
public:
    explicit TBusyScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~TBusyScope() { m_flag = false; }
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;

private:
    bool& m_flag;
};

// The copies made so far, so that a failed move can take them back: left
// behind, they would make every later move to that folder fail.
class TCopies {
public:
    void Copy(const QString& source, const QString& target)
    {
        CopyFileStream(source, target, TFileAccess::OwnerOnly);
        m_targets.append(target);
    }
    void Remove()
    {
        for (const QString& target : std::as_const(m_targets))
            QFile::remove(target);
        m_targets.clear();
    }

private:
    QStringList m_targets;
};

// Any database file in the target, a stray journal included, would be taken
// for part of the moved database.
void RequireNoDatabaseFiles(const QDir& target)
{
    for (const char* name : DbFile::All) {
        const QFileInfo file(target.filePath(QLatin1String(name)));
        if (file.exists() || file.isSymLink())
            throw EOwnHandledError(QStringLiteral("The file %1 already exists. Database will not be moved")
                                       .arg(Shown(file.filePath())));
    }
}

// The database itself, which must be there, and the journals that closing
// could not fold into it.
QStringList FilesToMove(const QDir& folder)
{
    QStringList names;
    for (const char* name : DbFile::All) {
        const QString file = QLatin1String(name);
        if (file == QLatin1String(DbFile::Database) || QFileInfo::exists(folder.filePath(file)))
            names.append(file);
    }
    return names;
}

QString RetiredName(const QString& name, int number)
{
    return number == 1 ? name + QLatin1String(".obsolete") : QStringLiteral("%1.%2.obsolete").arg(name).arg(number);
}

// Renames the moved files to "<name>.obsolete", or to "<name>.<n>.obsolete"
// with one number for the whole set when an earlier move took the plain
// names: an old database left under its own name would block the next move
// back to this folder. A rename that fails is passed over; the database is
// safe in its new folder either way.
void RetireOldFiles(const QDir& folder, const QStringList& names)
{
    const auto numberIsFree = [&](int number) {
        return std::none_of(names.cbegin(), names.cend(), [&](const QString& name) {
            return QFileInfo(folder.filePath(RetiredName(name, number))).exists();
        });
    };
    int number = 1;
    while (!numberIsFree(number))
        ++number;
    for (const QString& name : names) {
        const QString retired = folder.filePath(RetiredName(name, number));
        if (!QFile::rename(folder.filePath(name), retired))
            qWarning("Cannot rename the old database file to \"%s\".", qPrintable(Shown(retired)));
    }
}

void MoveFiles(TNexusDbHandler& db, const QString& oldFolder, const QString& newFolder,
               const std::function<void()>& keepNewFolder)
{
    const QDir from(RequireAbsoluteFolder(oldFolder, QStringLiteral("old database folder")));
    const QDir to(RequireAbsoluteFolder(newFolder, QStringLiteral("database folder")));
    if (SameFolder(from.path(), to.path()))
        return;
    if (!EnsureFolder(to.path()))
        throw EOwnHandledError(QStringLiteral("Cannot create the database folder \"%1\".").arg(Shown(to.path())));
    RequireNoDatabaseFiles(to);
    // Held until the handler takes the folder over, so no other copy of the
    // program opens the files while they arrive.
    auto targetLock = std::make_unique<TDatabaseLock>(to.path());

    db.Close();
    const QStringList names = FilesToMove(from);
    TCopies copies;
    try {
        for (const QString& name : names)
            copies.Copy(from.filePath(name), to.filePath(name));
        targetLock.reset();
        db.Open(to.path());
        keepNewFolder();
    } catch (const std::exception& error) {
        targetLock.reset();
        // Reopening the old folder closes the new one first, so SQLite lets
        // go of the copies and takes its journals there away with it.
        QString reopenError;
        try {
            db.Open(from.path());
        } catch (const std::exception& openError) {
            reopenError = ErrorText(openError);
        }
        copies.Remove();
        if (!reopenError.isEmpty())
            throw EDatabaseError(ErrorText(error) + QLatin1Char('\n') + reopenError);
        throw;
    }
    RetireOldFiles(from, names);
}

} // namespace

TDatabaseMove::TDatabaseMove(TNexusDbHandler& db, TTdAppOptionsHandler& options) : m_db(db), m_options(options) {}

void TDatabaseMove::MoveDatabase(const QString& OldFolder, bool& busy)
{
    const TBusyScope busyScope(busy);
    TTdAppOptions& options = m_options.Options;
    try {
        MoveFiles(m_db, OldFolder, options.DatabaseFolder, [this] { m_options.SaveDatabaseFolder(); });
    } catch (...) {
        options.DatabaseFolder = OldFolder;
        throw;
    }
}

void RequireDatabaseNotMovedAway(const QString& folder, const QString& settingsFile)
{
    const QDir dir(folder);
    const QString database = QLatin1String(DbFile::Database);
    if (folder.isEmpty() || QFileInfo(dir.filePath(database)).exists())
        return;
    const QStringList retired = dir.entryList({RetiredName(database, 1), database + QStringLiteral(".*.obsolete")},
                                              QDir::Files, QDir::Name);
    if (retired.isEmpty())
        return;
    throw EOwnHandledError(
        QStringLiteral("The database folder \"%1\" holds no database, only \"%2\", which a move of the database "
                       "to another folder left behind. The program did not start, so that no empty database is made "
                       "in its place.\n\nIn the settings file \"%3\", set DatabaseFolder to the folder the "
                       "database was moved to, or rename \"%2\" to \"%4\" to go on with this older copy.")
            .arg(Shown(dir.path()), retired.first(), Shown(settingsFile), database));
}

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

#include <sys/stat.h>

namespace {

QString Shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString ErrorText(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

void Notify(const TMoveObserver& observe, TMoveStep step)
{
    if (observe)
        observe(step);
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

// The folders a move creates for its target, taken back when the move
// fails: left behind, an empty folder stays wherever the user mistyped.
// Only folders that are still empty go, deepest first, and only once the
// lock file in the target is gone with its lock.
class TMadeFolders {
public:
    explicit TMadeFolders(const QString& folder)
    {
        for (QString path = folder; !QFileInfo(path).exists() && !QFileInfo(path).isSymLink();
             path = QFileInfo(path).path())
            m_made.append(path);
    }
    ~TMadeFolders()
    {
        for (const QString& path : std::as_const(m_made))
            QDir().rmdir(path);
    }
    TMadeFolders(const TMadeFolders&) = delete;
    TMadeFolders& operator=(const TMadeFolders&) = delete;

    void Keep() { m_made.clear(); }

private:
    QStringList m_made;
};

// After a failed move, every database file in the target: none was there
// when the move looked, and the folder has stayed locked since, so each is
// the move's own - a copy, or a journal SQLite made while opening one.
// Left behind, they would make every later move to that folder fail.
void RemoveDatabaseFiles(const QDir& target)
{
    for (const char* name : DbFile::All)
        QFile::remove(target.filePath(QLatin1String(name)));
}

// Two names of one folder (a symbolic link, a bind mount): the move would
// find its own lock held and take itself for another copy of the program.
void RequireAnotherFolder(const QDir& from, const QDir& to)
{
    struct stat fromStat {};
    struct stat toStat {};
    if (::stat(QFile::encodeName(from.path()).constData(), &fromStat) != 0 ||
        ::stat(QFile::encodeName(to.path()).constData(), &toStat) != 0)
        return;
    if (fromStat.st_dev == toStat.st_dev && fromStat.st_ino == toStat.st_ino)
        throw EOwnHandledError(QStringLiteral("The folder %1 is the database folder %2 itself, under another name. "
                                              "Database will not be moved")
                                   .arg(Shown(to.path()), Shown(from.path())));
}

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
               const std::function<void()>& keepNewFolder, const TMoveObserver& observe)
{
    const QDir from(RequireAbsoluteFolder(oldFolder, QStringLiteral("old database folder")));
    const QDir to(RequireAbsoluteFolder(newFolder, QStringLiteral("database folder")));
    if (SameFolder(from.path(), to.path()))
        return;
    RequireAnotherFolder(from, to);
    TMadeFolders madeFolders(to.path());
    // Held from before the target is looked at until the handler takes it
    // over, so no other copy of the program opens the files while they
    // arrive, nor puts a database of its own there first.
    std::unique_ptr<TDatabaseLock> targetLock = TNexusDbHandler::LockFolder(to.path());
    RequireNoDatabaseFiles(to);

    // The old folder stays locked until its files are retired: another copy
    // that opened them meanwhile would write where the move no longer reads.
    std::unique_ptr<TDatabaseLock> oldLock =
        db.IsOpen() ? db.CloseKeepingLock() : TNexusDbHandler::LockFolder(from.path());
    QStringList names;
    try {
        Notify(observe, TMoveStep::OldClosed);
        names = FilesToMove(from);
        for (const QString& name : std::as_const(names))
            CopyFileStream(from.filePath(name), to.filePath(name), TFileAccess::OwnerOnly);
        Notify(observe, TMoveStep::Copied);
        db.Open(targetLock);
        Notify(observe, TMoveStep::OpenedAtTarget);
        keepNewFolder();
    } catch (const std::exception& error) {
        // Back to the old folder without letting go of either lock. Closing
        // the new folder first lets SQLite go of the copies and take its
        // journals there away with it.
        if (db.IsOpen())
            targetLock = db.CloseKeepingLock();
        QString reopenError;
        try {
            db.Open(oldLock);
        } catch (const std::exception& openError) {
            reopenError = ErrorText(openError);
        }
        Notify(observe, TMoveStep::ReturnedToOld);
        RemoveDatabaseFiles(to);
        if (!reopenError.isEmpty())
            throw EDatabaseError(ErrorText(error) + QLatin1Char('\n') + reopenError);
        throw;
    }
    madeFolders.Keep();
    RetireOldFiles(from, names);
    Notify(observe, TMoveStep::Retired);
}

} // namespace

TDatabaseMove::TDatabaseMove(TNexusDbHandler& db, TTdAppOptionsHandler& options, TMoveObserver observer)
    : m_db(db), m_options(options), m_observer(std::move(observer))
{
}

void TDatabaseMove::MoveDatabase(const TDatabasePlace& Old, bool& busy)
{
    const TBusyScope busyScope(busy);
    TTdAppOptions& options = m_options.Options;
    try {
        MoveFiles(m_db, Old.DatabaseFolder, options.DatabaseFolder, [this] { m_options.SaveDatabaseFolder(); },
                  m_observer);
    } catch (...) {
        options.SetDatabasePlace(Old);
        throw;
    }
}

namespace {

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

} // namespace

std::unique_ptr<TNexusDbHandler> OpenDatabaseNotMovedAway(const QString& folder, const QString& settingsFile)
{
    // Looked at only once the folder is locked: a move out of it that
    // another copy is making holds it until the old files are retired.
    std::unique_ptr<TDatabaseLock> lock = TNexusDbHandler::LockFolder(folder);
    RequireDatabaseNotMovedAway(folder, settingsFile);
    return std::make_unique<TNexusDbHandler>(std::move(lock));
}

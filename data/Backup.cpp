#include "data/Backup.h"

#include "data/AppOptions.h"
#include "data/BackupMark.h"
#include "data/DatabaseFiles.h"
#include "data/NexusDbHandler.h"
#include "data/TodoText.h"
#include "library/core/Clock.h"
#include "library/core/FileHelpers.h"
#include "library/core/RunLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const QString StampDateFormat = QStringLiteral("yyyy-MM-dd");
const QString StampTimeFormat = QStringLiteral("hh:mm");
constexpr zip_uint32_t FastestDeflate = 1;

QString Shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// "yyyy-MM-dd hh:mm" whatever the locale (the format overloads of QDate and
// QTime write in the C locale), so reading it back needs no century guess.
QString LastBackupText(TDateTime stamp)
{
    return stamp.date().toString(StampDateFormat) + QLatin1Char(' ') + stamp.time().toString(StampTimeFormat);
}

// Whether LastBackup names a time of the given day. A text in neither form
// names no day, and the backup runs.
bool BackupMadeOn(const QString& lastBackup, const QDate& day)
{
    constexpr qsizetype StampLength = 16;
    constexpr qsizetype TimeStart = 11;
    if (lastBackup.size() == StampLength && lastBackup.at(TimeStart - 1) == QLatin1Char(' ')) {
        const QDate date = QDate::fromString(lastBackup.left(TimeStart - 1), StampDateFormat);
        if (date.isValid() && QTime::fromString(lastBackup.mid(TimeStart), StampTimeFormat).isValid())
            return date == day;
    }
    // Earlier versions wrote the locale's form (DateTimeToText). Read back,
    // its two-digit year would be taken for 19xx and never be today, so the
    // day is compared in the form the text was written in.
    return lastBackup.startsWith(DateToText(TDateTime::fromDate(day)) + QLatin1Char(' '));
}

// The day's zip is named by the date alone. Where a zip of that name holds
// another database's backup, the next number follows: "2026-12-13_Vyk_2.zip".
QString ZipFileName(const QDate& day, int number)
{
    const QString date = day.toString(StampDateFormat);
    return number == 1 ? date + QLatin1String("_Vyk.zip") : QStringLiteral("%1_Vyk_%2.zip").arg(date).arg(number);
}

// The backup works in the backup folder under names of its own, never the
// user's: the consistent copy of the database (the zip entry is "Vantrel.db"
// all the same) with SQLite's journals of it, and the unfinished zip, which
// takes the day's name only when it is whole. libzip writes an archive
// through a temporary file named after it with six more characters. A backup
// that was killed leaves these behind; the next one removes them, and
// nothing else.
const QString CopyName = QStringLiteral("Vantrel.backup-copy.db");
const QStringList CopyNames = {CopyName, CopyName + QStringLiteral("-journal"), CopyName + QStringLiteral("-wal"),
                               CopyName + QStringLiteral("-shm")};
const QString UnfinishedZipName = QStringLiteral("Vantrel.backup-unfinished.zip");
const QStringList LeftoverNames =
    CopyNames + QStringList{UnfinishedZipName, UnfinishedZipName + QStringLiteral(".??????")};
// Held while a backup works in its folder, so that a copy of the program
// with other settings but the same backup folder never removes the files of
// a backup still being made.
const QString BackupLockName = QStringLiteral("Vantrel.backup.lock");

void RemoveFiles(const QDir& folder, const QStringList& names)
{
    for (const QString& name : folder.entryList(names, QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(folder.filePath(name));
}

// The database copy, removed with its journals when the backup is done with it.
class TScratchCopy {
public:
    explicit TScratchCopy(const QDir& folder) : m_folder(folder) {}
    ~TScratchCopy() { RemoveFiles(m_folder, CopyNames); }
    TScratchCopy(const TScratchCopy&) = delete;
    TScratchCopy& operator=(const TScratchCopy&) = delete;

    QString Path() const { return m_folder.filePath(CopyName); }

private:
    QDir m_folder;
};

// An archive of no entries: the end-of-central-directory record alone.
const QByteArray EmptyZip = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');

// The zip being written: a copy of the day's zip, or an empty archive when
// there is none yet, readable by its owner only (libzip keeps the
// permissions of the archive it rewrites). It replaces the day's zip in one
// rename once complete, so that name only ever holds a whole archive; when
// the backup does not get that far, it is removed again.
class TUnfinishedZip {
public:
    TUnfinishedZip(const QDir& folder, const QString& dayZip)
        : m_path(folder.filePath(UnfinishedZipName)), m_dayZip(dayZip)
    {
        if (QFileInfo::exists(dayZip))
            CopyFileStream(dayZip, m_path, TFileAccess::OwnerOnly);
        else
            WriteFileContent(m_path, EmptyZip, TFileAccess::OwnerOnly);
    }
    ~TUnfinishedZip()
    {
        if (!m_done)
            QFile::remove(m_path);
    }
    TUnfinishedZip(const TUnfinishedZip&) = delete;
    TUnfinishedZip& operator=(const TUnfinishedZip&) = delete;

    const QString& Path() const { return m_path; }

    void ReplaceDayZip()
    {
        if (::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(m_dayZip).constData()) != 0)
            throw EOwnHandledError(QStringLiteral("Cannot write the backup file \"%1\": %2.")
                                       .arg(Shown(m_dayZip), QString::fromLocal8Bit(std::strerror(errno))));
        m_done = true;
    }

private:
    QString m_path;
    QString m_dayZip;
    bool m_done = false;
};

// An open zip archive. Changes reach the file only through Commit, which
// libzip writes to a temporary file and renames over the old one; an
// archive that is not committed is discarded and the file stays as it was.
class TZipArchive {
public:
    // Messages name shownPath, the file the user knows.
    TZipArchive(const QString& path, const QString& shownPath, int flags = 0) : m_path(shownPath)
    {
        int code = ZIP_ER_OK;
        m_zip.reset(zip_open(QFile::encodeName(path).constData(), flags, &code));
        if (m_zip)
            return;
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString reason = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw EOwnHandledError(
            QStringLiteral("Cannot open the backup file \"%1\": %2.").arg(Shown(m_path), reason));
    }

    // Adds the file under the name, replacing an entry of that name. The
    // file is read when the archive is committed.
    void AddFile(const QString& name, const QString& file)
    {
        // Replaced in place, an entry that was deflated before would drop
        // the compression level asked for next and take libzip's slowest;
        // removed and added again, it is a new entry like any other.
        const zip_int64_t replaced = zip_name_locate(m_zip.get(), name.toUtf8().constData(), ZIP_FL_ENC_UTF_8);
        if (replaced >= 0 && zip_delete(m_zip.get(), static_cast<zip_uint64_t>(replaced)) != 0)
            Fail("replace an entry of");
        zip_source_t* source = zip_source_file(m_zip.get(), QFile::encodeName(file).constData(), 0, -1);
        if (!source)
            Fail("add a file to");
        if (zip_file_add(m_zip.get(), name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            Fail("add a file to");
        }
    }

    void SetCompression(const QString& name, zip_int32_t method, zip_uint32_t level)
    {
        if (zip_set_file_compression(m_zip.get(), Locate(name), method, level) != 0)
            Fail("compress");
    }

    zip_stat_t Stat(const QString& name)
    {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(m_zip.get(), Locate(name), 0, &stat) != 0)
            Fail("read");
        return stat;
    }

    QString Comment()
    {
        int length = 0;
        const char* comment = zip_get_archive_comment(m_zip.get(), &length, ZIP_FL_ENC_RAW);
        return comment ? QString::fromUtf8(comment, length) : QString();
    }

    void SetComment(const QString& comment)
    {
        const QByteArray text = comment.toUtf8();
        if (zip_set_archive_comment(m_zip.get(), text.constData(), static_cast<zip_uint16_t>(text.size())) != 0)
            Fail("mark");
    }

    void Commit()
    {
        if (zip_close(m_zip.get()) != 0)
            Fail("write");
        static_cast<void>(m_zip.release());
    }

private:
    struct TDiscard {
        void operator()(zip_t* zip) const { zip_discard(zip); }
    };

    zip_uint64_t Locate(const QString& name)
    {
        const zip_int64_t index = zip_name_locate(m_zip.get(), name.toUtf8().constData(), ZIP_FL_ENC_UTF_8);
        if (index < 0)
            Fail("read");
        return static_cast<zip_uint64_t>(index);
    }

    [[noreturn]] void Fail(const char* action) const
    {
        throw EOwnHandledError(QStringLiteral("Cannot %1 the backup file \"%2\": %3.")
                                   .arg(QLatin1String(action), Shown(m_path),
                                        QString::fromUtf8(zip_strerror(m_zip.get()))));
    }

    QString m_path;
    std::unique_ptr<zip_t, TDiscard> m_zip;
};

// The comment of the zip, or nothing when the file is no zip that can be
// read: such a file is no backup's own.
QString ZipComment(const QString& path)
{
    try {
        return TZipArchive(path, path, ZIP_RDONLY).Comment();
    } catch (const EOwnHandledError&) {
        return QString();
    }
}

// The zip this backup writes: the day's name when no file has it or its zip
// holds this database's own backup, else the first numbered name that is so.
// Any other file of the day's name is left as it is, however it was made.
QString OwnZipOfTheDay(const QDir& folder, const QDate& day, const TBackupMark& mark)
{
    for (int number = 1;; ++number) {
        const QString path = folder.filePath(ZipFileName(day, number));
        if (const QFileInfo taken(path); !taken.exists() && !taken.isSymLink())
            return path;
        if (mark.IsOwnZip(ZipComment(path)))
            return path;
    }
}

} // namespace

QStringList BackupFileNamePatterns()
{
    const QString anyDate = QStringLiteral("[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]");
    return QStringList{anyDate + QLatin1String("_Vyk.zip"), anyDate + QLatin1String("_Vyk_*.zip"), BackupLockName}
           + LeftoverNames;
}

TDatabaseBackup::TDatabaseBackup(TNexusDbHandler& db, TTdAppOptionsHandler& options) : m_db(db), m_options(options)
{
}

TBackupResult TDatabaseBackup::BackupDatabase()
{
    TTdAppOptions& options = m_options.Options;
    const TDateTime stamp = Clock::Now();
    if (BackupMadeOn(options.LastBackup, stamp.date()))
        return {TBackupResult::AlreadyMadeToday, {}};
    try {
        const QString folder = RequireAbsoluteFolder(options.BackupFolder, QStringLiteral("backup folder"));
        if (!EnsureFolder(folder))
            throw EOwnHandledError(QStringLiteral("Cannot create the backup folder \"%1\".").arg(Shown(folder)));
        TRunLock backupLock(QDir(folder).filePath(BackupLockName));
        if (!backupLock.TryLock())
            throw EOwnHandledError(backupLock.State() == TRunLock::TState::HeldElsewhere
                                       ? QStringLiteral("Another copy of Vantrel is making a backup in \"%1\".")
                                             .arg(Shown(folder))
                                       : backupLock.FailureText());
        RemoveFiles(QDir(folder), LeftoverNames);
        TBackupMark mark(m_db);
        const QString zipPath = OwnZipOfTheDay(QDir(folder), stamp.date(), mark);
        const TScratchCopy databaseCopy{QDir(folder)};
        m_db.CopyDatabaseTo(databaseCopy.Path());
        WriteZip(zipPath, databaseCopy.Path(), mark);
    } catch (const std::exception& error) {
        return {TBackupResult::Failed, QString::fromUtf8(error.what())};
    }
    options.LastBackup = LastBackupText(stamp);
    return {TBackupResult::Made, {}};
}

void TDatabaseBackup::WriteZip(const QString& zipPath, const QString& databaseCopy, TBackupMark& mark) const
{
    struct TEntry {
        QString Name;
        QString File;
    };
    std::vector<TEntry> entries{{QLatin1String(DbFile::Database), databaseCopy}};
    if (const QFileInfo settings(m_options.IniFileName); settings.isFile())
        entries.push_back({settings.fileName(), settings.filePath()});

    TUnfinishedZip unfinished(QFileInfo(zipPath).dir(), zipPath);
    TZipArchive deflated(unfinished.Path(), zipPath);
    deflated.SetComment(mark.NextZipComment());
    for (const TEntry& entry : entries) {
        deflated.AddFile(entry.Name, entry.File);
        deflated.SetCompression(entry.Name, ZIP_CM_DEFLATE, FastestDeflate);
    }
    deflated.Commit();

    // libzip keeps deflated data even where it came out no smaller; such
    // entries are stored instead, which rewrites the archive only then.
    TZipArchive checked(unfinished.Path(), zipPath);
    for (const TEntry& entry : entries) {
        const zip_stat_t stat = checked.Stat(entry.Name);
        if (stat.comp_size >= stat.size)
            checked.SetCompression(entry.Name, ZIP_CM_STORE, 0);
    }
    checked.Commit();
    // Kept before the zip takes its name: a backup cut short in between
    // leaves the zip it was to replace whole, no longer its own, and the
    // next backup of the day writes under the next name.
    mark.KeepNextMark();
    unfinished.ReplaceDayZip();
}

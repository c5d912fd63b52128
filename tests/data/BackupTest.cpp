#include "data/Backup.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestDates.h"

#include "data/AppOptions.h"
#include "data/DbTransaction.h"
#include "data/NexusDbHandler.h"
#include "data/TodoText.h"
#include "library/core/Clock.h"
#include "library/core/RunLock.h"
#include "tests/data/DbTestSupport.h"
#include "tests/support/FilePermissions.h"
#include "tests/support/FuseView.h"
#include "tests/support/KillAfterFileChange.h"
#include "tests/support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <SQLiteCpp/Database.h>
#include <zip.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Key;

namespace {

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(content), content.size());
}

struct TZipEntry {
    QByteArray Content;
    zip_uint16_t Method;
    zip_uint64_t CompressedSize;
};

// Every entry of the zip by name, read back through libzip with its
// consistency and checksum checks.
std::map<QString, TZipEntry> ReadZip(const QString& path)
{
    std::map<QString, TZipEntry> entries;
    int code = ZIP_ER_OK;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!zip) {
        ADD_FAILURE() << "cannot open the zip " << path.toStdString() << ", libzip error " << code;
        return entries;
    }
    for (zip_int64_t index = 0; index < zip_get_num_entries(zip, 0); ++index) {
        zip_stat_t stat;
        zip_stat_index(zip, static_cast<zip_uint64_t>(index), 0, &stat);
        QByteArray content(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
        zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(index), 0);
        EXPECT_NE(file, nullptr) << stat.name;
        if (file) {
            EXPECT_EQ(zip_fread(file, content.data(), stat.size), static_cast<zip_int64_t>(stat.size)) << stat.name;
            zip_fclose(file);
        }
        entries[QString::fromUtf8(stat.name)] = {content, stat.comp_method, stat.comp_size};
    }
    zip_discard(zip);
    return entries;
}

// The compressed size libzip gives the content as a new entry deflated at
// its fastest level.
zip_uint64_t FastestDeflatedSize(const QByteArray& content)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reference.zip"));
    int code = ZIP_ER_OK;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE, &code);
    if (!zip) {
        ADD_FAILURE() << "cannot create the zip " << path.toStdString() << ", libzip error " << code;
        return 0;
    }
    zip_source_t* source = zip_source_buffer(zip, content.constData(), static_cast<zip_uint64_t>(content.size()), 0);
    EXPECT_EQ(zip_file_add(zip, "entry", source, 0), 0);
    EXPECT_EQ(zip_set_file_compression(zip, 0, ZIP_CM_DEFLATE, 1), 0);
    EXPECT_EQ(zip_close(zip), 0);
    return ReadZip(path)[QStringLiteral("entry")].CompressedSize;
}

// A zip changed by hand, or by an earlier version of the program.
void ChangeZip(const QString& path, const std::function<void(zip_t*)>& change)
{
    int code = ZIP_ER_OK;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), 0, &code);
    ASSERT_NE(zip, nullptr) << path.toStdString();
    change(zip);
    ASSERT_EQ(zip_close(zip), 0) << zip_strerror(zip);
}

// Earlier versions marked no zip as their database's.
void RemoveMark(zip_t* zip)
{
    ASSERT_EQ(zip_set_archive_comment(zip, nullptr, 0), 0);
}

// The database entry written to a file and opened as a database: proves
// the copy whole and gives its rows.
struct TRestoredCopy {
    explicit TRestoredCopy(const QByteArray& content) : Db(Written(Dir, content)) {}
    static std::string Written(const QTemporaryDir& dir, const QByteArray& content)
    {
        const QString path = dir.filePath(QStringLiteral("restored.db"));
        WriteFile(path, content);
        return QFile::encodeName(path).toStdString();
    }
    QString IntegrityCheck()
    {
        return QString::fromStdString(Db.execAndGet("PRAGMA integrity_check").getString());
    }
    int CountItems() { return Db.execAndGet("SELECT count(*) FROM Items").getInt(); }
    QStringList Titles()
    {
        QStringList titles;
        SQLite::Statement query(Db, "SELECT sTitle FROM Items ORDER BY nID");
        while (query.executeStep())
            titles << QString::fromStdString(query.getColumn(0).getString());
        return titles;
    }
    QString LastTitle()
    {
        return QString::fromStdString(Db.execAndGet("SELECT sTitle FROM Items ORDER BY nID DESC LIMIT 1").getString());
    }

    QTemporaryDir Dir;
    SQLite::Database Db;
};

TTdAppOptionsHandler SettingsIn(const QDir& folder)
{
    QDir().mkpath(folder.path());
    return TTdAppOptionsHandler(folder.filePath(QStringLiteral("orvex.ini")),
                                TTdOptionsContext{QSize(1000, 800), folder.filePath(QStringLiteral("docs/"))});
}

// A settings file of the profile's own, a database with a table of items,
// and the day before as the time of the last backup.
void PrepareProfile(TNexusDbHandler& db, TTdAppOptionsHandler& options, const QString& backupFolder)
{
    WriteFile(options.IniFileName, QByteArrayLiteral("[General]\nAutoBackup=1\n; ") + options.IniFileName.toUtf8());
    options.Options.BackupFolder = backupFolder + QLatin1Char('/');
    options.Options.LastBackup = QStringLiteral("2026-12-12 18:00");
    TTempDatabase::CreateItems(db);
}

// What a zip holds, or a database and a settings file would put into one:
// the titles of the items, then the settings.
QString Summary(const QStringList& titles, const QByteArray& settings)
{
    return titles.join(QStringLiteral(", ")) + QStringLiteral(" | ") + QString::fromUtf8(settings);
}

// Every file of the backup folder by name: for a zip the summary of what it
// holds, for anything else its content.
std::map<QString, QString> BackupFolderContent(const QString& folder)
{
    std::map<QString, QString> content;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        if (!file.fileName().endsWith(QLatin1String(".zip"))) {
            content[file.fileName()] = QString::fromUtf8(ReadFile(file.filePath()));
            continue;
        }
        std::map<QString, TZipEntry> entries = ReadZip(file.filePath());
        content[file.fileName()] = Summary(TRestoredCopy(entries[QStringLiteral("Vantrel.db")].Content).Titles(),
                                           entries[QStringLiteral("orvex.ini")].Content);
    }
    return content;
}

class BackupTest : public testing::Test {
protected:
    BackupTest() : m_options(SettingsIn(QDir(m_root.filePath(QStringLiteral("settings")))))
    {
        // A folder that does not exist yet: the backup creates it.
        PrepareProfile(m_db, m_options, BackupFolder());
    }

    QString BackupFolder() const { return m_root.filePath(QStringLiteral("backups/daily")); }
    QString ZipPath(const char* name) const { return QDir(BackupFolder()).filePath(QLatin1String(name)); }
    TBackupResult Backup() { return TDatabaseBackup(m_db, m_options).BackupDatabase(); }

    // A backup into the folder, on the first day and on a later one (which
    // rewrites the day's zip), gives a whole zip each day.
    void ExpectWholeBackupsIn(const QString& folder)
    {
        m_options.Options.BackupFolder = folder;
        InsertItems(3);
        for (const char* zip : {"2026-12-13_Vyk.zip", "2026-12-14_Vyk.zip"}) {
            SCOPED_TRACE(zip);
            const TBackupResult result = Backup();
            ASSERT_EQ(result.Kind, TBackupResult::Made) << result.BackupFailureMsg.toStdString();
            TRestoredCopy copy(ReadZip(QDir(folder).filePath(QLatin1String(zip)))[QStringLiteral("Vantrel.db")].Content);
            EXPECT_EQ(copy.IntegrityCheck(), QStringLiteral("ok"));
            EXPECT_EQ(copy.CountItems(), 3);
            m_clock.set(At(2026, 12, 14, 9, 0));
        }
    }

    void InsertItems(int count)
    {
        for (int i = 1; i <= count; ++i)
            TTempDatabase::InsertItem(m_db, QStringLiteral("Task %1").arg(i));
    }

    QTemporaryDir m_root;
    Clock::Pinned m_clock{At(2026, 12, 13, 9, 30)};
    TNexusDbHandler m_db{m_root.filePath(QStringLiteral("db"))};
    TTdAppOptionsHandler m_options;
};

} // namespace

TEST_F(BackupTest, ZipHoldsAConsistentCopyOfTheDatabaseAndTheSettings)
{
    InsertItems(50);
    // The rows are still in the write-ahead log: a raw copy of the database
    // file would miss them.
    ASSERT_GT(QFileInfo(m_db.Folder() + QStringLiteral("/Vantrel.db-wal")).size(), 0);
    // Bytes that deflate cannot shrink: that entry must be stored.
    QByteArray settings(4096, Qt::Uninitialized);
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(settings.data()), settings.size() / 4);
    WriteFile(m_options.IniFileName, settings);

    const TBackupResult result = Backup();

    EXPECT_EQ(result.Kind, TBackupResult::Made);
    EXPECT_EQ(result.BackupFailureMsg, QString());
    EXPECT_EQ(m_options.Options.LastBackup, QStringLiteral("2026-12-13 09:30"));
    // Only the zip: no temporary file is left in the user's folder.
    EXPECT_EQ(QDir(BackupFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("2026-12-13_Vyk.zip")});

    std::map<QString, TZipEntry> entries = ReadZip(ZipPath("2026-12-13_Vyk.zip"));
    ASSERT_THAT(entries, ElementsAre(Key(QStringLiteral("Vantrel.db")), Key(QStringLiteral("orvex.ini"))));
    EXPECT_EQ(entries[QStringLiteral("orvex.ini")].Content, settings);
    EXPECT_EQ(entries[QStringLiteral("orvex.ini")].Method, ZIP_CM_STORE);
    EXPECT_EQ(entries[QStringLiteral("Vantrel.db")].Method, ZIP_CM_DEFLATE);

    TRestoredCopy copy(entries[QStringLiteral("Vantrel.db")].Content);
    EXPECT_EQ(copy.IntegrityCheck(), QStringLiteral("ok"));
    EXPECT_EQ(copy.CountItems(), 50);
    EXPECT_EQ(copy.LastTitle(), QStringLiteral("Task 50"));
}

TEST_F(BackupTest, OneBackupPerCalendarDay)
{
    struct Case {
        const char* what;
        QString lastBackup;
        bool made;
    };
    const Case cases[] = {
        {"never made", QString(), true},
        {"today just after midnight", QStringLiteral("2026-12-13 00:00"), false},
        {"today, later than now", QStringLiteral("2026-12-13 23:59"), false},
        {"yesterday", QStringLiteral("2026-12-12 23:59"), true},
        {"the same day a year ago", QStringLiteral("2025-12-13 09:30"), true},
        {"no date", QStringLiteral("yesterday"), true},
        {"a month that does not exist", QStringLiteral("2026-13-13 09:30"), true},
        // Earlier versions wrote the locale's short form with a two-digit year.
        {"today in the locale's form", DateTimeToText(At(2026, 12, 13, 8, 15)), false},
        {"yesterday in the locale's form", DateTimeToText(At(2026, 12, 12, 8, 15)), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(ZipPath("2026-12-13_Vyk.zip"));
        m_options.Options.LastBackup = c.lastBackup;

        const TBackupResult result = Backup();

        EXPECT_EQ(result.Kind, c.made ? TBackupResult::Made : TBackupResult::AlreadyMadeToday);
        EXPECT_EQ(QFileInfo::exists(ZipPath("2026-12-13_Vyk.zip")), c.made);
        EXPECT_EQ(m_options.Options.LastBackup, c.made ? QStringLiteral("2026-12-13 09:30") : c.lastBackup);
    }
}

TEST_F(BackupTest, TheTimeItWritesHoldsOffTheRestOfTheDay)
{
    ASSERT_EQ(Backup().Kind, TBackupResult::Made);
    QFile::remove(ZipPath("2026-12-13_Vyk.zip"));

    m_clock.set(At(2026, 12, 13, 23, 59));
    EXPECT_EQ(Backup().Kind, TBackupResult::AlreadyMadeToday);
    EXPECT_FALSE(QFileInfo::exists(ZipPath("2026-12-13_Vyk.zip")));

    m_clock.set(At(2026, 12, 14, 0, 1));
    EXPECT_EQ(Backup().Kind, TBackupResult::Made);
    EXPECT_TRUE(QFileInfo::exists(ZipPath("2026-12-14_Vyk.zip")));
    EXPECT_EQ(m_options.Options.LastBackup, QStringLiteral("2026-12-14 00:01"));
}

// A second backup of the same day (the first one's LastBackup was lost with
// a crash) goes into the database's own zip of the day.
TEST_F(BackupTest, ItsOwnZipOfTheSameDayIsExtendedAndItsEntriesReplaced)
{
    ASSERT_EQ(Backup().Kind, TBackupResult::Made);
    ChangeZip(ZipPath("2026-12-13_Vyk.zip"), [](zip_t* zip) {
        static constexpr char Kept[] = "kept";
        zip_source_t* source = zip_source_buffer(zip, Kept, sizeof Kept - 1, 0);
        ASSERT_GE(zip_file_add(zip, "notes.txt", source, 0), 0);
    });
    InsertItems(3);
    m_options.Options.LastBackup = QStringLiteral("2026-12-12 18:00");

    ASSERT_EQ(Backup().Kind, TBackupResult::Made);

    EXPECT_EQ(QDir(BackupFolder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("2026-12-13_Vyk.zip")});
    std::map<QString, TZipEntry> entries = ReadZip(ZipPath("2026-12-13_Vyk.zip"));
    ASSERT_THAT(entries, ElementsAre(Key(QStringLiteral("Vantrel.db")), Key(QStringLiteral("notes.txt")),
                                     Key(QStringLiteral("orvex.ini"))));
    EXPECT_EQ(entries[QStringLiteral("notes.txt")].Content, QByteArrayLiteral("kept"));
    EXPECT_EQ(entries[QStringLiteral("orvex.ini")].Content, ReadFile(m_options.IniFileName));
    TRestoredCopy copy(entries[QStringLiteral("Vantrel.db")].Content);
    EXPECT_EQ(copy.IntegrityCheck(), QStringLiteral("ok"));
    EXPECT_EQ(copy.CountItems(), 3);
}

// Two settings profiles, each with a database of its own, back up into one
// folder on the same day: the first one's zip has the day's name, the
// second one's the next number, and neither replaces the other's, in
// either order. Each settings file records the backup of its own database.
TEST_F(BackupTest, DatabasesBackingUpIntoOneFolderOnOneDayKeepAZipEach)
{
    struct TProfile {
        explicit TProfile(const QDir& folder, const QString& backupFolder)
            : Db(folder.filePath(QStringLiteral("db"))), Options(SettingsIn(folder))
        {
            PrepareProfile(Db, Options, backupFolder);
            TTempDatabase::InsertItem(Db, QStringLiteral("Task of %1").arg(folder.dirName()));
        }
        QString Summary() { return ::Summary(TTempDatabase::Titles(Db), ReadFile(Options.IniFileName)); }

        TNexusDbHandler Db;
        TTdAppOptionsHandler Options;
    };
    for (const bool workFirst : {true, false}) {
        SCOPED_TRACE(workFirst ? "work first" : "home first");
        const QTemporaryDir root;
        const QString backupFolder = QDir(root.path()).filePath(QStringLiteral("backups"));
        TProfile work(QDir(root.filePath(QStringLiteral("work"))), backupFolder);
        TProfile home(QDir(root.filePath(QStringLiteral("home"))), backupFolder);
        TProfile& first = workFirst ? work : home;
        TProfile& second = workFirst ? home : work;

        for (TProfile* profile : {&first, &second}) {
            const TBackupResult result = TDatabaseBackup(profile->Db, profile->Options).BackupDatabase();
            EXPECT_EQ(result.Kind, TBackupResult::Made) << result.BackupFailureMsg.toStdString();
            EXPECT_EQ(profile->Options.Options.LastBackup, QStringLiteral("2026-12-13 09:30"));
        }

        EXPECT_EQ(BackupFolderContent(backupFolder),
                  (std::map<QString, QString>{{QStringLiteral("2026-12-13_Vyk.zip"), first.Summary()},
                                              {QStringLiteral("2026-12-13_Vyk_2.zip"), second.Summary()}}));
    }
}

// A second backup of the same day replaces a zip only when that zip holds
// an earlier backup of the very database in the very folder: a zip it
// cannot tell for its own is kept whole, and the backup takes the next name.
TEST_F(BackupTest, ASecondBackupOfTheDayReplacesOnlyItsOwnZip)
{
    const QString folder = m_db.Folder();
    const QString otherFolder = m_root.filePath(QStringLiteral("other-db"));
    const auto openElsewhere = [&](bool keepTheOld) {
        m_db.Close();
        QDir().mkpath(otherFolder);
        for (const char* name : DbFile::All) {
            const QString file = QDir(folder).filePath(QLatin1String(name));
            if (QFileInfo::exists(file)) {
                ASSERT_TRUE(QFile::copy(file, QDir(otherFolder).filePath(QLatin1String(name))));
            }
        }
        if (!keepTheOld) {
            ASSERT_TRUE(QDir(folder).removeRecursively());
        }
        m_db.Open(otherFolder);
    };
    struct TCase {
        const char* What;
        std::function<void()> Between; // what happens between the two backups
        bool Replaced;
    };
    const TCase cases[] = {
        {"the same database", [] {}, true},
        {"the zip as an earlier version wrote it, unmarked",
         [&] { ChangeZip(ZipPath("2026-12-13_Vyk.zip"), RemoveMark); }, false},
        {"a database made anew in the same folder",
         [&] {
             m_db.Close();
             ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral("-old")));
             m_db.Open(folder);
             TTempDatabase::CreateItems(m_db);
         },
         false},
        {"a copy of the database in another folder", [&] { openElsewhere(true); }, false},
        // A moved database has made the day's backup already; should it make
        // one again, it keeps the zip made in the old folder as it is.
        {"the database moved to another folder", [&] { openElsewhere(false); }, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        m_db.Close();
        for (const QString& used : {BackupFolder(), folder, folder + QStringLiteral("-old"), otherFolder})
            QDir(used).removeRecursively();
        m_db.Open(folder);
        TTempDatabase::CreateItems(m_db);
        TTempDatabase::InsertItem(m_db, QStringLiteral("Before the first backup"));
        m_options.Options.LastBackup = QStringLiteral("2026-12-12 18:00");
        ASSERT_EQ(Backup().Kind, TBackupResult::Made);
        const std::map<QString, QString> first = BackupFolderContent(BackupFolder());
        m_options.Options.LastBackup = QStringLiteral("2026-12-12 18:00");

        c.Between();
        const QByteArray firstZip = ReadFile(ZipPath("2026-12-13_Vyk.zip"));
        TTempDatabase::InsertItem(m_db, QStringLiteral("After the first backup"));
        const TBackupResult second = Backup();

        ASSERT_EQ(second.Kind, TBackupResult::Made) << second.BackupFailureMsg.toStdString();
        EXPECT_EQ(m_options.Options.LastBackup, QStringLiteral("2026-12-13 09:30"));
        std::map<QString, QString> expected = first;
        const QString now = Summary(TTempDatabase::Titles(m_db), ReadFile(m_options.IniFileName));
        if (c.Replaced) {
            expected[QStringLiteral("2026-12-13_Vyk.zip")] = now;
        } else {
            expected[QStringLiteral("2026-12-13_Vyk_2.zip")] = now;
            EXPECT_EQ(ReadFile(ZipPath("2026-12-13_Vyk.zip")), firstZip) << "kept whole";
        }
        EXPECT_EQ(BackupFolderContent(BackupFolder()), expected);
    }
}

// Whatever else has the day's name - a file that is no zip, one cut short, a
// folder - is kept as it is, and the backup is made under the next name.
TEST_F(BackupTest, AFileOfTheDaysNameThatIsNoZipIsKeptAndTheNextNameTaken)
{
    struct Case {
        const char* What;
        std::function<void(const QString& dayZip)> Plant;
    };
    const Case cases[] = {
        {"a text file", [](const QString& dayZip) { WriteFile(dayZip, QByteArrayLiteral("not a zip at all")); }},
        {"an empty file", [](const QString& dayZip) { WriteFile(dayZip, QByteArray()); }},
        {"a zip cut short",
         [this](const QString& dayZip) {
             ASSERT_EQ(Backup().Kind, TBackupResult::Made);
             m_options.Options.LastBackup = QStringLiteral("2026-12-12 18:00");
             const QByteArray whole = ReadFile(dayZip);
             WriteFile(dayZip, whole.left(whole.size() / 2));
         }},
        {"a folder", [](const QString& dayZip) { ASSERT_TRUE(QDir().mkpath(dayZip)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        QDir(BackupFolder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(BackupFolder()));
        m_options.Options.LastBackup = QStringLiteral("2026-12-12 18:00");
        const QString dayZip = ZipPath("2026-12-13_Vyk.zip");
        c.Plant(dayZip);
        const bool folder = QFileInfo(dayZip).isDir();
        const QByteArray planted = ReadFile(dayZip);

        const TBackupResult result = Backup();

        ASSERT_EQ(result.Kind, TBackupResult::Made) << result.BackupFailureMsg.toStdString();
        EXPECT_EQ(m_options.Options.LastBackup, QStringLiteral("2026-12-13 09:30"));
        EXPECT_EQ(QFileInfo(dayZip).isDir(), folder);
        EXPECT_EQ(ReadFile(dayZip), planted) << "kept as it was";
        std::map<QString, TZipEntry> entries = ReadZip(ZipPath("2026-12-13_Vyk_2.zip"));
        EXPECT_EQ(TRestoredCopy(entries[QStringLiteral("Vantrel.db")].Content).Titles(), TTempDatabase::Titles(m_db));
    }
}

// Another program that holds a write on the database while the program
// starts: the backup cannot record itself and says so soon, while that
// write is still held, and the start goes on; the day's zip is not made.
TEST_F(BackupTest, AWriteAnotherProgramHoldsCostsTheBackupNotAStartHeldUp)
{
    const std::string databaseFile =
        QFile::encodeName(QDir(m_db.Folder()).filePath(QLatin1String(DbFile::Database))).toStdString();
    std::mutex mutex;
    std::condition_variable changed;
    bool holding = false;
    bool backupDone = false;
    bool releasedFirst = false;
    std::thread otherProgram([&] {
        SQLite::Database other(databaseFile, SQLite::OPEN_READWRITE);
        other.exec("BEGIN IMMEDIATE");
        std::unique_lock lock(mutex);
        holding = true;
        changed.notify_all();
        // Far longer than a start may be held up, far shorter than the
        // connection's usual wait: a backup still waiting then would go on.
        releasedFirst = !changed.wait_for(lock, std::chrono::seconds(60), [&] { return backupDone; });
        lock.unlock();
        other.exec("COMMIT");
    });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return holding; });
    }

    const TBackupResult result = Backup();
    {
        const std::lock_guard lock(mutex);
        backupDone = true;
    }
    changed.notify_all();
    otherProgram.join();

    EXPECT_FALSE(releasedFirst) << "the backup waited for the other program";
    EXPECT_EQ(result.Kind, TBackupResult::Failed);
    EXPECT_THAT(result.BackupFailureMsg.toStdString(), HasSubstr("database is locked"));
    EXPECT_EQ(m_options.Options.LastBackup, QStringLiteral("2026-12-12 18:00"));
    EXPECT_THAT(BackupFolderContent(BackupFolder()), testing::IsEmpty());
}

TEST_F(BackupTest, WithoutASettingsFileOnlyTheDatabaseIsTaken)
{
    ASSERT_TRUE(QFile::remove(m_options.IniFileName));

    ASSERT_EQ(Backup().Kind, TBackupResult::Made);

    EXPECT_THAT(ReadZip(ZipPath("2026-12-13_Vyk.zip")), ElementsAre(Key(QStringLiteral("Vantrel.db"))));
}

TEST_F(BackupTest, FailureIsReportedAndChangesNothing)
{
    const QString blocker = m_root.filePath(QStringLiteral("blocker"));
    WriteFile(blocker, QByteArrayLiteral("a file, not a folder"));

    struct Case {
        const char* what;
        QString backupFolder;
        QString expected;
    };
    const Case cases[] = {
        {"a file in place of the folder", blocker + QLatin1Char('/'), blocker},
        {"a folder below a file", blocker + QStringLiteral("/backups/"), blocker},
        {"no backup folder", QString(), QStringLiteral("No backup folder is set")},
        {"a relative folder", QStringLiteral("backups/"), QStringLiteral("not a full path")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_options.Options.BackupFolder = c.backupFolder;

        const TBackupResult result = Backup();

        EXPECT_EQ(result.Kind, TBackupResult::Failed);
        EXPECT_THAT(result.BackupFailureMsg.toStdString(), HasSubstr(c.expected.toStdString()));
        EXPECT_EQ(m_options.Options.LastBackup, QStringLiteral("2026-12-12 18:00"));
    }
    EXPECT_EQ(ReadFile(blocker), QByteArrayLiteral("a file, not a folder"));
}

// A second backup of the same day (the first one's LastBackup was lost with a
// crash) replaces the entries of the day's zip: at the fastest level, as the
// first backup wrote them, not at libzip's slowest.
TEST_F(BackupTest, ReplacedEntriesAreDeflatedAtTheFastestLevelLikeNewOnes)
{
    {
        TDbTransaction batch(m_db);
        for (int i = 1; i <= 400; ++i)
            TTempDatabase::InsertItem(
                m_db, QStringLiteral("Task %1 with a title that repeats itself %2").arg(i).arg(i % 17));
        batch.Commit();
    }
    ASSERT_EQ(Backup().Kind, TBackupResult::Made);
    const TZipEntry first = ReadZip(ZipPath("2026-12-13_Vyk.zip"))[QStringLiteral("Vantrel.db")];
    ASSERT_EQ(first.Method, ZIP_CM_DEFLATE);

    m_options.Options.LastBackup = QStringLiteral("2026-12-12 18:00");
    ASSERT_EQ(Backup().Kind, TBackupResult::Made);
    ASSERT_EQ(QDir(BackupFolder()).entryList(QDir::Files), QStringList{QStringLiteral("2026-12-13_Vyk.zip")});
    const TZipEntry replaced = ReadZip(ZipPath("2026-12-13_Vyk.zip"))[QStringLiteral("Vantrel.db")];

    // Each backup leaves a new mark in the database, so the two copies differ in a few bytes.
    ASSERT_NE(replaced.Content, first.Content) << "the entry was replaced";
    EXPECT_EQ(replaced.Method, ZIP_CM_DEFLATE);
    EXPECT_EQ(replaced.CompressedSize, FastestDeflatedSize(replaced.Content));
}

// The copy of the database is made in the backup folder, not in the system's
// temporary folder, where a backup that was killed would leave it forever.
// What such a backup leaves behind is removed by the next one; the user's
// files are not, however much their names look like a backup's.
TEST_F(BackupTest, TheDatabaseCopyIsMadeInTheBackupFolderAndALeftOneIsRemoved)
{
    InsertItems(5);
    QDir().mkpath(BackupFolder());
    const QStringList leftovers = {QStringLiteral("Vantrel.backup-copy.db"),
                                   QStringLiteral("Vantrel.backup-copy.db-journal"),
                                   QStringLiteral("Vantrel.backup-copy.db-wal"),
                                   QStringLiteral("Vantrel.backup-unfinished.zip"),
                                   QStringLiteral("Vantrel.backup-unfinished.zip.Ab3xYz")};
    for (const QString& name : leftovers)
        WriteFile(QDir(BackupFolder()).filePath(name), QByteArrayLiteral("cut short by a crash"));
    const QStringList kept = {QStringLiteral("2026-11-30_Vyk.zip.backup"), QStringLiteral("2026-11-30_Vyk.zip.before"),
                              QStringLiteral("2026-12-12_Vyk.zip"),        QStringLiteral("2026-12-12_Vyk.zip.Ab3xYz"),
                              QStringLiteral("My_Vyk.zip.2 copy"),         QStringLiteral("Vantrel.backup-copy.db.old"),
                              QStringLiteral("notes.txt")};
    for (const QString& name : kept)
        WriteFile(QDir(BackupFolder()).filePath(name), QByteArrayLiteral("the user's"));

    // A temporary folder that cannot be used: the backup needs none.
    const QString blocker = m_root.filePath(QStringLiteral("not-a-folder"));
    WriteFile(blocker, QByteArrayLiteral("a file"));
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(blocker));
    const TBackupResult result = Backup();
    qputenv("TMPDIR", oldTemp);

    EXPECT_EQ(result.Kind, TBackupResult::Made) << result.BackupFailureMsg.toStdString();
    QStringList expected = kept + QStringList{QStringLiteral("2026-12-13_Vyk.zip")};
    expected.sort();
    EXPECT_EQ(QDir(BackupFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    for (const QString& name : kept)
        EXPECT_EQ(ReadFile(QDir(BackupFolder()).filePath(name)), QByteArrayLiteral("the user's")) << name;
    TRestoredCopy copy(ReadZip(ZipPath("2026-12-13_Vyk.zip"))[QStringLiteral("Vantrel.db")].Content);
    EXPECT_EQ(copy.CountItems(), 5);
}

// Another copy of the program, with settings of its own, backs up into the
// same folder: its unfinished files are not taken for leftovers, and this
// backup waits for another start instead of getting in its way.
TEST_F(BackupTest, ABackupThatAnotherCopyIsMakingInTheFolderIsLeftAlone)
{
    QDir().mkpath(BackupFolder());
    const QDir folder(BackupFolder());
    const QStringList othersFiles = {QStringLiteral("Vantrel.backup-copy.db"),
                                     QStringLiteral("Vantrel.backup-unfinished.zip")};
    for (const QString& name : othersFiles)
        WriteFile(folder.filePath(name), QByteArrayLiteral("being written"));
    TRunLock othersBackup(folder.filePath(QStringLiteral("Vantrel.backup.lock")));
    ASSERT_TRUE(othersBackup.TryLock());

    const TBackupResult result = Backup();

    EXPECT_EQ(result.Kind, TBackupResult::Failed);
    EXPECT_EQ(result.BackupFailureMsg,
              QStringLiteral("Another copy of Vantrel is making a backup in \"%1\".").arg(BackupFolder()));
    EXPECT_EQ(m_options.Options.LastBackup, QStringLiteral("2026-12-12 18:00")) << "the next start tries again";
    for (const QString& name : othersFiles)
        EXPECT_EQ(ReadFile(folder.filePath(name)), QByteArrayLiteral("being written")) << name;
}

TEST_F(BackupTest, ZipsAreReadableByTheirOwnerOnly)
{
    const TCommonUmask umask;
    ASSERT_EQ(Backup().Kind, TBackupResult::Made);
    EXPECT_EQ(PermissionsOf(ZipPath("2026-12-13_Vyk.zip")), OwnerReadWrite);

    // A backup that fails while writing its zip leaves none behind: a settings
    // file that cannot be compressed and no room for it.
    m_clock.set(At(2026, 12, 14, 9, 0));
    QByteArray settings(256 * 1024, Qt::Uninitialized);
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(settings.data()), settings.size() / 4);
    WriteFile(m_options.IniFileName, settings);
    {
        const TFileSizeLimit limit(128 * 1024);
        EXPECT_EQ(Backup().Kind, TBackupResult::Failed);
    }
    EXPECT_EQ(QDir(BackupFolder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("2026-12-13_Vyk.zip")});
}

// FAT and exFAT sticks and some shares take files but refuse to make them
// private: the backup is written there all the same.
TEST_F(BackupTest, ABackupOntoADiskThatRefusesPermissionChangesIsMadeWhole)
{
    const TFuseView stick(m_root.filePath(QStringLiteral("disk")), m_root.filePath(QStringLiteral("stick")),
                          {QStringLiteral("--chmod-deny")});
    if (!stick.Mounted())
        GTEST_SKIP() << stick.Failure().toStdString();
    ExpectWholeBackupsIn(stick.Path() + QStringLiteral("/backups"));
}

TEST_F(BackupTest, ABackupWherePermissionChangesAreRefusedIsMadeWhole)
{
    const TPermissionsRefused refused;
    ExpectWholeBackupsIn(BackupFolder());
}

// Killed right after any one of its file changes - the day's zip just
// created, the database copy begun, the zip half replaced - a backup leaves
// nothing that keeps the next start from making the day's backup.
TEST_F(BackupTest, KilledAfterAnyFileChangeItLeavesTheNextBackupFree)
{
    InsertItems(3);
    const QString databaseFolder = m_db.Folder();
    m_db.Close();
    const auto startUpBackup = [&] {
        TNexusDbHandler db(databaseFolder);
        return TDatabaseBackup(db, m_options).BackupDatabase().Kind == TBackupResult::Made;
    };
    for (int change = 1;; ++change) {
        SCOPED_TRACE(QStringLiteral("killed after file change %1").arg(change).toStdString());
        QDir(BackupFolder()).removeRecursively();
        const KillAfterFileChange::TEnd end = KillAfterFileChange::Run(startUpBackup, BackupFolder(), change);
        ASSERT_NE(end, KillAfterFileChange::TEnd::Failed);

        m_db.Open(databaseFolder);
        const TBackupResult next = Backup();
        ASSERT_EQ(next.Kind, TBackupResult::Made) << next.BackupFailureMsg.toStdString();
        TRestoredCopy copy(ReadZip(ZipPath("2026-12-13_Vyk.zip"))[QStringLiteral("Vantrel.db")].Content);
        EXPECT_EQ(copy.CountItems(), 3);
        m_db.Close();
        m_options.Options.LastBackup = QStringLiteral("2026-12-12 18:00");
        if (end == KillAfterFileChange::TEnd::Finished)
            break;
    }
}

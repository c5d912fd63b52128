#include "data/DatabaseMove.h"
#include "tests/support/FileSizeLimit.h"

#include "data/AppOptions.h"
#include "data/DatabaseLock.h"
#include "data/NexusDbHandler.h"
#include "library/core/FileHelpers.h"
#include "tests/data/DbTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FilePermissions.h"
#include "tests/support/FuseView.h"
#include "tests/support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <SQLiteCpp/Database.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>
#include <sys/resource.h>

using testing::ElementsAreArray;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

constexpr int InitialItems = 20;

// The names of DbFile::All present in the folder.
QStringList DatabaseFilesIn(const QString& folder)
{
    QStringList present;
    for (const char* name : DbFile::All)
        if (QFileInfo::exists(QDir(folder).filePath(QLatin1String(name))))
            present.append(QLatin1String(name));
    return present;
}

QStringList ObsoleteFilesIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.obsolete")}, QDir::Files, QDir::Name);
}

QStringList EntriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

void WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(content), content.size());
}

const QString StartChildTest = QStringLiteral("DatabaseMoveChild.StartsOnTheFolder");
const QString StartRole = QStringLiteral("start-on-folder");
const QString OtherSettingsFile = QStringLiteral("/other/profile/orvex.ini");
const QString InUse = QStringLiteral("in use");

// What another copy of the program, with settings of its own that name the
// folder, finds when it starts: "opened <items>", "in use" or
// "refused <the message>".
QString StartElsewhere(const QString& folder)
{
    ChildProcess::TChild copy(StartChildTest, StartRole, folder);
    const QString report = copy.WaitForReport(QStringLiteral("start "));
    EXPECT_TRUE(copy.Succeeds()) << copy.Output().toStdString();
    return report.isEmpty() ? QStringLiteral("no answer: ") + copy.Output() : report.mid(6);
}

class DatabaseMoveTest : public testing::Test {
protected:
    DatabaseMoveTest()
    {
        TTempDatabase::CreateItems(m_db);
        for (int i = 1; i <= InitialItems; ++i)
            TTempDatabase::InsertItem(m_db, QStringLiteral("Task %1").arg(i));
    }

    QString Folder(const char* name) const { return m_root.filePath(QLatin1String(name)); }
    QString SettingsFile() const { return m_root.filePath(QStringLiteral("orvex.ini")); }

    // The database folder as the next start reads it from the settings file.
    QString FolderInTheSettingsFile() const
    {
        TTdAppOptionsHandler next(SettingsFile(), m_options.Context());
        next.LoadFromIni(true);
        return next.Options.DatabaseFolder;
    }

    // Moves as the options command does from the default folder: the
    // options already hold the new folder, chosen by the user.
    void Move(const QString& from, const QString& to)
    {
        m_options.Options.SetDatabasePlace({true, to});
        TDatabaseMove(m_db, m_options).MoveDatabase({false, from}, m_busy);
    }

    // After a failed move the options say where the database is as they did before.
    void ExpectOptionsNaming(const QString& folder)
    {
        EXPECT_EQ(m_options.Options.DatabaseFolder, folder);
        EXPECT_FALSE(m_options.Options.SpecialDbLocation);
    }

    // The handler still serves the rows it had, from the folder named.
    void ExpectWorkingOn(const QString& folder, int items)
    {
        EXPECT_TRUE(m_db.IsOpen());
        EXPECT_EQ(m_db.Folder(), QDir::cleanPath(folder));
        EXPECT_EQ(TTempDatabase::CountItems(m_db), items);
    }

    QTemporaryDir m_root;
    TNexusDbHandler m_db{Folder("old")};
    TTdAppOptionsHandler m_options{SettingsFile(), {QSize(1000, 800), Folder("documents") + QLatin1Char('/')}};
    // Set beforehand so that the test sees the move clear it.
    bool m_busy = true;
};

} // namespace

TEST_F(DatabaseMoveTest, MovesTheFilesAndTheSameHandlerWorksOnThem)
{
    const QString newFolder = Folder("new/nested") + QLatin1Char('/');
    const TCommonUmask umask;

    Move(Folder("old") + QLatin1Char('/'), newFolder);

    ExpectWorkingOn(newFolder, InitialItems);
    EXPECT_EQ(TTempDatabase::InsertItem(m_db, QStringLiteral("after the move")), InitialItems + 1);
    EXPECT_EQ(m_options.Options.DatabaseFolder, newFolder);
    EXPECT_FALSE(m_busy);
    EXPECT_TRUE(ObsoleteFilesIn(newFolder).isEmpty());
    EXPECT_EQ(EntriesOf(Folder("old")), QStringList{QStringLiteral("Vantrel.db.obsolete")});
    EXPECT_EQ(PermissionsOf(newFolder + QStringLiteral("Vantrel.db")), OwnerReadWrite) << "the copy stays private";
}

// FAT and exFAT sticks and some shares take files but refuse to make them
// private: the database moves there all the same.
TEST_F(DatabaseMoveTest, AMoveOntoADiskThatRefusesPermissionChangesMovesEverything)
{
    const TFuseView stick(Folder("disk"), Folder("stick"), {QStringLiteral("--chmod-deny")});
    if (!stick.Mounted())
        GTEST_SKIP() << stick.Failure().toStdString();
    const QString newFolder = stick.Path() + QStringLiteral("/tasks");
    Move(Folder("old"), newFolder);
    ExpectWorkingOn(newFolder, InitialItems);
    EXPECT_EQ(TTempDatabase::InsertItem(m_db, QStringLiteral("after the move")), InitialItems + 1);
    m_db.Close();
}

TEST_F(DatabaseMoveTest, AMoveWherePermissionChangesAreRefusedMovesEverything)
{
    const TPermissionsRefused refused;
    Move(Folder("old"), Folder("new"));
    ExpectWorkingOn(Folder("new"), InitialItems);
}

TEST_F(DatabaseMoveTest, MovingBackAndForthKeepsEveryRetiredDatabase)
{
    const QString a = Folder("a");
    const QString b = Folder("b");
    Move(Folder("old"), a);
    Move(a, b);
    Move(b, a);
    Move(a, b);

    ExpectWorkingOn(b, InitialItems);
    // A retired database left under its own name would have blocked the
    // third move with "already exists".
    EXPECT_EQ(EntriesOf(a), (QStringList{QStringLiteral("Vantrel.db.2.obsolete"), QStringLiteral("Vantrel.db.obsolete")}));
    EXPECT_EQ(ObsoleteFilesIn(b), QStringList{QStringLiteral("Vantrel.db.obsolete")});
}

TEST_F(DatabaseMoveTest, TheSameFolderWrittenDifferentlyIsNoMove)
{
    Move(Folder("old") + QLatin1Char('/'), Folder("old") + QStringLiteral("/./"));

    ExpectWorkingOn(Folder("old"), InitialItems);
    EXPECT_TRUE(ObsoleteFilesIn(Folder("old")).isEmpty());
    EXPECT_FALSE(m_busy);
}

TEST_F(DatabaseMoveTest, ARefusedMoveLeavesEverythingAsItWas)
{
    const QString oldFolder = Folder("old") + QLatin1Char('/');
    const QString target = Folder("new");
    const QString blocker = Folder("blocker");
    WriteFile(blocker, QByteArrayLiteral("a file, not a folder"));

    struct Case {
        std::string what;
        QString newFolder;
        std::function<std::shared_ptr<void>()> prepare; // holds what the case needs during the move
        QString expected;
    };
    std::vector<Case> cases;
    for (const char* name : DbFile::All) {
        const QString existing = QDir(target).filePath(QLatin1String(name));
        cases.push_back({std::string("an existing ") + name, target + QLatin1Char('/'),
                         [existing] {
                             QDir().mkpath(QFileInfo(existing).path());
                             WriteFile(existing, QByteArrayLiteral("someone else's"));
                             return std::shared_ptr<void>(nullptr, [existing](void*) { QFile::remove(existing); });
                         },
                         QStringLiteral("The file %1 already exists. Database will not be moved").arg(existing)});
    }
    cases.push_back({"a file in place of the folder", blocker + QLatin1Char('/'), [] { return nullptr; },
                     QStringLiteral("Cannot create the database folder \"%1\".").arg(blocker)});
    cases.push_back({"a folder below a file", blocker + QStringLiteral("/db/"), [] { return nullptr; },
                     QStringLiteral("Cannot create the database folder")});
    cases.push_back({"a folder that another copy holds", target + QLatin1Char('/'),
                     [target] {
                         QDir().mkpath(target);
                         return std::make_shared<TDatabaseLock>(target);
                     },
                     QDir(target).filePath(QStringLiteral("Vantrel.lock"))});
    // Taken as they stand, both would mean wherever the program was started.
    cases.push_back({"no folder", QString(), [] { return nullptr; }, QStringLiteral("No database folder is set")});
    cases.push_back({"a relative folder", QStringLiteral("new/"), [] { return nullptr; },
                     QStringLiteral("The database folder \"new/\" is not a full path")});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::shared_ptr<void> obstacle = c.prepare();
        const QStringList targetFilesBefore = DatabaseFilesIn(c.newFolder);
        m_busy = true;

        try {
            Move(oldFolder, c.newFolder);
            ADD_FAILURE() << "the move was not refused";
        } catch (const std::exception& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.expected.toStdString()));
        }

        ExpectOptionsNaming(oldFolder);
        EXPECT_FALSE(m_busy);
        ExpectWorkingOn(oldFolder, InitialItems);
        EXPECT_TRUE(ObsoleteFilesIn(oldFolder).isEmpty());
        EXPECT_EQ(DatabaseFilesIn(c.newFolder), targetFilesBefore);
    }
}

TEST_F(DatabaseMoveTest, ACopyFailingOnTheWayRestoresTheOldFolderAndRemovesTheCopies)
{
    const QString oldFolder = Folder("old");
    const QString target = Folder("new");
    // A second reader keeps the write-ahead log beside the database when the
    // handler closes, so there is a second, larger file to copy after the
    // database itself.
    SQLite::Database reader(QFile::encodeName(QDir(oldFolder).filePath(QStringLiteral("Vantrel.db"))).toStdString());
    ASSERT_EQ(reader.execAndGet("SELECT count(*) FROM Items").getInt(), InitialItems);
    const QString longTitle(3000, QLatin1Char('x'));
    for (int i = 0; i < 100; ++i)
        m_db.Exec(QStringLiteral("INSERT INTO Items(sTitle,dDue,bFlag,nCount) VALUES(?,?,?,?)"), longTitle,
                  TDateTime(), false, 0);
    const qint64 databaseSize = QFileInfo(QDir(oldFolder).filePath(QStringLiteral("Vantrel.db"))).size();
    const qint64 logSize = QFileInfo(QDir(oldFolder).filePath(QStringLiteral("Vantrel.db-wal"))).size();
    ASSERT_GT(logSize, databaseSize + 128 * 1024);

    std::string message;
    {
        const TFileSizeLimit limit(static_cast<rlim_t>(databaseSize + 64 * 1024));
        try {
            Move(oldFolder, target);
        } catch (const std::exception& error) {
            message = error.what();
        }
    }

    EXPECT_THAT(message, StartsWith("Cannot write file"));
    EXPECT_THAT(message, HasSubstr("Vantrel.db-wal"));
    // The system's reason, as a full disk gives its own.
    EXPECT_THAT(message, EndsWith(std::strerror(EFBIG)));
    EXPECT_FALSE(QFileInfo::exists(target)) << "the folder the move made is gone with the copy and every other file";
    ExpectOptionsNaming(oldFolder);
    EXPECT_FALSE(m_busy);
    ExpectWorkingOn(oldFolder, InitialItems + 100);
    EXPECT_TRUE(ObsoleteFilesIn(oldFolder).isEmpty());
}

// The disk fills up once the files are copied: opening the copy, SQLite
// makes its log but cannot make its shared-memory file. Everything the move
// made in the target goes - SQLite's files and the folders included - and
// the old folder's database, which the full disk kept from opening again
// too, opens whole once there is room.
TEST_F(DatabaseMoveTest, ACopyThatCannotBeOpenedLeavesNothingOfTheMoveBehind)
{
    const QString oldFolder = Folder("old");
    const QString target = Folder("new/nested");
    std::unique_ptr<TFileSizeLimit> fullDisk;
    const auto observe = [&](TMoveStep step) {
        if (step == TMoveStep::Copied)
            fullDisk = std::make_unique<TFileSizeLimit>(16 * 1024);
        if (step == TMoveStep::ReturnedToOld)
            fullDisk.reset();
    };
    m_options.Options.SetDatabasePlace({true, target});

    std::string failure;
    try {
        TDatabaseMove(m_db, m_options, observe).MoveDatabase({false, oldFolder}, m_busy);
    } catch (const std::exception& error) {
        failure = error.what();
    }

    EXPECT_THAT(failure, HasSubstr("Cannot open the database file \"" + target.toStdString() + "/Vantrel.db\""));
    EXPECT_FALSE(QFileInfo::exists(Folder("new"))) << EntriesOf(target).join(u' ').toStdString();
    ExpectOptionsNaming(oldFolder);
    EXPECT_FALSE(m_busy);
    m_db.Open(oldFolder);
    ExpectWorkingOn(oldFolder, InitialItems);
    EXPECT_TRUE(ObsoleteFilesIn(oldFolder).isEmpty());
}

// The folder the database is in, named through a symbolic link (as through
// a bind mount): the move would lock it a second time and take its own lock
// for another copy of the program. It says what the folder is instead.
TEST_F(DatabaseMoveTest, TheOldFolderUnderAnotherNameIsSaidToBeTheSameFolder)
{
    const QString oldFolder = Folder("old") + QLatin1Char('/');
    ASSERT_TRUE(QFile::link(Folder("old"), Folder("link")));
    ASSERT_TRUE(QFile::link(m_root.path(), Folder("root-link")));
    const QStringList entriesBefore = EntriesOf(oldFolder);
    const QString names[] = {Folder("link") + QLatin1Char('/'), Folder("root-link") + QStringLiteral("/old/")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        std::string failure;
        try {
            Move(oldFolder, name);
        } catch (const std::exception& error) {
            failure = error.what();
        }

        EXPECT_EQ(failure, QStringLiteral("The folder %1 is the database folder %2 itself, under another name. "
                                          "Database will not be moved")
                               .arg(QDir::cleanPath(name), Folder("old"))
                               .toStdString());
        ExpectOptionsNaming(oldFolder);
        ExpectWorkingOn(oldFolder, InitialItems);
        EXPECT_EQ(EntriesOf(oldFolder), entriesBefore);
    }
}

// A crash right after the move must not send the next start to the old
// folder, where only retired files are left: the settings file names the new
// folder before any old file is renamed.
TEST_F(DatabaseMoveTest, TheSettingsFileNamesTheNewFolderAsPartOfTheMove)
{
    WriteFile(SettingsFile(), QByteArrayLiteral("[General]\nMyOwnKey=kept\n"));
    const QString newFolder = Folder("new") + QLatin1Char('/');

    Move(Folder("old") + QLatin1Char('/'), newFolder);

    EXPECT_EQ(FolderInTheSettingsFile(), newFolder);
    QFile settings(SettingsFile());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_TRUE(settings.readAll().contains("MyOwnKey=kept")) << "only the folder's keys are written";
}

// Without the new folder in the settings file the move is not made at all:
// the next start would otherwise look for the tasks in the old folder.
TEST_F(DatabaseMoveTest, ASettingsFileThatCannotBeWrittenStopsTheMove)
{
    const QString blocker = Folder("blocker");
    WriteFile(blocker, QByteArrayLiteral("a file, not a folder"));
    m_options.IniFileName = blocker + QStringLiteral("/orvex.ini");
    const QString oldFolder = Folder("old") + QLatin1Char('/');
    const QString target = Folder("new");

    try {
        Move(oldFolder, target + QLatin1Char('/'));
        ADD_FAILURE() << "the move went on";
    } catch (const EOwnHandledError& error) {
        EXPECT_THAT(error.what(), HasSubstr(m_options.IniFileName.toStdString()));
    }

    ExpectOptionsNaming(oldFolder);
    EXPECT_FALSE(m_busy);
    ExpectWorkingOn(oldFolder, InitialItems);
    EXPECT_TRUE(ObsoleteFilesIn(oldFolder).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(target)) << "the copies and the folder the move made are removed";
}

// Another copy of the program with settings of its own that name the old or
// the new folder (a second profile, a second account on a shared folder)
// starts at every step of a move: it never opens the database while the move
// runs, whether the move succeeds or fails on the way, and afterwards finds
// it only in the new folder.
TEST_F(DatabaseMoveTest, NoOtherCopyOpensEitherFolderWhileTheMoveRuns)
{
    using enum TMoveStep;
    const QString oldFolder = Folder("old");
    const QString blocker = Folder("blocker");
    WriteFile(blocker, QByteArrayLiteral("a file, not a folder"));
    const QString settingsFile = m_options.IniFileName;
    // A database of some size, so that a disk too full for it still takes
    // what the other copy and the reopened database write.
    const QString longTitle(3000, QLatin1Char('x'));
    constexpr int LongItems = 100;
    for (int i = 0; i < LongItems; ++i)
        TTempDatabase::InsertItem(m_db, longTitle);
    const int items = InitialItems + LongItems;
    std::unique_ptr<TFileSizeLimit> fullDisk;

    struct Case {
        const char* Name;
        QString Target;
        // Brings about the case's failure at a step, before the other copy starts.
        std::function<void(TMoveStep)> AtStep;
        std::vector<TMoveStep> Steps;
        const char* Failure; // a part of the error; none when the move succeeds
    };
    const Case cases[] = {
        {"the copy fails (a full disk)", Folder("full"),
         [&](TMoveStep step) {
             if (step == OldClosed)
                 fullDisk = std::make_unique<TFileSizeLimit>(128 * 1024);
             else
                 fullDisk.reset();
         },
         {OldClosed, ReturnedToOld}, "Cannot write file"},
        {"the copy cannot be opened", Folder("damaged"),
         [&](TMoveStep step) {
             if (step == Copied)
                 WriteFile(QDir(Folder("damaged")).filePath(QStringLiteral("Vantrel.db")), "not a database");
         },
         {OldClosed, Copied, ReturnedToOld}, "is not a Vantrel database"},
        {"the settings file cannot be written", Folder("unsaved"),
         [&](TMoveStep step) {
             if (step == OldClosed)
                 m_options.IniFileName = blocker + QStringLiteral("/orvex.ini");
             if (step == ReturnedToOld)
                 m_options.IniFileName = settingsFile;
         },
         {OldClosed, Copied, OpenedAtTarget, ReturnedToOld}, "orvex.ini"},
        {"the move succeeds", Folder("new"), [](TMoveStep) {}, {OldClosed, Copied, OpenedAtTarget, Retired}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<TMoveStep> steps;
        const auto observe = [&](TMoveStep step) {
            steps.push_back(step);
            c.AtStep(step);
            constexpr const char* StepNames[] = {"old closed", "copied", "opened at the target", "retired",
                                                 "returned to the old folder"};
            SCOPED_TRACE(StepNames[int(step)]);
            EXPECT_EQ(StartElsewhere(oldFolder), InUse);
            EXPECT_EQ(StartElsewhere(c.Target), InUse);
        };
        m_options.Options.SetDatabasePlace({true, c.Target});
        std::string failure;
        try {
            TDatabaseMove(m_db, m_options, observe).MoveDatabase({false, oldFolder}, m_busy);
        } catch (const std::exception& error) {
            failure = error.what();
        }

        EXPECT_THAT(steps, ElementsAreArray(c.Steps));
        if (c.Failure) {
            EXPECT_THAT(failure, HasSubstr(c.Failure));
            ExpectWorkingOn(oldFolder, items);
            EXPECT_EQ(StartElsewhere(oldFolder), InUse) << "the old folder is still in use";
            ExpectOptionsNaming(oldFolder);
            EXPECT_FALSE(QFileInfo::exists(c.Target)) << "the copies, the lock file and the folder made are gone";
        } else {
            EXPECT_EQ(failure, std::string());
            ExpectWorkingOn(c.Target, items);
            EXPECT_THAT(StartElsewhere(oldFolder).toStdString(),
                        StartsWith("refused The database folder \"" + oldFolder.toStdString() + "\" holds no database"));
            EXPECT_EQ(EntriesOf(oldFolder), QStringList{QStringLiteral("Vantrel.db.obsolete")});
            m_db.Close();
            EXPECT_EQ(StartElsewhere(c.Target), QStringLiteral("opened %1").arg(items));
        }
    }
}

// --- the children ---------------------------------------------------------------

TEST(DatabaseMoveChild, StartsOnTheFolder)
{
    if (ChildProcess::Role() != StartRole)
        GTEST_SKIP() << "runs only as the child of another test";
    ChildProcess::ReportHome();
    QString found;
    try {
        const std::unique_ptr<TNexusDbHandler> db = OpenDatabaseNotMovedAway(ChildProcess::Folder(), OtherSettingsFile);
        found = QStringLiteral("opened %1").arg(TTempDatabase::CountItems(*db));
    } catch (const EDatabaseInUse&) {
        found = InUse;
    } catch (const std::exception& error) {
        found = QStringLiteral("refused ") + QString::fromUtf8(error.what()).simplified();
    }
    ChildProcess::Report(QStringLiteral("start ") + found);
}

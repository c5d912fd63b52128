/*
 * Tests the application object's start-up and exit against real files in temporary folders. They
 * cover where the settings file is found, when the older version's settings and data are converted
 * and their identifiers shifted, when the daily backup runs, which database folder is opened or
 * refused, and what is written back on exit. The fixture starts each application through
 * TTodoAppHandler::Create with a fake host and fake services that record splash texts, backups,
 * conversions, icon requests and errors, so each test reads those records after a start.
 * OldDataOnDisk and its subclasses first lay out the older version's files and then start with the
 * standard services, so the conversion really runs. The later tests cover the archive view switch,
 * the timer, deleting lookup items, and the files a database folder may hold beside its database.
 */
#include "data/NexusDbHandler.h"
#include "data/TodoAppHandler.h"
#include "data/DatabaseFiles.h"
#include "library/core/Clock.h"
#include "library/core/FileHelpers.h"
#include "library/core/Folders.h"
#include "data/OldDataConversion.h"
#include "data/OldDataReader.h"
#include "tests/data/AppHandlerTestSupport.h"
#include "tests/data/OldDataWriter.h"
#include "tests/support/KillAfterFileChange.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/WithoutRootPowers.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

// The table names as QString, so they can be passed to TableExists, DbInsert and the query text
// the same way the application passes them.
const QString Live = QLatin1String(TodoTable::Live);
const QString Archive = QLatin1String(TodoTable::Archive);

// The folders, the fake host and the fake services outlive every application a test starts, so a
// second start sees what the first left on disk and in the records.
class AppHandler : public testing::Test {
protected:
    // Set before any start, so a settings file beside the program is looked for in the test's own
    // program folder.
    AppHandler() { Host.Program = Folders.Program(); }

    // The fake services count backups and conversions instead of doing them. Destroying the
    // returned pointer is the exit, which writes the settings back, as the first test checks.
    std::unique_ptr<TTodoAppHandler> Start() { return TTodoAppHandler::Create(Host, Services.Services()); }

    // A first start and a clean exit, as a user leaves the program after trying it.
    void StartOnceBefore() { Start().reset(); }

    // The message of a start that is refused; a start that goes on fails the
    // test with what it would have started on.
    std::string RefusedStart(const char* startedOn)
    {
        // The returned application is dropped at once. Only EOwnHandledError is caught here, so
        // any other exception leaves the test as an error, and an empty string comes back only
        // after a start that went on and was already reported as a failure.
        try {
            Start();
            ADD_FAILURE() << "the program started on " << startedOn;
        } catch (const EOwnHandledError& error) {
            return error.what();
        }
        return {};
    }

    static TTdAppOptions OptionsOnDisk(const QString& fileName)
    {
        // A separate handler reads the file, so the result is what lies on disk and not what a
        // running application holds in memory.
        TTdAppOptionsHandler handler(fileName, {QSize(1000, 800), DocumentsFolder});
        handler.LoadFromIni(true);
        return handler.Options;
    }

    // A task written to the archive table only, as archiving leaves it.
    static void AddArchivedTask(TTodoAppHandler& app, const QString& title, std::int32_t category = 1)
    {
        // The task is a local object, so it never enters the list the application holds; only its
        // archive-table row exists, and a test sees it only after switching to the archive view.
        TTodo task;
        task.Title = title;
        task.CatID = category;
        app.FTodos->DbInsert(task, Archive, true);
    }

    AppFolders Folders;
    FakeAppHost Host;
    FakeAppServices Services;
};

// Settings of the older version: lookup identifiers numbered from 0.
const QByteArray OlderSettings = "[General]\r\n"
                                 "FirstTime=0\r\n"
                                 "AutoBackup=1\r\n"
                                 "Converted=0\r\n"
                                 "BackupFolder=/media/stick/\r\n"
                                 "[Defaults]\r\n"
                                 "DefaultCategoryIndex=2\r\n"
                                 "DefaultResourceIndex=0\r\n"
                                 "DefaultPriority=2\r\n"
                                 "DefaultStatus=1\r\n"
                                 "DefaultType=0\r\n"
                                 "[Filter]\r\n"
                                 "FilterStatus=0;4\r\n"
                                 "FilterPriority=1\r\n"
                                 "FilterType=3\r\n"
                                 "FilterCategoryIncl=0\r\n"
                                 "FilterCategoryExcl=5\r\n"
                                 "FilterResourceIncl=2\r\n"
                                 "FilterResourceExcl=7\r\n";

// The expected values once the older file's identifiers are shifted: statuses move up by 2
// (DefaultStatus 1 becomes 3, FilterStatus 0;4 becomes 2 and 6), and every other identifier moves
// up by 1 (DefaultCategoryIndex 2 becomes 3, FilterResourceExcl 7 becomes 8).
void ExpectShiftedOlderSettings(const TTdAppOptions& o)
{
    EXPECT_TRUE(o.Converted);
    EXPECT_EQ(o.DefaultCategoryIndex, 3);
    EXPECT_EQ(o.DefaultResourceIndex, 1);
    EXPECT_EQ(o.DefaultPriority, 3);
    EXPECT_EQ(o.DefaultStatus, 3);
    EXPECT_EQ(o.DefaultType, 1);
    EXPECT_THAT(o.FilterStatus, ElementsAre(2u, 6u));
    EXPECT_THAT(o.FilterPriority, ElementsAre(2u));
    EXPECT_THAT(o.FilterType, ElementsAre(4u));
    EXPECT_THAT(o.FilterCategoryIncl, ElementsAre(1u));
    EXPECT_THAT(o.FilterCategoryExcl, ElementsAre(6u));
    EXPECT_THAT(o.FilterResourceIncl, ElementsAre(3u));
    EXPECT_THAT(o.FilterResourceExcl, ElementsAre(8u));
}

} // namespace

TEST_F(AppHandler, FirstStartConvertsOnceWithoutBackupOrShiftAndExitWritesTheBounds)
{
    auto app = Start();

    // With no settings file anywhere, the per-user settings file is the one chosen.
    EXPECT_EQ(app->FOptions->IniFileName, Folders.SettingsFile());
    // A first start converts from the documents folder but takes no backup. Each splash step's
    // text is followed by an empty text.
    EXPECT_EQ(Services.Backups, 0);
    EXPECT_THAT(Services.ConvertedFolders, ElementsAre(DocumentsFolder));
    EXPECT_THAT(Host.SplashTexts, ElementsAre("Converting old data...", "", "Reading data..", ""));
    EXPECT_THAT(Host.BackupFailures, IsEmpty());

    const TTdAppOptions& options = app->FOptions->Options;
    EXPECT_TRUE(options.Converted);
    EXPECT_EQ(options.DefaultPriority, TTdAppOptions().DefaultPriority) << "nothing to shift on a first start";
    EXPECT_EQ(options.DefaultStatus, TodoStatus::Created);
    EXPECT_TRUE(OptionsOnDisk(Folders.SettingsFile()).Converted) << "written during start-up";

    EXPECT_TRUE(SameFolder(app->FNexusDb->Folder(), DocumentsFolder));
    EXPECT_TRUE(app->FNexusDb->TableExists(Live));
    EXPECT_TRUE(app->FNexusDb->TableExists(Archive));
    // Seven statuses and five priorities are the built-in lookup items that a new database starts
    // with.
    EXPECT_EQ(app->Status->Count(), 7);
    EXPECT_EQ(app->Priorities->Count(), 5);
    // The archive view swaps in a TArchiveHandler, so a failed dynamic_cast shows that the live
    // handler is in place.
    EXPECT_EQ(dynamic_cast<TArchiveHandler*>(app->FTodos.get()), nullptr) << "the live tasks are shown";

    // Destroying the application is the exit. It writes the bounds of the fake host's main window
    // (10, 20, 640, 480) and clears FirstTime.
    app.reset();
    const TTdAppOptions saved = OptionsOnDisk(Folders.SettingsFile());
    EXPECT_EQ(std::tuple(saved.Left, saved.Top, saved.Width, saved.Height), std::tuple(10, 20, 640, 480));
    EXPECT_FALSE(saved.FirstTime);
}

TEST_F(AppHandler, SettingsFileWithoutKeysIsNotShifted)
{
    // A file left behind by a start that ended early carries nothing of the older version.
    for (const QByteArray& content : {QByteArray(), QByteArray("; written by hand\r\n[General]\r\n; Converted=1\r\n")}) {
        // Neither content holds a key, so the start treats the file as this version's settings: it
        // still converts the data once, but shifts nothing, and DefaultStatus stays at the Created
        // default.
        AppFolders::Write(Folders.SettingsFile(), content);
        // Cleared for each case, so the expectation below counts only this start's conversion.
        Services.ConvertedFolders.clear();

        auto app = Start();

        EXPECT_THAT(Services.ConvertedFolders, ElementsAre(DocumentsFolder));
        EXPECT_EQ(app->FOptions->Options.DefaultStatus, TodoStatus::Created) << content.constData();
        EXPECT_THAT(OptionsOnDisk(Folders.SettingsFile()).FilterStatus, IsEmpty());
        app.reset();
        // Removed so that the next case starts from its own content, not from what this exit
        // wrote.
        QFile::remove(Folders.SettingsFile());
    }
}

TEST_F(AppHandler, LaterStartsBackUpDailyAndPassFailuresToTheHost)
{
    // The first start converts; only the starts after it take a backup.
    StartOnceBefore();
    Host.SplashTexts.clear();

    auto app = Start();
    EXPECT_EQ(Services.Backups, 1);
    EXPECT_EQ(Services.ConvertedFolders.size(), 1u) << "the conversion runs once";
    EXPECT_THAT(Host.SplashTexts, ElementsAre("Backuping data...", "", "Reading data..", ""));
    EXPECT_THAT(Host.BackupFailures, IsEmpty());
    app.reset();

    // A backup that reports a failure message and one that throws both reach the host's
    // BackupFailures, in that order; the thrown text in these fake services is "disk full".
    Services.BackupFailure = QStringLiteral("Cannot create file \"x.zip\".");
    Start().reset();
    Services.BackupFailure.clear();
    Services.BackupThrows = true;
    app = Start();
    EXPECT_TRUE(app->Started()) << "a failed backup never stops the start-up";
    EXPECT_THAT(Host.BackupFailures, ElementsAre("Cannot create file \"x.zip\".", "disk full"));
    app.reset();

    // Converted=1 with AutoBackup=0 turns the daily backup off. The count is reset so that only
    // this start is measured.
    AppFolders::Write(Folders.SettingsFile(), "[General]\r\nFirstTime=0\r\nConverted=1\r\nAutoBackup=0\r\n");
    Services.Backups = 0;
    Start().reset();
    EXPECT_EQ(Services.Backups, 0) << "automatic backup switched off";
}

TEST_F(AppHandler, SettingsOnlyUnderTheOlderCompanyFolderAreCopiedAndShifted)
{
    // The settings exist only under the older folder. The start copies them to the per-user file,
    // which IniFileName then names, and leaves the older file untouched.
    const QString older = Folders.OlderSettingsFolder() + QLatin1String(SettingsFileName);
    AppFolders::Write(older, OlderSettings);

    auto app = Start();

    EXPECT_EQ(app->FOptions->IniFileName, Folders.SettingsFile());
    EXPECT_EQ(ReadFileContent(older), OlderSettings) << "the older file stays as it was";
    EXPECT_EQ(Services.Backups, 0) << "no backup before the conversion";
    EXPECT_THAT(Services.ConvertedFolders, ElementsAre(Folders.OlderSettingsFolder()))
        << "the older data lie beside the older settings while the database folder is the default";
    ExpectShiftedOlderSettings(app->FOptions->Options);
    // After the conversion, the backup folder the older file named (/media/stick/) is replaced by
    // the database folder.
    EXPECT_EQ(app->FOptions->Options.BackupFolder, app->FOptions->Options.DatabaseFolder);
    ExpectShiftedOlderSettings(OptionsOnDisk(Folders.SettingsFile()));
    app.reset();

    // Converted now: neither the conversion nor the shift runs again.
    app = Start();
    EXPECT_EQ(Services.ConvertedFolders.size(), 1u);
    ExpectShiftedOlderSettings(app->FOptions->Options);
}

// The older version's settings and data files, converted by the program's
// own backup and conversion; the data lie in OldDataFolder().
class OldDataOnDisk : public AppHandler {
protected:
    // Each subclass says where the older data files lie; WriteOldData and WriteOldFile write
    // there.
    virtual QString OldDataFolder() const = 0;

    void WriteOldData() const
    {
        // Two categories and two tasks, in file order; only the second task names a category, old
        // number 1.
        WriteOldFile(OldDataFile::Categories, OldLookupFile({{"Home", 1}, {"Work", 2}}, true));
        WriteOldFile(OldDataFile::Todos, OldTaskFile(OldTasks));
    }

    void WriteOldFile(const char* name, const QByteArray& bytes) const
    {
        // The folder is made first, since the older settings folder may not exist yet when the
        // data are written.
        QDir().mkpath(OldDataFolder());
        SaveOldFile(OldDataFolder() + QLatin1String(name), bytes);
    }

    // Uses the standard services, so backup and conversion really read and write files, unlike
    // Start, which goes through the fakes.
    std::unique_ptr<TTodoAppHandler> StartForReal() { return TTodoAppHandler::Create(Host, TTodoAppServices::Standard()); }

    // The older version's tasks as the program shows them once converted.
    static void ExpectOldTasks(const TTodoAppHandler& app)
    {
        EXPECT_THAT(Titles(*app.FTodos), ElementsAre("Pay the rent", "Call the plumber"));
        // ASSERT stops the check before the name would be read through a null pointer.
        ASSERT_NE(app.Categories->FindByID(2), nullptr);
        EXPECT_EQ(app.Categories->FindByID(2)->Name, "Work");
        EXPECT_EQ(app.FTodos->List().Items(1)->CatID, 2) << "old category 1 is the second item";
    }

    const std::vector<TOldTask> OldTasks = {
        {.ID = 1, .Title = "Pay the rent", .Created = 43000.0},
        {.ID = 2, .CatID = 1, .Title = "Call the plumber", .Created = 43001.0},
    };
};

// Settings found only under the older company folder, the data beside them.
class MigratedOldData : public OldDataOnDisk {
protected:
    MigratedOldData()
    {
        // Both the older settings and the older data are on disk before each test, so the first
        // start finds both.
        AppFolders::Write(Folders.OlderSettingsFolder() + QLatin1String(SettingsFileName), OlderSettings);
        WriteOldData();
    }
    QString OldDataFolder() const override { return Folders.OlderSettingsFolder(); }
};

// Settings in their place, the data in the database folder.
class OldDataInTheDatabaseFolder : public OldDataOnDisk {
protected:
    OldDataInTheDatabaseFolder()
    {
        // The older settings are written straight to the per-user file, so nothing is copied; only
        // the data lie in the database folder.
        AppFolders::Write(Folders.SettingsFile(), OlderSettings);
        WriteOldData();
    }
    QString OldDataFolder() const override { return DocumentsFolder; }
};

TEST_F(MigratedOldData, AFailedConversionRunsAgainFromTheOlderFolderUntilItSucceeds)
{
    // The last 10 bytes are cut off the task file, so the conversion throws EOldDataError and the
    // settings stay unconverted for the next start.
    WriteOldFile(OldDataFile::Todos, OldTaskFile(OldTasks).chopped(10));
    EXPECT_THROW(StartForReal(), EOldDataError);
    EXPECT_FALSE(OptionsOnDisk(Folders.SettingsFile()).Converted);

    // The copied settings now lie in the new folder; the old data still lie beside the older ones.
    EXPECT_THROW(StartForReal(), EOldDataError) << "the damaged file is read again";

    // The whole file is written again, and this start converts it and shifts the copied settings.
    WriteOldFile(OldDataFile::Todos, OldTaskFile(OldTasks));
    auto app = StartForReal();
    ExpectOldTasks(*app);
    ExpectShiftedOlderSettings(app->FOptions->Options);
    app.reset();

    // A further start finds Converted set and shows the same tasks without converting again.
    app = StartForReal();
    ExpectOldTasks(*app);
    ExpectShiftedOlderSettings(OptionsOnDisk(Folders.SettingsFile()));
}

TEST_F(OldDataInTheDatabaseFolder, AStartThatEndedRightAfterTheConversionCommittedIsTakenAsConverted)
{
    // The program ends between the conversion's commit and the settings
    // write, as a crash there would end it.
    Services.ConvertOldDataFirst = [](TNexusDbHandler& db, const QString& folder) { ConvertOldData(db, folder); };
    Services.ConversionThrows = true;
    EXPECT_THROW(Start(), std::runtime_error);
    EXPECT_FALSE(OptionsOnDisk(Folders.SettingsFile()).Converted);

    // The standard start must see that the data are already there: two categories rather than four
    // show the conversion was not repeated.
    auto app = StartForReal();

    ExpectOldTasks(*app);
    EXPECT_EQ(app->Categories->Count(), 2) << "converted once";
    ExpectShiftedOlderSettings(app->FOptions->Options);
    ExpectShiftedOlderSettings(OptionsOnDisk(Folders.SettingsFile()));
}

TEST_F(AppHandler, OnlyIdentifiersTheOlderSettingsHeldAreShifted)
{
    // A few keys: most identifiers are this version's defaults, one cannot be read.
    AppFolders::Write(Folders.OlderSettingsFolder() + QLatin1String(SettingsFileName),
                      "[General]\r\nFirstTime=0\r\nConverted=0\r\nSplitterPercent=40\r\n"
                      "[Defaults]\r\nDefaultStatus=1\r\nDefaultPriority=high\r\n"
                      "[Filter]\r\nFilterType=3\r\n");
    // Fresh defaults to compare with the keys that the older file did not hold.
    const TTdAppOptions defaults;
    // Applied after both starts and to the file. The first start shifts DefaultStatus 1 to 3 and
    // FilterType 3 to 4; the second reads them back unchanged, because the shift runs once.
    const auto expectShiftedAsHeld = [&defaults](const TTdAppOptions& o) {
        EXPECT_EQ(o.SplitterPercent, 40);
        EXPECT_EQ(o.DefaultStatus, 3) << "held: shifted by 2";
        EXPECT_EQ(o.DefaultPriority, defaults.DefaultPriority) << "unreadable: the default stays";
        EXPECT_EQ(o.DefaultCategoryIndex, defaults.DefaultCategoryIndex);
        EXPECT_EQ(o.DefaultResourceIndex, defaults.DefaultResourceIndex);
        EXPECT_EQ(o.DefaultType, defaults.DefaultType);
        EXPECT_THAT(o.FilterType, ElementsAre(4u));
        EXPECT_THAT(o.FilterStatus, IsEmpty());
    };

    auto app = Start();
    expectShiftedAsHeld(app->FOptions->Options);
    app.reset();

    app = Start();
    expectShiftedAsHeld(app->FOptions->Options);
    expectShiftedAsHeld(OptionsOnDisk(Folders.SettingsFile()));
}

TEST_F(AppHandler, MigratedSettingsWithTheirOwnDatabaseFolderConvertFromThere)
{
    // The older settings name their own database folder. The conversion reads from there and the
    // database is opened there, not in the older settings folder.
    const QString databaseFolder = Folders.Root() + QStringLiteral("database/");
    // Where the older version kept its data files.
    QDir().mkpath(databaseFolder);
    AppFolders::Write(Folders.OlderSettingsFolder() + QLatin1String(SettingsFileName),
                      "[General]\r\nSpecialDbLocation=1\r\nDatabaseFolder=" + databaseFolder.toUtf8() + "\r\n");

    auto app = Start();

    EXPECT_THAT(Services.ConvertedFolders, ElementsAre(databaseFolder));
    EXPECT_TRUE(SameFolder(app->FNexusDb->Folder(), databaseFolder));
}

TEST_F(AppHandler, SettingsBesideTheProgramAreUsedAndThePerUserFolderIsNeverConsulted)
{
    // Settings beside the program take precedence over both the per-user file and the older
    // folder. Converted=1 there means no conversion runs.
    const QString besideProgram = Folders.Program() + QLatin1Char('/') + QLatin1String(SettingsFileName);
    AppFolders::Write(besideProgram, "[General]\r\nConverted=1\r\nSplitterPercent=55\r\n");
    AppFolders::Write(Folders.OlderSettingsFolder() + QLatin1String(SettingsFileName), OlderSettings);

    auto app = Start();

    EXPECT_EQ(app->FOptions->IniFileName, besideProgram);
    EXPECT_EQ(app->FOptions->Options.SplitterPercent, 55);
    EXPECT_THAT(Services.ConvertedFolders, IsEmpty());
    app.reset();

    EXPECT_FALSE(QFileInfo::exists(Folders.SettingsFile())) << "nothing was copied or written per user";
    // The exit wrote its bounds into the file beside the program: Left is 10, from the fake host.
    EXPECT_EQ(OptionsOnDisk(besideProgram).Left, 10);
}

// The cases show the rule by example. The folder directly under .config is renamed even in upper
// case, while a home folder of the same name, a folder that only begins with that name, and one
// that only contains it all stay as they are.
TEST(OlderCompanyPath, RenamesOnlyTheCompanyFolder)
{
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"/home/ann/.config/Dunmoor/Vantrel/orvex.ini", "/home/ann/.config/Kestrove/Vantrel/orvex.ini"},
        {"/home/ann/.config/DUNMOOR/Vantrel/", "/home/ann/.config/Kestrove/Vantrel/"},
        // A user or folder that happens to carry the company's name keeps it.
        {"/home/Dunmoor/.config/Dunmoor/Vantrel/", "/home/Dunmoor/.config/Kestrove/Vantrel/"},
        {"/home/ann/Dunmoor-notes/.config/Dunmoor/Vantrel/", "/home/ann/Dunmoor-notes/.config/Kestrove/Vantrel/"},
        {"/home/ann/.config/DunmoorSoft/Vantrel/", "/home/ann/.config/DunmoorSoft/Vantrel/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OlderCompanyPath(QLatin1String(c.path)), QLatin1String(c.expected)) << c.path;
}

// Doubled separators, trailing slashes and '..' steps are cleaned away before the comparison;
// letter case still counts.
TEST(SameFolder, ComparesCleanedPathsWithCase)
{
    EXPECT_TRUE(SameFolder(QStringLiteral("/home/ann/Vantrel/"), QStringLiteral("/home/ann//Vantrel")));
    EXPECT_TRUE(SameFolder(QStringLiteral("/home/ann/x/../Vantrel/"), QStringLiteral("/home/ann/Vantrel/")));
    EXPECT_FALSE(SameFolder(QStringLiteral("/home/ann/vantrel/"), QStringLiteral("/home/ann/Vantrel/")));
}

TEST_F(AppHandler, LinkIconsOnePerExtensionAndBrokenIconsDoNotStopTheStart)
{
    {
        auto app = Start();
        // The links cover upper- and lower-case extensions, a dot only in a folder name, Windows
        // separators, an empty link, and an icon that the fake host does not give.
        for (const char* link : {"/docs/report.doc", "/docs/Letter.DOC", "/docs/readme", "", "/data/v1.2/notes",
                                 "C:\\old.files\\notes", "/data/v1.2/plan.txt", "/pics/unreadable.png"}) {
            TTodo& task = AddTask(*app, QString::fromUtf8(link));
            task.Association = QString::fromUtf8(link);
            app->FTodos->DbUpdate(task);
        }
    }
    // Cleared so that only the second start's icon requests are counted.
    Host.IconFiles.clear();

    auto app = Start();

    // The first task of an extension gives the icon for every link of it.
    EXPECT_THAT(Host.IconFiles, ElementsAre("/docs/report.doc", "/data/v1.2/plan.txt", "/pics/unreadable.png"));
    // Both .doc links share one index, with case ignored. Every link without an extension shares
    // another, including the two whose only dot lies in a folder name. An empty link and the icon
    // that was not given both read -1.
    const struct {
        const char* link;
        int image;
    } expected[] = {
        {"/docs/report.doc", 58},     {"/docs/Letter.DOC", 58},   {"/docs/readme", 57},
        {"", -1},                     {"/data/v1.2/notes", 57},   {"C:\\old.files\\notes", 57},
        {"/data/v1.2/plan.txt", 59},  {"/pics/unreadable.png", -1},
    };
    for (const auto& e : expected) {
        const TTodo* task = nullptr;
        for (const auto& candidate : app->FTodos->List().Tasks())
            if (candidate->Association == QString::fromUtf8(e.link))
                task = candidate.get();
        ASSERT_NE(task, nullptr) << e.link;
        EXPECT_EQ(app->GetAssociationImageIndex(*task), e.image) << e.link;
    }

    // A later task of a known extension asks for no icon; a new extension does.
    TTodo& added = *app->FTodos->List().AddNew();
    added.Association = QStringLiteral("/elsewhere/other.Doc");
    app->AddAssociationIcon(added);
    EXPECT_EQ(app->GetAssociationImageIndex(added), 58);
    added.Association = QStringLiteral("/music/song.ogg");
    EXPECT_EQ(app->GetAssociationImageIndex(added), -1) << "not listed yet";
    app->AddAssociationIcon(added);
    EXPECT_EQ(app->GetAssociationImageIndex(added), 60);
    EXPECT_EQ(Host.IconFiles.size(), 4u);
}

TEST_F(AppHandler, ArchiveViewSwitchDiscardsTheTasksHeldAndReloads)
{
    auto app = Start();
    TTodo& live = AddTask(*app, QStringLiteral("live"));
    AddArchivedTask(*app, QStringLiteral("archived"));
    // Changed only in memory. The switch back reloads from the table, so the change is gone.
    live.Title = QStringLiteral("changed in memory only");

    // The switch replaces FTodos with an archive handler that holds only the archive table's rows.
    app->SwitchArchiveView(true);
    EXPECT_NE(dynamic_cast<TArchiveHandler*>(app->FTodos.get()), nullptr);
    EXPECT_THAT(Titles(*app->FTodos), ElementsAre("archived"));

    app->SwitchArchiveView(false);
    EXPECT_EQ(dynamic_cast<TArchiveHandler*>(app->FTodos.get()), nullptr);
    EXPECT_THAT(Titles(*app->FTodos), ElementsAre("live"));

    // DbUpdateStatus stores the done status, and ArchiveDoneTasks moves that task from the live
    // list and table to the archive, returning how many it moved.
    TTodo& done = AddTask(*app, QStringLiteral("done"));
    done.SetStatus(TodoStatus::OK);
    app->FTodos->DbUpdateStatus(done);
    EXPECT_EQ(app->ArchiveDoneTasks(), 1);
    EXPECT_THAT(Titles(*app->FTodos), ElementsAre("live"));
    app->SwitchArchiveView(true);
    // Unordered, because nothing here fixes the order in which archived rows are read.
    EXPECT_THAT(Titles(*app->FTodos), testing::UnorderedElementsAre("archived", "done"));
}

TEST_F(AppHandler, TimerStartsAsTheLastStepOfAStartThatCompleted)
{
    // Constructed without Create, so the test calls Start itself. Host.Watched gives the fake host
    // this application, whose timer it records at each splash text.
    TTodoAppHandler app(Host, Services.Services());
    Host.Watched = &app;
    EXPECT_FALSE(app.FTimer->isActive());
    // Before Start there are no tasks or options to work on, so a pass raises no reminder and
    // reports no error.
    app.TimerTick(); // before start-up: nothing to work on, and nothing happens
    EXPECT_THAT(Host.Reminders, IsEmpty());
    EXPECT_THAT(Host.Errors, IsEmpty());

    app.Start();

    // The timer was inactive at each of the four splash texts; it starts only after all of them.
    EXPECT_THAT(Host.TimerActiveAtSplash, ElementsAre(false, false, false, false));
    EXPECT_TRUE(app.FTimer->isActive());
    // 20000 ms, a pass every 20 seconds.
    EXPECT_EQ(app.FTimer->interval(), 20000);
}

TEST_F(AppHandler, FailedStartLeavesTheTimerStoppedAndSavesNothing)
{
    // The fake conversion throws, so Start fails partway.
    Services.ConversionThrows = true;
    {
        TTodoAppHandler app(Host, Services.Services());
        EXPECT_THROW(app.Start(), std::runtime_error);
        EXPECT_FALSE(app.Started());
        EXPECT_FALSE(app.FTimer->isActive());
    }
    const TTdAppOptions onDisk = OptionsOnDisk(Folders.SettingsFile());
    EXPECT_EQ(onDisk.Left, -1) << "no bounds written after a failed start";
    EXPECT_FALSE(onDisk.Converted) << "the next start converts again";
    // The conversion still throws, and Create passes the exception on.
    EXPECT_THROW(Start(), std::runtime_error);
}

TEST_F(AppHandler, SaveOnExitNeedsAMainWindowAndReportsAFailedWrite)
{
    // With no main-window bounds from the host, the exit writes no settings at all, so Left stays
    // at the -1 that a missing key gives.
    Host.Bounds.reset();
    Start().reset();
    EXPECT_EQ(OptionsOnDisk(Folders.SettingsFile()).Left, -1) << "no main window, nothing saved";

    Host.Bounds = QRect(1, 2, 300, 200);
    auto app = Start();
    QFile::remove(Folders.SettingsFile());
    // A folder where the settings file should be makes the write at exit fail; the host receives
    // one error that names the file.
    ASSERT_TRUE(QDir().mkdir(Folders.SettingsFile())) << "a folder where the file should go";
    app.reset();
    ASSERT_EQ(Host.Errors.size(), 1u);
    EXPECT_TRUE(Host.Errors[0].contains(QLatin1String(SettingsFileName))) << Host.Errors[0];
}

TEST_F(AppHandler, DeletingALookupItemResetsBothTablesTheTasksHeldAndTheOptions)
{
    auto app = Start();
    // Add returns the new item, whose ID both tables' tasks and the options then use.
    const std::int32_t work = app->Categories->Add(QStringLiteral("Work"), 0).ID;
    TTodo& live = AddTask(*app, QStringLiteral("live"), work);
    AddArchivedTask(*app, QStringLiteral("archived"), work);
    {
        // The same number is put into the resource options as well, to show that only category
        // options are reset.
        TTdAppOptions& o = app->FOptions->Options;
        o.FilterCategoryIncl = {1, std::uint32_t(work)};
        o.FilterCategoryExcl = {std::uint32_t(work)};
        o.FilterResourceIncl = {std::uint32_t(work)};
        o.DefaultCategoryIndex = work;
        o.DefaultResourceIndex = work;
    }

    // Built-in statuses and unknown IDs are refused with false, and nothing changes.
    EXPECT_FALSE(app->DeleteLookupItem(TLookupKind::Status, 7)) << "built-in statuses stay";
    EXPECT_FALSE(app->DeleteLookupItem(TLookupKind::Category, 99)) << "no such item";
    ASSERT_TRUE(app->DeleteLookupItem(TLookupKind::Category, work));

    EXPECT_EQ(app->Categories->FindByID(work), nullptr);
    // The deleted category's tasks fall back to category 1; the ID leaves the include and exclude
    // filters, and the default category becomes 1.
    EXPECT_EQ(live.CatID, 1);
    const TTdAppOptions& o = app->FOptions->Options;
    EXPECT_THAT(o.FilterCategoryIncl, ElementsAre(1u));
    EXPECT_THAT(o.FilterCategoryExcl, IsEmpty());
    EXPECT_EQ(o.DefaultCategoryIndex, 1);
    EXPECT_THAT(o.FilterResourceIncl, ElementsAre(std::uint32_t(work))) << "other kinds keep the number";
    EXPECT_EQ(o.DefaultResourceIndex, work);

    // Both tables, read back.
    for (const bool archivedView : {false, true}) {
        // Each switch reloads from its table, so these checks read what was stored, not what was
        // held.
        app->SwitchArchiveView(archivedView);
        ASSERT_EQ(app->FTodos->List().Count(), 1);
        EXPECT_EQ(app->FTodos->List().Items(0)->CatID, 1) << app->FTodos->List().Items(0)->Title;
    }
}

TEST_F(AppHandler, AFailedLookupDeleteChangesNothing)
{
    auto app = Start();
    const std::int32_t home = app->Categories->Add(QStringLiteral("Home"), 0).ID;
    TTodo& live = AddTask(*app, QStringLiteral("live"), home);
    app->FOptions->Options.DefaultCategoryIndex = home;
    // The archive table is gone, so its half of the reset fails after the live half ran.
    app->FNexusDb->Exec(QStringLiteral("DROP TABLE ArchivedTodos"));

    // The reset runs as one unit: the archive half throws, the live half is rolled back, and the
    // category, the held task and the options all stay as they were.
    EXPECT_ANY_THROW(app->DeleteLookupItem(TLookupKind::Category, home));

    EXPECT_NE(app->Categories->FindByID(home), nullptr);
    EXPECT_EQ(live.CatID, home);
    EXPECT_EQ(app->FOptions->Options.DefaultCategoryIndex, home);
    // The switch reloads the live tasks from the table, so the check below reads the stored
    // category, not the held task.
    app->SwitchArchiveView(false);
    ASSERT_EQ(app->FTodos->List().Count(), 1);
    EXPECT_EQ(app->FTodos->List().Items(0)->CatID, home) << "the live reset was rolled back";
}

TEST_F(AppHandler, OptionsAreHandedOutAndBackAsCopies)
{
    auto app = Start();
    TTdAppOptions copy;
    // GetOptions fills a copy and SetOptions copies back, so changing either copy afterwards does
    // not reach the held options.
    app->GetOptions(copy);
    copy.FilterStatus.push_back(3);
    EXPECT_THAT(app->FOptions->Options.FilterStatus, IsEmpty());
    app->SetOptions(copy);
    copy.FilterStatus.push_back(4);
    EXPECT_THAT(app->FOptions->Options.FilterStatus, ElementsAre(3u));
}

TEST_F(AppHandler, MissingServiceIsRefused)
{
    TTodoAppServices services = Services.Services();
    services.ConvertOldData = nullptr;
    // The constructor checks the services and throws invalid_argument when one of them is null.
    EXPECT_THROW(TTodoAppHandler(Host, services), std::invalid_argument);
}

TEST_F(AppHandler, StandardServicesBackUpOnceADayAndTheDataServicesWorkThroughTheApplication)
{
    // The clock is pinned to one day, so the backup file's name begins with that date, 2026-12-14.
    const Clock::Pinned clock(TDateTime::fromDateTime(QDate(2026, 12, 14), QTime(9, 30)));
    const auto startStandard = [this] { return TTodoAppHandler::Create(Host, TTodoAppServices::Standard()); };
    // The first start converts and takes no backup.
    startStandard().reset();
    const QString zip = DocumentsFolder + QStringLiteral("2026-12-14_Vyk.zip");
    EXPECT_FALSE(QFile::exists(zip)) << "no backup on the first start";

    auto app = startStandard();
    EXPECT_TRUE(QFile::exists(zip));
    EXPECT_THAT(Host.BackupFailures, IsEmpty());
    // The title holds quotes, so the export must double them inside a quoted field.
    AddTask(*app, QStringLiteral("Pay \"rent\""));

    const QString exported = Folders.Root() + QStringLiteral("tasks.csv");
    app->ExportToCsv(exported);
    QFile csv(exported);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(csv.readAll().contains("\"Pay \"\"rent\"\"\";")) << "the title is exported with its quotes doubled";

    // The old place is kept before the options change, since MoveDatabase is given the old place
    // and reads the new one from the options.
    const TDatabasePlace old = app->FOptions->Options.DatabasePlace();
    const QString newFolder = Folders.Root() + QStringLiteral("moved/");
    app->FOptions->Options.SetDatabasePlace({true, newFolder});
    app->MoveDatabase(old);
    // The busy flag is cleared once the move returns.
    EXPECT_FALSE(app->FBusy);
    EXPECT_TRUE(SameFolder(app->FNexusDb->Folder(), newFolder));
    app.reset();

    // Same pinned date, so the next start finds today's backup file and does not write it again.
    const QDateTime zipWritten = QFileInfo(zip).lastModified();
    app = startStandard();
    EXPECT_EQ(QFileInfo(zip).lastModified(), zipWritten) << "one backup a day";
    EXPECT_THAT(Titles(*app->FTodos), ElementsAre(QStringLiteral("Pay \"rent\""))) << "the tasks moved along";
}

// The settings name a folder where only a moved database's retired file is
// left: the start says so instead of making an empty database there, which
// would hide every task and block a later move back.
TEST_F(AppHandler, AStartThatFindsOnlyARetiredDatabaseSaysSoAndCreatesNothing)
{
    StartOnceBefore();
    const QString folder = Folders.Root() + QStringLiteral("moved-away/");
    // The folder holds only the .obsolete file that a move leaves behind, and no database.
    AppFolders::Write(folder + QStringLiteral("Vantrel.db.obsolete"), QByteArrayLiteral("the tasks before the move"));
    AppFolders::Write(Folders.SettingsFile(), "[General]\nFirstTime=0\nConverted=1\nSpecialDbLocation=1\n"
                                              "DatabaseFolder=" + folder.toUtf8() + "\n");

    // The refusal names the cleaned folder, the retired file and the settings file, and the folder
    // still holds only that file.
    const std::string refusal = RefusedStart("an empty database");
    EXPECT_THAT(refusal, HasSubstr(QDir::cleanPath(folder).toStdString()));
    EXPECT_THAT(refusal, HasSubstr("Vantrel.db.obsolete"));
    EXPECT_THAT(refusal, HasSubstr(Folders.SettingsFile().toStdString()));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("Vantrel.db.obsolete")});
}

// The settings name a database folder that is not there, as when the drive
// that holds it is not mounted: the start stops and says so, instead of
// making a new, empty database that the drive would hide once it is back.
// Only the default folder is made, as at a first start.
TEST_F(AppHandler, AStartOnADatabaseFolderThatIsNotThereSaysSoAndMakesNothing)
{
    StartOnceBefore();
    // An empty folder stands for the mount point; the settings name a Tasks folder under it that
    // is not there.
    const QString mountPoint = Folders.Root() + QStringLiteral("media/stick");
    QDir().mkpath(mountPoint);
    const QString present = Folders.Root() + QStringLiteral("present");
    QDir().mkpath(present);
    const QString aFile = Folders.Root() + QStringLiteral("Tasks.txt");
    AppFolders::Write(aFile, QByteArrayLiteral("my tasks, typed by hand"));
    // Missing is the path the refusal must quote, and an empty value means the start goes on;
    // Opened is the folder the database must then lie in; Problem is the refusal's wording.
    struct Case {
        const char* Name;
        QByteArray Settings; // after [General]
        QString Missing;     // the folder named in the refusal; empty when the start goes on
        QString Opened;
        const char* Problem = "does not exist";
    };
    // The last two cases go on. With SpecialDbLocation=0 the named folder is ignored, and an empty
    // DatabaseFolder means the default documents folder, which the start makes again.
    const Case cases[] = {
        {"a chosen folder on a drive that is not mounted",
         "SpecialDbLocation=1\nDatabaseFolder=" + mountPoint.toUtf8() + "/Tasks/\n", mountPoint + QStringLiteral("/Tasks"),
         {}},
        {"a chosen folder under the home folder", "SpecialDbLocation=1\nDatabaseFolder=~/Moved/Tasks\n",
         QDir::homePath() + QStringLiteral("/Moved/Tasks"), {}},
        {"a file where the chosen folder should be", "SpecialDbLocation=1\nDatabaseFolder=" + aFile.toUtf8() + "/\n",
         aFile, {}, "is a file, not a folder"},
        {"a chosen folder that is there", "SpecialDbLocation=1\nDatabaseFolder=" + present.toUtf8() + "\n", {},
         present},
        {"a folder named but not chosen", "SpecialDbLocation=0\nDatabaseFolder=" + mountPoint.toUtf8() + "/Tasks/\n",
         {}, DocumentsFolder},
        {"the default folder, removed since the last start", "SpecialDbLocation=1\nDatabaseFolder=\n", {},
         DocumentsFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The default folder is removed before each case, so the last case shows that the start
        // makes it.
        QDir(DocumentsFolder).removeRecursively();
        const QByteArray settings = "[General]\nFirstTime=0\nConverted=1\nAutoBackup=0\n" + c.Settings;
        AppFolders::Write(Folders.SettingsFile(), settings);
        if (c.Missing.isEmpty()) {
            const auto app = Start();
            EXPECT_TRUE(SameFolder(app->FNexusDb->Folder(), c.Opened)) << app->FNexusDb->Folder();
            continue;
        }
        // Recorded so the check below shows that the start changed nothing at that path, whether a
        // file was there or not.
        const bool existed = QFileInfo::exists(c.Missing);
        const std::string refusal = RefusedStart("a new, empty database");
        // The refusal quotes the path and then says why: "does not exist" by default, "is a file,
        // not a folder" for the file case.
        EXPECT_THAT(refusal, HasSubstr("\"" + c.Missing.toStdString() + "\" " + c.Problem));
        EXPECT_THAT(refusal, HasSubstr(Folders.SettingsFile().toStdString()));
        EXPECT_EQ(QFileInfo::exists(c.Missing), existed);
        EXPECT_FALSE(QFileInfo(c.Missing).isDir()) << "no folder was made";
        // The mount point stays empty, so not even the Tasks folder was made under it.
        EXPECT_EQ(QDir(mountPoint).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        QFile file(Folders.SettingsFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The settings file is left byte for byte as written.
        EXPECT_EQ(file.readAll(), settings) << "the settings stay as they were";
    }
}

// A chosen database folder that this user cannot reach (a folder above it
// of another account, or shut by its permissions) may well hold the tasks:
// the start says it is out of reach, not that it does not exist.
TEST(DatabaseFolderAtStart, AFolderOutOfReachIsNamedAsSuch)
{
    // With every permission removed from the parent, the Tasks folder under it exists but cannot
    // be reached. WithoutRootPowers runs the check without root, which would otherwise pass the
    // permission bits.
    QTemporaryDir shut;
    const QString folder = shut.filePath(QStringLiteral("Tasks"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString settingsFile = QStringLiteral("/home/user/.config/orvex.ini");
    ASSERT_TRUE(QFile::setPermissions(shut.path(), {}));
    const QString refusal = WithoutRootPowers::Run([&] {
        try {
            RequireChosenDatabaseFolder(folder, true, settingsFile);
        } catch (const EOwnHandledError& error) {
            return QString::fromUtf8(error.what());
        }
        return QStringLiteral("the start went on");
    });
    // Permissions are restored so that QTemporaryDir can remove the folder.
    QFile::setPermissions(shut.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The refusal begins with the folder and the system's text for EACCES, and names the settings
    // file.
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("The database folder \"%1\" cannot be reached (%2).")
                                       .arg(folder, QString::fromLocal8Bit(std::strerror(EACCES)))))
        << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(settingsFile)) << refusal.toStdString();
}

// Folders in the settings as a user types them into the file: "~" means the
// home folder, and is written back as typed; a relative folder, which would
// put a new, empty database wherever the program happened to be started, is
// refused by name.
TEST_F(AppHandler, FoldersInTheSettingsAreTakenFromTheHomeFolderOrRefusedWhenRelative)
{
    // Pinned so that the backup file's name is known: 2026-12-14_Vyk.zip.
    const Clock::Pinned clock(TDateTime::fromDateTime(QDate(2026, 12, 14), QTime(9, 30)));
    StartOnceBefore();
    const QString home = QDir::homePath();
    QDir().mkpath(home + QStringLiteral("/Tasks"));
    const QString startedIn = Folders.Root() + QStringLiteral("started-in/");
    QDir().mkpath(startedIn);
    const QString previousCurrent = QDir::currentPath();
    // The current folder is set to an empty folder, so anything made relative to it would show in
    // the check at the end of each case.
    ASSERT_TRUE(QDir::setCurrent(startedIn));

    struct Case {
        const char* Name;
        QByteArray DatabaseFolder;
        QByteArray BackupFolder;
        QString ExpectedDatabase; // empty: the start is refused
        QString ExpectedBackup;
    };
    // "~/Tasks/" becomes home/Tasks; "~" alone is the home folder, and with no BackupFolder key
    // the backup goes there too; "Tasks/" is relative and is refused.
    const Case cases[] = {
        {"database and backups under the home folder", "~/Tasks/", "~/Backups", home + QStringLiteral("/Tasks"),
         home + QStringLiteral("/Backups")},
        {"the home folder itself", "~", "", home, home},
        {"a relative database folder", "Tasks/", "", QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Host.BackupFailures.clear();
        QByteArray settings = "[General]\nFirstTime=0\nConverted=1\nAutoBackup=1\nSpecialDbLocation=1\n"
                              "DatabaseFolder=" + c.DatabaseFolder + "\n";
        // An empty BackupFolder leaves the key out of the file.
        if (!c.BackupFolder.isEmpty())
            settings += "BackupFolder=" + c.BackupFolder + "\n";
        AppFolders::Write(Folders.SettingsFile(), settings);

        if (c.ExpectedDatabase.isEmpty()) {
            const std::string refusal = RefusedStart("a relative database folder");
            EXPECT_THAT(refusal, HasSubstr('"' + c.DatabaseFolder.toStdString() + '"'));
            EXPECT_THAT(refusal, HasSubstr(Folders.SettingsFile().toStdString()));
        } else {
            auto app = TTodoAppHandler::Create(Host, TTodoAppServices::Standard());
            EXPECT_TRUE(SameFolder(app->FNexusDb->Folder(), c.ExpectedDatabase)) << app->FNexusDb->Folder();
            // The backup lands in the expanded folder, so the tilde was resolved for the backup as
            // well.
            EXPECT_TRUE(QFile::exists(c.ExpectedBackup + QStringLiteral("/2026-12-14_Vyk.zip")));
            EXPECT_THAT(Host.BackupFailures, IsEmpty());
            app.reset();
            // Removed so that each case's backup is its own.
            QFile::remove(c.ExpectedBackup + QStringLiteral("/2026-12-14_Vyk.zip"));
            QFile file(Folders.SettingsFile());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray saved = file.readAll();
            // Written back as typed, tilde included, not expanded.
            EXPECT_THAT(saved.toStdString(), HasSubstr("\nDatabaseFolder=" + c.DatabaseFolder.toStdString() + "\n"));
            if (!c.BackupFolder.isEmpty()) {
                EXPECT_THAT(saved.toStdString(), HasSubstr("\nBackupFolder=" + c.BackupFolder.toStdString() + "\n"));
            }
        }
        EXPECT_EQ(QDir(startedIn).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList())
            << "nothing is made in the folder the program was started from";
    }
    // The previous current folder is restored, so later tests are not run from the temporary one.
    QDir::setCurrent(previousCurrent);
}

namespace {

// Every file of the folder with its content, hidden ones included.
std::map<QString, QByteArray> FolderFiles(const QString& folder)
{
    std::map<QString, QByteArray> files;
    const QDir dir(folder);
    // System files are listed too, so nothing that SQLite leaves beside a database escapes the
    // before-and-after comparison.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        files[name] = ReadFileContent(dir.filePath(name));
    return files;
}

// The write-ahead log of a database whose program ended before folding it
// back: the changes of its last session.
QByteArray LeftWriteAheadLog(const QString& folder)
{
    QDir().mkpath(folder);
    TNexusDbHandler db(folder);
    db.Exec(QStringLiteral("CREATE TABLE Notes (Text TEXT)"));
    db.Exec(QStringLiteral("INSERT INTO Notes VALUES ('the last session')"));
    // The log is read while the connection is still open, since closing the last connection folds
    // the log back into the database and removes it.
    QByteArray log = ReadFileContent(QDir(folder).filePath(QStringLiteral("Vantrel.db-wal")));
    db.Close();
    // Only the log's bytes are kept; the tests write them where they choose.
    QDir(folder).removeRecursively();
    return log;
}

// What SQLite leaves beside a new, empty database file when it is killed
// while it sets the file up for write-ahead logging, as earlier versions of
// the program made a new database: the journal's header alone.
QByteArray JournalOfASetUpCutShort(const QString& folder)
{
    QDir().mkpath(folder);
    const QString database = QDir(folder).filePath(QStringLiteral("set-up.db"));
    const QString journal = database + QStringLiteral("-journal");
    const auto setUp = [&database] {
        sqlite3* db = nullptr;
        const bool done = sqlite3_open(QFile::encodeName(database).constData(), &db) == SQLITE_OK
                          && sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return done;
    };
    // Each try kills the set-up after one more file name or write than the last. It stops at the
    // first kill that leaves the database empty and a journal with bytes, and returns empty if a
    // set-up runs to its end first.
    for (int write = 1;; ++write) {
        // An empty database file and no journal before each try.
        AppFolders::Write(database, {});
        QFile::remove(journal);
        if (KillAfterFileChange::Run(setUp, folder, write, KillAfterFileChange::TCalls::NamesAndWrites)
            != KillAfterFileChange::TEnd::Killed)
            return {};
        if (QFileInfo(database).size() == 0 && QFileInfo(journal).size() > 0)
            return ReadFileContent(journal);
    }
}

// A rollback journal holding one page of a database of 4096-byte pages;
// pageCount is what its header says, which may also tell the reader to
// count the pages from the file's size (0xffffffff).
QByteArray JournalWithAPage(quint32 pageCount)
{
    // Each 32-bit value written high byte first.
    const auto bigEndian = [](quint32 value) {
        const char bytes[] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
        return QByteArray(bytes, sizeof bytes);
    };
    constexpr quint32 SectorSize = 512;
    constexpr quint32 PageSize = 4096;
    // The 8 leading bytes are followed by five big-endian header words, the first being pageCount.
    // The header is padded with zeros to the 512-byte sector, and then comes one page record: page
    // number 1, 4096 bytes of 0x42, and a trailing word, 4616 bytes in all.
    QByteArray journal = QByteArray("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8) + bigEndian(pageCount)
                         + bigEndian(0x5eed) + bigEndian(1) + bigEndian(SectorSize) + bigEndian(PageSize);
    journal.append(SectorSize - journal.size(), '\0');
    return journal + bigEndian(1) + QByteArray(PageSize, '\x42') + bigEndian(0x5eed);
}

} // namespace

// A journal with changes in it is the user's data: beside a missing or empty
// database the start names both files and leaves the folder as it found
// it, instead of starting an empty database that would take the journal's
// changes away. A journal that holds no page is no reason to stop.
TEST_F(AppHandler, AJournalWithoutItsDatabaseStopsTheStartAndChangesNothing)
{
    const QByteArray log = LeftWriteAheadLog(Folders.Root() + QStringLiteral("scratch"));
    ASSERT_FALSE(log.isEmpty());
    const QByteArray journal = JournalWithAPage(1);
    // Made with real SQLite, so the header is the one SQLite writes.
    const QByteArray setUpCutShort = JournalOfASetUpCutShort(Folders.Root() + QStringLiteral("set-up"));
    ASSERT_FALSE(setUpCutShort.isEmpty()) << "SQLite wrote no journal while it set the file up";
    struct Case {
        const char* Name;
        std::map<QString, QByteArray> Files;
        // The journal named in the refusal; empty when the start goes on.
        QString Journal;
    };
    // A journal holding a page, or a file named like one that is no journal, stops the start. A
    // header with no page, a header counting zero pages, a lone zero-byte database, a lone -shm
    // and an empty -wal do not.
    const Case cases[] = {
        {"a -wal without its database", {{"Vantrel.db-wal", log}}, QStringLiteral("Vantrel.db-wal")},
        {"a -wal and a -shm without their database",
         {{"Vantrel.db-wal", log}, {"Vantrel.db-shm", QByteArray(32768, '\1')}},
         QStringLiteral("Vantrel.db-wal")},
        {"a -wal beside a zero-byte database", {{"Vantrel.db", {}}, {"Vantrel.db-wal", log}},
         QStringLiteral("Vantrel.db-wal")},
        {"a -journal without its database", {{"Vantrel.db-journal", journal}}, QStringLiteral("Vantrel.db-journal")},
        {"a -journal beside a zero-byte database", {{"Vantrel.db", {}}, {"Vantrel.db-journal", journal}},
         QStringLiteral("Vantrel.db-journal")},
        {"a -journal whose pages are counted from its size, beside a zero-byte database",
         {{"Vantrel.db", {}}, {"Vantrel.db-journal", JournalWithAPage(0xffffffff)}},
         QStringLiteral("Vantrel.db-journal")},
        {"a -journal that is no journal", {{"Vantrel.db-journal", QByteArray(4096, 'x')}},
         QStringLiteral("Vantrel.db-journal")},
        {"the header of a set-up cut short beside its zero-byte database",
         {{"Vantrel.db", {}}, {"Vantrel.db-journal", setUpCutShort}}, {}},
        {"the header of a set-up cut short without its database", {{"Vantrel.db-journal", setUpCutShort}}, {}},
        {"a -journal whose header counts no page though one follows",
         {{"Vantrel.db", {}}, {"Vantrel.db-journal", JournalWithAPage(0)}}, {}},
        {"a zero-byte database alone, as a start cut short leaves it", {{"Vantrel.db", {}}}, {}},
        {"a -shm without its database", {{"Vantrel.db-shm", QByteArray(32768, '\1')}}, {}},
        {"an empty -wal without its database", {{"Vantrel.db-wal", {}}}, {}},
    };
    // Numbers a separate folder for each case, so no case sees another's files.
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString folder = Folders.Root() + QStringLiteral("tasks%1/").arg(++number);
        for (const auto& [name, content] : c.Files)
            AppFolders::Write(folder + name, content);
        AppFolders::Write(Folders.SettingsFile(), "[General]\nFirstTime=0\nConverted=1\nAutoBackup=0\n"
                                                  "SpecialDbLocation=1\nDatabaseFolder=" + folder.toUtf8() + "\n");
        // A snapshot taken before the start and compared after a refusal, to show that nothing was
        // written, renamed or removed.
        const std::map<QString, QByteArray> before = FolderFiles(folder);

        if (c.Journal.isEmpty()) {
            const auto app = Start();
            EXPECT_TRUE(app->Started());
            EXPECT_TRUE(app->FNexusDb->TableExists(QLatin1String(TodoTable::Live)));
            continue;
        }
        try {
            Start();
            ADD_FAILURE() << "the program started on an empty database";
        } catch (const EDatabaseError& error) {
            // The refusal quotes both the database path and the journal's path.
            EXPECT_THAT(error.what(), HasSubstr("\"" + (folder + QStringLiteral("Vantrel.db")).toStdString() + "\""));
            EXPECT_THAT(error.what(), HasSubstr("\"" + (folder + c.Journal).toStdString() + "\""));
        }
        EXPECT_EQ(FolderFiles(folder), before);
    }
}

// Settings whose conversion mark was lost (the top of the file damaged, or
// its first section deleted by hand to reset the window) hold this
// version's identifiers, unless they came with the older version's data.
class SettingsWithoutTheirMark : public OldDataOnDisk {
protected:
    QString OldDataFolder() const override { return DocumentsFolder; }
};

TEST_F(SettingsWithoutTheirMark, OnlyOlderDataConvertedInThisStartShiftTheIdentifiers)
{
    const QString backupFolder = Folders.Root() + QStringLiteral("stick/");
    // There is no Converted key, so the mark is gone. When older data are converted in this very
    // start, DefaultStatus 4 becomes 6, DefaultPriority 2 becomes 3 and FilterStatus 3;4 becomes 5
    // and 6; otherwise they stay.
    const QByteArray settings = "[General]\nFirstTime=0\nAutoBackup=0\nBackupFolder=" + backupFolder.toUtf8() +
                                "\n[Defaults]\nDefaultStatus=4\nDefaultPriority=2\n[Filter]\nFilterStatus=3;4\n";
    struct Case {
        const char* Name;
        std::function<void()> Before;
        bool Shifted;
    };
    // Only the first case converts older data in this start. In the others the database was made,
    // or the data converted, or the settings copied, by an earlier start.
    const Case cases[] = {
        {"older data present and converted in this start", [this] { WriteOldData(); }, true},
        {"no older data, the database the program's own", [this] { StartForReal().reset(); }, false},
        {"older data converted by an earlier start",
         [this] {
             WriteOldData();
             StartForReal().reset();
         },
         false},
        {"settings copied from the older folder by an earlier start",
         [this] {
             AppFolders::Write(Folders.OlderSettingsFolder() + QLatin1String(SettingsFileName), OlderSettings);
             StartForReal().reset();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every folder and settings file is removed so that each case starts from nothing.
        QDir(DocumentsFolder).removeRecursively();
        QDir(Folders.OlderSettingsFolder()).removeRecursively();
        QFile::remove(Folders.SettingsFile());
        // Before leaves the disk as earlier starts left it, and then the unmarked settings
        // overwrite whatever settings file those starts wrote.
        c.Before();
        AppFolders::Write(Folders.SettingsFile(), settings);

        auto app = StartForReal();

        const auto expectIdentifiers = [&](const TTdAppOptions& o) {
            EXPECT_TRUE(o.Converted);
            EXPECT_EQ(o.DefaultStatus, c.Shifted ? 6 : 4);
            EXPECT_EQ(o.DefaultPriority, c.Shifted ? 3 : 2);
            EXPECT_THAT(o.FilterStatus, c.Shifted ? ElementsAre(5u, 6u) : ElementsAre(3u, 4u));
        };
        const TTdAppOptions& options = app->FOptions->Options;
        expectIdentifiers(options);
        expectIdentifiers(OptionsOnDisk(Folders.SettingsFile()));
        // A shift also replaces the backup folder with the database folder; without one, the
        // file's own folder stays.
        EXPECT_EQ(options.BackupFolder, c.Shifted ? options.DatabaseFolder : backupFolder);
        // The old tasks are checked only where the older task file lies in the database folder.
        if (QFileInfo::exists(DocumentsFolder + QLatin1String(OldDataFile::Todos)))
            ExpectOldTasks(*app);
    }
}

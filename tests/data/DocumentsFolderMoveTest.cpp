#include "data/AppOptions.h"
#include "data/DatabaseFiles.h"
#include "data/NexusDbHandler.h"
#include "data/TodoAppHandler.h"
#include "library/core/Clock.h"
#include "library/core/Folders.h"
#include "tests/data/AppHandlerTestSupport.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScopedEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

namespace {

// A home folder of its own, whose documents folder the desktop names as it
// does: ~/Documents until ~/.config/user-dirs.dirs names another.
class DesktopHome {
public:
    DesktopHome()
        : m_homeVariable("HOME", m_home.path()),
          m_configVariable("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral(".config")))
    {
    }
    ~DesktopHome() { ResetFolders(); }
    DesktopHome(const DesktopHome&) = delete;
    DesktopHome& operator=(const DesktopHome&) = delete;

    QString Path(const QString& name) const { return m_home.filePath(name); }
    // The program's folder in the documents folder of that name.
    QString VantrelFolderIn(const QString& documents) const { return Path(documents + QStringLiteral("/Vantrel/")); }

    // As after a change of the desktop's language, or when the user points
    // Documents at a synced folder: the desktop names another documents
    // folder and makes it.
    void NameDocumentsFolder(const QString& name)
    {
        AppFolders::Write(Path(QStringLiteral(".config/user-dirs.dirs")),
                          "XDG_DOCUMENTS_DIR=\"$HOME/" + name.toUtf8() + "\"\n");
        QDir(m_home.path()).mkpath(name);
    }

    // What the program does first at every start.
    static void InitFoldersOfAStart()
    {
        ResetFolders();
        InitFolders(QLatin1String(CompanyName), QStringLiteral("Vantrel"), QString());
    }

private:
    QTemporaryDir m_home;
    ScopedEnvironment m_homeVariable;
    ScopedEnvironment m_configVariable;
};

// A database of its own with one task, as another run of the program left it.
void WriteDatabaseWithTask(const QString& folder, const QString& title)
{
    QDir().mkpath(folder);
    TNexusDbHandler db(folder);
    TTodoHandler todos(db);
    todos.LoadAll();
    TTodo task;
    task.Title = title;
    todos.DbInsert(task, QLatin1String(TodoTable::Live), true);
}

bool HoldsDatabase(const QString& folder)
{
    return QFileInfo::exists(folder + QLatin1String(DbFile::Database));
}

QStringList ZipsIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.zip")}, QDir::Files);
}

QString Quoted(const QString& folder)
{
    return u'"' + QDir::toNativeSeparators(QDir::cleanPath(folder)) + u'"';
}

} // namespace

// The desktop names another documents folder between two starts. The
// database stays where the user's tasks are, the settings keep naming that
// folder, the day's backup goes beside it, and the user is told whenever
// another folder could have been meant.
TEST(DocumentsFolderMove, TheDatabaseWithTheUsersTasksOpensAndTheUserIsToldOfAnyOther)
{
    const Clock::Pinned clock(TDateTime::fromDateTime(QDate(2026, 12, 14), QTime(9, 30)));
    const QString old = QStringLiteral("Documents");
    const QString renamed = QStringLiteral("Dokumente");
    struct Case {
        const char* Name;
        std::function<void(DesktopHome&)> SinceTheFirstRun;
        QString Opened;                // the documents folder whose database opens
        std::vector<QString> Titles;   // read back from it
        QStringList NamedInTheNotice; // documents folders; empty: nothing is told
    };
    const Case cases[] = {
        {"documents folder unchanged", [](DesktopHome&) {}, old, {QStringLiteral("Pay rent")}, {}},
        {"renamed, the database left in the old folder",
         [&](DesktopHome& home) { home.NameDocumentsFolder(renamed); }, old, {QStringLiteral("Pay rent")}, {}},
        {"renamed, a database in both folders",
         [&](DesktopHome& home) {
             home.NameDocumentsFolder(renamed);
             WriteDatabaseWithTask(home.VantrelFolderIn(renamed), QStringLiteral("Tried once"));
         },
         old, {QStringLiteral("Pay rent")}, {old, renamed}},
        {"the old folder gone, moved along with its content",
         [&](DesktopHome& home) {
             ASSERT_TRUE(QDir().rename(home.Path(old), home.Path(renamed)));
             home.NameDocumentsFolder(renamed);
         },
         renamed, {QStringLiteral("Pay rent")}, {old, renamed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        DesktopHome home;
        FakeAppHost host;
        host.Program = home.Path(QStringLiteral("program"));
        const auto start = [&] {
            DesktopHome::InitFoldersOfAStart();
            return TTodoAppHandler::Create(host, TTodoAppServices::Standard());
        };
        {
            auto app = start();
            AddTask(*app, QStringLiteral("Pay rent"));
        }
        c.SinceTheFirstRun(home);
        const QStringList folders{home.VantrelFolderIn(old), home.VantrelFolderIn(renamed)};
        std::vector<bool> holdingBefore;
        for (const QString& folder : folders)
            holdingBefore.push_back(HoldsDatabase(folder));

        auto app = start();
        const QString opened = home.VantrelFolderIn(c.Opened);
        EXPECT_TRUE(SameFolder(app->FNexusDb->Folder(), opened)) << app->FNexusDb->Folder();
        EXPECT_THAT(Titles(*app->FTodos), ElementsAreArray(c.Titles));
        if (c.NamedInTheNotice.isEmpty()) {
            EXPECT_THAT(host.DatabaseFolderNotices, IsEmpty());
        } else {
            EXPECT_THAT(host.DatabaseFolderNotices, SizeIs(1));
            for (const QString& notice : host.DatabaseFolderNotices)
                for (const QString& documents : c.NamedInTheNotice)
                    EXPECT_THAT(notice.toStdString(), HasSubstr(Quoted(home.VantrelFolderIn(documents)).toStdString()));
        }
        EXPECT_THAT(host.BackupFailures, IsEmpty());
        for (qsizetype i = 0; i < folders.size(); ++i) {
            EXPECT_EQ(HoldsDatabase(folders[i]), holdingBefore[i]) << "no database is made in " << folders[i];
            EXPECT_EQ(ZipsIn(folders[i]).isEmpty(), !SameFolder(folders[i], opened))
                << "the day's backup lies beside the database opened, not in " << folders[i];
        }
        app.reset();

        TTdAppOptionsHandler saved(AppDataFolder + QLatin1String(SettingsFileName), {QSize(1000, 800), DocumentsFolder});
        saved.LoadFromIni(true);
        EXPECT_TRUE(SameFolder(saved.StoredDatabaseFolder(), opened)) << saved.StoredDatabaseFolder();
        EXPECT_FALSE(saved.Options.SpecialDbLocation);
    }
}

#include "dialogs/ReportPrinters.h"
#include "tests/mainwindow/StartedMainForm.h"
#include "tests/support/ChildProcess.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>

#include <SQLiteCpp/SQLiteCpp.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <utility>
#include <vector>

namespace {

constexpr char ReaderRole[] = "plain database reader";
constexpr char ReaderTest[] = "DatabaseReaderChild.CountsTheTasks";

// Whether this process holds a POSIX lock on the file, as the kernel lists it.
bool HoldsLockOn(const QString& file)
{
    struct stat status {};
    if (::stat(QFile::encodeName(file).constData(), &status) != 0)
        return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    const QByteArray pid = QByteArray::number(::getpid());
    const QByteArray inode = ':' + QByteArray::number(static_cast<qulonglong>(status.st_ino));
    // "1: POSIX  ADVISORY  READ 4711 08:02:1234567 1073741826 1073742335"
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 6 && fields[1] == "POSIX" && fields[4] == pid && fields[5].endsWith(inode))
            return true;
    }
    return false;
}

// Another program that reads the database, as the sqlite3 shell does: the
// number of live tasks it sees, or -1 when it could not read them.
int TasksSeenByAnotherReader()
{
    ChildProcess::TChild reader(QLatin1String(ReaderTest), QLatin1String(ReaderRole), DocumentsFolder);
    const QString prefix = QStringLiteral("tasks ");
    const QString seen = reader.WaitForReport(prefix);
    EXPECT_TRUE(reader.Succeeds()) << reader.Output().toStdString();
    bool number = false;
    const int count = seen.mid(prefix.size()).toInt(&number);
    return number ? count : -1;
}

// Goes through the dialogs a command opens up to the chooser it is about,
// takes the chooser to the database folder as a user would and waits until
// it lists the folder, then closes the chooser and every dialog on the way.
class ChooserUser {
public:
    explicit ChooserUser(std::vector<const char*> clicks) : m_clicks(std::move(clicks)) { Watch(); }

    int ChoosersListingTheFolder() const { return m_listed; }

private:
    // A fresh single shot each time: a timer does not fire again while its
    // own handler waits in a modal window.
    void Watch() { QTimer::singleShot(0, &m_context, [this] { Step(); }); }

    void Step()
    {
        Watch();
        auto* const modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal)
            return;
        if (auto* const chooser = qobject_cast<QFileDialog*>(modal)) {
            UseChooser(*chooser);
            return;
        }
        if (m_listed > 0 || m_clicks.empty()) {
            modal->reject();
            return;
        }
        auto* const button = modal->findChild<QAbstractButton*>(QLatin1String(m_clicks.front()));
        if (!button || !button->isEnabled()) {
            ADD_FAILURE() << "no button " << m_clicks.front() << " to press in " << modal->metaObject()->className();
            m_clicks.clear();
            return;
        }
        m_clicks.erase(m_clicks.begin());
        button->click();
    }

    void UseChooser(QFileDialog& chooser)
    {
        if (!std::exchange(m_navigated, true)) {
            chooser.setDirectory(DocumentsFolder);
            m_deadline = QDeadlineTimer(30000);
            return;
        }
        if (!ListsTheFolder(chooser) && !m_deadline.hasExpired())
            return;
        EXPECT_TRUE(ListsTheFolder(chooser)) << "the chooser did not list the database folder";
        ++m_listed;
        m_navigated = false;
        chooser.reject();
    }

    // Whether every entry of the folder the chooser shows has its icon and
    // type, as the list draws them.
    static bool ListsTheFolder(QFileDialog& chooser)
    {
        auto* const files = chooser.findChild<QFileSystemModel*>();
        if (!files)
            return false;
        const QModelIndex folder = files->index(DocumentsFolder);
        if (files->rowCount(folder) == 0)
            return false;
        for (int row = 0; row < files->rowCount(folder); ++row) {
            const QModelIndex entry = files->index(row, 0, folder);
            const QModelIndex type = entry.siblingAtColumn(2);
            if (files->data(entry, Qt::DecorationRole).isNull() || files->data(type).toString().isEmpty())
                return false;
        }
        return true;
    }

    std::vector<const char*> m_clicks;
    bool m_navigated = false;
    QDeadlineTimer m_deadline;
    int m_listed = 0;
    QObject m_context;
};

class FileChoosers : public StartedMainFormTest {};

} // namespace

// Every file and folder chooser of the program, opened on the database
// folder and closed: the program still holds its lock on the database, so
// another program that reads the database afterwards leaves the write-ahead
// log in place and sees the program's next change.
TEST_F(FileChoosers, NoneLetsGoOfTheDatabaseLock)
{
    struct Case {
        const char* Name;
        const char* Action;
        // The buttons pressed on the way to the chooser, in order.
        std::vector<const char*> Clicks;
    };
    const Case cases[] = {
        {"export", "acFileExport", {}},
        {"print to file", "acFilePrint", {"CmdPreview", "btnPrint", "fileBrowser"}},
        {"database folder", "acEditTodoOptions", {"CmdSelDatabaseFolder"}},
        {"backup folder", "acEditTodoOptions", {"chkAutoBackup", "CmdSelBackupFolder"}},
        {"default reminder sound", "acEditTodoOptions", {"CmdSelectDefaultReminderPath"}},
        // A reminder without a type does not stay on: beep first, then add the sound.
        {"task reminder sound",
         "acEditTodo",
         {"chkUseReminder", "chkReminderBeep", "chkUseReminder", "chkReminderSound", "CmdSelReminderPath"}},
        {"task link file", "acEditTodo", {"CmdSelAssociation"}},
        {"task link folder", "acEditTodo", {"CmdSelectFolder"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        StartShown([](TTdAppOptions& o) {
            o.SpecialDbLocation = true;
            o.DatabaseFolder = DocumentsFolder;
            o.BackupFolder = DocumentsFolder;
            o.UseAssociation = true;
            o.UseDTReminder = true;
            o.PrinterName = QLatin1String(PdfPrinterName);
            o.PaperName = QStringLiteral("A4");
        });
        // A folder among the files, so folder choosers list something too.
        QDir(DocumentsFolder).mkpath(QStringLiteral("Letters"));
        const QString log = DatabaseFile() + QStringLiteral("-wal");
        ASSERT_TRUE(HoldsLockOn(DatabaseFile()));
        ASSERT_TRUE(QFile::exists(log));
        ClickRow(QStringLiteral("Write report"));

        const int tasks = static_cast<int>(Form->TodoApp()->FTodos->List().Tasks().size());
        {
            const ChooserUser user(c.Clicks);
            Action(c.Action)->trigger();
            EXPECT_EQ(user.ChoosersListingTheFolder(), 1);
        }

        EXPECT_TRUE(HoldsLockOn(DatabaseFile()));
        EXPECT_EQ(TasksSeenByAnotherReader(), tasks);
        EXPECT_TRUE(QFile::exists(log)) << "the other reader took the write-ahead log away";
        TTodo task;
        task.Title = QStringLiteral("Written after the chooser");
        Form->TodoApp()->FTodos->DbInsert(task, QLatin1String(TodoTable::Live), true);
        EXPECT_EQ(TasksSeenByAnotherReader(), tasks + 1);
    }
}

// Runs only as the child of NoneLetsGoOfTheDatabaseLock: opens the database
// as any SQLite program would, reads it and ends.
TEST(DatabaseReaderChild, CountsTheTasks)
{
    if (ChildProcess::Role() != QLatin1String(ReaderRole))
        GTEST_SKIP() << "runs only as the child of another test";
    SQLite::Database db(QFile::encodeName(QDir(ChildProcess::Folder()).filePath(QLatin1String(DbFile::Database)))
                            .toStdString(),
                        SQLite::OPEN_READWRITE);
    const int tasks = db.execAndGet(std::string("SELECT count(*) FROM ") + TodoTable::Live).getInt();
    ChildProcess::Report(QStringLiteral("tasks %1").arg(tasks));
}

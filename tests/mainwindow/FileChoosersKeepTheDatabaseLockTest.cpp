#include "dialogs/ReportPrinters.h"
#include "mainwindow/SaveFileChooser.h"
#include "tests/mainwindow/StartedMainForm.h"
#include "tests/support/ChildProcess.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>

#include <SQLiteCpp/SQLiteCpp.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <tuple>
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

// Prints the report to a file as a user would: Preview in the print
// wizard, Print in the preview, the file's name typed into the print
// dialog and Print pressed there, Yes to any question the dialog asks; then
// it closes every dialog on the way.
class PrintToFileUser {
public:
    explicit PrintToFileUser(QString file) : m_file(std::move(file)) { Watch(); }

private:
    // A fresh single shot each time: a timer does not fire again while its
    // own handler waits in a modal window.
    void Watch() { QTimer::singleShot(0, &m_context, [this] { Step(); }); }

    void Step()
    {
        Watch();
        QWidget* const modal = QApplication::activeModalWidget();
        if (auto* const question = qobject_cast<QMessageBox*>(modal)) {
            question->button(QMessageBox::Yes)->click();
            return;
        }
        auto* const dialog = qobject_cast<QDialog*>(modal);
        if (!dialog)
            return;
        if (m_printPressed) {
            dialog->reject();
        } else if (auto* const printDialog = qobject_cast<QPrintDialog*>(dialog)) {
            m_printPressed = true;
            auto* const field = printDialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            ASSERT_TRUE(field && field->isEnabled()) << "the print dialog does not print to a file";
            field->setText(m_file);
            printDialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        } else if (auto* const button = dialog->findChild<QAbstractButton*>(QStringLiteral("CmdPreview"))) {
            button->click();
        } else if (auto* const print = dialog->findChild<QAbstractButton*>(QStringLiteral("btnPrint"))) {
            print->click();
        }
    }

    QString m_file;
    bool m_printPressed = false;
    QObject m_context;
};

// The file as the file system describes it, read without opening it:
// opening one of the database's files would drop the program's locks.
using TOnDisk = std::tuple<qulonglong, qlonglong, qlonglong, qlonglong>;
TOnDisk OnDisk(const QString& file)
{
    struct stat status {};
    if (::stat(QFile::encodeName(file).constData(), &status) != 0)
        return {};
    return {status.st_ino, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

class FileChoosers : public StartedMainFormTest {
protected:
    // PRAGMA integrity_check on the program's own connection.
    QString IntegrityCheck() const
    {
        try {
            TDbQuery query = Form->TodoApp()->FNexusDb->Query(QStringLiteral("PRAGMA integrity_check"));
            QStringList lines;
            while (query.Next())
                lines << query.ColumnString(0);
            return lines.join(QLatin1Char('\n'));
        } catch (const std::exception& error) {
            return QString::fromUtf8(error.what());
        }
    }
};

} // namespace

// An export or a printout to a file aimed at one of the database's own
// files, by whatever name, is refused with a message naming the file before
// anything opens it: the database stays whole and locked, every task stays,
// and the export offers next time what it offered before. Other files in
// the database folder are written as usual.
TEST_F(FileChoosers, NoExportOrPrintoutGoesOverTheDatabasesOwnFiles)
{
    struct Road {
        const char* Name;
        std::function<void(const QString&)> Write;
    };
    const Road roads[] = {
        {"export",
         [this](const QString& file) {
             const TScopedSaveFileChooser chooser([&file](const TSaveFileRequest&) { return file; });
             Action("acFileExport")->trigger();
         }},
        {"print to a PDF file",
         [this](const QString& file) {
             const PrintToFileUser user(file);
             Action("acFilePrint")->trigger();
         }},
    };
    const QString dayZip = Clock::Now().date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("_Vyk.zip");
    struct Target {
        const char* Name;
        // The name the user gives, in the database folder, which is the backup folder too.
        QString File;
        enum { Refused, RefusedAndUntouched, Written } Outcome;
    };
    // SQLite itself may write into the database and its journals meanwhile.
    const Target targets[] = {
        {"the database", QStringLiteral("Vantrel.db"), Target::Refused},
        {"its write-ahead log", QStringLiteral("Vantrel.db-wal"), Target::Refused},
        {"its shared memory", QStringLiteral("Vantrel.db-shm"), Target::Refused},
        {"its lock", QStringLiteral("Vantrel.lock"), Target::RefusedAndUntouched},
        {"the day's backup", dayZip, Target::RefusedAndUntouched},
        {"a link to the database", QStringLiteral("Letters/link.pdf"), Target::Refused},
        {"a hard link of the database", QStringLiteral("Letters/hard.pdf"), Target::Refused},
        {"the database by way of another folder", QStringLiteral("Letters/../Vantrel.db"), Target::Refused},
        {"a new file", QStringLiteral("Vantrel.db.txt"), Target::Written},
    };
    for (const Road& road : roads) {
        for (const Target& target : targets) {
            SCOPED_TRACE(std::string(road.Name) + " to " + target.Name);
            const QString exported = DocumentsFolder + QStringLiteral("Letters/last export.txt");
            StartShown([&exported](TTdAppOptions& o) {
                o.SpecialDbLocation = true;
                o.DatabaseFolder = DocumentsFolder;
                o.BackupFolder = DocumentsFolder;
                o.ExportPath = exported;
                o.PrinterName = QLatin1String(PdfPrinterName);
                o.PaperName = QStringLiteral("A4");
            });
            const QDir folder(DocumentsFolder);
            ASSERT_TRUE(folder.mkpath(QStringLiteral("Letters")));
            {
                QFile zip(folder.filePath(dayZip));
                ASSERT_TRUE(zip.open(QIODevice::WriteOnly));
                zip.write("the day's backup");
            }
            QFile::remove(folder.filePath(QStringLiteral("Letters/link.pdf")));
            QFile::remove(folder.filePath(QStringLiteral("Letters/hard.pdf")));
            QFile::remove(folder.filePath(QStringLiteral("Vantrel.db.txt")));
            ASSERT_TRUE(QFile::link(DatabaseFile(), folder.filePath(QStringLiteral("Letters/link.pdf"))));
            ASSERT_EQ(::link(QFile::encodeName(DatabaseFile()).constData(),
                             QFile::encodeName(folder.filePath(QStringLiteral("Letters/hard.pdf"))).constData()),
                      0);
            const QString file = folder.filePath(target.File);
            const TOnDisk before = OnDisk(file);
            const auto databaseInode = std::get<0>(OnDisk(DatabaseFile()));
            ASSERT_TRUE(HoldsLockOn(DatabaseFile()));
            const int tasks = static_cast<int>(StoredTasks()->List().Tasks().size());
            Boxes.clear();

            road.Write(file);

            if (target.Outcome == Target::Written) {
                EXPECT_NE(OnDisk(file), before) << "the file was written";
                EXPECT_TRUE(Boxes.empty());
                continue;
            }
            const TMessageRequest refusal = Boxes.empty() ? TMessageRequest() : Boxes.front();
            EXPECT_EQ(Boxes.size(), 1u);
            EXPECT_EQ(refusal.Icon, QMessageBox::Critical);
            EXPECT_TRUE(refusal.Text.contains(QDir::toNativeSeparators(file))) << refusal.Text.toStdString();
            if (target.Outcome == Target::RefusedAndUntouched) {
                EXPECT_EQ(OnDisk(file), before);
            }
            EXPECT_EQ(std::get<0>(OnDisk(DatabaseFile())), databaseInode) << "another file took the database's name";
            EXPECT_TRUE(HoldsLockOn(DatabaseFile())) << "the program let go of its lock on the database";
            EXPECT_EQ(IntegrityCheck(), QStringLiteral("ok"));
            EXPECT_EQ(static_cast<int>(StoredTasks()->List().Tasks().size()), tasks);
            EXPECT_EQ(TasksSeenByAnotherReader(), tasks);
            EXPECT_EQ(Form->TodoApp()->FOptions->Options.ExportPath, exported);
        }
    }
}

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

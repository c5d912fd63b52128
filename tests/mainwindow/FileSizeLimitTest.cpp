// The program started and ended at the edge of the disk: under a file-size
// limit (ulimit -f, or a quota) and with settings that cannot be written, as
// on a full disk. It reports what failed and never dies of the limit or
// waits for a user who is not there.

#include "mainwindow/ProgramEnd.h"
#include "mainwindow/TerminationSignals.h"
#include "tests/data/AppHandlerTestSupport.h"
#include "tests/mainwindow/MainFormFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/QStringPrinter.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <optional>
#include <string>
#include <vector>

namespace {

const QString ChildTest = QStringLiteral("FileSizeLimitChild.RunsTheProgram");
const QString SettingsUnwritableRole = QStringLiteral("settings-unwritable-at-the-end");
const QString StartUnderLimitRole = QStringLiteral("start-under-a-file-size-limit");
// More than the database and its journals take, less than the settings file
// the child writes: only the settings cannot be written.
constexpr rlim_t SettingsLimit = 128 * 1024;
// As long as a settings value can be; five such make the file larger than
// the limit.
constexpr qsizetype LongestValue = 32767;
// More than the database's shared-memory file takes, less than the database
// with its filler, so that the backup's copy of it cannot be written.
constexpr rlim_t StartLimit = 64 * 1024;
constexpr int DatabaseFiller = 256 * 1024;

// What the program showed in message boxes, one report per box.
struct TRecordedBoxes {
    TRecordedBoxes()
        : answers([this](const TMessageRequest& request) {
              ChildProcess::Report(QStringLiteral("box ") + request.Text.left(200).replace(QLatin1Char('\n'), u' '));
              ++Count;
              return QMessageBox::Ok;
          })
    {
    }
    int Count = 0;
    TScopedMessageBoxFunction answers;
};

} // namespace

// A logout or a signal while the settings cannot be written: the program
// ends, and the failure goes to the log instead of a box nobody answers.
TEST(FileSizeLimit, ASignalWhileTheSettingsCannotBeWrittenEndsTheProgramAndLogsWhy)
{
    for (const int signalNumber : TTerminationSignals::Handled) {
        SCOPED_TRACE(signalNumber);
        QTemporaryDir folder;
        ChildProcess::TChild child(ChildTest, SettingsUnwritableRole, folder.path());
        const QString settingsFile = child.WaitForReport(QStringLiteral("settings ")).mid(9);
        ASSERT_EQ(child.WaitForReport(QStringLiteral("ready")), QStringLiteral("ready")) << child.Output().toStdString();
        const QByteArray settingsBefore = [&settingsFile] {
            QFile file(settingsFile);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        child.SendSignal(signalNumber);
        EXPECT_EQ(child.WaitForReport(QStringLiteral("ended")), QStringLiteral("ended")) << child.Output().toStdString();
        EXPECT_TRUE(child.Succeeds()) << child.Output().toStdString();
        EXPECT_TRUE(child.Reports(QStringLiteral("box")).isEmpty()) << child.Output().toStdString();
        EXPECT_TRUE(child.Output().contains(QStringLiteral("Cannot write file \"%1\"").arg(settingsFile)))
            << child.Output().toStdString();
        QFile file(settingsFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), settingsBefore) << "the settings file stays whole";
    }
}

// A start whose daily backup is larger than the file-size limit shows the
// backup's failure and runs, instead of dying of SIGXFSZ at every start.
TEST(FileSizeLimit, AStartUnderAFileSizeLimitShowsTheBackupFailure)
{
    QTemporaryDir folder;
    ChildProcess::TChild child(ChildTest, StartUnderLimitRole, folder.path());
    EXPECT_EQ(child.WaitForReport(QStringLiteral("started")), QStringLiteral("started")) << child.Output().toStdString();
    EXPECT_TRUE(child.Succeeds()) << child.Output().toStdString();
    const QStringList boxes = child.Reports(QStringLiteral("box "));
    ASSERT_EQ(boxes.size(), 1) << child.Output().toStdString();
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("box Backup failure: "))) << boxes[0].toStdString();
}

// The program as main() runs it, on folders the parent gave.
TEST(FileSizeLimitChild, RunsTheProgram)
{
    const QString role = ChildProcess::Role();
    if (role != SettingsUnwritableRole && role != StartUnderLimitRole)
        GTEST_SKIP() << "runs only as the child of another test";
    const AppFolders folders(ChildProcess::Folder());
    const bool startUnderLimit = role == StartUnderLimitRole;
    MainFormFixture::WriteSettings([startUnderLimit](TTdAppOptions& o) {
        o.AutoBackup = startUnderLimit;
        o.LastBackup = QStringLiteral("2026-12-01 10:00");
        if (startUnderLimit)
            return;
        const QString longValue = QStringLiteral("/home/").leftJustified(LongestValue, u'x');
        for (QString* value : {&o.ExportPath, &o.DefaultReminderSoundPath, &o.PrinterName, &o.PaperName, &o.BinName})
            *value = longValue;
    });
    MainFormFixture::WriteFixtureDatabase();
    if (startUnderLimit) {
        TNexusDbHandler db(DocumentsFolder);
        db.Exec(QStringLiteral("CREATE TABLE Filler(Data)"));
        db.Exec(QStringLiteral("INSERT INTO Filler VALUES(randomblob(?))"), DatabaseFiller);
    }
    ChildProcess::Report(QStringLiteral("settings ") + folders.SettingsFile());

    if (startUnderLimit) {
        // Set as by "ulimit -f" before the program starts: SIGXFSZ as the
        // system leaves it, the limit below the database's size.
        ASSERT_NE(std::signal(SIGXFSZ, SIG_DFL), SIG_ERR);
        ASSERT_GT(QFileInfo(MainFormFixture::DatabaseFile()).size(), qint64(StartLimit));
        rlimit limit{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        limit.rlim_cur = StartLimit;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    }

    const TTerminationSignals terminationSignals;
    const TCommonModule images;
    TRecordedBoxes boxes;
    std::optional<TTodoMainForm> form(std::in_place, TMainFormSetup{.Services = TTodoAppServices::Standard(),
                                                                          .SingleInstance = false,
                                                                          .SystemTrayAvailable = [] { return false; }});
    const TProgramEnd programEnd(*form, terminationSignals);
    ASSERT_EQ(form->FormCreate(), TTodoMainForm::TStartResult::Started);
    if (startUnderLimit) {
        ChildProcess::Report(QStringLiteral("started"));
        return;
    }
    form->show();
    const TFileSizeLimit limit(SettingsLimit);
    ChildProcess::Report(QStringLiteral("ready"));
    QApplication::exec();
    // The window's end writes the settings.
    form.reset();
    ChildProcess::Report(QStringLiteral("ended"));
}

// The two locks a copy of the program holds for its whole run - the database
// folder's and the single-instance guard's - as a start finds them after a
// crash, a power cut or beside a running copy: a lock left behind never
// keeps the user out, and one that a running copy holds is respected and
// named in the message.

#include "data/DatabaseLock.h"
#include "data/NexusDbHandler.h"
#include "library/ui/SingleInstance.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <functional>
#include <memory>

namespace {

const QString AppName = QStringLiteral("Vantrel");
const QString HolderChildTest = QStringLiteral("RunLockChild.HoldsALock");
const QString DatabaseHolder = QStringLiteral("database-lock-holder");
const QString InstanceHolder = QStringLiteral("instance-lock-holder");
// Holds an empty lock file the way a copy does in the moment between
// creating the file and writing its details into it.
const QString EmptyFileHolder = QStringLiteral("empty-lock-file-holder");

struct TLockKind {
    const char* Name;
    QString HolderRole;
    std::function<QString(const QString& folder)> FilePath;
    // Tries the lock as a starting copy does: true when it was taken,
    // else the message the user gets.
    std::function<bool(const QString& folder, QString& message)> Take;
};

const TLockKind LockKinds[] = {
    {"database lock", DatabaseHolder,
     [](const QString& folder) { return QDir(folder).filePath(QLatin1String(DbFile::Lock)); },
     [](const QString& folder, QString& message) {
         try {
             const TDatabaseLock lock(folder);
             return true;
         } catch (const EDatabaseError& error) {
             message = QString::fromUtf8(error.what());
             return false;
         }
     }},
    {"instance lock", InstanceHolder,
     [](const QString& folder) { return TSingleInstanceGuard(folder, AppName).LockFilePath(); },
     [](const QString& folder, QString& message) {
         TSingleInstanceGuard guard(folder, AppName);
         const auto notice = [&message](const QString&, const QString& text) { message = text; };
         return CheckSingleInstance(guard, AppName, notice) == TInstanceCheck::Continue;
     }},
};

void WriteLockFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(content), content.size());
}

} // namespace

TEST(RunLocks, ALockLeftBehindIsTakenOverAndOneHeldIsRespectedAndNamed)
{
    enum class TOwner { None, CrashedWhileWriting, Crashed, Running, RunningEmpty };
    struct Case {
        const char* Name;
        TOwner Owner;
        QByteArray Content; // when no child makes the file
        bool Taken;
    };
    const Case cases[] = {
        {"empty file of an owner killed between creating and writing it", TOwner::CrashedWhileWriting, {}, true},
        {"unreadable content (a power cut)", TOwner::None, QByteArray("\x7f\x01\xfe garbage\n\n\n", 12), true},
        {"owner that crashed", TOwner::Crashed, {}, true},
        {"owner still running", TOwner::Running, {}, false},
        {"empty file its owner is still writing", TOwner::RunningEmpty, {}, false},
    };
    for (const TLockKind& kind : LockKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.Name) + ", " + c.Name);
            QTemporaryDir folder;
            const QString lockFile = kind.FilePath(folder.path());
            std::unique_ptr<ChildProcess::TChild> owner;
            if (c.Owner == TOwner::None) {
                WriteLockFile(lockFile, c.Content);
            } else {
                const bool empty = c.Owner == TOwner::CrashedWhileWriting || c.Owner == TOwner::RunningEmpty;
                const QString role = empty ? EmptyFileHolder : kind.HolderRole;
                owner = std::make_unique<ChildProcess::TChild>(HolderChildTest, role, lockFile);
                ASSERT_EQ(owner->WaitForReport(QStringLiteral("held")), QStringLiteral("held"))
                    << owner->Output().toStdString();
                if (c.Owner == TOwner::Crashed || c.Owner == TOwner::CrashedWhileWriting)
                    owner->Crash();
            }
            ASSERT_TRUE(QFile::exists(lockFile));

            QString message;
            EXPECT_EQ(kind.Take(folder.path(), message), c.Taken) << message.toStdString();
            if (!c.Taken) {
                EXPECT_TRUE(message.contains(QDir::toNativeSeparators(lockFile))) << message.toStdString();
            }
            // A lock taken over is let go at the end like any other.
            EXPECT_EQ(QFile::exists(lockFile), !c.Taken);
        }
    }
}

// --- the child ------------------------------------------------------------------

TEST(RunLockChild, HoldsALock)
{
    const QString role = ChildProcess::Role();
    if (role != DatabaseHolder && role != InstanceHolder && role != EmptyFileHolder)
        GTEST_SKIP() << "runs only as the child of another test";
    ChildProcess::ReportHome();
    const QString lockFile = ChildProcess::Folder();
    const QString folder = QFileInfo(lockFile).path();

    std::unique_ptr<TDatabaseLock> database;
    std::unique_ptr<TSingleInstanceGuard> instance;
    int emptyFile = -1;
    if (role == DatabaseHolder) {
        database = std::make_unique<TDatabaseLock>(folder);
    } else if (role == InstanceHolder) {
        instance = std::make_unique<TSingleInstanceGuard>(folder, AppName);
        ASSERT_EQ(instance->Claim(), TSingleInstanceGuard::TClaim::FirstCopy);
    } else {
        emptyFile = ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_GE(emptyFile, 0);
        ASSERT_EQ(::flock(emptyFile, LOCK_EX | LOCK_NB), 0);
    }
    ChildProcess::Report(QStringLiteral("held"));
    // Until the parent ends it, answering a later copy meanwhile.
    QTest::qWait(60000);
    if (emptyFile >= 0)
        ::close(emptyFile);
}

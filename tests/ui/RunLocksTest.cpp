// The two locks a copy of the program holds for its whole run - the database
// folder's and the single-instance guard's - as a start finds them after a
// crash, a power cut or beside a running copy: a lock left behind never
// keeps the user out, and one that a running copy holds is respected and
// named in the message. Two copies never hold one lock together, however
// their starts interleave.

#include "data/AppOptions.h"
#include "data/Backup.h"
#include "data/DatabaseLock.h"
#include "data/NexusDbHandler.h"
#include "library/ui/SingleInstance.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FuseView.h"
#include "tests/support/KillAfterFileChange.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/WithoutRootPowers.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

const QString AppName = QStringLiteral("Vantrel");
const QString HolderChildTest = QStringLiteral("RunLockChild.HoldsALock");
const QString DatabaseHolder = QStringLiteral("database-lock-holder");
const QString InstanceHolder = QStringLiteral("instance-lock-holder");
// Holds an empty lock file the way a copy does in the moment between
// creating the file and writing its details into it.
const QString EmptyFileHolder = QStringLiteral("empty-lock-file-holder");
const QString LoopChildTest = QStringLiteral("RunLockChild.TakesALockInALoop");
// The file in which the copies of the loop count who holds the lock.
const QString HoldersFile = QStringLiteral("holders");

struct TLockKind {
    const char* Name;
    QString HolderRole;
    QString LoopRole;
    std::function<QString(const QString& folder)> FilePath;
    // Takes the lock as a starting copy does and holds it as long as the
    // result lives; nothing when it was not taken.
    std::function<std::shared_ptr<void>(const QString& folder)> Hold;
    // Tries the lock as a starting copy does: true when it was taken,
    // else the message the user gets.
    std::function<bool(const QString& folder, QString& message)> Take;
};

const TLockKind LockKinds[] = {
    {"database lock", DatabaseHolder, QStringLiteral("database-lock-loop"),
     [](const QString& folder) { return QDir(folder).filePath(QLatin1String(DbFile::Lock)); },
     [](const QString& folder) -> std::shared_ptr<void> {
         try {
             return std::make_shared<TDatabaseLock>(folder);
         } catch (const EDatabaseError&) {
             return nullptr;
         }
     },
     [](const QString& folder, QString& message) {
         try {
             const TDatabaseLock lock(folder);
             return true;
         } catch (const EDatabaseError& error) {
             message = QString::fromUtf8(error.what());
             return false;
         }
     }},
    {"instance lock", InstanceHolder, QStringLiteral("instance-lock-loop"),
     [](const QString& folder) { return TSingleInstanceGuard(folder, AppName).LockFilePath(); },
     [](const QString& folder) -> std::shared_ptr<void> {
         auto guard = std::make_shared<TSingleInstanceGuard>(folder, AppName);
         return guard->Claim() == TSingleInstanceGuard::TClaim::FirstCopy ? guard : nullptr;
     },
     [](const QString& folder, QString& message) {
         TSingleInstanceGuard guard(folder, AppName);
         const auto notice = [&message](const QString&, const QString& text) { message = text; };
         return CheckSingleInstance(guard, AppName, notice) == TInstanceCheck::Continue;
     }},
};

// Every lock a start or a backup takes, as it takes it: true when it was
// taken, else the message the user gets.
struct TLockStart {
    std::string Name;
    std::function<QString(const QString& folder)> FilePath;
    std::function<bool(const QString& folder, QString& message)> Take;
    // Holds the lock until the parent ends it, for a crash to leave behind.
    QString HolderRole;
    // Takes the lock as a starting copy does and holds it as long as the
    // result lives, as Take; nothing for a lock that is let go at once.
    std::function<std::shared_ptr<void>(const QString& folder)> Hold;
    // A lock file that cannot be opened at all does not keep the start out.
    bool StartsWithoutLock = false;
};

std::vector<TLockStart> LockStarts()
{
    std::vector<TLockStart> starts;
    for (const TLockKind& kind : LockKinds)
        starts.push_back({kind.Name, kind.FilePath, kind.Take, kind.HolderRole, kind.Hold,
                          kind.HolderRole == InstanceHolder});
    starts.push_back({"backup lock",
                      [](const QString& folder) { return QDir(folder).filePath(QStringLiteral("Vantrel.backup.lock")); },
                      [](const QString& folder, QString& message) {
                          QTemporaryDir databaseFolder;
                          TNexusDbHandler db(databaseFolder.path());
                          TTdAppOptionsHandler options(databaseFolder.filePath(QStringLiteral("orvex.ini")),
                                                       {QSize(1000, 800), databaseFolder.path()});
                          options.Options.BackupFolder = folder;
                          const TBackupResult backup = TDatabaseBackup(db, options).BackupDatabase();
                          message = backup.BackupFailureMsg;
                          return backup.Kind == TBackupResult::Made;
                      },
                      EmptyFileHolder,
                      nullptr});
    return starts;
}

// What a file or folder is, down to the nanosecond of its last change.
struct TFileState {
    QByteArray Content; // a folder: its entries
    timespec Changed{};
    bool operator==(const TFileState& other) const
    {
        return Content == other.Content && Changed.tv_sec == other.Changed.tv_sec
               && Changed.tv_nsec == other.Changed.tv_nsec;
    }
};

// Everything in a folder and the folder itself, as the user's data that a
// lock must never touch.
std::map<QString, TFileState> Snapshot(const QString& folder)
{
    std::map<QString, TFileState> files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QFile file(dir.filePath(name));
        TFileState& state = files[name];
        struct stat info {};
        ::lstat(QFile::encodeName(file.fileName()).constData(), &info);
        // Opening a pipe would wait for a writer.
        if (S_ISREG(info.st_mode) && file.open(QIODevice::ReadOnly))
            state.Content = file.readAll();
        state.Changed = info.st_mtim;
    }
    struct stat info {};
    ::stat(QFile::encodeName(folder).constData(), &info);
    files[QStringLiteral(".")] = {dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(u'/').toUtf8(),
                                  info.st_mtim};
    return files;
}

// The user's own folder beside the folder of the lock: a file of notes last
// changed long ago, so that any write shows.
class TOutside {
public:
    TOutside()
    {
        QDir(m_root.path()).mkpath(QStringLiteral("outside"));
        QDir(m_root.path()).mkpath(QStringLiteral("locks"));
        QFile notes(Notes());
        EXPECT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("my notes\n");
        notes.close();
        const timespec longAgo[2] = {{1600000000, 0}, {1600000000, 0}};
        for (const QString& path : {Notes(), Folder()})
            EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), longAgo, 0), 0);
    }

    QString Folder() const { return m_root.filePath(QStringLiteral("outside")); }
    QString Notes() const { return m_root.filePath(QStringLiteral("outside/notes.txt")); }
    QString LockFolder() const { return m_root.filePath(QStringLiteral("locks")); }

private:
    QTemporaryDir m_root;
};

// What the name of a lock file leads to, as a start meets it.
struct TPlanted {
    const char* Name;
    std::function<void(const QString& lockFile, const TOutside& outside)> Plant;
    // What the refusal says the name is.
    const char* What;
};

// Takes every kind of lock with planted under its name: the start (or the
// backup) refuses it and says why, naming the file and what to do, and
// nothing outside changes - not the planted name either.
void ExpectRefusedAndNothingTouched(const TPlanted& planted)
{
    for (const TLockStart& start : LockStarts()) {
        SCOPED_TRACE(start.Name + ", " + planted.Name);
        const TOutside outside;
        const QString lockFile = start.FilePath(outside.LockFolder());
        planted.Plant(lockFile, outside);
        const std::map<QString, TFileState> before = Snapshot(outside.Folder());
        const std::map<QString, TFileState> lockFolderBefore = Snapshot(outside.LockFolder());

        QString message;
        EXPECT_FALSE(start.Take(outside.LockFolder(), message)) << "the lock was taken";
        const QString shownFile = QDir::toNativeSeparators(lockFile);
        EXPECT_TRUE(message.contains(QStringLiteral("\"%1\" %2").arg(shownFile, QLatin1String(planted.What))))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("remove \"%1\"").arg(shownFile))) << message.toStdString();
        EXPECT_EQ(Snapshot(outside.Folder()), before) << "a file outside changed";
        EXPECT_EQ(Snapshot(outside.LockFolder()), lockFolderBefore) << "the planted name was changed";
    }
}

// A process number that no process has: a child that has ended and been reaped.
qint64 EndedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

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
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    const QByteArray ended = QByteArray::number(EndedProcess());
    const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
    const Case cases[] = {
        {"empty file of an owner killed between creating and writing it", TOwner::CrashedWhileWriting, {}, true},
        {"unreadable content (a power cut)", TOwner::None, QByteArray("\x7f\x01\xfe garbage\n\n\n", 12), true},
        {"owner that crashed", TOwner::Crashed, {}, true},
        {"ended owner on this host under another machine id (a system reinstalled)", TOwner::None,
         ended + "\nVantrel\n" + host + "\n0123456789abcdef0123456789abcdef\n", true},
        {"ended owner in the older three-line form", TOwner::None, ended + "\nVantrel\n" + host + "\n", true},
        {"a running process that holds no lock (its number reused)", TOwner::None,
         self + "\nVantrel\n" + host + "\n", true},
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
            // A lock taken over is let go at the end like any other; its
            // file, which this copy did not make, stays.
            EXPECT_TRUE(QFile::exists(lockFile));
            if (c.Taken) {
                EXPECT_TRUE(kind.Hold(folder.path())) << "the lock is free again";
            }
        }
    }
}

// Copies that start and end over and over, each counting itself in while it
// holds the lock: never two at once.
TEST(RunLocks, CopiesTakingTheLockInALoopNeverHoldItTogether)
{
    constexpr int Copies = 4;
    for (const TLockKind& kind : LockKinds) {
        SCOPED_TRACE(kind.Name);
        QTemporaryDir folder;
        QFile holders(QDir(folder.path()).filePath(HoldersFile));
        ASSERT_TRUE(holders.open(QIODevice::WriteOnly));
        ASSERT_EQ(holders.write(QByteArray(sizeof(int), '\0')), qint64(sizeof(int)));
        holders.close();

        std::vector<std::unique_ptr<ChildProcess::TChild>> copies;
        for (int i = 0; i < Copies; ++i)
            copies.push_back(std::make_unique<ChildProcess::TChild>(LoopChildTest, kind.LoopRole, folder.path()));
        int taken = 0;
        int together = 0;
        for (const auto& copy : copies) {
            const QString report = copy->WaitForReport(QStringLiteral("taken "), 60000);
            const QRegularExpressionMatch counts =
                QRegularExpression(QStringLiteral("^taken (\\d+) together (\\d+)$")).match(report);
            ASSERT_TRUE(counts.hasMatch()) << copy->Output().toStdString();
            taken += counts.captured(1).toInt();
            together += counts.captured(2).toInt();
            EXPECT_TRUE(copy->Succeeds()) << copy->Output().toStdString();
        }
        EXPECT_EQ(together, 0) << "of " << taken << " times the lock was taken";
        EXPECT_GT(taken, Copies) << "the copies took turns";
        EXPECT_TRUE(kind.Hold(folder.path())) << "the last holder let go";
    }
}

// A copy held up right after it made (or opened) the lock file and before it
// locked it, while other copies come and go: the lock is never shared, and it
// is not lost either when nobody holds it any more.
TEST(RunLocks, ACopyHeldUpBetweenMakingAndLockingItsFileNeverSharesTheLock)
{
    struct Case {
        const char* Name;
        // What other copies do meanwhile; what it returns they keep holding
        // until the held-up copy has finished.
        std::function<std::vector<std::shared_ptr<void>>(const TLockKind&, const QString& folder)> Meanwhile;
        bool Taken; // by the held-up copy
    };
    const Case cases[] = {
        {"another copy starts and holds the lock",
         [](const TLockKind& kind, const QString& folder) {
             auto other = kind.Hold(folder);
             EXPECT_TRUE(other) << "the lock is not held yet";
             return std::vector<std::shared_ptr<void>>{other};
         },
         false},
        {"another copy comes and goes, and a third holds the lock",
         [](const TLockKind& kind, const QString& folder) {
             EXPECT_TRUE(kind.Hold(folder));
             auto third = kind.Hold(folder);
             EXPECT_TRUE(third);
             return std::vector<std::shared_ptr<void>>{third};
         },
         false},
        {"another copy comes and goes, and nobody holds the lock",
         [](const TLockKind& kind, const QString& folder) {
             EXPECT_TRUE(kind.Hold(folder));
             return std::vector<std::shared_ptr<void>>{};
         },
         true},
    };
    for (const TLockKind& kind : LockKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.Name) + ", " + c.Name);
            QTemporaryDir folder;
            const QString lockFile = kind.FilePath(folder.path());
            // True when the held-up copy ends as the case expects; a lock it
            // took must really keep the next copy out.
            const auto heldUpCopy = [&kind, &folder, &c] {
                const std::shared_ptr<void> held = kind.Hold(folder.path());
                return c.Taken ? held && !kind.Hold(folder.path()) : !held;
            };
            std::vector<std::shared_ptr<void>> others;
            const KillAfterFileChange::TEnd end = KillAfterFileChange::PauseAfterFileChange(
                heldUpCopy, lockFile, 1, [&] { others = c.Meanwhile(kind, folder.path()); });
            EXPECT_EQ(end, KillAfterFileChange::TEnd::Finished);
            others.clear();
            EXPECT_TRUE(kind.Hold(folder.path())) << "every copy let go";
            // Only a copy that made the file removes it: here the held-up
            // copy, when it was the one that took the lock.
            EXPECT_EQ(QFile::exists(lockFile), !c.Taken);
        }
    }
}

// A copy removes only a lock file it made itself. One that was there before
// may be the very file another copy holds, seen through a second view of
// its folder (a FUSE mount), where the kernel does not share that copy's
// lock; removing it would let a third copy in beside the holder.
TEST(RunLocks, ALockFileThisCopyDidNotMakeStaysWhenItLetsGo)
{
    struct Case {
        const char* Name;
        bool ThroughAView; // else the file of an ended copy, in the folder itself
    };
    const Case cases[] = {
        {"a lock file an ended copy left", false},
        {"the file a running copy holds, seen through a FUSE view of its folder", true},
    };
    for (const Case& c : cases) {
        for (const TLockKind& kind : LockKinds) {
            SCOPED_TRACE(std::string(kind.Name) + ", " + c.Name);
            QTemporaryDir root;
            const QString folder = root.filePath(QStringLiteral("folder"));
            QDir().mkpath(folder);
            std::shared_ptr<void> running;
            std::unique_ptr<TFuseView> view;
            QString takenIn = folder;
            if (c.ThroughAView) {
                running = kind.Hold(folder);
                ASSERT_TRUE(running);
                view = std::make_unique<TFuseView>(folder, root.filePath(QStringLiteral("view")));
                if (!view->Mounted())
                    GTEST_SKIP() << view->Failure().toStdString();
                takenIn = view->Path();
            } else {
                WriteLockFile(kind.FilePath(folder), "4242\nVantrel\nelsewhere\n");
            }

            QString message;
            kind.Take(takenIn, message);
            EXPECT_TRUE(QFile::exists(kind.FilePath(folder))) << message.toStdString();
            if (running) {
                EXPECT_FALSE(kind.Hold(folder)) << "the running copy still keeps others out";
            }
            running.reset();
            view.reset();
        }
    }
}

TEST(RunLocks, ALockFileThatCannotBeMadeNamesTheSystemsReason)
{
    QTemporaryDir folder;
    // A file where the database folder should be.
    const QString notAFolder = QDir(folder.path()).filePath(QStringLiteral("Data"));
    WriteLockFile(notAFolder, "my notes");
    try {
        const TDatabaseLock lock(notAFolder);
        ADD_FAILURE() << "a lock in a file was taken";
    } catch (const EDatabaseInUse& error) {
        ADD_FAILURE() << error.what();
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  QStringLiteral("Cannot create the lock file \"%1\": Not a directory.")
                      .arg(QDir(notAFolder).filePath(QLatin1String(DbFile::Lock))));
    }
}

// A name that leads elsewhere - planted by another account in a shared
// folder, or left by the user's own tools - is never written through, never
// taken over and never removed.
TEST(RunLocks, ALockFileNameThatLeadsElsewhereIsRefusedAndNothingIsWritten)
{
    const TPlanted cases[] = {
        {"a link to a file",
         [](const QString& lockFile, const TOutside& outside) { ASSERT_TRUE(QFile::link(outside.Notes(), lockFile)); },
         "is a symbolic link"},
        {"a link to a folder",
         [](const QString& lockFile, const TOutside& outside) { ASSERT_TRUE(QFile::link(outside.Folder(), lockFile)); },
         "is a symbolic link"},
        {"a link that leads nowhere",
         [](const QString& lockFile, const TOutside& outside) {
             ASSERT_TRUE(QFile::link(outside.Folder() + QStringLiteral("/not-yet.txt"), lockFile));
         },
         "is a symbolic link"},
        {"a folder", [](const QString& lockFile, const TOutside&) { ASSERT_TRUE(QDir().mkdir(lockFile)); },
         "is not a regular file"},
        {"a pipe",
         [](const QString& lockFile, const TOutside&) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(lockFile).constData(), 0600), 0);
         },
         "is not a regular file"},
    };
    for (const TPlanted& c : cases)
        ExpectRefusedAndNothingTouched(c);
}

// Every regular file under a lock's name is locked, whoever the file system
// shows as its owner and however many names it has: the holder's lines go
// only into a file made just now or the user's own with one name, and
// nothing outside the lock file changes - not the file a second name
// shares either.
TEST(RunLocks, ARegularLockFileIsLockedAndOnlyOneSafeToWriteIsWritten)
{
    enum class TRunner {
        Self,
        // An ordinary user (root gives up its powers).
        User,
        // Files show another owner, this copy's own new ones too, as on a
        // share mounted without the user's id: root keeps its effective
        // user but reaches the files as "nobody".
        FilesShownAsNobody,
    };
    struct Case {
        const char* Name;
        // Leaves a file under the lock's name; nothing planted when null.
        std::function<void(const TLockStart&, const QString& lockFile, const TOutside&)> Plant;
        TRunner Runner;
        bool Written;
    };
    const QByteArray othersText = "12345\nVantrel\nelsewhere\n";
    const auto writeOthersText = [othersText](const QString& lockFile) { WriteLockFile(lockFile, othersText); };
    const Case cases[] = {
        {"a file made now that a share shows with another owner", nullptr, TRunner::FilesShownAsNobody, true},
        {"a file a share shows with another owner",
         [&](const TLockStart&, const QString& lockFile, const TOutside&) {
             writeOthersText(lockFile);
             ASSERT_EQ(::chown(QFile::encodeName(lockFile).constData(), WithoutRootPowers::Nobody,
                               WithoutRootPowers::Nobody),
                       0);
             ASSERT_EQ(::chmod(QFile::encodeName(lockFile).constData(), 0666), 0);
         },
         TRunner::Self, false},
        {"a file of the user's of mode 0444",
         [&](const TLockStart&, const QString& lockFile, const TOutside&) {
             writeOthersText(lockFile);
             ASSERT_EQ(::chown(QFile::encodeName(lockFile).constData(), WithoutRootPowers::User(), gid_t(-1)), 0);
             ASSERT_EQ(::chmod(QFile::encodeName(lockFile).constData(), 0444), 0);
         },
         TRunner::User, false},
        {"a second name of the user's file (a hard-link copy of the folder)",
         [](const TLockStart&, const QString& lockFile, const TOutside& outside) {
             ASSERT_EQ(::link(QFile::encodeName(outside.Notes()).constData(), QFile::encodeName(lockFile).constData()),
                       0);
         },
         TRunner::Self, false},
        {"a file left by a copy killed with kill -9",
         [](const TLockStart& start, const QString& lockFile, const TOutside&) {
             ChildProcess::TChild owner(HolderChildTest, start.HolderRole, lockFile);
             ASSERT_EQ(owner.WaitForReport(QStringLiteral("held")), QStringLiteral("held"))
                 << owner.Output().toStdString();
             owner.Crash();
         },
         TRunner::Self, true},
    };
    const QByteArray holderEnd = "\n" + AppName.toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
    for (const TLockStart& start : LockStarts()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(start.Name + ", " + c.Name);
            if (c.Runner != TRunner::User && ::geteuid() != 0) {
                // Without root, the stat-fed check of the core tests covers this.
                continue;
            }
            const TOutside outside;
            const QString lockFile = start.FilePath(outside.LockFolder());
            if (c.Plant)
                c.Plant(start, lockFile, outside);
            if (c.Runner != TRunner::Self) {
                for (const QString& path : {QFileInfo(outside.LockFolder()).path(), outside.LockFolder()})
                    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), WithoutRootPowers::User(), gid_t(-1)), 0);
            }
            QFile planted(lockFile);
            const QByteArray plantedText = planted.open(QIODevice::ReadOnly) ? planted.readAll() : QByteArray();
            planted.close();
            const std::map<QString, TFileState> before = Snapshot(outside.Folder());

            // What a start finds: the lock taken or the message, a second
            // copy kept out meanwhile, and the lock file's text while held.
            const auto startCopy = [&]() -> QString {
                QString message;
                if (!start.Hold)
                    return start.Take(outside.LockFolder(), message) ? QStringLiteral("taken") : message;
                const std::shared_ptr<void> held = start.Hold(outside.LockFolder());
                if (!held)
                    return start.Take(outside.LockFolder(), message) ? QStringLiteral("taken later") : message;
                if (start.Take(outside.LockFolder(), message))
                    return QStringLiteral("taken twice");
                QFile file(lockFile);
                struct stat info {};
                ::stat(QFile::encodeName(lockFile).constData(), &info);
                return QStringLiteral("taken\n%1\n%2")
                    .arg(QString::fromLatin1((file.open(QIODevice::ReadOnly) ? file.readAll() : "?").toBase64()))
                    .arg(info.st_uid == ::geteuid() ? QStringLiteral("own") : QStringLiteral("another owner"));
            };
            QString report;
            switch (c.Runner) {
            case TRunner::Self: report = startCopy(); break;
            case TRunner::User: report = WithoutRootPowers::Run(startCopy); break;
            case TRunner::FilesShownAsNobody:
            {
                const std::unique_ptr<QThread> thread(QThread::create([&] {
                    // Per thread, as the kernel keeps it: the rest of the tests keep their powers.
                    ::setfsgid(WithoutRootPowers::Nobody);
                    ::setfsuid(WithoutRootPowers::Nobody);
                    report = startCopy();
                }));
                thread->start();
                thread->wait();
                break;
            }
            }

            const QStringList lines = report.split(u'\n');
            ASSERT_EQ(lines.first(), QStringLiteral("taken")) << report.toStdString();
            if (start.Hold) {
                ASSERT_EQ(lines.size(), 3);
                if (c.Runner == TRunner::FilesShownAsNobody) {
                    EXPECT_EQ(lines[2], QStringLiteral("another owner")) << "the file was shown as the user's";
                }
                const QByteArray text = QByteArray::fromBase64(lines[1].toLatin1());
                if (c.Written)
                    EXPECT_TRUE(text.endsWith(holderEnd) && text != plantedText) << text.toStdString();
                else
                    EXPECT_EQ(text, plantedText);
            }
            EXPECT_EQ(Snapshot(outside.Folder()), before) << "a file outside changed";
        }
    }
}

// A lock file of the user's own that cannot be opened at all (mode 0000):
// named with the system's reason and what to do, and left as it is. The
// single-instance guard then lets the program start without it.
TEST(RunLocks, ALockFileThatCannotBeOpenedIsNamedWithWhatToDo)
{
    for (const TLockStart& start : LockStarts()) {
        SCOPED_TRACE(start.Name);
        const TOutside outside;
        const QString lockFile = start.FilePath(outside.LockFolder());
        QFile file(lockFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        const QByteArray path = QFile::encodeName(lockFile);
        const uid_t user = WithoutRootPowers::User();
        for (const QString& ownPath : {QFileInfo(outside.LockFolder()).path(), outside.LockFolder(), lockFile})
            ASSERT_EQ(::chown(QFile::encodeName(ownPath).constData(), user, gid_t(-1)), 0);
        ASSERT_EQ(::chmod(path.constData(), 0), 0);

        const QString message = WithoutRootPowers::Run([&] {
            QString refusal;
            return start.Take(outside.LockFolder(), refusal) ? QStringLiteral("taken") : refusal;
        });
        if (start.StartsWithoutLock) {
            EXPECT_EQ(message, QStringLiteral("taken"));
        } else {
            const QString shownFile = QDir::toNativeSeparators(lockFile);
            EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot open the lock file \"%1\": %2.")
                                               .arg(shownFile, QString::fromLocal8Bit(std::strerror(EACCES)))))
                << message.toStdString();
            EXPECT_TRUE(message.contains(QStringLiteral("remove \"%1\"").arg(shownFile))) << message.toStdString();
        }
        struct stat info {};
        ASSERT_EQ(::lstat(path.constData(), &info), 0) << "the file is left where it was";
        EXPECT_EQ(info.st_size, 0);
        EXPECT_EQ(info.st_mode & 07777, 0u);
    }
}

// --- the children ---------------------------------------------------------------

TEST(RunLockChild, TakesALockInALoop)
{
    const QString role = ChildProcess::Role();
    const TLockKind* kind = nullptr;
    for (const TLockKind& k : LockKinds)
        if (k.LoopRole == role)
            kind = &k;
    if (!kind)
        GTEST_SKIP() << "runs only as the child of another test";
    const QString folder = ChildProcess::Folder();
    const int fd = ::open(QFile::encodeName(QDir(folder).filePath(HoldersFile)).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    void* const shared = ::mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    ASSERT_NE(shared, MAP_FAILED);
    std::atomic_ref<int> holders(*static_cast<int*>(shared));

    int taken = 0;
    int together = 0;
    for (const QDeadlineTimer deadline(2000); !deadline.hasExpired();) {
        const std::shared_ptr<void> held = kind->Hold(folder);
        if (!held)
            continue;
        ++taken;
        if (holders.fetch_add(1) != 0)
            ++together;
        std::this_thread::yield();
        holders.fetch_sub(1);
    }
    ::munmap(shared, sizeof(int));
    ChildProcess::Report(QStringLiteral("taken %1 together %2").arg(taken).arg(together));
}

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

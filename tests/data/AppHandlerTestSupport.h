/*
 * Test doubles and setup for the application object TTodoAppHandler. FakeAppHost stands in for the
 * windows and records every call; FakeAppServices stands in for database backup and old-data
 * conversion; AddTask and Titles add and list tasks through the object's task handler. AppFolders
 * sets the per-user folders through a fixed path source and must exist before the application
 * object is made; its destructor resets them. Tests set the public fields to shape the fakes'
 * answers and read the recorded vectors afterwards.
 */
#pragma once

#include "data/TodoAppHandler.h"
#include "data/TodoAppHost.h"
#include "library/core/Folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

// The windows as the application object sees them, recording every call.
class FakeAppHost : public ITodoAppHost {
public:
    // When Watched is set, each splash text also records whether that object's FTimer is running
    // at that moment, in step with SplashTexts.
    void SetSplashStatus(const QString& text) override
    {
        SplashTexts.push_back(text);
        if (Watched)
            TimerActiveAtSplash.push_back(Watched->FTimer->isActive());
    }
    void BackupFailureMsg(const QString& message) override { BackupFailures.push_back(message); }
    void DatabaseFolderMsg(const QString& message) override { DatabaseFolderNotices.push_back(message); }
    void RefreshTree() override { ++TreeRefreshes; }
    // The handler and task are kept as pointers, so they are valid only while those objects live;
    // OnReminder runs after the reminder is recorded.
    void ShowReminder(TTodoHandler& handler, TTodo& todo, std::int32_t defaultMinutes) override
    {
        Reminders.push_back({&handler, &todo, todo.Title, defaultMinutes});
        if (OnReminder)
            OnReminder(todo);
    }
    void HandleError(const std::exception& error) override
    {
        // what() is read as UTF-8; OnError runs after the error is recorded.
        Errors.push_back(QString::fromUtf8(error.what()));
        if (OnError)
            OnError();
    }
    std::optional<QRect> MainWindowBounds() const override { return Bounds; }
    // The name is recorded before any throw, so a failed icon load still shows in IconFiles.
    // Otherwise each call returns the next number, counting up from NextIcon's starting value.
    int AddFileIcon(const QString& fileName) override
    {
        IconFiles.push_back(fileName);
        if (fileName.contains(QLatin1String("unreadable")))
            throw std::runtime_error("the icon cannot be read");
        return NextIcon++;
    }
    bool HasSpeechVoice() const override { return true; }
    QSize PrimaryScreenSize() const override { return {1000, 800}; }
    QString ProgramFolder() const override { return Program; }

    struct ShownReminder {
        TTodoHandler* Handler;
        TTodo* Todo;
        QString Title;
        std::int32_t DefaultMinutes;
    };

    QString Program;
    // A saved window position by default; set it to no value for a host that has none.
    std::optional<QRect> Bounds = QRect(10, 20, 640, 480);
    // When set, records at every splash text whether this object's timer runs.
    const TTodoAppHandler* Watched = nullptr;
    std::function<void(TTodo&)> OnReminder;
    std::function<void()> OnError;
    int NextIcon = 58;

    std::vector<QString> SplashTexts;
    std::vector<bool> TimerActiveAtSplash;
    std::vector<QString> BackupFailures;
    std::vector<QString> DatabaseFolderNotices;
    int TreeRefreshes = 0;
    std::vector<ShownReminder> Reminders;
    std::vector<QString> Errors;
    std::vector<QString> IconFiles;
};

// A live task, held in memory and written to its table.
inline TTodo& AddTask(TTodoAppHandler& app, const QString& title, std::int32_t category = 1)
{
    // The title and category are set before the insert and the reindex, so both see the final
    // values.
    TTodo& task = *app.FTodos->List().AddNew();
    task.Title = title;
    task.CatID = category;
    app.FTodos->DbInsert(task, QLatin1String(TodoTable::Live), true);
    app.FTodos->List().Reindex(task);
    return task;
}

inline std::vector<QString> Titles(const TTodoHandler& handler)
{
    std::vector<QString> titles;
    for (const auto& task : handler.List().Tasks())
        titles.push_back(task->Title);
    return titles;
}

// Backup and conversion as the application object calls them, recording the calls.
struct FakeAppServices {
    TTodoAppServices Services()
    {
        // Both functions capture this, so the FakeAppServices must outlive every use of the
        // returned services.
        return {
            .BackupDatabase = [this](TNexusDbHandler&, TTdAppOptionsHandler&) {
                ++Backups;
                // The call is counted before any throw, so Backups includes failed attempts;
                // without a throw, BackupFailure is returned as the result.
                if (BackupThrows)
                    throw std::runtime_error("disk full");
                return BackupFailure;
            },
            .ConvertOldData = [this](TNexusDbHandler& db, const QString& folder) {
                // The folder is recorded first, then the hook runs, then the optional throw, so a
                // test can see the work done before a failed conversion.
                ConvertedFolders.push_back(folder);
                if (ConvertOldDataFirst)
                    ConvertOldDataFirst(db, folder);
                if (ConversionThrows)
                    throw std::runtime_error("old data damaged");
            },
        };
    }

    int Backups = 0;
    QString BackupFailure;
    bool BackupThrows = false;
    std::vector<QString> ConvertedFolders;
    // Runs before the throw, when set: the work a conversion gets done before it fails.
    std::function<void(TNexusDbHandler&, const QString&)> ConvertOldDataFirst;
    bool ConversionThrows = false;
};

// Per-user folders, the older company folder and the program folder in a
// fresh temporary folder, set up as the main window sets them before it
// creates the application object.
class AppFolders {
public:
    // In a fresh temporary folder.
    AppFolders() : AppFolders(QString()) {}
    // In the given folder, which another process of the test may share.
    explicit AppFolders(const QString& root)
    {
        // Only an empty root makes a temporary folder owned here; a given root is used as it
        // stands and is not removed.
        if (root.isEmpty())
            m_temporary = std::make_unique<QTemporaryDir>();
        m_root.setPath(root.isEmpty() ? m_temporary->path() : root);
        m_root.mkpath(QStringLiteral("program"));
        // CSIDL_APPDATA maps to root/config and every other id to root/documents, and every lookup
        // succeeds. The lambda captures this, which is why copying is deleted below.
        SetFolderPathSource([this](int csidl, QString& path) {
            path = m_root.filePath(csidl == CSIDL_APPDATA ? QStringLiteral("config") : QStringLiteral("documents"));
            return true;
        });
        // The reset comes first because InitFolders keeps earlier results.
        ResetFolders();
        InitFolders(QLatin1String(CompanyName), QStringLiteral("Vantrel"), QString());
    }
    ~AppFolders()
    {
        // The source is removed afterwards, so no later lookup calls into this destroyed object.
        ResetFolders();
        SetFolderPathSource({});
    }
    AppFolders(const AppFolders&) = delete;
    AppFolders& operator=(const AppFolders&) = delete;

    QString Root() const { return m_root.path() + QLatin1Char('/'); }
    QString Program() const { return m_root.filePath(QStringLiteral("program")); }
    QString SettingsFile() const { return AppDataFolder + QLatin1String(SettingsFileName); }
    // A second settings folder beside the current one under config, with a different first-level
    // name.
    QString OlderSettingsFolder() const { return Root() + QStringLiteral("config/Kestrove/Vantrel/"); }

    static void Write(const QString& fileName, const QByteArray& content)
    {
        // Parent folders are made first, so a path several levels deep can be written directly.
        QDir().mkpath(QFileInfo(fileName).absolutePath());
        QFile file(fileName);
        // A short write throws, just as a failed open does.
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            throw std::runtime_error("cannot write the test file");
    }

private:
    std::unique_ptr<QTemporaryDir> m_temporary;
    QDir m_root;
};

#pragma once

#include "data/AppOptions.h"
#include "data/AuxHandler.h"
#include "data/NexusDbHandler.h"
#include "data/TodoAppHandler.h"
#include "data/TodoHandler.h"
#include "library/core/Clock.h"
#include "library/core/Folders.h"
#include "library/ui/CommonModule.h"
#include "library/ui/MessageBoxes.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/TaskTreeView.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// The identifiers the fixture database gives its own lookup items.
namespace FixtureID {
inline constexpr std::int32_t Home = 2, Work = 3; // categories
inline constexpr std::int32_t Ann = 2, Bob = 3;   // resources
} // namespace FixtureID

// For a child process: the settings and documents folders lie in the
// folder its parent gave it.
inline void UseFoldersIn(const QString& folder)
{
    SetFolderPathSource([folder](int csidl, QString& path) {
        path = folder + (csidl == CSIDL_APPDATA ? QStringLiteral("/config") : QStringLiteral("/documents"));
        return true;
    });
    ResetFolders();
    InitFolders(QLatin1String(CompanyName), QStringLiteral("Vantrel"), QString());
}

// A main window on temporary settings and documents folders, with a pinned
// clock (Monday 14 December 2026, 10:00), recorded message boxes and fake
// backup and conversion services. The settings file and the database are
// written through the data handlers before the window starts.
class MainFormFixture {
public:
    MainFormFixture()
    {
        SetFolderPathSource([this](int csidl, QString& path) {
            path = m_root.filePath(csidl == CSIDL_APPDATA ? QStringLiteral("config") : QStringLiteral("documents"));
            return true;
        });
        ResetFolders();
        InitFolders(QLatin1String(CompanyName), QStringLiteral("Vantrel"), QString());
    }
    ~MainFormFixture()
    {
        Form.reset();
        ResetFolders();
        SetFolderPathSource({});
    }
    MainFormFixture(const MainFormFixture&) = delete;
    MainFormFixture& operator=(const MainFormFixture&) = delete;

    static QString SettingsFile() { return AppDataFolder + QLatin1String(SettingsFileName); }
    static QString DatabaseFile() { return DocumentsFolder + QLatin1String(DbFile::Database); }
    static TTdOptionsContext OptionsContext() { return {QSize(1280, 1024), DocumentsFolder}; }

    // Writes the settings file of a converted installation without
    // automatic backup, with change applied to its record.
    static void WriteSettings(const std::function<void(TTdAppOptions&)>& change = {})
    {
        TTdAppOptionsHandler settings(SettingsFile(), OptionsContext());
        settings.SetDefaults();
        settings.Options.Converted = true;
        settings.Options.AutoBackup = false;
        if (change)
            change(settings.Options);
        const TTdAppOptions& o = settings.Options;
        settings.SaveToIni(o.Left, o.Top, o.Height, o.Width);
    }

    // The settings file as the next start would read it.
    static TTdAppOptions ReadSettings()
    {
        TTdAppOptionsHandler settings(SettingsFile(), OptionsContext());
        settings.LoadFromIni(true);
        return settings.Options;
    }

    // Four tasks in two categories:
    //   Write report (Work, Ann, High, Open, Write, due today 18:00, a link to a PDF file)
    //     Collect figures (Work, Bob, Medium, Created, Find, due in two days, red flag)
    //   Buy milk (Home, Ann, Low, OK, Buy, due four days ago)
    //   Call plumber (Home, unknown resource, Urgent, Waiting, Call, no due date)
    static void WriteFixtureDatabase(const QString& folder = DocumentsFolder)
    {
        TNexusDbHandler db(folder);
        std::vector<std::unique_ptr<TAuxHandler>> lookups;
        for (int kind = 0; kind < LookupKindCount; ++kind) {
            lookups.push_back(CreateLookupHandler(db, static_cast<TLookupKind>(kind)));
            lookups.back()->Load();
        }
        lookups[static_cast<int>(TLookupKind::Category)]->Add(QStringLiteral("Home"), 8);
        lookups[static_cast<int>(TLookupKind::Category)]->Add(QStringLiteral("Work"), 9);
        lookups[static_cast<int>(TLookupKind::Resource)]->Add(QStringLiteral("Ann"), 0);
        lookups[static_cast<int>(TLookupKind::Resource)]->Add(QStringLiteral("Bob"), 0);

        TTodoHandler todos(db);
        todos.LoadAll();
        const auto add = [&todos](const QString& title, std::int32_t cat, std::int32_t res, std::int32_t pri,
                                  std::int32_t sta, std::int32_t typ, TDateTime due, std::int32_t parent = 0) {
            TTodo* const task = todos.NewTodo();
            task->Title = title;
            task->CatID = cat;
            task->ResID = res;
            task->PriorityID = pri;
            task->StatusID = sta;
            task->TypID = typ;
            task->Due = due;
            task->ParentID = parent;
            task->Created = task->Changed = Clock::Now() - 10.0;
            task->SortIndex = todos.List().Count();
            return task;
        };
        const auto insert = [&todos](TTodo* task) {
            todos.DbInsert(*task, QLatin1String(TodoTable::Live), true);
            return task->ID;
        };
        TTodo* const report = add(QStringLiteral("Write report"), FixtureID::Work, FixtureID::Ann, 4,
                                  TodoStatus::Open, 12, Day(0, 18));
        report->Notes = QStringLiteral("Quarterly figures, due %DUEDATE%");
        report->Association = QStringLiteral("/home/ann/reports/q4.pdf");
        const std::int32_t reportID = insert(report);
        TTodo* const figures = add(QStringLiteral("Collect figures"), FixtureID::Work, FixtureID::Bob, 3,
                                   TodoStatus::Created, 6, Day(2), reportID);
        figures->RedFlag = true;
        insert(figures);
        TTodo* const milk = add(QStringLiteral("Buy milk"), FixtureID::Home, FixtureID::Ann, 2, TodoStatus::OK, 9,
                                Day(-4));
        milk->Percent = 100;
        milk->Completed = Day(-1);
        insert(milk);
        insert(add(QStringLiteral("Call plumber"), FixtureID::Home, UnknownLookupID, 5, 4, 2, TDateTime()));
    }

    // Adds an open task with its reminder on to the database written
    // before: top-level, or under the first task of the parent's title.
    static void InsertTask(const QString& title, const QString& parentTitle = {})
    {
        TNexusDbHandler db(DocumentsFolder);
        TTodoHandler todos(db);
        todos.LoadAll();
        const auto& listed = todos.List().Tasks();
        const auto parent = std::find_if(listed.begin(), listed.end(),
                                         [&](const auto& todo) { return todo->Title == parentTitle; });
        const std::int32_t parentID = parent != listed.end() ? (*parent)->ID : 0;
        TTodo* const task = todos.NewTodo();
        task->Title = title;
        task->ParentID = parentID;
        task->StatusID = TodoStatus::Open;
        task->SetReminderActivated(true);
        task->Created = task->Changed = Clock::Now() - 10.0;
        task->SortIndex = todos.List().Count();
        todos.DbInsert(*task, QLatin1String(TodoTable::Live), true);
    }

    // A day counted from the pinned today, at an hour.
    static TDateTime Day(int days, int hour = 0)
    {
        return TDateTime::fromDateTime(QDate(2026, 12, 14).addDays(days), QTime(hour, 0));
    }

    TTodoAppServices FakeServices()
    {
        return {
            .BackupDatabase = [this](TNexusDbHandler&, TTdAppOptionsHandler&) {
                ++Backups;
                return BackupFailure;
            },
            .ConvertOldData = [this](TNexusDbHandler&, const QString&) { ++Conversions; },
        };
    }

    // A new main window, not yet started.
    TTodoMainForm& NewForm(bool trayAvailable = false, bool singleInstance = false)
    {
        Form = std::make_unique<TTodoMainForm>(TMainFormSetup{
            .Services = FakeServices(),
            .SingleInstance = singleInstance,
            .SystemTrayAvailable = [trayAvailable] { return trayAvailable; },
        });
        return *Form;
    }

    // A main window started on the settings and database written before.
    TTodoMainForm& Start(bool trayAvailable = false)
    {
        TTodoMainForm& form = NewForm(trayAvailable);
        Result = form.FormCreate();
        return form;
    }

    const TMessageRequest* LastBox() const { return Boxes.empty() ? nullptr : &Boxes.back(); }

    // Frees the window (when it is still there) and reads back what the tasks table holds.
    std::unique_ptr<TTodo> StoredTask(std::int32_t id)
    {
        Form.reset();
        TNexusDbHandler db(DocumentsFolder);
        TTodoHandler todos(db);
        todos.LoadAll();
        auto copy = std::make_unique<TTodo>();
        if (const TTodo* const stored = todos.List().FindByID(id))
            copy->Assign(*stored);
        return copy;
    }

    // Opens the in-place editor on the task's title and puts text in it, as
    // typed over the whole title; gives the editor.
    static QLineEdit* EditTitleInPlace(TTaskTreeView& tree, const TTodo* task, const QString& text)
    {
        const QModelIndex title = tree.Model().IndexOfTodo(task, TodoColumn::Title);
        tree.setCurrentIndex(title);
        tree.edit(title);
        auto* const editor = qobject_cast<QLineEdit*>(tree.InPlaceEditor());
        if (editor)
            editor->setText(text);
        return editor;
    }

    // Lets the event loop run until done() holds or the time is up.
    static void WaitUntil(const std::function<bool()>& done, int ms = 3000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < ms)
            QTest::qWait(10);
    }

    TCommonModule Images;
    Clock::Pinned Now{TDateTime::fromDateTime(QDate(2026, 12, 14), QTime(10, 0))};
    std::vector<TMessageRequest> Boxes;
    TScopedMessageBoxFunction BoxAnswers{[this](const TMessageRequest& request) {
        Boxes.push_back(request);
        return QMessageBox::Ok;
    }};
    int Backups = 0;
    int Conversions = 0;
    QString BackupFailure;
    std::unique_ptr<TTodoMainForm> Form;
    TTodoMainForm::TStartResult Result = TTodoMainForm::TStartResult::Failed;

private:
    QTemporaryDir m_root;
};

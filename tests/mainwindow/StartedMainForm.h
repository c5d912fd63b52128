#pragma once

#include "mainwindow/TaskTreeView.h"
#include "tests/mainwindow/MainFormFixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Ends every modal dialog that opens while it lives: with OK, or with Cancel.
class DialogCloser {
public:
    explicit DialogCloser(bool accept)
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [accept] {
            if (auto* const dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                accept ? dialog->accept() : dialog->reject();
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

// A test on the main window started on the fixture database, with helpers
// to reach its rows, actions and tasks and to read a task back from the
// database once the window has gone.
class StartedMainFormTest : public testing::Test, protected MainFormFixture {
protected:
    // Starts the window on a new fixture database with change applied to
    // the settings first and moreTasks adding to the database, shows it and
    // makes it the active window.
    void StartShown(const std::function<void(TTdAppOptions&)>& change = {}, bool trayAvailable = false,
                    const std::function<void()>& moreTasks = {})
    {
        Form.reset();
        QDir documents(DocumentsFolder);
        const QStringList databaseFiles{QLatin1String(DbFile::Database) + QLatin1Char('*')};
        for (const QString& file : documents.entryList(databaseFiles, QDir::Files))
            documents.remove(file);
        WriteSettings(change);
        WriteFixtureDatabase();
        if (moreTasks)
            moreTasks();
        NewForm(trayAvailable);
        Result = Form->FormCreate();
        ASSERT_EQ(Result, TTodoMainForm::TStartResult::Started);
        Form->show();
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }

    TTaskTreeView& Tree() const { return *Form->Tree(); }
    TTaskTreeModel& Model() const { return Form->Tree()->Model(); }
    QPlainTextEdit& Notes() const { return *Form->findChild<QPlainTextEdit*>(QStringLiteral("meNotes")); }
    QAction* Action(const char* name) const { return Form->findChild<QAction*>(QLatin1String(name)); }

    TTodo* Task(const QString& title) const
    {
        for (const auto& todo : Form->TodoApp()->FTodos->List().Tasks())
            if (todo->Title == title)
                return todo.get();
        return nullptr;
    }
    QModelIndex Cell(const QString& title, int column) const { return Model().IndexOfTodo(Task(title), column); }
    QString SelectedTitle() const
    {
        const TTodo* const todo = Tree().FirstSelectedTodo();
        return todo ? todo->Title : QString();
    }
    // The tasks of the table as the database holds them now, read on the window's own connection.
    std::unique_ptr<TTodoHandler> StoredTasks(const char* table = TodoTable::Live) const
    {
        TNexusDbHandler& db = *Form->TodoApp()->FNexusDb;
        std::unique_ptr<TTodoHandler> todos = QLatin1String(table) == QLatin1String(TodoTable::Archive)
                                                  ? std::make_unique<TArchiveHandler>(db)
                                                  : std::make_unique<TTodoHandler>(db);
        todos->LoadAll();
        return todos;
    }
    std::unique_ptr<TTodo> Stored(std::int32_t id, const char* table = TodoTable::Live) const
    {
        const std::unique_ptr<TTodoHandler> todos = StoredTasks(table);
        auto copy = std::make_unique<TTodo>();
        if (const TTodo* const stored = todos->List().FindByID(id))
            copy->Assign(*stored);
        return copy;
    }
    // The change time the fixture gives every task.
    static TDateTime Untouched() { return Clock::Now() - 10.0; }

    // Triggers the action and ends every dialog it opens with OK, or with Cancel.
    void TriggerClosingDialogs(const char* action, bool accept) const
    {
        const DialogCloser closer(accept);
        Action(action)->trigger();
    }

    // A left click in the middle of the task's title cell.
    void ClickRow(const QString& title)
    {
        const QModelIndex cell = Cell(title, TodoColumn::Title);
        ASSERT_TRUE(cell.isValid()) << title.toStdString();
        Tree().scrollTo(cell);
        QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {}, Tree().visualRect(cell).center());
    }
};

// Rejects every modal dialog that opens while it lives, from a timer, so a
// command that opens one cannot hold a test up.
class ModalDialogAnswerer {
public:
    ModalDialogAnswerer()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* const dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialog->reject();
                ++m_rejected;
            }
        });
        m_timer.start();
    }
    // How many dialogs it has rejected.
    int Rejected() const { return m_rejected; }

private:
    QTimer m_timer;
    int m_rejected = 0;
};


#pragma once

#include "mainwindow/TaskTreeModel.h"
#include "mainwindow/TaskTreeView.h"
#include "tests/mainwindow/MainFormFixture.h"
#include "tests/support/QStringPrinter.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

// The main window started on the fixture database, with helpers that drive
// its commands and read back the tree, the status bar and the tables.
class TaskCommandTest : public testing::Test, protected MainFormFixture {
protected:
    using TEditorStep = std::function<void(QDialog&)>;

    // Writes the settings (changed as given) and the fixture database, then starts.
    void StartOnFixture(const std::function<void(TTdAppOptions&)>& change = {})
    {
        WriteSettings(change);
        WriteFixtureDatabase();
        Start();
        ASSERT_EQ(Result, TTodoMainForm::TStartResult::Started);
        ASSERT_TRUE(Boxes.empty());
        // In-place editors show only in a window that is shown.
        Form->show();
    }

    TTaskTreeModel& Model() const { return Form->Tree()->Model(); }
    TTdAppOptions& Options() const { return Form->TodoApp()->FOptions->Options; }
    TTodoHandler& Todos() const { return *Form->TodoApp()->FTodos; }
    QAction* Action(const char* name) const
    {
        QAction* const action = Form->findChild<QAction*>(QLatin1String(name));
        EXPECT_NE(action, nullptr) << name;
        return action;
    }

    TTodo* Task(const QString& title) const
    {
        for (const auto& todo : Todos().List().Tasks())
            if (todo->Title == title)
                return todo.get();
        return nullptr;
    }
    QModelIndex Row(const QString& title, int column = 0) const
    {
        const TTodo* const todo = Task(title);
        return todo ? Model().IndexOfTodo(todo, column) : QModelIndex();
    }
    // The titles of the rows the user can see, in tree order.
    std::vector<QString> ShownTitles() const
    {
        std::vector<QString> titles;
        for (const TTodo* const todo : Model().TodosInTreeOrder())
            if (Form->Tree()->IsShown(Model().IndexOfTodo(todo)))
                titles.push_back(todo->Title);
        return titles;
    }
    QString Focused() const
    {
        const TTodo* const todo = Form->FocusedTodo();
        return todo ? todo->Title : QString();
    }
    void Select(const QString& title) const
    {
        TTodo* const todo = Task(title);
        ASSERT_NE(todo, nullptr) << title.toStdString();
        Form->FocusTodoByID(todo);
        ASSERT_EQ(Form->FocusedTodo(), todo);
    }
    QString Notes() const { return Form->findChild<QPlainTextEdit*>(QStringLiteral("meNotes"))->toPlainText(); }

    // Runs the next task editor that opens: step changes it, then the button is pressed.
    void AnswerEditor(TEditorStep step, const char* button = "CmdOK")
    {
        QTimer::singleShot(0, [this, step = std::move(step), button] {
            auto* const dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no task editor is open";
                return;
            }
            EditorTitles.push_back(dialog->windowTitle());
            BusyWhileEditing = Form->TodoApp()->FBusy;
            if (step)
                step(*dialog);
            auto* const pressed = dialog->findChild<QAbstractButton*>(QLatin1String(button));
            ASSERT_NE(pressed, nullptr) << button;
            QTest::mouseClick(pressed, Qt::LeftButton);
        });
    }

    template <typename Widget>
    static Widget& Find(const QWidget& parent, const char* name)
    {
        Widget* const widget = parent.findChild<Widget*>(QLatin1String(name));
        if (!widget)
            throw std::runtime_error(std::string("no control ") + name);
        return *widget;
    }

    // The rows of the named task table, loaded by a fresh handler: on the
    // window's connection while it is open (the database is locked to it),
    // else on a connection of its own.
    std::vector<std::unique_ptr<TTodo>> StoredTasks(const char* table = TodoTable::Live) const
    {
        std::unique_ptr<TNexusDbHandler> ownConnection;
        TNexusDbHandler* db = Form && Form->TodoApp() ? Form->TodoApp()->FNexusDb.get() : nullptr;
        if (!db) {
            ownConnection = std::make_unique<TNexusDbHandler>(DocumentsFolder);
            db = ownConnection.get();
        }
        std::unique_ptr<TTodoHandler> todos;
        if (QLatin1String(table) == QLatin1String(TodoTable::Archive))
            todos = std::make_unique<TArchiveHandler>(*db);
        else
            todos = std::make_unique<TTodoHandler>(*db);
        todos->LoadAll();
        std::vector<std::unique_ptr<TTodo>> copies;
        for (const auto& task : todos->List().Tasks()) {
            copies.push_back(std::make_unique<TTodo>());
            copies.back()->Assign(*task);
        }
        return copies;
    }
    static const TTodo* Stored(const std::vector<std::unique_ptr<TTodo>>& tasks, const QString& title)
    {
        for (const auto& task : tasks)
            if (task->Title == title)
                return task.get();
        return nullptr;
    }
    std::vector<QString> StoredTitles(const char* table = TodoTable::Live) const
    {
        std::vector<QString> titles;
        for (const auto& task : StoredTasks(table))
            titles.push_back(task->Title);
        std::sort(titles.begin(), titles.end());
        return titles;
    }

    QString Status(int panel) const { return Form->StatusText(panel); }

    QMessageBox::StandardButton Answer = QMessageBox::Yes;
    std::vector<QString> EditorTitles;
    bool BusyWhileEditing = false;
    // Answers every message box with Answer, recording it; closes a modal
    // window left open by a failed step so no test hangs.
    TScopedMessageBoxFunction Questions{[this](const TMessageRequest& request) {
        Boxes.push_back(request);
        return request.Buttons.testFlag(Answer) ? Answer : QMessageBox::Ok;
    }};
    QTimer ModalGuard;

    TaskCommandTest()
    {
        ModalGuard.setInterval(10000);
        QObject::connect(&ModalGuard, &QTimer::timeout, [] {
            if (QWidget* const modal = QApplication::activeModalWidget())
                modal->close();
        });
        ModalGuard.start();
    }
};

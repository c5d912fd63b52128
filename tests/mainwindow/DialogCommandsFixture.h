#pragma once

#include "mainwindow/TaskTabBar.h"
#include "mainwindow/TaskTreeView.h"
#include "tests/mainwindow/MainFormFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

// Runs answer on the modal dialog of type T as soon as the event loop that
// shows it runs. Any other modal window is closed instead, so a test never
// waits for a user. Made inside an answer, it drives a dialog that the outer
// dialog opens.
template <typename T>
class TModalAnswer {
public:
    explicit TModalAnswer(std::function<void(T&)> answer) : m_answer(std::move(answer))
    {
        QTimer::singleShot(0, &m_context, [this] { Answer(); });
    }

    bool Answered() const { return m_answered; }

private:
    void Answer()
    {
        QWidget* const modal = QApplication::activeModalWidget();
        auto* const dialog = qobject_cast<T*>(modal);
        if (!dialog) {
            if (modal)
                modal->close();
            return;
        }
        m_answered = true;
        m_answer(*dialog);
    }

    // Ends the pending call with the answer.
    QObject m_context;
    std::function<void(T&)> m_answer;
    bool m_answered = false;
};

template <typename T>
T& Child(const QObject& parent, const char* name)
{
    T* const child = parent.findChild<T*>(QLatin1String(name));
    if (!child)
        throw std::logic_error(std::string("no control ") + name);
    return *child;
}

inline void Click(const QObject& dialog, const char* button)
{
    Child<QAbstractButton>(dialog, button).click();
}

// A started main window on the fixture database, and ways to drive its
// commands and read what it shows.
class DialogCommandsFixture : public testing::Test, protected MainFormFixture {
protected:
    void StartWith(const std::function<void(TTdAppOptions&)>& change = {}, bool trayAvailable = false)
    {
        WriteSettings(change);
        WriteFixtureDatabase();
        Start(trayAvailable);
        ASSERT_EQ(Result, TTodoMainForm::TStartResult::Started);
    }

    QAction& Action(const char* name) const { return Child<QAction>(*Form, name); }

    // Triggers the action and answers the dialog it opens; whether it opened.
    template <typename T>
    bool Run(const char* action, std::function<void(T&)> answer)
    {
        const TModalAnswer<T> driver(std::move(answer));
        Action(action).trigger();
        return driver.Answered();
    }

    TTdAppOptions& Held() const { return Form->TodoApp()->FOptions->Options; }

    TTodo* Task(const QString& title) const
    {
        for (const auto& todo : Form->TodoApp()->FTodos->List().Tasks())
            if (todo->Title == title)
                return todo.get();
        return nullptr;
    }

    // The titles of the rows the filter lets through, in tree order.
    QStringList ShownTitles() const
    {
        const TTaskTreeModel& model = Form->Tree()->Model();
        QStringList titles;
        for (const TTodo* const todo : model.TodosInTreeOrder())
            if (Form->Tree()->IsShown(model.IndexOfTodo(todo)))
                titles << todo->Title;
        return titles;
    }

    QStringList RootTitles() const
    {
        const TTaskTreeModel& model = Form->Tree()->Model();
        QStringList titles;
        for (int row = 0; row < model.rowCount(); ++row)
            titles << model.TodoOfIndex(model.index(row, 0))->Title;
        return titles;
    }

    QStringList TabCaptions() const
    {
        QStringList captions;
        for (int i = 0; i < Form->Tabs()->count(); ++i)
            captions << Form->Tabs()->tabText(i);
        return captions;
    }

    QString SelectedTitle() const
    {
        const TTodo* const todo = Form->Tree()->FirstSelectedTodo();
        return todo ? todo->Title : QString();
    }

    void Select(const QString& title) const { Form->Tree()->SelectTodo(Task(title)); }
};

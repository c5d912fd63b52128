#pragma once

#include "mainwindow/ProgramEnd.h"
#include "mainwindow/TerminationSignals.h"
#include "tests/mainwindow/MainFormFixture.h"

#include <QAction>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

// The program as it runs on the desktop, for a child process: it asks before
// it quits (every question is answered Cancel and kept), its end is wired to
// the signals as at program start, and the user types into the notes of
// "Buy milk" in the window grouped by category.
class TProgramOnDesktop {
public:
    TProgramOnDesktop()
        : m_answers([this](const TMessageRequest& request) {
              Boxes.push_back(request);
              return QMessageBox::Cancel;
          })
    {
    }

    // Writes the settings and the database into the folders in use, starts
    // the window and types typed into the notes. Every step asserts, so call
    // it through ASSERT_NO_FATAL_FAILURE.
    void StartTypingNotes(const QString& typed)
    {
        MainFormFixture::WriteSettings([](TTdAppOptions& o) {
            o.ConfirmExit = true;
            o.DisplayNotes = true;
        });
        MainFormFixture::WriteFixtureDatabase();
        TTodoMainForm& form = Form.emplace(TMainFormSetup{.Services = TTodoAppServices::Standard(),
                                                                  .SingleInstance = false,
                                                                  .SystemTrayAvailable = [] { return false; }});
        ASSERT_EQ(form.FormCreate(), TTodoMainForm::TStartResult::Started);
        m_programEnd.emplace(form, m_terminationSignals);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

        form.findChild<QAction*>(QStringLiteral("acByCategory"))->trigger();
        for (const auto& todo : form.TodoApp()->FTodos->List().Tasks())
            if (todo->Title == QStringLiteral("Buy milk"))
                form.Tree()->SelectTodo(todo.get());
        Notes = form.findChild<QPlainTextEdit*>(QStringLiteral("meNotes"));
        Notes->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(Notes->hasFocus());
        QTest::keyClicks(Notes, typed);
    }

    // For the parent: whether the program ended by itself or after a question.
    QString EndReport() const
    {
        return Boxes.empty() ? QStringLiteral("ended without a question")
                             : QStringLiteral("ended after ") + Boxes.back().Text;
    }

    std::vector<TMessageRequest> Boxes;

private:
    const TCommonModule m_images;
    const TScopedMessageBoxFunction m_answers;
    const TTerminationSignals m_terminationSignals;

public:
    std::optional<TTodoMainForm> Form;
    QPlainTextEdit* Notes = nullptr;

private:
    std::optional<TProgramEnd> m_programEnd;
};

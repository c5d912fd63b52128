// Keys typed into the task tree find a title; none of them ticks or clears
// the done box of the row the program selected, whose current cell is the
// done column.

#include "tests/mainwindow/StartedMainForm.h"
#include "tests/support/QStringPrinter.h"

#include <map>
#include <tuple>

namespace {

class TypeAheadOnDisplayTest : public StartedMainFormTest {
protected:
    // "Task alpha" with a branch of steps below it, and "Task bravo": a
    // title found by typing a blank and the letter after it.
    static void AddTasksSharingAFirstWord()
    {
        InsertTask(QStringLiteral("Task alpha"));
        for (int step = 1; step <= 3; ++step)
            InsertTask(QStringLiteral("Task alpha step %1").arg(step), QStringLiteral("Task alpha"));
        InsertTask(QStringLiteral("Task bravo"));
    }

    // What the done box changes, for every task, as the database holds it.
    using TDoneState = std::tuple<std::int32_t, std::uint8_t, double, bool, double>;
    std::map<std::int32_t, TDoneState> StoredDoneStates() const
    {
        TTodoHandler todos(*Form->TodoApp()->FNexusDb);
        todos.LoadAll();
        std::map<std::int32_t, TDoneState> states;
        for (const auto& todo : todos.List().Tasks())
            states[todo->ID] = {todo->StatusID, todo->Percent, todo->Completed.value(),
                                todo->GetReminderActivated(), todo->Changed.value()};
        return states;
    }
};

} // namespace

TEST_F(TypeAheadOnDisplayTest, TypingAfterTheStartFindsATitleAndTicksNoDoneBox)
{
    struct TCase {
        const char* Name;
        const char* Typed;
        // The current task afterwards; empty for the row the start selected.
        const char* Found;
    };
    const TCase cases[] = {
        {"Space", " ", ""},
        {"a title holding a blank", "Task b", "Task bravo"},
        {"a title ending in a blank", "Task ", "Task alpha"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        StartShown({}, false, AddTasksSharingAFirstWord);
        ASSERT_TRUE(Tree().hasFocus());
        // The start selects the first row, with the done column as its current cell.
        ASSERT_EQ(Tree().currentIndex().column(), TodoColumn::Done);
        const QString started = SelectedTitle();
        const auto before = StoredDoneStates();

        QTest::keyClicks(&Tree(), QString::fromUtf8(c.Typed));
        // A ticked box is carried out once the view is done with the key.
        QApplication::processEvents();

        EXPECT_EQ(StoredDoneStates(), before);
        EXPECT_EQ(SelectedTitle(), *c.Found ? QString::fromUtf8(c.Found) : started);
        Form.reset();
    }
}

// The task the user had current when a dialog opened from the main window
// is still the current row after it closed, highlighted and in the notes
// pane - unless the change took it off the rows shown.

#include "tests/display/MainFormOnDisplay.h"
#include "tests/mainwindow/DialogCommandsFixture.h"
#include "tests/support/QStringPrinter.h"

#include "dialogs/LookupItemDialog.h"
#include "dialogs/LookupListDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

#include <functional>

namespace {

class CurrentTaskAfterDialogsOnDisplayTest : public MainFormOnDisplayTest {
protected:
    // The current row is the task's, selected, and its notes are in the pane.
    void ExpectCurrent(const QString& title) const
    {
        // Fails at once if no row is current. Then the current index must map to the focused task,
        // its row must be selected, and the pane must show its notes.
        ASSERT_NE(Form->FocusedTodo(), nullptr) << "no row is current";
        EXPECT_EQ(Form->FocusedTodo()->Title, title);
        const QModelIndex current = Tree().currentIndex();
        EXPECT_EQ(Model().TodoOfIndex(current), Form->FocusedTodo());
        EXPECT_TRUE(Tree().selectionModel()->isRowSelected(current.row(), current.parent()));
        ExpectNotesOnTheCurrentRow();
    }
    // Finds the button by its object name and clicks it.
    static void ClickButton(const QWidget& dialog, const char* name)
    {
        QTest::mouseClick(&Child<QAbstractButton>(dialog, name), Qt::LeftButton);
    }
};

} // namespace

TEST_F(CurrentTaskAfterDialogsOnDisplayTest, OkInTheEditorKeepsTheEditedTaskCurrentWhileItIsListed)
{
    // "Collect figures" (Medium) is filtered out; the rows shown are
    // Write report, Buy milk, Call plumber.
    const auto filterOn = [](TTdAppOptions& o) {
        o.FilterOn = true;
        o.FilterPriority = {2, 4, 5};
    };
    const auto byCategory = [](TTdAppOptions& o) { o.QuickFilterMode = GroupMode::Category; };
    // Returns an edit that sets the editor's title field to the text.
    const auto title = [](const char* text) {
        return [text](QDialog& editor) { Child<QLineEdit>(editor, "txtHeader").setText(QLatin1String(text)); };
    };
    // Returns an edit that picks the combo item whose lookup ID is given, with IndexOfID finding
    // its position.
    const auto lookup = [this](const char* combo, TLookupKind kind, std::int32_t id) {
        return [this, combo, kind, id](QDialog& editor) {
            Child<QComboBox>(editor, combo).setCurrentIndex(Form->TodoApp()->LookupHandler(kind).IndexOfID(id));
        };
    };
    const struct Case {
        const char* name;
        std::function<void(TTdAppOptions&)> settings;
        std::function<void(QDialog&)> edit;
        const char* current; // after OK
    } cases[] = {
        {"filter on, still passing", filterOn, title("Buy oat milk"), "Buy oat milk"},
        {"filter on, another priority that passes", filterOn, lookup("cmbPriority", TLookupKind::Priority, 5),
         "Buy milk"},
        {"filter on, filtered out", filterOn, lookup("cmbPriority", TLookupKind::Priority, 3), "Call plumber"},
        {"grouped, on its page", byCategory, title("Buy oat milk"), "Buy oat milk"},
        {"grouped, moved to another page", byCategory, lookup("cmbCategory", TLookupKind::Category, FixtureID::Work),
         "Call plumber"},
    };
    // When the edit takes "Buy milk" off the rows shown, the case expects "Call plumber" to be
    // current instead.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartShown(c.settings);
        Form->FocusTodoByID(Task(QStringLiteral("Buy milk")));
        Tree().setFocus();
        // The answer runs on the editor when it shows modally, and Answered tells whether it did.
        const TModalAnswer<QDialog> answer([&c](QDialog& editor) {
            c.edit(editor);
            ClickButton(editor, "CmdOK");
        });
        // F5 on the tree must open the task editor, which the answer then edits and closes with
        // OK.
        QTest::keyClick(&Tree(), Qt::Key_F5);
        ASSERT_TRUE(answer.Answered());
        ExpectCurrent(QLatin1String(c.current));
        Form.reset();
    }
}

TEST_F(CurrentTaskAfterDialogsOnDisplayTest, ALookupListClosedWithAChangeKeepsTheCurrentTask)
{
    const struct Case {
        const char* command;
        std::int32_t grouping;
    } cases[] = {
        {"acEditCategory", GroupMode::None},
        {"acEditCategory", GroupMode::Category},
        {"acEditCategory", GroupMode::Status},
        {"acEditResource", GroupMode::Resource},
        {"acEditStatus", GroupMode::Status},
        {"acEditPriorities", GroupMode::Priority},
        {"acEditType", GroupMode::Type},
    };
    // Each list is tried under its own grouping, and categories are also tried ungrouped and
    // grouped by status.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " grouped " << c.grouping);
        StartShown([&c](TTdAppOptions& o) {
            o.QuickFilterMode = c.grouping;
            o.ExtraAllTab = true;
        });
        ClickRow(QStringLiteral("Call plumber"));
        ExpectCurrent(QStringLiteral("Call plumber"));

        // A new item is added, and the list closed.
        const TModalAnswer<TTdEditAuxDialog> list([](TTdEditAuxDialog& dialog) {
            const TModalAnswer<TAddAuxDialog> item([](TAddAuxDialog& add) {
                QTest::keyClicks(&Child<QLineEdit>(add, "txtCategory"), QStringLiteral("Zed"));
                ClickButton(add, "CmdOK");
            });
            ClickButton(dialog, "CmdAdd");
            EXPECT_TRUE(item.Answered());
            ClickButton(dialog, "CmdClose");
        });
        Action(c.command)->trigger();
        ASSERT_TRUE(list.Answered());
        // After the list closes with an item added, "Call plumber" must still be current.
        ExpectCurrent(QStringLiteral("Call plumber"));
        Form.reset();
    }
}

// The keys that open and close a branch or rename a task act on the current
// row whatever cell of it is current, and a branch closed with the mouse
// never leaves the current row hidden inside it.

#include "data/TodoText.h"
#include "tests/mainwindow/StartedMainForm.h"
#include "tests/support/EditorTitleCatcher.h"
#include "tests/support/QStringPrinter.h"

#include <QLineEdit>

#include <optional>

namespace {

const QString Parent = QStringLiteral("Write report");
const QString Child = QStringLiteral("Collect figures");

class BranchKeysAndMouseOnDisplayTest : public StartedMainFormTest {
protected:
    void ClickCell(const QString& title, int column)
    {
        const QModelIndex cell = Cell(title, column);
        ASSERT_TRUE(cell.isValid()) << title.toStdString();
        QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {}, Tree().visualRect(cell).center());
    }
    // A click on the arrow in front of the task's row.
    void ClickBranchArrow(const QString& title)
    {
        const QRect row = Tree().visualRect(Cell(title, Tree().treePosition()));
        QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {},
                          QPoint(row.left() - Tree().indentation() / 2, row.center().y()));
    }
    bool BranchOpen(const QString& title) const { return Tree().IsBranchOpen(Cell(title, 0)); }
    QString CurrentTitle() const
    {
        const TTodo* const todo = Model().TodoOfIndex(Tree().currentIndex());
        return todo ? todo->Title : QString();
    }
    // The text of the title being edited in place, if any.
    std::optional<QString> TitleBeingEdited() const
    {
        auto* const editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!editor || editor->parentWidget() != Tree().viewport())
            return std::nullopt;
        return editor->text();
    }
};

} // namespace

TEST_F(BranchKeysAndMouseOnDisplayTest, ABranchClosedWithTheMouseOverTheCurrentRowMakesTheClosedRowCurrent)
{
    StartShown([](TTdAppOptions& o) { o.ConfirmDelete = false; });
    ClickRow(Child);
    ASSERT_EQ(SelectedTitle(), Child);

    ClickBranchArrow(Parent);

    ASSERT_FALSE(BranchOpen(Parent));
    EXPECT_EQ(CurrentTitle(), Parent);
    EXPECT_EQ(SelectedTitle(), Parent);
    const TTodo* const parent = Task(Parent);
    EXPECT_EQ(Notes().toPlainText(), ExpandDueDate(*parent, parent->Notes));
    // F5 and Delete act on the row in sight, never on the hidden one.
    EXPECT_EQ(TitleInEditorOpenedBy([&] { QTest::keyClick(&Tree(), Qt::Key_F5); }), std::optional<QString>(Parent));
    const std::int32_t childID = Task(Child)->ID;
    const std::int32_t parentID = parent->ID;
    QTest::keyClick(&Tree(), Qt::Key_Delete);
    EXPECT_EQ(StoredTask(childID)->Title, Child);
    EXPECT_EQ(StoredTask(parentID)->ID, 0) << "the row in sight was deleted";
}

TEST_F(BranchKeysAndMouseOnDisplayTest, BranchKeysAndF2ActOnTheCurrentRowWhateverItsCurrentCell)
{
    struct TColumn {
        const char* Name;
        int Column;
        // Makes the cell of the parent's row current: the program's selection
        // puts it in the done column, a click where the user clicked.
        bool Clicked;
    };
    const TColumn columns[] = {
        {"done", TodoColumn::Done, false},
        {"Title", TodoColumn::Title, true},
        {"Category", TodoColumn::Category, true},
    };
    struct TKey {
        const char* Name;
        Qt::Key Key;
        // Whether the branches of the parent and of its child are open
        // before the key and after it; none for F2.
        std::optional<bool> OpenBefore, ParentOpenAfter, ChildOpenAfter;
    };
    const TKey keys[] = {
        {"+", Qt::Key_Plus, false, true, false},
        {"-", Qt::Key_Minus, true, false, true},
        {"*", Qt::Key_Asterisk, false, true, true},
        {"F2", Qt::Key_F2, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const TColumn& column : columns) {
        for (const TKey& key : keys) {
            SCOPED_TRACE(std::string(column.Name) + ", " + key.Name);
            StartShown([](TTdAppOptions& o) { o.AutoFullExpandHier = false; }, false,
                       [] { InsertTask(QStringLiteral("Find receipts"), Child); });
            if (key.OpenBefore == false) {
                Tree().collapse(Cell(Child, 0));
                Tree().collapse(Cell(Parent, 0));
            }
            if (column.Clicked)
                ClickCell(Parent, column.Column);
            else
                Form->FocusTodoByID(Task(Parent));
            ASSERT_EQ(SelectedTitle(), Parent);
            ASSERT_EQ(Tree().currentIndex().column(), column.Column);
            if (key.OpenBefore) {
                ASSERT_EQ(BranchOpen(Parent), *key.OpenBefore);
                ASSERT_EQ(BranchOpen(Child), *key.OpenBefore);
            }

            QTest::keyClick(&Tree(), key.Key);

            if (key.ParentOpenAfter) {
                EXPECT_EQ(BranchOpen(Parent), *key.ParentOpenAfter);
                EXPECT_EQ(BranchOpen(Child), *key.ChildOpenAfter);
                EXPECT_EQ(SelectedTitle(), Parent);
            } else {
                EXPECT_EQ(TitleBeingEdited(), std::optional<QString>(Parent));
            }
            Form.reset();
        }
    }
}

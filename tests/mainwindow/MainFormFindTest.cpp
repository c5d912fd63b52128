#include "mainwindow/FindDialog.h"
#include "tests/mainwindow/StartedMainForm.h"
#include "tests/support/QStringPrinter.h"

#include <QLineEdit>
#include <QPushButton>

#include <gmock/gmock.h>

using testing::ElementsAreArray;

namespace {

class MainFormFindTest : public StartedMainFormTest {
protected:
    TFindDialog* Dialog() const { return Form->findChild<TFindDialog*>(QStringLiteral("FindDialog")); }

    // Find: opens the box, types the text and presses Enter (Find Next).
    void Find(const QString& text)
    {
        Action("acSearchFindTree")->trigger();
        ASSERT_NE(Dialog(), nullptr);
        ASSERT_TRUE(Dialog()->isVisible());
        auto* const edit = Dialog()->findChild<QLineEdit*>(QStringLiteral("edFindText"));
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    void SearchAgain() { Action("acSearchFindNextTree")->trigger(); }
};

} // namespace

TEST_F(MainFormFindTest, FindsTitlesAndNotesInTreeOrderWithoutRegardToCase)
{
    StartShown([](TTdAppOptions& o) { o.InitialExpandHiers = false; });
    Task(QStringLiteral("Call plumber"))->Notes = QStringLiteral("Ask about the REPORT on the boiler");
    Task(QStringLiteral("Buy milk"))->Notes = QStringLiteral("Two litres");
    ASSERT_FALSE(Tree().isExpanded(Cell(QStringLiteral("Write report"), 0)));

    struct Case {
        const char* Text;
        // The tasks found by Find and then by each Search Again, in order.
        std::vector<QString> Found;
    };
    const Case cases[] = {
        // Notes of an earlier row come before a later title.
        {"report", {"Call plumber", "Write report"}},
        // The child sits in a collapsed branch.
        {"FIGURES", {"Write report", "Collect figures"}},
        // The stored notes are searched, not the text with the due date put in.
        {"%duedate%", {"Write report"}},
        {"LiTrEs", {"Buy milk"}},
        {"zebra", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const QString before = SelectedTitle();
        Find(QString::fromUtf8(c.Text));
        std::vector<QString> found{SelectedTitle()};
        // Search Again past the last match finds nothing and keeps the selection.
        for (std::size_t again = 0; again < c.Found.size(); ++again) {
            SearchAgain();
            found.push_back(SelectedTitle());
        }
        std::vector<QString> expected = c.Found;
        expected.push_back(c.Found.empty() ? before : c.Found.back());
        EXPECT_THAT(found, ElementsAreArray(expected));
        EXPECT_EQ(Form->focusWidget(), &Tree());
        EXPECT_TRUE(Dialog()->isVisible()); // the box stays open beside the window
    }
    // Finding the child opened its branch.
    EXPECT_TRUE(Tree().isExpanded(Cell(QStringLiteral("Write report"), 0)));
}

TEST_F(MainFormFindTest, AnewFindOrARebuildStartsAtTheTopAndHiddenRowsAreSkipped)
{
    // The filter hides the flagged child "Collect figures".
    StartShown([](TTdAppOptions& o) {
        o.FilterOn = true;
        o.FilterFlagMode = TdFilterMode::NotSet;
    });
    EXPECT_TRUE(Action("acSearchFindTree")->isEnabled());
    EXPECT_FALSE(Action("acSearchFindNextTree")->isEnabled()); // nothing to search again for yet

    Find(QStringLiteral("figures"));
    EXPECT_EQ(SelectedTitle(), QStringLiteral("Write report"));
    EXPECT_TRUE(Action("acSearchFindNextTree")->isEnabled());
    SearchAgain();
    EXPECT_EQ(SelectedTitle(), QStringLiteral("Write report"));

    // Search Again goes on after the focused row, whatever was found before.
    Tree().SelectTodo(Task(QStringLiteral("Buy milk")));
    SearchAgain();
    EXPECT_EQ(SelectedTitle(), QStringLiteral("Write report"));
    SearchAgain();
    EXPECT_EQ(SelectedTitle(), QStringLiteral("Write report"));

    // Find starts at the top again.
    Find(QStringLiteral("figures"));
    EXPECT_EQ(SelectedTitle(), QStringLiteral("Write report"));

    // A rebuild removes the row found; with no row focused the search starts at the top.
    Form->BuildTabs();
    ASSERT_EQ(Tree().FirstSelectedTodo(), nullptr);
    SearchAgain();
    EXPECT_EQ(SelectedTitle(), QStringLiteral("Write report"));

    // Cancel hides the box; its text stays for Search Again.
    QTest::mouseClick(Dialog()->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
    EXPECT_FALSE(Dialog()->isVisible());
    EXPECT_TRUE(Action("acSearchFindNextTree")->isEnabled());

    // Without rows there is nothing to find: the page of the unknown category is empty.
    TTdAppOptions& options = Form->TodoApp()->FOptions->Options;
    options.QuickFilterMode = GroupMode::Category;
    options.HideZeroTabs = false;
    options.CurrentTabIndex = 0;
    Form->BuildTabs();
    Form->UpdateActionsAndStatusBar();
    ASSERT_EQ(Form->CurrentTabGroupID(), UnknownLookupID);
    ASSERT_EQ(Model().rowCount(), 0);
    EXPECT_FALSE(Action("acSearchFindTree")->isEnabled());
    EXPECT_FALSE(Action("acSearchFindNextTree")->isEnabled());
}

// What the user meets around the tree: Exit ends the program, Alt with a
// letter opens the menus, an added task is the row shown, the notes pane
// keeps its share of the window and hints keep their lines.

#include "tests/mainwindow/StartedMainForm.h"
#include "tests/support/QStringPrinter.h"

#include "mainwindow/ColumnPositions.h"

#include <QAbstractButton>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>

namespace {

class MainWindowCommandsOnDisplayTest : public StartedMainFormTest {
protected:
    // The tooltip label the desktop shows after the pointer rested on the cell.
    QLabel* HintOf(const QModelIndex& cell)
    {
        // Scrolling first puts the cell's rectangle inside the viewport, so the help event's
        // position lands on the cell.
        Tree().scrollTo(cell);
        const QPoint at = Tree().visualRect(cell).center();
        // Sending the ToolTip help event directly stands in for the pointer resting there; the
        // global position is where the tooltip is placed.
        QHelpEvent hover(QEvent::ToolTip, at, Tree().viewport()->mapToGlobal(at));
        QApplication::sendEvent(Tree().viewport(), &hover);
        QLabel* shown = nullptr;
        // The tooltip is a top-level widget named "qtooltip_label", so each poll scans every
        // top-level widget for a visible one; if none shows before WaitUntil gives up, the result
        // stays null.
        WaitUntil([&] {
            for (QWidget* const widget : QApplication::topLevelWidgets())
                if (widget->objectName() == QStringLiteral("qtooltip_label") && widget->isVisible())
                    shown = qobject_cast<QLabel*>(widget);
            return shown != nullptr;
        });
        return shown;
    }
    // The number of text lines the label is high enough for.
    static int LinesOf(const QLabel& label)
    {
        const int spacing = label.fontMetrics().lineSpacing();
        // Half a line spacing is added before the integer division to round to the nearest line:
        // with spacing 15, a height of 38 gives (38 + 7) / 15 = 3, and a height of 29 gives 2.
        return (label.contentsRect().height() + spacing / 2) / spacing;
    }
};

} // namespace

TEST_F(MainWindowCommandsOnDisplayTest, ExitEndsTheProgramAlsoWhileTheTrayIconIsInUse)
{
    struct TCase {
        const char* Name;
        bool ByToolbar;
        bool ConfirmExit;
        QMessageBox::StandardButton Answer;
        bool Ends;
    };
    // Only the case answered No keeps the program running, so it is the only one where FormClosed
    // must not fire and the window must stay visible.
    const TCase cases[] = {
        {"menu, no question", false, false, QMessageBox::NoButton, true},
        {"toolbar, no question", true, false, QMessageBox::NoButton, true},
        {"menu, Yes", false, true, QMessageBox::Yes, true},
        {"toolbar, No", true, true, QMessageBox::No, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        StartShown(
            [&](TTdAppOptions& o) {
                o.UseSystemTray = true;
                o.ConfirmExit = c.ConfirmExit;
                o.ToolBarButtons = {1, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
            },
            true);
        Boxes.clear();
        // Every message box gets the case's answer and is recorded, so the number of questions
        // asked can be checked.
        TScopedMessageBoxFunction answers([&](const TMessageRequest& request) {
            Boxes.push_back(request);
            return c.Answer;
        });
        // The spy's count tells whether Exit really ended the form while the tray icon is in use.
        QSignalSpy closed(Form.get(), &TTodoMainForm::FormClosed);

        if (c.ByToolbar) {
            auto* const button = Form->findChild<QToolButton*>(QStringLiteral("btnExit"));
            ASSERT_NE(button, nullptr);
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            Action("acFileExit")->trigger();
        }

        EXPECT_EQ(closed.count(), c.Ends ? 1 : 0);
        EXPECT_EQ(Boxes.size(), c.ConfirmExit ? 1u : 0u);
        // Not ending leaves the window where it was.
        EXPECT_EQ(Form->isVisible(), !c.Ends);
        // Destroying the form here lets the next case start with a fresh window.
        Form.reset();
    }
}

TEST_F(MainWindowCommandsOnDisplayTest, AltWithALetterOpensTheMenusNotTheToolbarButtons)
{
    StartShown([](TTdAppOptions& o) { o.ConfirmDelete = true; });
    // A visible toolbar button with an ampersand mnemonic or a shortcut could take Alt with a
    // letter before the menus do.
    for (QToolButton* const button : Form->findChild<QToolBar*>(QStringLiteral("ToolBar"))->findChildren<QToolButton*>()) {
        if (!button->isVisible())
            continue;
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_FALSE(button->text().contains(QLatin1Char('&')));
        EXPECT_TRUE(button->shortcut().isEmpty());
    }

    QTest::keyClick(&Tree(), Qt::Key_A, Qt::AltModifier);
    QMenu* menu = nullptr;
    WaitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; });
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("&Actions"));
    // Two Escapes: one closes the popup, the other leaves the menu bar before the tree takes the
    // focus back.
    QTest::keyClick(menu, Qt::Key_Escape);
    QTest::keyClick(menu, Qt::Key_Escape);

    // Alt+D names no menu: the Delete Task button does not take it either.
    Boxes.clear();
    // ConfirmDelete is on, so a delete reached through Alt+D would ask a question first; an empty
    // Boxes shows that nothing ran.
    Tree().setFocus();
    QTest::keyClick(&Tree(), Qt::Key_D, Qt::AltModifier);
    QTest::qWait(20);
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(MainWindowCommandsOnDisplayTest, AnAddedTaskIsTheCurrentRowInView)
{
    // Sorted by title, a new "Aardvark" comes first, not last.
    StartShown([](TTdAppOptions& o) {
        o.SortElement1 = TodoColumn::Title;
        o.SortAsc1 = true;
    });
    // F4 opens a modal editor whose loop blocks keyClick until it closes; this zero-delay single
    // shot runs inside that loop, types the title and clicks OK.
    QTimer::singleShot(0, [] {
        auto* const editor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor->findChild<QLineEdit*>(QStringLiteral("txtHeader")), QStringLiteral("Aardvark"));
        QTest::mouseClick(editor->findChild<QAbstractButton*>(QStringLiteral("CmdOK")), Qt::LeftButton);
    });
    QTest::keyClick(&Tree(), Qt::Key_F4);

    const TTodo* const added = Task(QStringLiteral("Aardvark"));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(Form->FocusedTodo(), added);
    const QModelIndex current = Tree().currentIndex();
    EXPECT_EQ(Model().TodoOfIndex(current), added);
    EXPECT_TRUE(Tree().selectionModel()->isRowSelected(current.row(), current.parent()));
    // The current row's rectangle overlapping the viewport shows that the row was scrolled into
    // view.
    EXPECT_TRUE(Tree().viewport()->rect().intersects(Tree().visualRect(current)));
}

TEST_F(MainWindowCommandsOnDisplayTest, TheNotesPaneKeepsItsShareWhenTheWindowIsResized)
{
    StartShown([](TTdAppOptions& o) {
        o.UseNotes = o.ShowNotesInMemo = true;
        o.SplitterPercent = 65;
    });
    const auto& splitter = *Form->findChild<QSplitter*>(QStringLiteral("RzSplitter"));
    ASSERT_EQ(SplitterPercent(splitter), 65);
    // Both sizes are computed from the starting size: first 300 pixels taller, then 100 pixels
    // shorter than at the start.
    for (const QSize size : {Form->size() + QSize(0, 300), Form->size() - QSize(0, 100)}) {
        Form->resize(size);
        // Under X the resize arrives later, so the test waits for the new size and then processes
        // events so the splitter lays out before it is measured; the tolerance of 1 covers pixel
        // rounding.
        WaitUntil([&] { return Form->size() == size; });
        QApplication::processEvents();
        EXPECT_NEAR(SplitterPercent(splitter), 65, 1) << size.height();
    }
    Form.reset();
    // After the form is gone, the stored percentage is still 65, so the resizes wrote back no
    // drifted share.
    EXPECT_EQ(ReadSettings().SplitterPercent, 65);
}

TEST_F(MainWindowCommandsOnDisplayTest, HintsBreakTheirLinesOnlyWhereTheyAreWrapped)
{
    StartShown([](TTdAppOptions& o) {
        o.UseNotes = o.ShowNotesAsHint = true;
        o.DisplayDone = true;
    });
    // Two lines of at most 45 characters.
    Task(QStringLiteral("Buy milk"))->Notes =
        QStringLiteral("Two litres of oat milk from the shop on the corner, and bread from the baker next to it");

    // The Done cell's hint is expected to fit on a single line.
    QLabel* const shortHint = HintOf(Cell(QStringLiteral("Buy milk"), TodoColumn::Done));
    ASSERT_NE(shortHint, nullptr);
    EXPECT_EQ(LinesOf(*shortHint), 1) << shortHint->text().toStdString();
    // Hiding the first tooltip keeps the next poll from finding it still visible.
    shortHint->hide();

    // The Title cell's hint shows the notes: their 87 characters break after "on the" at 43
    // characters, leaving 43 for the second line.
    QLabel* const notesHint = HintOf(Cell(QStringLiteral("Buy milk"), TodoColumn::Title));
    ASSERT_NE(notesHint, nullptr);
    EXPECT_EQ(LinesOf(*notesHint), 2) << notesHint->text().toStdString();
}

// A double click is carried out by the release of its own second press and
// by nothing else. A drag that press starts, or a window that opens before
// the button is up, takes that release: a later single click is then a
// single click, whatever cell it lands on.

#include "dialogs/EditTodoDialog.h"
#include "tests/display/MainFormOnDisplay.h"

#include <array>
#include <functional>
#include <map>
#include <vector>

namespace {

const QString Dragged = QStringLiteral("Call plumber");
const QString DropRow = QStringLiteral("Buy milk");
const QString Clicked = QStringLiteral("Write report");

class RememberedDoubleClickOnDisplayTest : public MainFormOnDisplayTest {
protected:
    // Every task on the All page, beside a page of each category; the done
    // box and the red flag shown.
    void Start()
    {
        StartShown([](TTdAppOptions& o) {
            o.QuickFilterMode = GroupMode::Category;
            o.ExtraAllTab = true;
            o.DisplayDone = o.DisplayFlagged = true;
        });
        for (const QString& title : {Dragged, DropRow, Clicked})
            ASSERT_TRUE(Cell(title, TodoColumn::Title).isValid()) << title.toStdString();
    }

    // The flags of every task, as the database holds them; a task added shows as one more.
    std::map<std::int32_t, std::array<bool, 3>> StoredFlags() const
    {
        std::map<std::int32_t, std::array<bool, 3>> flags;
        const std::unique_ptr<TTodoHandler> todos = StoredTasks();
        for (const auto& todo : todos->List().Tasks())
            flags[todo->ID] = {todo->RedFlag, todo->GreenFlag, todo->BlueFlag};
        return flags;
    }

    QPoint BelowTheRows() const { return {Tree().viewport()->width() / 2, Tree().viewport()->height() - 4}; }

    // A Ctrl+click on a row's title and at once a second press there that
    // drags the row; the drag's own loop takes the button's release.
    void CtrlClickAndDrag(QPoint to, TDragEnd end)
    {
        const QPoint from = CellCenter(Dragged, TodoColumn::Title);
        const ModalDialogAnswerer windows;
        ClickAt(from, Qt::ControlModifier);
        QTest::mouseDClick(Tree().viewport(), Qt::LeftButton, Qt::ControlModifier, from);
        DragPressedOnRows(from, to, Qt::ControlModifier, end);
        EXPECT_EQ(windows.Rejected(), 0);
    }

    // A double click on a row's title whose second press is still down when
    // F4 opens the task editor: the button comes up over that window, which
    // Escape then closes.
    void DoubleClickHeldIntoAWindow()
    {
        const QPoint at = CellCenter(Dragged, TodoColumn::Title);
        ClickAt(at);
        QTest::mouseDClick(Tree().viewport(), Qt::LeftButton, {}, at);
        QTest::qWait(20);
        QWindow* const window = Form->windowHandle();
        const QPoint inWindow = window->mapFromGlobal(Tree().viewport()->mapToGlobal(at));
        bool editorOpened = false;
        QTimer inEditor;
        inEditor.setInterval(10);
        QObject::connect(&inEditor, &QTimer::timeout, [&] {
            auto* const editor = qobject_cast<TEditTodoDialog*>(QApplication::activeModalWidget());
            if (!editor)
                return;
            inEditor.stop();
            editorOpened = true;
            // As X sends it: to the window that had the press, which the editor blocks now.
            QTest::mouseRelease(window, Qt::LeftButton, {}, inWindow);
            QTest::qWait(20);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        inEditor.start();
        QTest::keyClick(&Tree(), Qt::Key_F4);
        EXPECT_TRUE(editorOpened);
    }
};

} // namespace

TEST_F(RememberedDoubleClickOnDisplayTest, ADoubleClickWhoseReleaseWentElsewhereLeavesTheNextClickASingleClick)
{
    struct TGesture {
        const char* Name;
        std::function<void()> Run;
    };
    const std::vector<TGesture> gestures = {
        {"Ctrl+click and a drag onto a row",
         [&] {
             CtrlClickAndDrag(CellCenter(DropRow, TodoColumn::Title), TDragEnd::Drop);
             EXPECT_EQ(Stored(Task(Dragged)->ID)->ParentID, Task(DropRow)->ID);
         }},
        {"Ctrl+click and a drag onto a tab page",
         [&] {
             CtrlClickAndDrag(TabCenter(FixtureID::Work), TDragEnd::Drop);
             EXPECT_EQ(Stored(Task(Dragged)->ID)->CatID, FixtureID::Work);
         }},
        {"Ctrl+click and a drag cancelled with Escape",
         [&] { CtrlClickAndDrag(CellCenter(DropRow, TodoColumn::Title), TDragEnd::Escape); }},
        {"a double click held while F4 opens a window", [&] { DoubleClickHeldIntoAWindow(); }},
    };
    struct TLaterClick {
        const char* Name;
        std::function<QPoint()> At;
    };
    const std::vector<TLaterClick> laterClicks = {
        {"on another task's red flag", [&] { return CellCenter(Clicked, TodoColumn::RedFlag); }},
        {"on another task's title", [&] { return CellCenter(Clicked, TodoColumn::Title); }},
        {"below the rows", [&] { return BelowTheRows(); }},
    };
    for (const TGesture& gesture : gestures) {
        for (const TLaterClick& click : laterClicks) {
            SCOPED_TRACE(std::string(gesture.Name) + ", then a single click " + click.Name);
            Start();
            const auto before = StoredFlags();

            gesture.Run();
            WaitPastDoubleClick();
            const ModalDialogAnswerer windows;
            ClickAt(click.At());
            WaitPastDoubleClick();

            EXPECT_EQ(windows.Rejected(), 0);
            EXPECT_EQ(StoredFlags(), before);
            Form.reset();
        }
    }
}

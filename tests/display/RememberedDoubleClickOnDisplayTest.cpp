// A double click is carried out by the release of its own second press and
// by nothing else. A drag that press starts, or a window or a menu that
// opens before the button is up, ends it: neither the release, wherever it
// comes up, nor a later single click carries it out, whatever cell it lands on.

#include "tests/display/MainFormOnDisplay.h"

#include <array>
#include <functional>
#include <map>
#include <vector>

namespace {

const QString Dragged = QStringLiteral("Call plumber");
const QString DropRow = QStringLiteral("Buy milk");
const QString Clicked = QStringLiteral("Write report");

// Where the double click's button comes up.
enum class TRelease { OverTheWindow, OverTheRows };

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
    // open brings up a window that takes the pointer, which Escape closes.
    // The button comes up as X sends it: while the window is up, to a menu,
    // which grabs the pointer, or else to the window that had the press,
    // which the new window blocks; once it has closed, to the rows.
    void DoubleClickHeldInto(const std::function<void(QPoint at)>& open, TRelease release)
    {
        const QPoint at = CellCenter(Dragged, TodoColumn::Title);
        ClickAt(at);
        QTest::mouseDClick(Tree().viewport(), Qt::LeftButton, {}, at);
        QTest::qWait(20);
        const QPoint global = Tree().viewport()->mapToGlobal(at);
        bool taken = false;
        QTimer inWindow;
        inWindow.setInterval(10);
        QObject::connect(&inWindow, &QTimer::timeout, [&] {
            QWidget* const menu = QApplication::activePopupWidget();
            QWidget* const window = menu ? menu : QApplication::activeModalWidget();
            if (!window)
                return;
            inWindow.stop();
            taken = true;
            if (release == TRelease::OverTheWindow) {
                QWindow* const receiver = menu ? menu->windowHandle() : Form->windowHandle();
                QTest::mouseRelease(receiver, Qt::LeftButton, {}, receiver->mapFromGlobal(global));
                QTest::qWait(20);
            }
            QTest::keyClick(window, Qt::Key_Escape);
        });
        inWindow.start();
        open(at);
        ASSERT_TRUE(QTest::qWaitFor([&taken] { return taken; }));
        if (release == TRelease::OverTheRows) {
            const ModalDialogAnswerer windows;
            QTest::mouseRelease(Tree().viewport(), Qt::LeftButton, {}, at);
            QTest::qWait(50);
            EXPECT_EQ(windows.Rejected(), 0);
        }
    }
};

} // namespace

TEST_F(RememberedDoubleClickOnDisplayTest, ADoubleClickWhoseReleaseWentElsewhereLeavesTheNextClickASingleClick)
{
    struct TGesture {
        const char* Name;
        std::function<void()> Run;
    };
    const auto pressF4 = [&](QPoint) { QTest::keyClick(&Tree(), Qt::Key_F4); };
    const auto openContextMenu = [&](QPoint at) {
        QContextMenuEvent request(QContextMenuEvent::Keyboard, at, Tree().viewport()->mapToGlobal(at));
        QApplication::sendEvent(Tree().viewport(), &request);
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
        {"a double click held while F4 opens a window, released over it",
         [&] { DoubleClickHeldInto(pressF4, TRelease::OverTheWindow); }},
        {"a double click held while F4 opens a window, released over the rows once it has closed",
         [&] { DoubleClickHeldInto(pressF4, TRelease::OverTheRows); }},
        {"a double click held while the context menu opens, released over the rows once it has closed",
         [&] { DoubleClickHeldInto(openContextMenu, TRelease::OverTheRows); }},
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

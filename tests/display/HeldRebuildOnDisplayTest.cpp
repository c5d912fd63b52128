// The timer pass makes a template's instance while the user is busy, so the
// rebuild of the rows waits; when it runs at last, after the user has
// clicked another row, the keys that follow act on the row clicked.

#include "tests/display/MainFormOnDisplay.h"
#include "tests/support/EditorTitleCatcher.h"
#include "tests/support/QStringPrinter.h"

#include <functional>
#include <vector>

namespace {

class HeldRebuildOnDisplayTest : public MainFormOnDisplayTest {
protected:
    void Start()
    {
        StartShown(
            [](TTdAppOptions& o) {
                o.QuickFilterMode = GroupMode::None;
                o.ViewTemplates = false;
                o.ConfirmDelete = true;
            },
            false, InsertDueTemplate);
    }
};

// How the user keeps the rows busy while the pass runs, and ends it.
struct TBusy {
    const char* Name;
    std::function<void()> Begin;
    std::function<void()> End = {};
};

// A key pressed on the clicked row, and what shows it acted on that row.
struct TKey {
    const char* Name;
    Qt::Key Key;
};

} // namespace

TEST_F(HeldRebuildOnDisplayTest, AfterARebuildHeldBackTheKeysActOnTheRowTheUserClicked)
{
    const QString milk = QStringLiteral("Buy milk");
    const QString plumber = QStringLiteral("Call plumber");
    QMenu* menu = nullptr;
    const std::vector<TBusy> busyWays = {
        {"notes pane focused", [&] { StartTyping(milk, TTyping::Notes, QStringLiteral("Oat")); }},
        {"title being edited", [&] { StartTyping(milk, TTyping::Title, QStringLiteral("Buy oat milk")); }},
        {"context menu open", [&] { menu = OpenContextMenu(milk); },
         [&] {
             ASSERT_NE(menu, nullptr);
             QTest::keyClick(menu, Qt::Key_Escape);
         }},
        {"mouse button held",
         [&] {
             QTest::mousePress(Tree().viewport(), Qt::LeftButton, {},
                               Tree().visualRect(Cell(milk, TodoColumn::Due)).center());
         },
         [&] {
             QTest::mouseRelease(Tree().viewport(), Qt::LeftButton, {},
                                 Tree().visualRect(Cell(milk, TodoColumn::Due)).center());
         }},
    };
    const std::vector<TKey> keys = {
        {"Delete", Qt::Key_Delete}, {"F2", Qt::Key_F2}, {"Space", Qt::Key_Space}, {"Enter", Qt::Key_Return}};
    for (const TBusy& busy : busyWays) {
        for (const TKey& key : keys) {
            SCOPED_TRACE(std::string(busy.Name) + ", then " + key.Name);
            std::vector<QString> questions;
            const TScopedMessageBoxFunction yes([&](const TMessageRequest& request) {
                questions.push_back(request.Text);
                return QMessageBox::Yes;
            });
            Start();
            const std::int32_t plumberID = Task(plumber)->ID;
            Form->FocusTodoByID(Task(milk));
            busy.Begin();

            Form->TodoApp()->TimerTick();
            ASSERT_NE(Instance(), nullptr);
            QTest::qWait(2 * 250);
            EXPECT_FALSE(InstanceShown());

            if (busy.End)
                busy.End();
            ClickRow(plumber);
            // A second later: the rows show the instance by now.
            WaitPastDoubleClick();
            WaitUntil([&] { return InstanceShown(); });
            ASSERT_TRUE(InstanceShown());
            EXPECT_EQ(Form->FocusedTodo(), Task(plumber));

            const std::optional<QString> editorTitle =
                TitleInEditorOpenedBy([&] { QTest::keyClick(QApplication::focusWidget(), key.Key); });
            switch (key.Key) {
            case Qt::Key_Delete:
                ASSERT_EQ(questions.size(), 1u);
                EXPECT_TRUE(questions.front().contains(plumber)) << questions.front().toStdString();
                EXPECT_EQ(Task(plumber), nullptr);
                EXPECT_NE(Instance(), nullptr);
                break;
            case Qt::Key_F2: {
                auto* const editor = qobject_cast<QLineEdit*>(Tree().InPlaceEditor());
                ASSERT_NE(editor, nullptr);
                EXPECT_EQ(editor->text(), plumber);
                break;
            }
            case Qt::Key_Return: EXPECT_EQ(editorTitle, plumber); break;
            default: EXPECT_EQ(Form->FocusedTodo(), Task(plumber)); break;
            }
            Form.reset();
            const TasksOnDisk live;
            EXPECT_EQ(live.ByID(plumberID) == nullptr, key.Key == Qt::Key_Delete);
            EXPECT_EQ(live.InstancesOf(TemplateTitle), 1);
        }
    }
}

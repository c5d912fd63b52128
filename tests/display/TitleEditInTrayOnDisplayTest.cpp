// A title being edited in place when the window went into the notification
// area - the editor stays open while the window is hidden - is stored when
// the program ends from there.

#include "tests/display/MainFormOnDisplay.h"
#include "tests/support/QStringPrinter.h"

#include <QSystemTrayIcon>

namespace {

class TitleEditInTrayOnDisplayTest : public MainFormOnDisplayTest {};

} // namespace

TEST_F(TitleEditInTrayOnDisplayTest, TheTitleTypedBeforeTheWindowWentIntoTheTrayIsStoredAtTheEnd)
{
    const struct {
        const char* name;
        std::function<void()> end;
    } ends[] = {
        {"tray exit", [this] { Form->TrayIcon()->contextMenu()->actions().last()->trigger(); }},
        {"session end", [this] { Form->EndSession(); }},
    };
    const QString typed = QStringLiteral("Buy oat milk");
    for (const auto& end : ends) {
        SCOPED_TRACE(end.name);
        StartShown(
            [](TTdAppOptions& o) {
                o.UseSystemTray = true;
                o.MinimizeOnStart = true;
            },
            true);
        const std::int32_t milkID = Task(QStringLiteral("Buy milk"))->ID;
        StartTyping(QStringLiteral("Buy milk"), TTyping::Title, typed);
        // Minimized, the window goes into the notification area.
        Form->showMinimized();
        WaitUntil([this] { return !Form->isVisible(); });
        ASSERT_FALSE(Form->isVisible());
        ASSERT_NE(Tree().indexWidget(Cell(QStringLiteral("Buy milk"), TodoColumn::Title)), nullptr) << "the editor is open";

        end.end();
        QTest::qWait(20);
        Form.reset();

        const TasksOnDisk stored;
        ASSERT_NE(stored.ByID(milkID), nullptr);
        EXPECT_EQ(stored.ByID(milkID)->Title, typed);
    }
}

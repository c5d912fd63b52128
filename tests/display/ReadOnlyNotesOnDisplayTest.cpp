// Keys typed into the notes pane while it shows no task go nowhere; the
// user hears so, as from any read-only field of the desktop.

#include "tests/display/BellListener.h"
#include "tests/display/MainFormOnDisplay.h"
#include "tests/support/QStringPrinter.h"

namespace {

class ReadOnlyNotesOnDisplayTest : public MainFormOnDisplayTest {};

} // namespace

TEST_F(ReadOnlyNotesOnDisplayTest, TypingIntoThePaneWithoutATaskBeeps)
{
    TBellListener bell;
    ASSERT_TRUE(bell.IsListening());
    StartShown();
    StartTyping(QStringLiteral("Buy milk"), TTyping::Notes, QString());
    // The archive, empty, leaves no row current while the pane keeps the focus.
    Action("acViewArchived")->trigger();
    ASSERT_EQ(Form->FocusedTodo(), nullptr);
    ASSERT_TRUE(Notes().hasFocus());
    ASSERT_TRUE(Notes().isReadOnly());
    const int before = bell.Rung();

    QTest::keyClick(&Notes(), Qt::Key_X);
    WaitUntil([&] { return bell.Rung() > before; });
    EXPECT_EQ(bell.Rung(), before + 1);
    EXPECT_EQ(Notes().toPlainText(), QString());
}

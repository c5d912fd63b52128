// Enter in the find box always means Find Next, whatever button was clicked
// the last time the box was open.

#include "mainwindow/FindDialog.h"
#include "tests/mainwindow/StartedMainForm.h"
#include "tests/support/QStringPrinter.h"

#include <QPushButton>

namespace {

class FindBoxOnDisplayTest : public StartedMainFormTest {
protected:
    // Opens the box with Ctrl+F and waits until it has the keyboard.
    TFindDialog* OpenFindBox()
    {
        QTest::keyClick(&Tree(), Qt::Key_F, Qt::ControlModifier);
        auto* const box = Form->findChild<TFindDialog*>(QStringLiteral("FindDialog"));
        // A box whose owner window is active counts as active before it has the keyboard.
        WaitUntil([box] { return box && QApplication::activeWindow() == box; });
        return box && QApplication::activeWindow() == box ? box : nullptr;
    }
};

} // namespace

TEST_F(FindBoxOnDisplayTest, EnterFindsTheNextMatchAfterTheBoxWasCancelledBefore)
{
    StartShown();
    TFindDialog* box = OpenFindBox();
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
    ASSERT_FALSE(box->isVisible());
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));

    box = OpenFindBox();
    ASSERT_NE(box, nullptr);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("plumber"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(SelectedTitle(), QStringLiteral("Call plumber"));
}

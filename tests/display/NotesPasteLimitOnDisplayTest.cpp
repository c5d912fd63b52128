// A paste that the notes pane cuts at its length limit is one step for the
// user: Ctrl+Z brings the notes back as they were, and nothing is stored.

#include "tests/mainwindow/StartedMainForm.h"
#include "tests/support/QStringPrinter.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

class NotesPasteLimitOnDisplayTest : public StartedMainFormTest {};

} // namespace

TEST_F(NotesPasteLimitOnDisplayTest, ACutPasteIsTakenBackWholeByOneUndo)
{
    const struct Case {
        const char* name;
        Qt::Key place; // with Ctrl: where the paste goes
    } cases[] = {
        {"pasted at the end", Qt::Key_End},
        {"pasted at the start", Qt::Key_Home},
    };
    const QString pasted(TodoTextLength::Notes, QLatin1Char('x'));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartShown();
        const QString title = QStringLiteral("Write report");
        const std::int32_t id = Task(title)->ID;
        ClickRow(title);
        const QString before = Notes().toPlainText();
        ASSERT_FALSE(before.isEmpty());
        QTest::mouseClick(Notes().viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_TRUE(Notes().hasFocus());
        QTest::keyClick(&Notes(), c.place, Qt::ControlModifier);

        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(&Notes(), Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(Notes().toPlainText().size(), TodoTextLength::Notes) << "the paste is cut at the limit";
        QTest::keyClick(&Notes(), Qt::Key_Z, Qt::ControlModifier);
        // Compared whole, reported by length: a failure would print thousands of characters.
        EXPECT_TRUE(Notes().toPlainText() == before) << Notes().toPlainText().size() << " characters";

        // Leaving the pane stores nothing.
        ClickRow(QStringLiteral("Call plumber"));
        EXPECT_FALSE(Notes().hasFocus());
        const std::unique_ptr<TTodo> stored = Stored(id);
        EXPECT_TRUE(stored->Notes == QStringLiteral("Quarterly figures, due %DUEDATE%"))
            << stored->Notes.size() << " characters stored";
        EXPECT_EQ(stored->Changed, Untouched());
        Form.reset();
    }
}

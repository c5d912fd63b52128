// A reminder window that opens while the user types into the notes pane or
// a title being edited in place neither takes that typing as its answer nor
// ends what the user was typing.

#include "tests/mainwindow/StartedMainForm.h"
#include "tests/support/QStringPrinter.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QWindow>

#include <vector>

namespace {

// Keys typed one after the other, at a typist's pace, to whichever window
// has the keyboard focus, as the keyboard itself sends them. It runs from a
// timer, so it goes on typing while a modal window runs its own event loop.
class Typist {
public:
    explicit Typist(std::vector<Qt::Key> keys) : m_keys(std::move(keys))
    {
        m_timer.setInterval(40);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_next >= m_keys.size()) {
                m_timer.stop();
                return;
            }
            if (QWindow* const window = QGuiApplication::focusWindow())
                QTest::keyClick(window, m_keys[m_next]);
            ++m_next;
        });
    }
    void Start() { m_timer.start(); }
    bool Done() const { return m_next >= m_keys.size(); }

private:
    std::vector<Qt::Key> m_keys;
    std::size_t m_next = 0;
    QTimer m_timer;
};

// What a user typing on after a word types: a blank, Tabs, more words.
const std::vector<Qt::Key> TypingOn = {Qt::Key_Space, Qt::Key_Tab,   Qt::Key_Tab, Qt::Key_Tab,
                                       Qt::Key_Space, Qt::Key_A,     Qt::Key_Tab, Qt::Key_Space,
                                       Qt::Key_Space, Qt::Key_Return};

class ReminderWhileTypingOnDisplayTest : public StartedMainFormTest {
protected:
    void StartWithDueReminder()
    {
        StartShown([](TTdAppOptions& o) { o.UseDTReminder = true; }, false,
                   [] { InsertTask(QStringLiteral("Pay rent")); });
    }
    // The timer pass finds the due reminder while typist types on; once
    // typing has stopped and the window has been looked at, the user clicks
    // its button. The reminder window runs its own event loop, so all of
    // this runs from timers.
    void ReminderComesWhileTyping(Typist& typist, const char* answer)
    {
        bool answered = false;
        bool openAfterTyping = false;
        QElapsedTimer resting;
        QTimer user;
        user.setInterval(50);
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (!typist.Done()) {
                resting.restart();
                return;
            }
            if (resting.elapsed() < 1500)
                return;
            user.stop();
            QWidget* const reminder = QApplication::activeModalWidget();
            openAfterTyping = reminder != nullptr;
            if (reminder)
                QTest::mouseClick(reminder->findChild<QPushButton*>(QLatin1String(answer)), Qt::LeftButton);
            answered = true;
        });
        resting.start();
        user.start();
        typist.Start();
        QTimer::singleShot(0, Form.get(), [this] { Form->TodoApp()->TimerTick(); });
        WaitUntil([&] { return answered && !QApplication::activeModalWidget(); }, 10000);
        EXPECT_TRUE(openAfterTyping) << "the typing answered the reminder";
        // A window manager hands the activation back to the main window; a
        // bare X server has none.
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }
};

} // namespace

TEST_F(ReminderWhileTypingOnDisplayTest, KeysTypedIntoTheNotesPaneDoNotAnswerTheReminder)
{
    for (const char* answer : {"CmdOK", "CmdRemindAgain"}) {
        SCOPED_TRACE(answer);
        StartWithDueReminder();
        const std::int32_t rentID = Task(QStringLiteral("Pay rent"))->ID;
        ClickRow(QStringLiteral("Call plumber"));
        QTest::mouseClick(Notes().viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_TRUE(Notes().hasFocus());
        QTest::keyClicks(&Notes(), QStringLiteral("Oat"));

        Typist typist(TypingOn);
        ReminderComesWhileTyping(typist, answer);

        // The answer is the one clicked, and the pane still takes the typing.
        const std::unique_ptr<TTodo> rent = Stored(rentID);
        EXPECT_EQ(rent->GetReminderAccepted(), QLatin1String(answer) == QLatin1String("CmdOK"));
        ASSERT_EQ(QApplication::focusWidget(), &Notes());
        QTest::keyClicks(&Notes(), QStringLiteral(" milk"));
        ClickRow(QStringLiteral("Buy milk"));
        EXPECT_TRUE(Stored(Task(QStringLiteral("Call plumber"))->ID)->Notes.toString().startsWith(QStringLiteral("Oat")));
        EXPECT_TRUE(Stored(Task(QStringLiteral("Call plumber"))->ID)->Notes.toString().endsWith(QStringLiteral(" milk")));
        Form.reset();
    }
}

TEST_F(ReminderWhileTypingOnDisplayTest, ATitleBeingEditedIsNeitherCommittedNorLostWhenTheReminderComes)
{
    StartWithDueReminder();
    const std::int32_t plumberID = Task(QStringLiteral("Call plumber"))->ID;
    ClickRow(QStringLiteral("Call plumber"));
    QTest::keyClick(&Tree(), Qt::Key_F2);
    QWidget* const editor = QApplication::focusWidget();
    ASSERT_NE(editor, &Tree());
    QTest::keyClicks(editor, QStringLiteral("Fix tap"));

    Typist typist(TypingOn);
    ReminderComesWhileTyping(typist, "CmdOK");

    // Nothing half-typed was stored, and the edit goes on where it was.
    EXPECT_EQ(Stored(plumberID)->Title, QStringLiteral("Call plumber"));
    ASSERT_EQ(QApplication::focusWidget(), editor);
    QTest::keyClicks(editor, QStringLiteral(" today"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(50);
    EXPECT_TRUE(Stored(plumberID)->Title.startsWith(QStringLiteral("Fix tap")));
    EXPECT_TRUE(Stored(plumberID)->Title.endsWith(QStringLiteral(" today")));
}

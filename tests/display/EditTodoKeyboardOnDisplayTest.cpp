/*
 * Drives the task editor from the keyboard on an active window and checks what the keys leave in
 * its fields, its page tabs and, after OK, in the task. The fixture opens the dialog and waits
 * until it is the active window, because only then does QApplication report a focus widget. Press
 * sends each key to the focus widget found at that moment, never to a fixed target. Each test
 * walks a table of cases, building a fresh task and dialog for every case, and SCOPED_TRACE names
 * the case in any failure.
 */
#include "dialogs/EditTodoDialog.h"

#include "tests/dialogs/EditTodoTestSupport.h"
#include "tests/support/QStringPrinter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <variant>
#include <vector>

namespace {

// One press of the keyboard: a run of characters or one named key.
using KeyStroke = std::variant<const char*, Qt::Key>;

// The task editor driven from the keyboard on a real display, where a
// control that is disabled under the user's fingers loses the focus and
// every key after it.
class EditTodoKeyboardOnDisplay : public EditTodoFixture {
protected:
    // Key clicks are routed through QApplication::focusWidget, which stays empty until the window
    // is active, so every test opens through here before pressing keys; a failed wait is recorded
    // but the dialog is still returned.
    std::unique_ptr<TEditTodoDialog> OpenActive(TTodo& task)
    {
        auto dialog = Open(task);
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }

    // Each key goes to whichever control holds the focus at that moment, as
    // a keyboard's does.
    static void Press(const std::vector<KeyStroke>& keys)
    {
        // Stops at the first key that finds no focused control, so a lost focus is reported once
        // and not once per remaining key.
        for (const KeyStroke& stroke : keys) {
            if (const auto* key = std::get_if<Qt::Key>(&stroke)) {
                if (!PressKey(*key))
                    return;
                continue;
            }
            // A string goes one character at a time, each looking the focus up again, so a focus
            // change in the middle of a word sends the rest of the word elsewhere.
            for (const char* c = std::get<const char*>(stroke); *c; ++c)
                if (!PressKey(*c))
                    return;
        }
    }

    // False when no control is left to take the key.
    static bool PressKey(int key)
    {
        QWidget* const focus = QApplication::focusWidget();
        if (!focus) {
            ADD_FAILURE() << "no control has the keyboard focus";
            return false;
        }
        // Named keys such as Qt::Key_End lie far above 0x80 and are sent as keys; plain characters
        // are sent as chars so QTest also delivers their text.
        if (key < 0x80)
            QTest::keyClick(focus, char(key));
        else
            QTest::keyClick(focus, Qt::Key(key));
        return true;
    }
};

// Ctrl+Shift+Tab as the X server delivers it.
constexpr Qt::KeyboardModifiers ControlShift = Qt::ControlModifier | Qt::ShiftModifier;

// Compared with the field and the stored task after the same path has been typed character by
// character.
const QString SoundFile = QStringLiteral("/usr/share/sounds/alarm-clock-elapsed.oga");

// Each case prepares the task, opens the dialog on one page, optionally clicks first, focuses one
// field and types; its check then reads both the field and the values that depend on it.
TEST_F(EditTodoKeyboardOnDisplay, TypedKeysReachTheFieldAndTheRulesFollowTheFinishedValue)
{
    struct Case {
        const char* name;
        std::function<void(TTodo&)> prepare;
        TEditTodoDialog::TPage page;
        // What the user does with the mouse before typing, and the field typed into.
        std::function<void(TEditTodoDialog&)> before;
        const char* field;
        std::vector<KeyStroke> keys;
        std::function<void(TEditTodoDialog&)> check;
    };
    const Case cases[] = {
        {"a whole sound path typed after the reminder was refused for want of one",
         [](TTodo& task) { task.ReminderType = 2; },
         TEditTodoDialog::ReminderPage,
         [](TEditTodoDialog& d) {
             // With reminder type 2 and no sound path, the click is expected to be refused; the
             // check after typing requires the path field to stay enabled and focused, so refusing
             // must not disable it.
             Click(d, "chkUseReminder");
             EXPECT_FALSE(Find<QCheckBox>(d, "chkUseReminder").isChecked()) << "no file yet: refused";
         },
         "txtReminderPath", {"/usr/share/sounds/alarm-clock-elapsed.oga"},
         [](TEditTodoDialog& d) {
             auto& path = Find<QLineEdit>(d, "txtReminderPath");
             EXPECT_EQ(path.text(), SoundFile);
             EXPECT_TRUE(path.isEnabled());
             EXPECT_TRUE(path.hasFocus());
             // The same click after the full path has been typed must now leave the box checked.
             Click(d, "chkUseReminder");
             EXPECT_TRUE(Find<QCheckBox>(d, "chkUseReminder").isChecked()) << "with a file it stays on";
         }},
        {"the path emptied with Backspace and typed anew",
         [](TTodo& task) {
             task.ReminderType = 2;
             // Two characters, so End and two Backspaces leave the field empty for a moment; it
             // must stay enabled while empty, or "/b.wav" would find no focus.
             task.ReminderSoundPath = QStringLiteral("/a");
             task.SetReminderActivated(true);
         },
         TEditTodoDialog::ReminderPage, [](TEditTodoDialog&) {}, "txtReminderPath",
         {Qt::Key_End, Qt::Key_Backspace, Qt::Key_Backspace, "/b.wav"},
         [](TEditTodoDialog& d) {
             auto& path = Find<QLineEdit>(d, "txtReminderPath");
             EXPECT_EQ(path.text(), QStringLiteral("/b.wav"));
             EXPECT_TRUE(path.isEnabled());
         }},
        {"arrow keys step the percentage of a waiting task",
         [](TTodo& task) {
             task.StatusID = 4;
             // Three Down presses from 0 are expected to show 15, and the combo must keep the
             // focus throughout.
             task.Percent = 0;
         },
         TEditTodoDialog::GeneralPage, [](TEditTodoDialog&) {}, "cmbPercent",
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down},
         [](TEditTodoDialog& d) {
             auto& percent = Find<QComboBox>(d, "cmbPercent");
             EXPECT_EQ(percent.currentText(), QStringLiteral("15"));
             EXPECT_TRUE(percent.hasFocus());
         }},
        {"arrow keys step through 100 % and back",
         [](TTodo& task) {
             task.StatusID = TodoStatus::Open;
             // From 90, two Downs reach 100, which is expected to switch the status to OK, and Up
             // then returns to 95; the combo must keep the focus through the status change.
             task.Percent = 90;
         },
         TEditTodoDialog::GeneralPage, [](TEditTodoDialog&) {}, "cmbPercent",
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up},
         [](TEditTodoDialog& d) {
             auto& percent = Find<QComboBox>(d, "cmbPercent");
             EXPECT_EQ(percent.currentText(), QStringLiteral("95"));
             EXPECT_TRUE(percent.hasFocus());
             EXPECT_EQ(Find<QComboBox>(d, "cmbStatus").currentText(), QStringLiteral("OK"))
                 << "100 % completed the task";
         }},
        {"show days typed over a larger reminder",
         [](TTodo& task) {
             task.SetIsTemplate(true);
             // End and Backspace remove the 8, and then "1" and "0" are typed; the passing value 1
             // lies below the reminder of 5 but must not pull it down, while Tab commits 10, which
             // becomes the reminder's maximum.
             task.TemplateShowFactor = 8;
             task.TemplateReminderFactor = 5;
         },
         TEditTodoDialog::RecurringPage, [](TEditTodoDialog&) {}, "txtShowFreq",
         {Qt::Key_End, Qt::Key_Backspace, "10", Qt::Key_Tab},
         [](TEditTodoDialog& d) {
             auto& reminder = Find<QSpinBox>(d, "txtTemplateReminder");
             EXPECT_EQ(Find<QSpinBox>(d, "txtShowFreq").value(), 10);
             EXPECT_EQ(reminder.value(), 5) << "the 1 on the way to 10 is no value";
             EXPECT_EQ(reminder.maximum(), 10);
         }},
        {"show days typed below the reminder",
         [](TTodo& task) {
             task.SetIsTemplate(true);
             // The finished 3 is below the reminder of 5, so the reminder is clamped to 3 and its
             // maximum becomes 3.
             task.TemplateShowFactor = 8;
             task.TemplateReminderFactor = 5;
         },
         TEditTodoDialog::RecurringPage, [](TEditTodoDialog&) {}, "txtShowFreq",
         {Qt::Key_End, Qt::Key_Backspace, "3", Qt::Key_Tab},
         [](TEditTodoDialog& d) {
             EXPECT_EQ(Find<QSpinBox>(d, "txtTemplateReminder").value(), 3);
             EXPECT_EQ(Find<QSpinBox>(d, "txtTemplateReminder").maximum(), 3);
         }},
        {"show days stepped with the arrow key",
         [](TTodo& task) {
             task.SetIsTemplate(true);
             // Both at 5: one Down makes the show days 4, and an arrow step counts as a finished
             // value, so the reminder follows to 4.
             task.TemplateShowFactor = 5;
             task.TemplateReminderFactor = 5;
         },
         TEditTodoDialog::RecurringPage, [](TEditTodoDialog&) {}, "txtShowFreq", {Qt::Key_Down},
         [](TEditTodoDialog& d) { EXPECT_EQ(Find<QSpinBox>(d, "txtTemplateReminder").value(), 4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTodo task;
        task.Title = QStringLiteral("Water the plants");
        c.prepare(task);
        auto dialog = OpenActive(task);
        // The page comes to the front first, because a field on a page behind it is hidden and
        // would not take the focus the ASSERT below requires.
        Find<QTabWidget>(*dialog, "PageControl").setCurrentIndex(c.page);
        c.before(*dialog);
        // With Qt::TabFocusReason a line edit or spin box selects its whole text, as on a real
        // Tab, which is why several cases press End before Backspace.
        Find<QWidget>(*dialog, c.field).setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(Find<QWidget>(*dialog, c.field).hasFocus());
        Press(c.keys);
        c.check(*dialog);
    }
}

// The same path as the first case, typed after a mouse click into the field and confirmed with OK,
// so the path, the activated reminder and type 2 must all reach the task.
TEST_F(EditTodoKeyboardOnDisplay, ATypedSoundPathIsStoredByOK)
{
    TTodo task;
    task.Title = QStringLiteral("Call the plumber");
    task.ReminderType = 2;
    auto dialog = OpenActive(task);
    Find<QTabWidget>(*dialog, "PageControl").setCurrentIndex(TEditTodoDialog::ReminderPage);
    Click(*dialog, "chkUseReminder");
    QTest::mouseClick(&Find<QLineEdit>(*dialog, "txtReminderPath"), Qt::LeftButton);
    Press({"/usr/share/sounds/alarm-clock-elapsed.oga"});
    Click(*dialog, "chkUseReminder");
    Click(*dialog, "CmdOK");

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(task.ReminderSoundPath, SoundFile);
    EXPECT_TRUE(task.GetReminderActivated());
    EXPECT_EQ(task.ReminderType, 2);
}

TEST_F(EditTodoKeyboardOnDisplay, PageKeysStepOnlyThroughThePagesShown)
{
    struct Case {
        const char* name;
        bool isTemplate;
        std::function<void(TTdAppOptions&)> options;
        // Where the keys are pressed: the title field or the row of page tabs.
        bool onTabs;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // The page in front after each press.
        std::vector<int> pages;
    };
    // Option sets per case: all pages allowed, links switched off, or links and reminders switched
    // off so only the general page remains.
    const auto all = [](TTdAppOptions&) {};
    const auto noLink = [](TTdAppOptions& o) { o.UseAssociation = false; };
    const auto generalOnly = [](TTdAppOptions& o) {
        o.UseAssociation = false;
        o.UseDTReminder = false;
    };
    using P = TEditTodoDialog::TPage;
    // For a plain task the recurring page never appears in the sequence, and every order wraps
    // past the last shown page back to the first.
    const Case cases[] = {
        {"a task, Ctrl+Tab", false, all, false, Qt::Key_Tab, Qt::ControlModifier,
         {P::ReminderPage, P::LinkPage, P::GeneralPage, P::ReminderPage}},
        {"a task, Ctrl+Shift+Tab", false, all, false, Qt::Key_Backtab, ControlShift,
         {P::LinkPage, P::ReminderPage, P::GeneralPage, P::LinkPage}},
        {"a template, Ctrl+Tab", true, all, false, Qt::Key_Tab, Qt::ControlModifier,
         {P::RecurringPage, P::ReminderPage, P::LinkPage, P::GeneralPage}},
        {"a template, Ctrl+Shift+Tab", true, all, false, Qt::Key_Backtab, ControlShift,
         {P::LinkPage, P::ReminderPage, P::RecurringPage, P::GeneralPage}},
        {"a task without links, Ctrl+Tab", false, noLink, false, Qt::Key_Tab, Qt::ControlModifier,
         {P::ReminderPage, P::GeneralPage, P::ReminderPage}},
        {"a task without links, Ctrl+Shift+Tab", false, noLink, false, Qt::Key_Backtab, ControlShift,
         {P::ReminderPage, P::GeneralPage}},
        {"a task with one page, Ctrl+Tab", false, generalOnly, false, Qt::Key_Tab, Qt::ControlModifier,
         {P::GeneralPage, P::GeneralPage}},
        {"a task with one page, Ctrl+Shift+Tab", false, generalOnly, false, Qt::Key_Backtab, ControlShift,
         {P::GeneralPage}},
        {"a task, right arrow on the tabs", false, all, true, Qt::Key_Right, Qt::NoModifier,
         {P::ReminderPage, P::LinkPage}},
        {"a task, Ctrl+Tab on the tabs", false, all, true, Qt::Key_Tab, Qt::ControlModifier,
         {P::ReminderPage, P::LinkPage, P::GeneralPage}},
    };
    // Options are put back to the fixture's values before each case, so pages switched off in one
    // case do not carry over to the next.
    const TTdAppOptions defaults = Options();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Options() = defaults;
        c.options(Options());
        TTodo task;
        task.Title = QStringLiteral("Renew the passport");
        task.SetIsTemplate(c.isTemplate);
        auto dialog = OpenActive(task);
        auto& pages = Find<QTabWidget>(*dialog, "PageControl");
        if (c.onTabs)
            pages.tabBar()->setFocus(Qt::TabFocusReason);
        // Without onTabs, the title field is expected to hold the focus as the dialog opens.
        ASSERT_TRUE(c.onTabs ? pages.tabBar()->hasFocus() : Find<QWidget>(*dialog, "txtHeader").hasFocus());

        std::vector<int> shown;
        for (std::size_t press = 0; press < c.pages.size(); ++press) {
            // Looked up before every press, since a page switch may move the focus to another
            // control.
            QWidget* const focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr) << "no control has the keyboard focus";
            QTest::keyClick(focus, c.key, c.modifiers);
            shown.push_back(pages.currentIndex());
            // Checked on every press, so a hidden page passed through on the way to the expected
            // one still fails.
            EXPECT_TRUE(pages.isTabVisible(pages.currentIndex())) << "press " << press + 1;
        }
        EXPECT_EQ(shown, c.pages);
    }
}

// With AlwaysCapitalizeFirst on, leaving the notes must capitalise the first letter only when a
// first letter was typed: a stored link that is merely visited, or typed after or pushed down a
// line, keeps its lowercase start.
TEST_F(EditTodoKeyboardOnDisplay, LeavingTheNotesCapitalisesOnlyAFirstLetterTyped)
{
    struct Case {
        const char* name;
        const char* stored;
        // Pressed after the field is entered with Tab, before it is left with Tab.
        std::vector<KeyStroke> keys;
        const char* shown;
    };
    const Case cases[] = {
        {"entered and left without typing", "http://example.org/manual", {}, "http://example.org/manual"},
        {"a caret moved about", "http://example.org/manual", {Qt::Key_End, Qt::Key_Home, Qt::Key_Right},
         "http://example.org/manual"},
        {"typed after a link", "http://example.org", {Qt::Key_End, " read it"}, "http://example.org read it"},
        {"a new line typed above a link", "http://example.org", {Qt::Key_Home, Qt::Key_Return},
         "\nhttp://example.org"},
        {"typed into empty notes", "", {"buy milk"}, "Buy milk"},
        {"typed before a stored note", "milk", {Qt::Key_Home, "buy "}, "Buy milk"},
        {"the first letter typed anew", "http://example.org", {Qt::Key_Home, Qt::Key_Delete, "h"},
         "Http://example.org"},
    };
    // Set once for all cases, since no case changes it.
    Options().AlwaysCapitalizeFirst = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTodo task;
        task.Title = QStringLiteral("Read the manual");
        task.Notes = QString::fromUtf8(c.stored);
        auto dialog = OpenActive(task);
        auto& notes = Find<QPlainTextEdit>(*dialog, "meNotes");
        ASSERT_TRUE(Find<QWidget>(*dialog, "txtHeader").hasFocus());
        // From the title, past whatever stands between it and the notes.
        for (int press = 0; press < 3 && !notes.hasFocus(); ++press)
            Press({Qt::Key_Tab});
        ASSERT_TRUE(notes.hasFocus());
        Press(c.keys);
        // Leaving by Tab is what triggers the capitalisation; the ASSERT below confirms that the
        // Tab moved the focus and was not typed into the notes.
        Press({Qt::Key_Tab});
        ASSERT_FALSE(notes.hasFocus());

        const QString shown = QString::fromUtf8(c.shown);
        EXPECT_EQ(notes.toPlainText(), shown);
        Click(*dialog, "CmdOK");
        ASSERT_EQ(dialog->result(), QDialog::Accepted);
        // OK must store exactly what the field shows, including any capital letter added on
        // leaving.
        EXPECT_EQ(task.Notes, shown);
    }
}

} // namespace

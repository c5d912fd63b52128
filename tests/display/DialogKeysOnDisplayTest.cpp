// Return presses the button that has the keyboard focus in every dialog, and
// the default button only from any other control; Tab moves on from every
// notes field and leaves the notes as they were.

#include "dialogs/EditTodoDialog.h"
#include "dialogs/EditTodoPlatform.h"
#include "dialogs/FilterDialog.h"
#include "dialogs/LookupItemDialog.h"
#include "dialogs/LookupListDialog.h"
#include "dialogs/OptionsDialog.h"
#include "dialogs/OptionsDialogChoosers.h"
#include "dialogs/PrintWizard.h"
#include "dialogs/ReminderDialog.h"
#include "dialogs/SortDialog.h"
#include "library/core/IAlertOutput.h"
#include "library/ui/ColorDialog.h"
#include "library/ui/FontPickDialog.h"
#include "library/ui/HelpContext.h"
#include "library/ui/PreviewWindow.h"
#include "mainwindow/FindDialog.h"
#include "tests/mainwindow/StartedMainForm.h"
#include "tests/support/QStringPrinter.h"

#include <QDialogButtonBox>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// Alert output that does nothing: sounds report success and there is no voice.
class SilentAlert : public IAlertOutput {
public:
    void Beep() override {}
    bool PlaySoundFile(const QString&) override { return true; }
    bool HasVoice() const override { return false; }
    void Say(const QString&) override {}
};

// One printer that is ready to print, so the wizard's Close is enabled.
class OnePrinter : public IPrinterCatalogue {
public:
    QStringList PrinterNames() const override { return {Name}; }
    QString DefaultPrinterName() const override { return Name; }
    QList<QPageSize> PaperSizes(const QString&) const override { return {QPageSize(QPageSize::A4)}; }
    QList<TPaperSource> PaperSources(const QString&) const override { return {{QStringLiteral("Tray"), QPrinter::Upper}}; }
    // Each call creates a new printer.
    std::unique_ptr<QPrinter> CreatePrinter(const QString&) const override { return std::make_unique<QPrinter>(); }

    const QString Name = QStringLiteral("Office Laser");
};

class DialogKeysOnDisplayTest : public StartedMainFormTest {
protected:
    // Sets the three hooks that the test installs back to empty, so that later tests do not call
    // into this test's lambdas.
    ~DialogKeysOnDisplayTest() override
    {
        SetHelpHandler({});
        EditTodoPlatform::setFileChooser({});
        PreviewPrinting::SetPrintDialog({});
    }

    TTodoAppHandler& App() const { return *Form->TodoApp(); }
    // Returns a copy of the options, so a value read before a dialog can be compared with one read
    // after.
    TTdAppOptions Options() const { return App().FOptions->Options; }

    // The page that holds the control comes to the front, as a user would bring it.
    static void Reveal(QWidget& control)
    {
        // Walks up from the control. Each stacked widget on the way shows the child that leads to
        // it, so nested pages all come to the front.
        for (QWidget* child = &control; child->parentWidget(); child = child->parentWidget())
            if (auto* const pages = qobject_cast<QStackedWidget*>(child->parentWidget()))
                pages->setCurrentWidget(child);
    }

    static QWidget& Control(const QDialog& dialog, const char* name)
    {
        // Throws, naming the control, when the dialog has no child of that name.
        auto* const control = dialog.findChild<QWidget*>(QLatin1String(name));
        if (!control)
            throw std::runtime_error(std::string("no control ") + name);
        return *control;
    }
};

// A dialog of the program as one row of the table: the buttons that can
// take the focus, the one that backs out and the default (each none when the
// dialog has none), and a control that is not a button, typed into first
// when it takes text.
struct DialogCase {
    // Name is the label shown in the trace. Open creates a fresh dialog for each focus target.
    const char* Name;
    std::function<std::unique_ptr<QDialog>()> Open;
    std::vector<const char*> Buttons;
    const char* Cancel;
    const char* Default;
    const char* Field;
    // Text typed into Field before the focus moves; null when nothing is typed.
    const char* Typed = nullptr;
    // Done once the dialog is up: keys typed as a window appears are no answer to it.
    std::function<void()> Settle = [] {};
};

} // namespace

TEST_F(DialogKeysOnDisplayTest, ReturnPressesTheFocusedButtonAndFromAnyOtherControlTheDefault)
{
    StartShown();
    // Records each help context asked for. Help must be asked once, and only when Help is the
    // button pressed.
    std::vector<int> help;
    SetHelpHandler([&help](int context) { help.push_back(context); });
    // The file chooser returns an empty path and the colour picker returns nothing, so the buttons
    // that open them finish without a choice.
    EditTodoPlatform::setFileChooser([](QWidget*, const QString&, const QString&) { return QString(); });
    const GVcl::ScopedColorPicker noColour([](const QColor&) { return std::nullopt; });
    SilentAlert alert;
    const OnePrinter printer;
    const TReportRowList rows({});
    const QTemporaryDir output;
    QPrinter previewPrinter;
    // The preview's printer writes to a temporary file, and the print dialog returns false, so
    // nothing is printed.
    previewPrinter.setOutputFileName(output.filePath(QStringLiteral("preview.pdf")));
    PreviewPrinting::SetPrintDialog([](QPrinter&, QWidget*) { return false; });

    TTodo* const task = Task(QStringLiteral("Buy milk"));
    ASSERT_NE(task, nullptr);
    // The last category is the one the lookup item dialog edits.
    const TAux& category = App().Categories->Items(App().Categories->Count() - 1);
    const TScopedOptionsDialogChoosers noChooser({[](QWidget*, const QString&) {},
                                                  [](QWidget*, const QString&, const QString&) { return std::nullopt; },
                                                  [](QWidget*, const QString&, const QString&) { return std::nullopt; }});

    // The reminder window has no cancel and no default button, so Return from its field presses
    // nothing.
    const std::vector<DialogCase> cases = {
        {"task editor", [&] { return std::make_unique<TEditTodoDialog>(*task, App(), true, false); },
         {"CmdOK", "CmdCancel", "CmdHelp", "CmdSelAssociation"}, "CmdCancel", "CmdOK", "txtHeader", " today"},
        {"lookup item",
         [&] { return std::make_unique<TAddAuxDialog>(*App().Categories, false, category.ID, category.Name, 0); },
         {"CmdOK", "CmdCancel", "CmdHelp"}, "CmdCancel", "CmdOK", "txtCategory", " office"},
        {"lookup list",
         [&] { return std::make_unique<TTdEditAuxDialog>(App(), TLookupKind::Category, 1, TCardinalDynArray{},
                                                         TCardinalDynArray{}); },
         {"CmdClose", "CmdHelp"}, "CmdClose", nullptr, "FGlyphList"},
        {"options",
         [&] {
             TTdAppOptions options = Options();
             options.AutoBackup = true;
             return std::make_unique<TTdOptionDialog>(options, App(), 0);
         },
         {"CmdOK", "CmdCancel", "CmdHelp", "CmdSelBackupFolder"}, "CmdCancel", "CmdOK", "txtBackupFolder", "x"},
        {"filter",
         [&] {
             TTdAppOptions options = Options();
             options.FilterDueDates = true;
             return std::make_unique<TTdEditFilterDialog>(options, App());
         },
         {"CmdOK", "CmdCancel", "CmdReset", "CmdHelp"}, "CmdCancel", "CmdOK", "txtFirstDue"},
        {"sort", [&] { return std::make_unique<TTdEditSortDialog>(Options()); },
         {"CmdOK", "CmdCancel", "CmdReset", "CmdHelp"}, "CmdCancel", "CmdOK", "cmbSortElement1"},
        {"find", [] { return std::make_unique<TFindDialog>(); }, {"btnFindNext", "btnCancel"}, "btnCancel",
         "btnFindNext", "edFindText", "milk"},
        {"print wizard",
         [&] {
             TTdAppOptions options = Options();
             options.PrinterName = printer.Name;
             options.PaperName = QPageSize(QPageSize::A4).name();
             options.BinName = QStringLiteral("Tray");
             return std::make_unique<TPrintWizardDialog>(options, App(), rows, printer);
         },
         {"CmdClose", "CmdCancel", "CmdHelp"}, "CmdCancel", "CmdClose", "txtExtraGap"},
        {"reminder window",
         [&] {
             // Settle waits past TReminderDialog::KeyboardRestMs so that the Return is not ignored
             // as a key typed while the window was appearing.
             return std::make_unique<TReminderDialog>(*App().FTodos, *task, 60, alert, [](const std::exception&) {});
         },
         {"CmdOK", "CmdRemindAgain", "CmdHelp"}, nullptr, nullptr, "txtDays", nullptr,
         [] { QTest::qWait(TReminderDialog::KeyboardRestMs + 100); }},
        {"font",
         [&] {
             auto dialog = std::make_unique<FontPickDialog>(Options().NotesFont, QFontDialog::FontDialogOptions{});
             // The font dialog's buttons get object names so that they can be found like the
             // others. The line edit without a focus proxy is taken as the size field.
             auto& box = *dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
             box.button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("Ok"));
             box.button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("Cancel"));
             // The size field: the family and style fields hand their focus to their lists.
             for (QLineEdit* const edit : dialog->findChildren<QLineEdit*>())
                 if (!edit->focusProxy())
                     edit->setObjectName(QStringLiteral("sizeField"));
             return dialog;
         },
         {"Ok", "Cancel", "colorButton"}, "Cancel", "Ok", "sizeField", "2"},
        {"print preview",
         [&] {
             auto dialog = std::make_unique<TFrPreviewDialog>(
                 previewPrinter, [](QPrinter& printer) { return QPainter().begin(&printer); }, true);
             // The page view is named so that it can serve as the field. The preview has no
             // default button.
             dialog->findChild<QGraphicsView*>()->setObjectName(QStringLiteral("pageView"));
             return dialog;
         },
         {"btnPrint", "btnClose"}, nullptr, nullptr, "pageView"},
    };

    for (const DialogCase& c : cases) {
        // Each button is tried with the focus, and then the field.
        std::vector<const char*> targets = c.Buttons;
        targets.push_back(c.Field);
        for (const char* target : targets) {
            SCOPED_TRACE(std::string(c.Name) + ", the focus on " + target);
            const QString titleBefore = task->Title;
            const TTdAppOptions settingsBefore = Options();
            help.clear();
            std::unique_ptr<QDialog> dialog = c.Open();
            dialog->show();
            dialog->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
            c.Settle();

            QStringList pressed;
            for (const char* name : c.Buttons) {
                auto* const button = dialog->findChild<QAbstractButton*>(QLatin1String(name));
                ASSERT_NE(button, nullptr) << name;
                QObject::connect(button, &QAbstractButton::clicked, dialog.get(),
                                 [&pressed, name] { pressed << QLatin1String(name); });
            }
            // The text is typed first and the focus moved afterwards, so the typed title is in
            // place when OK is pressed from a button.
            if (c.Typed) {
                QWidget& field = Control(*dialog, c.Field);
                Reveal(field);
                ASSERT_TRUE(field.isEnabled());
                field.setFocus(Qt::TabFocusReason);
                QTest::keyClick(&field, Qt::Key_End);
                QTest::keyClicks(&field, QLatin1String(c.Typed));
            }
            QWidget& focus = Control(*dialog, target);
            Reveal(focus);
            ASSERT_TRUE(focus.isEnabled());
            focus.setFocus(Qt::BacktabFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), &focus);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

            const bool onField = target == c.Field;
            // With the focus on the field the default button is expected, otherwise the focused
            // one. Null means no button may be pressed.
            const char* const expected = onField ? c.Default : target;
            EXPECT_EQ(pressed, expected ? QStringList{QLatin1String(expected)} : QStringList{});
            EXPECT_EQ(help.size(), expected && QLatin1String(expected) == QLatin1String("CmdHelp") ? 1u : 0u);
            // Pressing the backing-out button must hide the dialog and reject it.
            if (expected && c.Cancel && QLatin1String(expected) == QLatin1String(c.Cancel)) {
                EXPECT_FALSE(dialog->isVisible());
                EXPECT_EQ(dialog->result(), QDialog::Rejected);
            }
            // Only the editor's OK takes the typed title into the task.
            const bool takes = c.Name == std::string("task editor") && expected && expected == std::string("CmdOK");
            // " today" is added to the title only by the editor's OK.
            EXPECT_EQ(task->Title, takes ? titleBefore + QLatin1String(c.Typed) : titleBefore);
            // A dialog hands its settings to its caller; none writes them itself.
            EXPECT_TRUE(Options() == settingsBefore);
            // The dialog is destroyed before the next target opens a new one.
            dialog.reset();
        }
    }
}

TEST_F(DialogKeysOnDisplayTest, TabMovesOnFromEveryNotesFieldAndLeavesTheNotesAsTheyWere)
{
    struct NotesCase {
        const char* Name;
        // Clicks into the notes field of the task, in a dialog it opens into editor or in the main window.
        std::function<QPlainTextEdit*(TTodo&, std::unique_ptr<QDialog>& editor)> Enter;
    };
    const std::vector<NotesCase> cases = {
        {"main window notes pane",
         [this](TTodo& task, std::unique_ptr<QDialog>&) {
             // Clicking the row puts the task's notes in the main window's pane.
             ClickRow(task.Title);
             return &Notes();
         }},
        {"task editor notes",
         [this](TTodo& task, std::unique_ptr<QDialog>& editor) {
             editor = std::make_unique<TEditTodoDialog>(task, App(), true, false);
             editor->show();
             editor->activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(editor.get()));
             // The editor's notes field is the plain text edit named meNotes. A null result stops
             // the case at the assertion below.
             return editor->findChild<QPlainTextEdit*>(QStringLiteral("meNotes"));
         }},
    };
    for (const NotesCase& c : cases) {
        // One task with notes, one without.
        for (const char* title : {"Write report", "Call plumber"}) {
            SCOPED_TRACE(std::string(c.Name) + ", " + title);
            StartShown();
            TTodo* const task = Task(QLatin1String(title));
            ASSERT_NE(task, nullptr);
            const std::int32_t id = task->ID;
            // The stored notes are read before the field is entered, to compare after the focus
            // leaves it.
            const QString stored = Stored(id)->Notes;
            std::unique_ptr<QDialog> editor;
            QPlainTextEdit* const notes = c.Enter(*task, editor);
            ASSERT_NE(notes, nullptr);
            // A click near the top left corner of the viewport puts the focus into the field.
            QTest::mouseClick(notes->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
            ASSERT_TRUE(notes->hasFocus());
            const QString shown = notes->toPlainText();

            // Tab must move the focus on without adding a character to the text shown.
            QTest::keyClick(notes, Qt::Key_Tab);

            EXPECT_FALSE(notes->hasFocus());
            EXPECT_EQ(notes->toPlainText(), shown);
            // Leaving the field keeps what it holds: the editor's OK in the task, the pane in the database.
            if (editor) {
                QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("CmdOK")), Qt::LeftButton);
                EXPECT_EQ(task->Notes, stored);
            } else {
                // Clicking another row takes the pane away from the task, and its stored notes
                // must be unchanged.
                ClickRow(QStringLiteral("Buy milk"));
                EXPECT_EQ(Stored(id)->Notes, stored);
            }
            Form.reset();
        }
    }
}

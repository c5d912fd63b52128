/*
 * Tests of the main window's commands that open dialogs or act on the whole list. Each test starts
 * the form through the fixture with changed settings, triggers an action by its object name and
 * answers the modal dialog it opens through a callback. It then checks the settings the form holds
 * (Held()), the shown titles, page captions, status texts, action states and what reached the
 * database or a file. Run<T> tells whether a dialog of that type opened. Message boxes, the
 * save-file chooser, help and URL opening are replaced for the test's length, so nothing real is
 * shown or opened.
 */
#include "dialogs/FilterDialog.h"
#include "dialogs/LookupItemDialog.h"
#include "dialogs/LookupListDialog.h"
#include "dialogs/PrintWizard.h"
#include "dialogs/ReportPrinters.h"
#include "dialogs/SortDialog.h"
#include "library/ui/HelpContext.h"
#include "library/ui/ListBoxHelpers.h"
#include "library/ui/ShellOpen.h"
#include "mainwindow/SaveFileChooser.h"
#include "tests/mainwindow/DialogCommandsFixture.h"
#include "tests/support/QStringPrinter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

// Adds Restart for tests that loop over cases, where each case needs a start of its own rather
// than the last case's changed lists and pages.
class DialogCommands : public DialogCommandsFixture {
protected:
    // Starts again on a fresh database with other settings.
    void Restart(const std::function<void(TTdAppOptions&)>& change)
    {
        // The form goes first, so nothing of the old start still holds the database files when
        // they are removed, and the next start sees none of the last case's changes.
        Form.reset();
        for (const char* name : DbFile::All)
            QFile::remove(DocumentsFolder + QLatin1String(name));
        StartWith(change);
    }
};

// The answer for the filter dialog; with ok false it closes on Cancel, so a test can check that
// Cancel leaves FilterNotesMode as it was.
std::function<void(TTdEditFilterDialog&)> NotesFilter(bool ok = true)
{
    return [ok](TTdEditFilterDialog& dialog) {
        Child<QRadioButton>(dialog, "rbNotesMode1").setChecked(true); // with notes
        Click(dialog, ok ? "CmdOK" : "CmdCancel");
    };
}

} // namespace

// SortElement1 = -1 starts unsorted, in load order, so any change in order comes from the dialog
// alone.
TEST_F(DialogCommands, SortTakesTheDialogsLevelsOnOkOnly)
{
    StartWith([](TTdAppOptions& o) { o.SortElement1 = -1; });
    const QStringList loaded = RootTitles();
    ASSERT_EQ(loaded, (QStringList{"Write report", "Buy milk", "Call plumber"}));
    const auto sortByTitle = [](bool ok) {
        return [ok](TTdEditSortDialog& dialog) {
            auto& level1 = Child<QComboBox>(dialog, "cmbSortElement1");
            // The combo's items carry column codes in GVcl::ItemCodeRole, so the Title level is
            // chosen by its code, whatever its text or place in the list.
            level1.setCurrentIndex(level1.findData(TodoColumn::Title, GVcl::ItemCodeRole));
            Child<QCheckBox>(dialog, "chkSortAsc1").setChecked(true);
            Click(dialog, ok ? "CmdOK" : "CmdCancel");
        };
    };

    // Cancel keeps both the setting and the order of the rows.
    ASSERT_TRUE(Run<TTdEditSortDialog>("acSortTodo", sortByTitle(false)));
    EXPECT_EQ(Held().SortElement1, -1);
    EXPECT_EQ(RootTitles(), loaded);

    // OK stores Title as the first level and sorts ascending: Buy milk, Call plumber, Write
    // report.
    ASSERT_TRUE(Run<TTdEditSortDialog>("acSortTodo", sortByTitle(true)));
    EXPECT_EQ(Held().SortElement1, TodoColumn::Title);
    EXPECT_EQ(RootTitles(), (QStringList{"Buy milk", "Call plumber", "Write report"}));
}

TEST_F(DialogCommands, EditingTheFilterWhileItIsOnShowsItAtOnceAndAnEmptyOneSwitchesOff)
{
    // Filter on with the flag set to NotSet, grouped by category and showing page 1, so only Write
    // report shows at the start.
    StartWith([](TTdAppOptions& o) {
        o.FilterOn = true;
        o.FilterFlagMode = TdFilterMode::NotSet;
        o.QuickFilterMode = GroupMode::Category;
        o.CurrentTabIndex = 1;
    });
    ASSERT_EQ(ShownTitles(), (QStringList{"Write report"}));
    Select(QStringLiteral("Write report"));

    // Cancel: the notes mode stays Any and the captions still count two and one.
    ASSERT_TRUE(Run<TTdEditFilterDialog>("acEditTodoFilter", NotesFilter(false)));
    EXPECT_EQ(Held().FilterNotesMode, TdFilterMode::Any);
    EXPECT_EQ(TabCaptions(), (QStringList{"Home (2)", "Work (1)"}));

    // Write report has notes and no flag; Home holds no task with notes.
    ASSERT_TRUE(Run<TTdEditFilterDialog>("acEditTodoFilter", NotesFilter()));
    EXPECT_EQ(Held().FilterNotesMode, TdFilterMode::Set);
    EXPECT_TRUE(Held().FilterOn);
    EXPECT_EQ(TabCaptions(), (QStringList{"Work (1)"}));
    EXPECT_EQ(ShownTitles(), (QStringList{"Write report"}));
    EXPECT_EQ(SelectedTitle(), QStringLiteral("Write report"));
    // One task shown out of the four the program holds.
    EXPECT_EQ(Form->StatusText(1), QStringLiteral("Tasks: 1/4"));
    EXPECT_EQ(Form->StatusText(2), QStringLiteral("Filter is ON"));

    // Reset then OK leaves nothing defined, so the filter switches off and the switch cannot be
    // turned on again; both pages count every task again and the filter status goes blank.
    ASSERT_TRUE(Run<TTdEditFilterDialog>("acEditTodoFilter", [](TTdEditFilterDialog& dialog) {
        Click(dialog, "CmdReset");
        Click(dialog, "CmdOK");
    }));
    EXPECT_FALSE(Held().FilterOn);
    EXPECT_FALSE(Held().FilterDefined());
    QAction& filterSwitch = Action("acFilterOnOff");
    EXPECT_EQ(filterSwitch.text(), QStringLiteral("F&ilter is OFF"));
    EXPECT_FALSE(filterSwitch.isChecked());
    EXPECT_FALSE(filterSwitch.isEnabled());
    EXPECT_EQ(TabCaptions(), (QStringList{"Home (2)", "Work (2)"}));
    EXPECT_EQ(Form->StatusText(2), QString());
}

TEST_F(DialogCommands, AFilterEditedWhileOffStaysOffUntilTheSwitchTurnsItOn)
{
    // Every page stays, so the page shown stays the same.
    StartWith([](TTdAppOptions& o) {
        // HideZeroTabs false keeps the empty "-- unknown --" page, so CurrentTabIndex 2 is Work
        // and stays so when counts drop to zero.
        o.QuickFilterMode = GroupMode::Category;
        o.HideZeroTabs = false;
        o.CurrentTabIndex = 2;
    });
    const QStringList allWork = ShownTitles();
    ASSERT_EQ(allWork, (QStringList{"Write report", "Collect figures"}));
    // No filter is defined yet, so there is nothing for the switch to turn on.
    EXPECT_FALSE(Action("acFilterOnOff").isEnabled());
    Select(QStringLiteral("Write report"));

    // OK defines a filter but leaves it off: the list, selection and counts stay, and only the
    // switch becomes usable.
    ASSERT_TRUE(Run<TTdEditFilterDialog>("acEditTodoFilter", NotesFilter()));
    EXPECT_FALSE(Held().FilterOn);
    EXPECT_EQ(ShownTitles(), allWork);
    EXPECT_EQ(SelectedTitle(), QStringLiteral("Write report"));
    EXPECT_EQ(TabCaptions(), (QStringList{"-- unknown -- (0)", "Home (2)", "Work (2)"}));
    EXPECT_TRUE(Action("acFilterOnOff").isEnabled());

    // Turning it on recounts the pages (Home 2 to 0, Work 2 to 1) and keeps the current task, and
    // no busy cursor is left set afterwards.
    Action("acFilterOnOff").trigger();
    EXPECT_TRUE(Held().FilterOn);
    EXPECT_TRUE(Action("acFilterOnOff").isChecked());
    EXPECT_EQ(Action("acFilterOnOff").text(), QStringLiteral("F&ilter is ON"));
    EXPECT_EQ(TabCaptions(), (QStringList{"-- unknown -- (0)", "Home (0)", "Work (1)"}));
    EXPECT_EQ(ShownTitles(), (QStringList{"Write report"}));
    EXPECT_EQ(SelectedTitle(), QStringLiteral("Write report"));
    EXPECT_EQ(Form->StatusText(2), QStringLiteral("Filter is ON"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The second trigger turns it off and the whole page shows again.
    Action("acFilterOnOff").trigger();
    EXPECT_FALSE(Held().FilterOn);
    EXPECT_EQ(ShownTitles(), allWork);
    EXPECT_EQ(SelectedTitle(), QStringLiteral("Write report"));
    EXPECT_EQ(Form->StatusText(2), QString());
}

TEST_F(DialogCommands, CommandsStoreATitleBeingEditedInPlaceAndThenAct)
{
    // A notes filter is defined at start so that acFilterOnOff is enabled and has something to
    // toggle.
    StartWith([](TTdAppOptions& o) { o.FilterNotesMode = TdFilterMode::Set; });
    Form->show();
    TTodo* const milk = Task(QStringLiteral("Buy milk"));
    for (const char* command :
         {"acFilterOnOff", "acSortTodo", "acEditTodoFilter", "acEditTodoOptions", "acFilePrint", "acEditStatus"}) {
        SCOPED_TRACE(command);
        Form->Tree()->SelectTodo(milk);
        const QString typed = QStringLiteral("Buy milk for ") + QLatin1String(command);
        ASSERT_NE(EditTitleInPlace(*Form->Tree(), milk, typed), nullptr);
        // Read before the command, so the switch's toggle can be checked in the pass that runs it.
        const bool filterOn = Held().FilterOn;

        // The title is stored by the time the dialog shows the tasks.
        QString titleWhenOpened;
        const bool opened = Run<QDialog>(command, [&](QDialog& dialog) {
            titleWhenOpened = milk->Title;
            dialog.reject();
        });
        // The switch opens no dialog, so Run reports false; it must still have stored the typed
        // title and toggled the filter.
        if (QLatin1String(command) == QLatin1String("acFilterOnOff")) {
            EXPECT_FALSE(opened);
            EXPECT_NE(Held().FilterOn, filterOn);
        } else {
            EXPECT_TRUE(opened);
            EXPECT_EQ(titleWhenOpened, typed);
        }
        // Every command closes the in-place editor as well as storing its text.
        EXPECT_EQ(Form->Tree()->InPlaceEditor(), nullptr);
        EXPECT_EQ(milk->Title, typed);
    }
    // Read from the database, so the last typed title reached the store and not only the task in
    // memory.
    EXPECT_EQ(StoredTask(milk->ID)->Title, QStringLiteral("Buy milk for acEditStatus"));
}

TEST_F(DialogCommands, DeletingACategoryRebuildsThePagesAndStoresTheCleanedFilterAndDefault)
{
    // Work is named three times: the default category, the filter's included categories and Write
    // report's category.
    StartWith([](TTdAppOptions& o) {
        o.QuickFilterMode = GroupMode::Category;
        o.DefaultCategoryIndex = FixtureID::Work;
        o.FilterCategoryIncl = {FixtureID::Work};
    });
    ASSERT_EQ(TabCaptions(), (QStringList{"Home (2)", "Work (2)"}));
    const std::int32_t reportID = Task(QStringLiteral("Write report"))->ID;
    // Yes answers every confirmation the delete asks, and each request is kept in Boxes.
    const TScopedMessageBoxFunction yes([this](const TMessageRequest& request) {
        Boxes.push_back(request);
        return QMessageBox::Yes;
    });

    ASSERT_TRUE(Run<TTdEditAuxDialog>("acEditCategory", [](TTdEditAuxDialog& dialog) {
        auto& list = Child<QListWidget>(dialog, "FGlyphList");
        list.setCurrentItem(list.findItems(QStringLiteral("Work"), Qt::MatchExactly).value(0));
        Click(dialog, "CmdDelete");
        Click(dialog, "CmdClose");
    }));
    // Work's two tasks move to the "-- unknown --" page.
    EXPECT_EQ(TabCaptions(), (QStringList{"-- unknown -- (2)", "Home (2)"}));
    EXPECT_EQ(Held().DefaultCategoryIndex, UnknownLookupID);
    EXPECT_TRUE(Held().FilterCategoryIncl.empty());

    // The form is dropped before reading, so the settings file and the database are checked as
    // stored.
    Form.reset();
    const TTdAppOptions stored = ReadSettings();
    EXPECT_EQ(stored.DefaultCategoryIndex, UnknownLookupID);
    EXPECT_TRUE(stored.FilterCategoryIncl.empty());
    TNexusDbHandler db(DocumentsFolder);
    TTodoHandler todos(db);
    todos.LoadAll();
    EXPECT_EQ(todos.List().FindByID(reportID)->CatID, UnknownLookupID);
}

TEST_F(DialogCommands, DeletingATypeTheFilterNamedFiltersEveryRowAgain)
{
    StartWith([](TTdAppOptions& o) {
        o.FilterOn = true;
        // The filter names only the type 12, so only one row passes.
        o.FilterType = {12}; // "Write"
    });
    ASSERT_EQ(ShownTitles(), (QStringList{"Write report"}));
    const TScopedMessageBoxFunction yes([](const TMessageRequest&) { return QMessageBox::Yes; });

    ASSERT_TRUE(Run<TTdEditAuxDialog>("acEditType", [](TTdEditAuxDialog& dialog) {
        auto& list = Child<QListWidget>(dialog, "FGlyphList");
        list.setCurrentItem(list.findItems(QStringLiteral("Write"), Qt::MatchExactly).value(0));
        Click(dialog, "CmdDelete");
        Click(dialog, "CmdClose");
    }));
    // Deleting the type takes it out of the filter, which then names nothing, so every task shows.
    EXPECT_TRUE(Held().FilterType.empty());
    EXPECT_EQ(ShownTitles(), (QStringList{"Buy milk", "Call plumber", "Write report", "Collect figures"}));
    EXPECT_FALSE(Action("acFilterOnOff").isEnabled()) << "nothing is left to filter by";
}

TEST_F(DialogCommands, ALookupListChangeRebuildsThePagesWhereTheGroupingShowsIt)
{
    struct Case {
        const char* Command;
        std::int32_t Mode;
        bool AddItem;
        // Whether the pages are built again.
        bool Rebuilt;
        bool NewPage;
    };
    // For example, acEditStatus while grouped by category adds Zed, yet the pages are not rebuilt
    // and no Zed page appears.
    const Case cases[] = {
        {"acEditCategory", GroupMode::Status, true, true, false},
        {"acEditCategory", GroupMode::Category, false, false, false},
        {"acEditStatus", GroupMode::Status, true, true, true},
        {"acEditStatus", GroupMode::Category, true, false, false},
        {"acEditResource", GroupMode::Resource, true, true, true},
        {"acEditResource", GroupMode::Type, true, false, false},
        {"acEditType", GroupMode::Type, true, true, true},
        {"acEditPriorities", GroupMode::Priority, true, true, true},
        {"acEditPriorities", GroupMode::Category, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Command << " in mode " << c.Mode);
        Restart([&c](TTdAppOptions& o) {
            o.QuickFilterMode = c.Mode;
            // The "All" page shows every task, and a new item gets its page at once.
            o.ExtraAllTab = true;
            o.HideZeroTabs = false;
        });
        // The first shown title is used so the selection check works whatever the grouping puts
        // first.
        const QString first = ShownTitles().value(0);
        Select(first);
        ASSERT_EQ(SelectedTitle(), first);
        const QStringList pages = TabCaptions();

        ASSERT_TRUE(Run<TTdEditAuxDialog>(c.Command, [&c](TTdEditAuxDialog& dialog) {
            if (c.AddItem) {
                // CmdAdd opens a second modal dialog; this answers it with the name Zed, and
                // Answered() confirms it opened.
                const TModalAnswer<TAddAuxDialog> item([](TAddAuxDialog& add) {
                    Child<QLineEdit>(add, "txtCategory").setText(QStringLiteral("Zed"));
                    Click(add, "CmdOK");
                });
                Click(dialog, "CmdAdd");
                EXPECT_TRUE(item.Answered());
            }
            Click(dialog, "CmdClose");
        }));
        // Rebuilt pages or not, the task that was current stays current.
        EXPECT_EQ(SelectedTitle(), first);
        EXPECT_EQ(TabCaptions().contains(QStringLiteral("Zed (0)")), c.NewPage);
        // Rebuilt pages are checked only through NewPage, since their captions can differ from
        // before.
        if (!c.Rebuilt) {
            EXPECT_EQ(TabCaptions(), pages);
        }
    }
}

TEST_F(DialogCommands, PrintKeepsTheWizardsSettingsOnCloseOnly)
{
    StartWith([](TTdAppOptions& o) { o.PrinterName = QLatin1String(PdfPrinterName); });
    // The wizard is left through the button given, after landscape is chosen.
    const auto landscape = [](const char* button) {
        return [button](TPrintWizardDialog& wizard) {
            Child<QRadioButton>(wizard, "rbLandscape").click();
            Click(wizard, button);
        };
    };

    // Cancel drops the wizard's choice: Orientation stays 0 (portrait).
    ASSERT_TRUE(Run<TPrintWizardDialog>("acFilePrint", landscape("CmdCancel")));
    EXPECT_EQ(Held().Orientation, 0);

    // Close keeps landscape as 1 and leaves the PDF printer as the held printer.
    ASSERT_TRUE(Run<TPrintWizardDialog>("acFilePrint", landscape("CmdClose")));
    EXPECT_EQ(Held().Orientation, 1);
    EXPECT_EQ(Held().PrinterName, QLatin1String(PdfPrinterName));
}

TEST_F(DialogCommands, ExportWritesEveryTaskAndOffersTheLastExportNextTime)
{
    // With no export path yet, the first request offers the documents folder and no file name.
    StartWith([](TTdAppOptions& o) { o.ExportPath.clear(); });
    QTemporaryDir target;
    std::vector<TSaveFileRequest> requests;
    QString answer;
    // An empty answer counts as a cancelled chooser; the test sets answer before each trigger.
    const TScopedSaveFileChooser chooser([&](const TSaveFileRequest& request) {
        requests.push_back(request);
        return answer;
    });

    // Cancelled: nothing is written or remembered.
    Action("acFileExport").trigger();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Directory, DocumentsFolder);
    EXPECT_EQ(requests[0].FileName, QString());
    EXPECT_EQ(requests[0].Filter, QStringLiteral("Text files (*.txt)"));
    EXPECT_EQ(requests[0].DefaultSuffix, QStringLiteral("txt"));
    EXPECT_EQ(Held().ExportPath, QString());

    // The second request writes; the file holds a header line and one line per task, each ending
    // in CRLF, so five line ends for the four tasks.
    answer = target.filePath(QStringLiteral("tasks.txt"));
    Action("acFileExport").trigger();
    EXPECT_EQ(Held().ExportPath, answer);
    QFile written(answer);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    EXPECT_TRUE(text.startsWith("\"ID\";")) << text.left(40).constData();
    EXPECT_EQ(text.count("\r\n"), 5) << "a header and the four tasks";
    for (const char* title : {"Write report", "Collect figures", "Buy milk", "Call plumber"})
        EXPECT_TRUE(text.contains(title)) << title;

    // The third request offers the folder and name of the file just written.
    Action("acFileExport").trigger();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].Directory, target.path());
    EXPECT_EQ(requests[2].FileName, QStringLiteral("tasks.txt"));
    EXPECT_TRUE(Boxes.empty());

    // A file that cannot be written is reported and the old export stays whole.
    const QString lastWritten = answer;
    // A folder that does not exist makes the write fail: one critical box naming the file, no file
    // made and no busy cursor left set.
    answer = target.filePath(QStringLiteral("missing/tasks.txt"));
    Action("acFileExport").trigger();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Icon, QMessageBox::Critical);
    EXPECT_TRUE(Boxes[0].Text.contains(QStringLiteral("tasks.txt"))) << Boxes[0].Text;
    EXPECT_FALSE(QFile::exists(answer));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The next export starts from the last file written, not the failed one.
    EXPECT_EQ(Held().ExportPath, lastWritten);
    // Requests so far: cancelled, written, offered, failed, and this cancelled fifth one at index
    // 4.
    answer.clear();
    Action("acFileExport").trigger();
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[4].Directory, target.path());
}

// The export writes every task the program holds, templates too, whatever
// the list shows: the filter, the grouping and its page, hidden templates
// and closed branches play no part.
TEST_F(DialogCommands, ExportWritesEveryTaskWhateverTheListShows)
{
    StartWith();
    TTodoHandler& todos = *Form->TodoApp()->FTodos;
    // A template added through the handler, so the program holds five tasks while the tree may
    // hide some of them.
    TTodo* const plants = todos.NewTodo();
    plants->Title = QStringLiteral("Water plants");
    plants->SetIsTemplate(true);
    todos.DbInsert(*plants, QLatin1String(TodoTable::Live), true);
    const QStringList everyTitle{"Write report", "Collect figures", "Buy milk", "Call plumber", "Water plants"};
    QTemporaryDir target;
    const QString fileName = target.filePath(QStringLiteral("tasks.txt"));
    const TScopedSaveFileChooser chooser([&fileName](const TSaveFileRequest&) { return fileName; });

    struct Case {
        const char* name;
        std::function<void(TTdAppOptions&)> change;
    };
    const Case cases[] = {
        {"the filter letting only open tasks through",
         [](TTdAppOptions& o) {
             o.FilterOn = true;
             o.FilterStatus = {TodoStatus::Created, TodoStatus::Open};
         }},
        {"grouped by category, on one page",
         [](TTdAppOptions& o) {
             o.QuickFilterMode = GroupMode::Category;
             o.CurrentTabIndex = 1;
         }},
        {"templates hidden", [](TTdAppOptions& o) { o.ViewTemplates = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Kept and restored after each case, so the cases do not stack their settings.
        const TTdAppOptions before = Held();
        c.change(Held());
        // BuildTabs applies the changed settings to the list before it is checked.
        Form->BuildTabs();
        // A closed branch is added to each case as well.
        Form->Tree()->collapse(Form->Tree()->Model().IndexOfTodo(Task(QStringLiteral("Write report"))));
        // Guards that the case really hides something, or the check below would prove nothing.
        ASSERT_LT(ShownTitles().size(), everyTitle.size()) << "the list shows fewer tasks";

        Action("acFileExport").trigger();
        QFile written(fileName);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray text = written.readAll();
        // Five tasks give six line ends, the header's included.
        EXPECT_EQ(text.count("\r\n"), everyTitle.size() + 1) << "a header and every task";
        for (const QString& title : everyTitle)
            EXPECT_TRUE(text.contains(title.toUtf8())) << title;

        Held() = before;
        Form->BuildTabs();
    }
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(DialogCommands, HelpContentsOpenTopicOneAndTheWebLinkOpensTheMakersSite)
{
    StartWith();
    std::vector<int> contexts;
    // Both hooks capture local vectors by reference, so they are cleared before the checks, and no
    // failed expectation can leave them set after the vectors are gone.
    SetHelpHandler([&contexts](int context) { contexts.push_back(context); });
    std::vector<QUrl> opened;
    ShellOpenPlatform::setUrlOpener([&opened](const QUrl& url) {
        opened.push_back(url);
        return true;
    });

    Action("acHelpContents").trigger();
    Action("acWebLink").trigger();
    SetHelpHandler({});
    ShellOpenPlatform::setUrlOpener({});

    // Help Contents asks for the form's own help context once.
    EXPECT_THAT(contexts, ElementsAre(TTodoMainForm::HelpContext));
    // The web link opens one https address.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].scheme(), QStringLiteral("https"));
    EXPECT_TRUE(opened[0].host().contains(QStringLiteral("dunmoor"))) << opened[0].toString().toStdString();
    EXPECT_EQ(Action("acWebLink").text(), QStringLiteral("Visit Dunmoor on the Internet"));
}

TEST_F(DialogCommands, ActionStatesFollowTheFieldsInUseAndTheFilter)
{
    struct Case {
        bool UseFields;
        bool FilterDefined;
    };
    // Two cases: every optional field in use with no filter, and none in use with a notes filter
    // defined.
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message() << "fields " << c.UseFields << ", filter " << c.FilterDefined);
        Restart([&c](TTdAppOptions& o) {
            // The chained assignment turns all four optional fields on or off together.
            o.UseCategory = o.UseResource = o.UseType = o.UsePriority = c.UseFields;
            o.FilterNotesMode = c.FilterDefined ? TdFilterMode::Set : TdFilterMode::Any;
        });
        // These actions do not depend on the optional fields or the filter, so they stay shown and
        // enabled in both cases.
        for (const char* name : {"acSortTodo", "acEditTodoFilter", "acEditTodoOptions", "acFilePrint", "acFileExport",
                                 "acHelpContents", "acWebLink", "acEditStatus"}) {
            EXPECT_TRUE(Action(name).isEnabled()) << name;
            EXPECT_TRUE(Action(name).isVisible()) << name;
        }
        // A hidden action is never enabled.
        for (const char* name : {"acEditCategory", "acEditResource", "acEditType", "acEditPriorities"}) {
            EXPECT_EQ(Action(name).isVisible(), c.UseFields) << name;
            EXPECT_EQ(Action(name).isEnabled(), c.UseFields) << name;
        }
        // The switch can be used only when a filter is defined.
        EXPECT_EQ(Action("acFilterOnOff").isEnabled(), c.FilterDefined);
    }
}

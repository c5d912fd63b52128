/*
 * Tests the options dialog with GoogleTest and Qt Test: how an options record goes in, how the
 * controls show it, how it is edited and how it comes back out. A fixture starts an application
 * object with one category, one resource, one type and three tasks. Each test then either shows
 * the dialog modelessly through Show, clicks controls and reads GetOptions, or runs
 * ExecuteTdOptionDialog with a ModalDriver whose callback gets the dialog while it is open. Small
 * helpers build toolbar arrays, print column arrays and sort levels, so each expected record is
 * the stored record plus the changes its case names. Scoped pickers and ChooserRecorder stand in
 * for the font, colour, folder, file and message dialogs.
 */
#include "dialogs/OptionsDialog.h"

#include "data/NexusDbHandler.h"
#include "data/TodoList.h"
#include "dialogs/OptionsDialogChoosers.h"
#include "dialogs/OptionsDialogPurge.h"
#include "dialogs/OptionsDialogSampleTree.h"
#include "dialogs/OptionsDialogWidgets.h"
#include "library/core/Clock.h"
#include "library/core/Folders.h"
#include "library/ui/ColorConvert.h"
#include "library/ui/ColorDialog.h"
#include "library/ui/CommonModule.h"
#include "library/ui/GFont.h"
#include "library/ui/GlyphListBox.h"
#include "library/ui/ListBoxHelpers.h"
#include "library/ui/SpeechVoice.h"
#include "tests/data/AppHandlerTestSupport.h"
#include "tests/dialogs/LookupDialogTestSupport.h"
#include "tests/support/LayoutFaults.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/TestDates.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace {

// Typed shorthands that pass the widget and an object name to Child with the control kind fixed,
// so each check reads as kind plus name. The last four also fix the name, because the tests reach
// only one page control, two toolbar lists and one sample tree.
QCheckBox& Box(const QWidget& d, const char* name) { return Child<QCheckBox>(d, name); }
QLineEdit& Edit(const QWidget& d, const char* name) { return Child<QLineEdit>(d, name); }
QComboBox& List(const QWidget& d, const char* name) { return Child<QComboBox>(d, name); }
TUpDownEdit& Spin(const QWidget& d, const char* name) { return Child<TUpDownEdit>(d, name); }
QRadioButton& Radio(const QWidget& d, const char* name) { return Child<QRadioButton>(d, name); }
QTabWidget& Pages(const QWidget& d) { return Child<QTabWidget>(d, "PageControl"); }
TGlyphListBox& AllButtons(const QWidget& d) { return Child<TGlyphListBox>(d, "FAllButtons"); }
TGlyphListBox& SelButtons(const QWidget& d) { return Child<TGlyphListBox>(d, "FSelButtons"); }
TOptionsSampleTree& Sample(const QWidget& d) { return Child<TOptionsSampleTree>(d, "VTree"); }

// Collects the text of each row in row order, so a list's whole contents can be matched at once
// with ElementsAre or compared as a QStringList.
QStringList Entries(const QListWidget& list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts << list.item(row)->text();
    return texts;
}

// The current entry's text, "<none>" without one.
QString Current(const QListWidget& list)
{
    // Tests call this after select, deselect or hide to learn which entry the dialog left current.
    // A null current item is reported instead of dereferenced.
    return list.currentItem() ? list.currentItem()->text() : QStringLiteral("<none>");
}

// Fills the toolbar array from the front in list order. Slots past the list stay zero from
// value-initialisation, which is how an unused slot compares in the expected records.
TToolBarButtons Buttons(std::initializer_list<std::int32_t> codes)
{
    TToolBarButtons buttons{};
    std::copy(codes.begin(), codes.end(), buttons.begin());
    return buttons;
}

// The same for print columns. PrintColumns({16, 12, 5}) puts 16, 12 and 5 in the first three
// places and zero after them, the shape of a print list that has been closed up.
TPrintColumns PrintColumns(std::initializer_list<int> codes)
{
    TPrintColumns columns{};
    std::copy(codes.begin(), codes.end(), columns.begin());
    return columns;
}

// Every print column code once, in code order.
TPrintColumns AllPrintColumns()
{
    // Code c goes to index c - 1, so code 1 leads and the codes ascend with no gap.
    TPrintColumns columns{};
    for (int code = 1; code <= PrintColumnCount; ++code)
        columns[code - 1] = std::uint8_t(code);
    return columns;
}

// The list without the codes, closed up.
TPrintColumns AllPrintColumnsBut(std::initializer_list<int> removed)
{
    // place advances only for kept codes. AllPrintColumnsBut({3, 4}) gives 1, 2, 5, 6 and so on,
    // with the freed places at the end left zero, which is what a removal followed by closing up
    // should leave.
    TPrintColumns columns{};
    int place = 0;
    for (int code = 1; code <= PrintColumnCount; ++code)
        if (std::find(removed.begin(), removed.end(), code) == removed.end())
            columns[place++] = std::uint8_t(code);
    return columns;
}

// Sets all three sort levels and their directions; -1 as a column marks an empty level. Purge
// cases pass false for every direction, so a level the purge empties shows up by turning
// ascending.
void SetLevels(TTdAppOptions& o, std::int8_t column1, std::int8_t column2, std::int8_t column3, bool asc1 = true,
               bool asc2 = true, bool asc3 = true)
{
    o.SortElement1 = column1;
    o.SortElement2 = column2;
    o.SortElement3 = column3;
    o.SortAsc1 = asc1;
    o.SortAsc2 = asc2;
    o.SortAsc3 = asc3;
}

// The columns of the three sort levels, directions left alone.
void SetColumns(TTdAppOptions& o, std::int8_t column1, std::int8_t column2, std::int8_t column3)
{
    // Used inside purge expectations, where SetLevels has already set the directions and the test
    // loop fixes up the emptied levels afterwards.
    o.SortElement1 = column1;
    o.SortElement2 = column2;
    o.SortElement3 = column3;
}

std::vector<int> Levels(const TTdAppOptions& o)
{
    // Returns the three columns as a vector, so EXPECT_EQ prints each level when they differ,
    // instead of the single bool a whole-record comparison gives.
    return {o.SortElement1, o.SortElement2, o.SortElement3};
}

// Answers the dialog's message box, folder browser and file chooser in place
// of the user while it lives, recording what they were asked.
class ChooserRecorder {
public:
    // Gives the scope three lambdas that capture this. Messages are logged as they come. Folder
    // and file requests are logged as their two strings joined by a bar, and then the matching
    // answer is returned. An empty answer is how a test makes a chooser come back with nothing.
    ChooserRecorder()
        : m_scope({
              .ShowMessage = [this](QWidget*, const QString& text) { Messages.push_back(text); },
              .ChooseFolder =
                  [this](QWidget*, const QString& prompt, const QString& start) {
                      // For example, a request for a backup folder starting at /data/backup/ logs
                      // "Select a backup folder|/data/backup/".
                      FolderRequests.push_back(prompt + QLatin1Char('|') + start);
                      return FolderAnswer;
                  },
              .ChooseFile =
                  [this](QWidget*, const QString& fileName, const QString& filter) {
                      FileRequests.push_back(fileName + QLatin1Char('|') + filter);
                      return FileAnswer;
                  },
          })
    {
    }

    // Read when each call is made, so a test can set or reset an answer between two clicks and
    // steer each chooser call in turn.
    std::optional<QString> FolderAnswer;
    std::optional<QString> FileAnswer;
    // Each log keeps call order and is checked with ElementsAre after the clicks.
    std::vector<QString> Messages;
    std::vector<QString> FolderRequests;
    std::vector<QString> FileRequests;

private:
    // Declared after the answers and logs, so it is built after them and destroyed before them;
    // the lambdas it holds read those members and never outlive them.
    TScopedOptionsDialogChoosers m_scope;
};

// A voice that says nothing.
class SilentVoice : public TSapiVoice {
public:
    // Saying nothing leaves a voice object in place without any sound. Having a voice in scope is
    // what enables the speech reminder box.
    void Say(const QString&) override {}
};

// A started application object with a category, a resource, a type and
// three tasks whose due and reminder dates give the purge its bounds.
class OptionsDialog : public testing::Test {
protected:
    // Members are built before this body runs: the image module, no voice, a pinned clock,
    // folders, host and services. The body then creates the application on the host and services
    // and adds one lookup of each kind.
    OptionsDialog()
    {
        Host.Program = Folders.Program();
        App = TTodoAppHandler::Create(Host, Services.Services());
        // Keeps the IDs that Add returns, because defaults and filters hold IDs and the tests must
        // not assume any particular value.
        Work = App->Categories->Add(QStringLiteral("Work"), 9).ID;
        Anna = App->Resources->Add(QStringLiteral("Anna"), 0).ID;
        Errand = App->Types->Add(QStringLiteral("Errand"), 40).ID;
        // Of the three due times these are the middle, the earliest and the latest, and the
        // reminders follow the same pattern. A purge that clears a date filter resets its bounds
        // to the earliest and latest of them, as the due and reminder purge cases expect.
        AddTask(At(2026, 4, 1, 12), At(2026, 3, 30, 8));
        AddTask(At(2026, 2, 14, 18), At(2026, 2, 10, 9));
        AddTask(At(2026, 5, 31, 9), At(2026, 5, 1, 7));
    }

    // The title, due and reminder are set before DbInsert and Reindex, so both the stored row and
    // the list's index see the final times.
    void AddTask(TDateTime due, TDateTime reminder)
    {
        TTodo& task = *App->FTodos->List().AddNew();
        task.Title = QStringLiteral("task");
        task.Due = due;
        task.Reminder = reminder;
        App->FTodos->DbInsert(task, QLatin1String(TodoTable::Live), true);
        App->FTodos->List().Reindex(task);
    }

    // The application's settings: the defaults with its folders.
    TTdAppOptions Stored() const
    {
        // Returned by value, so each case edits its own copy and can still compare against a fresh
        // one.
        TTdAppOptions options;
        App->GetOptions(options);
        return options;
    }

    // Every task field in use, and filter lists, sort levels and print
    // columns that a purge would take something out of.
    TTdAppOptions Everything() const
    {
        // The filter sets hold one or two entries each, with Work and Anna by their IDs, and the
        // date bounds differ from the span of the tasks. Clearing a list or resetting a bound is
        // therefore visible in the result.
        TTdAppOptions o = Stored();
        o.UseGreenFlag = o.UseBlueFlag = true;
        o.FilterStatus = {2, 3};
        o.FilterPriority = {4};
        o.FilterType = {1};
        o.FilterCategoryIncl = {std::uint32_t(Work)};
        o.FilterCategoryExcl = {1};
        o.FilterResourceIncl = {std::uint32_t(Anna)};
        o.FilterResourceExcl = {1};
        o.FilterDueDates = o.FilterReminderDates = true;
        o.FilterDueFirst = At(2026, 1, 1);
        o.FilterDueLast = At(2026, 12, 31);
        o.FilterReminderFirst = At(2026, 2, 1);
        o.FilterReminderLast = At(2026, 11, 30);
        o.FilterFlagMode = o.FilterGreenFlagMode = o.FilterBlueFlagMode = TdFilterMode::Set;
        o.FilterNotesMode = TdFilterMode::NotSet;
        // Every code is listed, so whichever field a case switches off has print columns to lose.
        o.PrintColumn = AllPrintColumns();
        return o;
    }

    // A record in which every setting the dialog shows differs from its
    // default, as do the ones it only hands back.
    TTdAppOptions EverySettingChanged() const
    {
        // Used twice: to check that the controls show each stored value, and that OK with no edits
        // hands each one back unchanged.
        TTdAppOptions o = Everything();
        // General
        o.UseSystemTray = o.MinimizeOnStart = o.AutoStart = o.TrayClickRestores = true;
        o.MenuXPStyle = o.MenuShadows = o.AlwaysCapitalizeFirst = false;
        o.SpecialDbLocation = true;
        o.DatabaseFolder = QStringLiteral("/data/tasks/");
        o.AutoBackup = false;
        o.BackupFolder = QStringLiteral("/data/backup/");
        // The backup time is stored as text, and the auto backup box shows it as given in its
        // caption.
        o.LastBackup = QStringLiteral("3/9/2026 8:15");
        o.ConfirmExit = true;
        o.ConfirmDelete = o.ConfirmArchive = o.ConfirmUndoDelete = o.ConfirmRestore = false;
        o.ShowNotesInMemo = false;
        o.NotesFont = {QStringLiteral("Liberation Serif"), 11, true, false, true, false, 0x008000};
        o.NotesBkColor = 0xE0F0FF;
        // Toolbar
        o.FlatButtons = o.ButtonText = o.ShowToolTips = false;
        // Four codes in an order unlike the stored one, so both the selection and its order must
        // come back the same.
        o.ToolBarButtons = Buttons({17, 5, 9, 1});
        // Tab Filter
        o.QuickFilterMode = GroupMode::DueWeek;
        o.TabPosition = 0;
        o.MultiTabLines = o.ExtraAllTab = true;
        o.TabHotTrack = o.ShowNumbersOnTabs = o.HideZeroTabs = o.UseImagesOnTabs = false;
        // Fields
        o.DisplayDone = false;
        o.DisplayID = o.DisplayNotes = o.DisplayPercent = true;
        o.DisplayDTCreated = o.DisplayDTCreatedTime = o.DisplayDTChanged = o.DisplayDTChangedTime = true;
        o.DisplayDTDueTime = o.DisplayDTCompleted = o.DisplayDTCompletedTime = true;
        o.DisplayImageDTReminder = o.DisplayImageAssociation = true;
        o.DisplayTextPriority = false;
        o.DisplayImageStatus = false;
        o.DisplayType = o.DisplayTextType = false;
        o.DisplayFlagged = false;
        o.DisplayGreenFlag = o.DisplayBlueFlag = o.DisplayDaysGone = o.DisplayDaysLeft = o.DisplayRecurring = true;
        // List
        o.CompletedFont = {QStringLiteral("Liberation Sans"), 10, false, true, false, true, 0x404040};
        o.UrgentBkColor = 0x0000C0;
        o.SelectedBkColor = 0x00C0C0;
        o.ColHeaderFont = {QStringLiteral("Liberation Mono"), 9, true, false, false, false, 0x800000};
        o.ShowHorzGridLines = o.DottedGrid = false;
        o.GridColor = 0x00FF00;
        o.HeaderStyle = TOptionsSampleTree::Plates;
        o.HeaderHotTrack = o.ShowSortMarkers = o.HeaderClickSortSaved = false;
        o.AutoFitColumns = o.ShowNotesAsHint = o.InitialExpandHiers = o.AutoFullExpandHier = false;
        o.ShortColumnNames = true;
        // Defaults
        o.DefaultStatus = TodoStatus::Open;
        o.DefaultPriority = 5;
        o.DefaultType = Errand;
        o.DefaultCategoryIndex = Work;
        o.DefaultResourceIndex = Anna;
        o.DefaultDueDateDelta = 12;
        o.DefaultDueHour = 7;
        o.DefaultRedFlag = o.DefaultGreenFlag = o.DefaultBlueFlag = true;
        o.DefaultReminderDateDelta = 4;
        o.DefaultReminderType = 6; // beep and sound
        o.DefaultReminderSoundPath = QStringLiteral("/sounds/bell.wav");
        o.DefaultRepeatReminderInMins = 1500;
        // Handed back as they came
        o.Left = 12;
        o.Top = 34;
        o.Width = 700;
        o.Height = 500;
        o.SplitterPercent = 65;
        o.FirstTime = false;
        o.ExportPath = QStringLiteral("/data/export.csv");
        o.HeaderFieldSize = 12;
        o.ViewTemplates = false;
        o.CurrentTabIndex = 3;
        o.Converted = true;
        o.DefaultReminderActivated = true;
        o.PrinterName = QStringLiteral("Office");
        o.MarginLeft = 15;
        o.AutoSort = true;
        // The first level is descending and the third is empty. With no field switched off, OK
        // must not change the levels or their directions, as the round-trip case checks.
        SetLevels(o, TodoColumn::Due, TodoColumn::Category, -1, false, true, true);
        o.PosTitle = 5;
        o.PosDateTimeCreated = 2;
        o.FilterOn = true;
        return o;
    }

    // Builds the dialog on the fixture's application and shows it modelessly, so a test can click
    // controls and call GetOptions while it stays open; page picks the tab shown first. The
    // unique_ptr destroys it at the end of the case.
    std::unique_ptr<TTdOptionDialog> Show(const TTdAppOptions& options, int page = 0)
    {
        auto dialog = std::make_unique<TTdOptionDialog>(options, *App, page);
        dialog->show();
        return dialog;
    }

    TCommonModule Images;
    // Puts no voice in scope, which is why the speech reminder box starts disabled unless a test
    // installs a voice of its own.
    TSapiVoiceScope NoVoice{nullptr};
    // Pins the clock for every test, so results that depend on the current time do not change with
    // the day the suite runs.
    Clock::Pinned Now{At(2026, 3, 10, 10)};
    AppFolders Folders;
    FakeAppHost Host;
    FakeAppServices Services;
    // Declared after Host and Services, so it is destroyed before the objects it was created on.
    std::unique_ptr<TTodoAppHandler> App;
    // These stay zero until the constructor stores the IDs that Add returns.
    std::int32_t Work = 0, Anna = 0, Errand = 0;
};

// --- loading and saving -------------------------------------------------------

TEST_F(OptionsDialog, OkWithoutChangesHandsBackEveryStoredSetting)
{
    struct Case {
        const char* name;
        TTdAppOptions stored;
    };
    // Category, notes, percent and link are off, and the sort uses title and created, which belong
    // to none of them. OK must hand this record back unchanged, so the purge removes nothing it
    // has no reason to.
    TTdAppOptions fieldsOff = Stored();
    fieldsOff.UseCategory = fieldsOff.DisplayCategory = false;
    fieldsOff.UseNotes = fieldsOff.UsePercent = fieldsOff.UseAssociation = false;
    SetLevels(fieldsOff, TodoColumn::Title, TodoColumn::Created, -1);
    const Case cases[] = {
        {"the application's defaults", Stored()},
        {"every setting changed", EverySettingChanged()},
        {"fields switched off with nothing to purge", fieldsOff},
    };
    for (const Case& c : cases) {
        TTdAppOptions options = c.stored;
        // A page other than the first, so the check below shows that OK hands back the page still
        // shown instead of resetting it.
        int page = TTdOptionDialog::tsList;
        // The callback clicks OK while ExecuteTdOptionDialog is running. The call returns only
        // after that, so the record and page are read afterwards.
        ModalDriver<TTdOptionDialog> driver(
            [](TTdOptionDialog& dialog) { QTest::mouseClick(&Button(dialog, "CmdOK"), Qt::LeftButton); });
        EXPECT_TRUE(ExecuteTdOptionDialog(options, *App, page)) << c.name;
        ASSERT_TRUE(driver.Driven()) << c.name;
        // No cursor override may be seen while the dialog is up; the check after the loop shows
        // none is left set once all three runs end.
        EXPECT_FALSE(driver.CursorWhileUp()) << c.name;
        // Whole-record equality, so any field the dialog drops or alters fails the case, and the
        // case name tells which record it was.
        EXPECT_TRUE(options == c.stored) << c.name;
        EXPECT_EQ(page, TTdOptionDialog::tsList) << c.name;
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(OptionsDialog, ControlsShowTheStoredSettings)
{
    const TTdAppOptions o = EverySettingChanged();
    auto dialog = Show(o);
    EXPECT_EQ(Box(*dialog, "chkAutoBackup").text(), QStringLiteral("Auto backup (last backup: 3/9/2026 8:15)"));
    EXPECT_EQ(Edit(*dialog, "txtDatabaseFolder").text(), QStringLiteral("/data/tasks/"));
    EXPECT_EQ(Edit(*dialog, "txtBackupFolder").text(), QStringLiteral("/data/backup/"));
    // The three lookups show by name although the record holds their IDs.
    EXPECT_EQ(List(*dialog, "cmbDefaultCategory").currentText(), QStringLiteral("Work"));
    EXPECT_EQ(List(*dialog, "cmbDefaultResource").currentText(), QStringLiteral("Anna"));
    EXPECT_EQ(List(*dialog, "cmbDefaultType").currentText(), QStringLiteral("Errand"));
    EXPECT_EQ(List(*dialog, "cmbDefaultStatus").currentText(), QStringLiteral("Open"));
    EXPECT_EQ(List(*dialog, "cmbDefaultPriority").currentText(), QStringLiteral("Urgent"));
    EXPECT_EQ(List(*dialog, "cmbDefaultDueHour").currentText(), QStringLiteral("7"));
    EXPECT_EQ(List(*dialog, "cmbHeaderStyle").currentText(), QStringLiteral("Plates"));
    // The spin boxes show the stored deltas as given; the repeat interval is split across three
    // spins below.
    EXPECT_EQ(Spin(*dialog, "txtDefaultDueDateDelta").value(), 12);
    EXPECT_EQ(Spin(*dialog, "txtReminderDateDelta").value(), 4);
    // 1500 minutes are a day, an hour and no minutes.
    EXPECT_EQ(Spin(*dialog, "txtDays").value(), 1);
    EXPECT_EQ(Spin(*dialog, "txtHours").value(), 1);
    EXPECT_EQ(Spin(*dialog, "txtMinutes").value(), 0);
    EXPECT_TRUE(Box(*dialog, "chkReminderBeep").isChecked());
    EXPECT_TRUE(Box(*dialog, "chkReminderSound").isChecked());
    EXPECT_FALSE(Box(*dialog, "chkReminderSpeech").isChecked());
    // The stored DueWeek grouping checks rbTabFilter8, and tab position 0 checks rbTabPosition0.
    EXPECT_TRUE(Radio(*dialog, "rbTabFilter8").isChecked());
    EXPECT_TRUE(Radio(*dialog, "rbTabPosition0").isChecked());
    EXPECT_EQ(Sample(*dialog).HeaderStyle(), TOptionsSampleTree::Plates);
    EXPECT_EQ(Sample(*dialog).GridColor(), 0x00FF00);
    // The header height is its font's point size plus ten: the column header font of size 9 gives
    // 19.
    EXPECT_EQ(Sample(*dialog).header()->height(), 9 + 10);

    auto& notes = Child<QLabel>(*dialog, "pnlNotes");
    EXPECT_EQ(notes.font().family(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(notes.font().pointSize(), 11);
    EXPECT_TRUE(notes.font().bold());
    EXPECT_TRUE(notes.font().underline());
    // Colours are stored in BGR order and go through BgrToQColor before being compared with the
    // palette. The notes font colour lands in WindowText and the background in Window.
    EXPECT_EQ(notes.palette().color(QPalette::Window), BgrToQColor(0xE0F0FF));
    EXPECT_EQ(notes.palette().color(QPalette::WindowText), BgrToQColor(0x008000));

    // No backup made yet: the box reads just "Auto backup".
    auto fresh = Show(Stored());
    EXPECT_EQ(Box(*fresh, "chkAutoBackup").text(), QStringLiteral("Auto backup"));
}

TEST_F(OptionsDialog, DefaultFolderLabelShowsTheDocumentsFolderShortenedToItsWidth)
{
    // The label holds the documents folder in full, and its tooltip carries the same whole path.
    auto dialog = Show(Stored());
    auto& label = Child<TPathLabel>(*dialog, "lblTheDefFolder");
    EXPECT_EQ(label.Path(), DocumentsFolder);
    EXPECT_EQ(label.toolTip(), DocumentsFolder);

    // A path far wider than 120 pixels must be cut with an ellipsis character while keeping its
    // first and last folders, and the shown text must fit inside the label's contents width.
    label.SetPath(QStringLiteral("/home/somebody/a/rather/long/path/of/many/folders/that/goes/on/Vantrel/"));
    label.resize(120, label.height());
    EXPECT_TRUE(label.text().contains(QChar(0x2026))) << label.text();
    EXPECT_TRUE(label.text().startsWith(QLatin1String("/home"))) << label.text();
    EXPECT_TRUE(label.text().endsWith(QLatin1String("Vantrel/"))) << label.text();
    EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), label.contentsRect().width());
}

// Every check box that stands for one field, as the user sees it named.
TEST_F(OptionsDialog, EachCheckBoxWritesItsOwnField)
{
    struct Case {
        const char* box;
        bool TTdAppOptions::*field;
    };
    using O = TTdAppOptions;
    // Each row pairs an object name with a member pointer, so one loop can check every box. The
    // names do not all match their fields: chkDisplayRedFlag writes DisplayFlagged and
    // chkShowNumbers writes ShowNumbersOnTabs.
    const Case cases[] = {
        {"chkUseSystemTray", &O::UseSystemTray},
        {"chkMinimizeOnStart", &O::MinimizeOnStart},
        {"chkAutoStart", &O::AutoStart},
        {"chkTrayClickRestores", &O::TrayClickRestores},
        {"chkMenuXPStyle", &O::MenuXPStyle},
        {"chkMenuShadows", &O::MenuShadows},
        {"chkAlwaysCapitalizeFirst", &O::AlwaysCapitalizeFirst},
        {"chkSpecialDbLocation", &O::SpecialDbLocation},
        {"chkAutoBackup", &O::AutoBackup},
        {"chkConfirmExit", &O::ConfirmExit},
        {"chkConfirmDelete", &O::ConfirmDelete},
        {"chkConfirmArchive", &O::ConfirmArchive},
        {"chkConfirmUndoDelete", &O::ConfirmUndoDelete},
        {"chkConfirmRestore", &O::ConfirmRestore},
        {"chkShowNotesInMemo", &O::ShowNotesInMemo},
        {"chkShowToolbar", &O::ShowToolbar},
        {"chkFlatButtons", &O::FlatButtons},
        {"chkButtonText", &O::ButtonText},
        {"chkShowToolTips", &O::ShowToolTips},
        {"chkMultiTabLines", &O::MultiTabLines},
        {"chkTabHotTrack", &O::TabHotTrack},
        {"chkShowNumbers", &O::ShowNumbersOnTabs},
        {"chkHideZeroTabs", &O::HideZeroTabs},
        {"chkUseImagesOnTabs", &O::UseImagesOnTabs},
        {"chkExtraAllTab", &O::ExtraAllTab},
        {"chkDisplayID", &O::DisplayID},
        {"chkDisplayDone", &O::DisplayDone},
        {"chkDisplayRedFlag", &O::DisplayFlagged},
        {"chkDisplayGreenFlag", &O::DisplayGreenFlag},
        {"chkDisplayBlueFlag", &O::DisplayBlueFlag},
        {"chkDisplayNotes", &O::DisplayNotes},
        {"chkDisplayPriority", &O::DisplayPriority},
        {"chkDisplayTextPriority", &O::DisplayTextPriority},
        {"chkDisplayImagePriority", &O::DisplayImagePriority},
        {"chkDisplayStatus", &O::DisplayStatus},
        {"chkDisplayTextStatus", &O::DisplayTextStatus},
        {"chkDisplayImageStatus", &O::DisplayImageStatus},
        {"chkDisplayType", &O::DisplayType},
        {"chkDisplayTextType", &O::DisplayTextType},
        {"chkDisplayImageType", &O::DisplayImageType},
        {"chkDisplayCategory", &O::DisplayCategory},
        {"chkDisplayTextCategory", &O::DisplayTextCategory},
        {"chkDisplayImageCategory", &O::DisplayImageCategory},
        {"chkDisplayResource", &O::DisplayResource},
        {"chkDisplayPercent", &O::DisplayPercent},
        {"chkDisplayDateTimeCreated", &O::DisplayDTCreated},
        {"chkDisplayDateTimeCreatedTime", &O::DisplayDTCreatedTime},
        {"chkDisplayDateTimeChanged", &O::DisplayDTChanged},
        {"chkDisplayDateTimeChangedTime", &O::DisplayDTChangedTime},
        {"chkDisplayDateTimeDue", &O::DisplayDTDue},
        {"chkDisplayDateTimeDueTime", &O::DisplayDTDueTime},
        {"chkDisplayDateTimeCompleted", &O::DisplayDTCompleted},
        {"chkDisplayDateTimeCompletedTime", &O::DisplayDTCompletedTime},
        {"chkDisplayDaysGone", &O::DisplayDaysGone},
        {"chkDisplayDaysLeft", &O::DisplayDaysLeft},
        {"chkDisplayImageAssociation", &O::DisplayImageAssociation},
        {"chkDisplayImageDateTimeReminder", &O::DisplayImageDTReminder},
        {"chkDisplayRecurring", &O::DisplayRecurring},
        {"chkShowHorzGridLines", &O::ShowHorzGridLines},
        {"chkShowVertGridLines", &O::ShowVertGridLines},
        {"chkDottedGrid", &O::DottedGrid},
        {"chkHeaderHotTrack", &O::HeaderHotTrack},
        {"chkShowSortMarkers", &O::ShowSortMarkers},
        {"chkHeaderClickSortSaved", &O::HeaderClickSortSaved},
        {"chkAutoFitColumns", &O::AutoFitColumns},
        {"chkShowNotesAsHint", &O::ShowNotesAsHint},
        {"chkShortColumnNames", &O::ShortColumnNames},
        {"chkInitialExpandHiers", &O::InitialExpandHiers},
        {"chkAutoFullExpandHier", &O::AutoFullExpandHier},
        {"chkDefaultRedFlag", &O::DefaultRedFlag},
        {"chkDefaultGreenFlag", &O::DefaultGreenFlag},
        {"chkDefaultBlueFlag", &O::DefaultBlueFlag},
    };
    // Every box enabled, and none whose click changes another.
    TTdAppOptions stored = Everything();
    // The tray and the three date columns are switched on because the boxes that depend on them
    // are disabled otherwise, and click on a disabled Qt button does nothing.
    stored.UseSystemTray = true;
    stored.DisplayDTCreated = stored.DisplayDTChanged = stored.DisplayDTCompleted = true;
    for (const Case& c : cases) {
        // A fresh dialog for each case, so clicks never stack from one case to the next.
        auto dialog = Show(stored);
        Box(*dialog, c.box).click();
        TTdAppOptions expected = stored;
        // Only the named field flips. Every other field must come back as stored, which catches a
        // box wired to the wrong field or to two fields.
        expected.*c.field = !(stored.*c.field);
        EXPECT_TRUE(dialog->GetOptions() == expected) << c.box;
    }
}

// The other controls, each page's in turn; everything else comes back as stored.
TEST_F(OptionsDialog, EditsOnEachPageWriteTheirFields)
{
    struct Case {
        const char* name;
        std::function<void(TTdOptionDialog&)> edit;
        std::function<void(TTdAppOptions&)> expected;
    };
    const Case cases[] = {
        {"custom database folder typed without its separator",
         [](TTdOptionDialog& d) {
             // The click enables the edit before text is typed into it. The folder typed without a
             // trailing separator gets one on the way out; the backup folder, which already has
             // one, is kept as typed.
             Box(d, "chkSpecialDbLocation").click();
             Edit(d, "txtDatabaseFolder").setText(QStringLiteral("/data/tasks"));
             Edit(d, "txtBackupFolder").setText(QStringLiteral("/data/backup/"));
         },
         [](TTdAppOptions& o) {
             o.SpecialDbLocation = true;
             o.DatabaseFolder = QStringLiteral("/data/tasks/");
             o.BackupFolder = QStringLiteral("/data/backup/");
         }},
        {"toolbar order",
         [](TTdOptionDialog& d) {
             // The stored toolbar is Add, Delete, Print, Sort, Filter On/Off, Options, with codes
             // 1, 2, 3, 6, 11, 4. Moving row 5 up twice puts 4 before 6, and selecting the last
             // available entry, By Priority, appends 17.
             SelButtons(d).setCurrentRow(5);
             Button(d, "CmdMoveUp").click();
             Button(d, "CmdMoveUp").click();
             AllButtons(d).setCurrentRow(AllButtons(d).count() - 1);
             Button(d, "CmdSelect").click();
         },
         [](TTdAppOptions& o) { o.ToolBarButtons = Buttons({1, 2, 3, 4, 6, 11, 17}); }},
        {"tab grouping by weekdays, tabs on top",
         [](TTdOptionDialog& d) {
             // Weekday grouping is the radio rbTabFilter7, which the record stores as
             // GroupMode::DueWeekday.
             Radio(d, "rbTabFilter7").click();
             Radio(d, "rbTabPosition0").click();
         },
         [](TTdAppOptions& o) {
             o.QuickFilterMode = GroupMode::DueWeekday;
             o.TabPosition = 0;
         }},
        {"header style",
         [](TTdOptionDialog& d) { List(d, "cmbHeaderStyle").setCurrentIndex(0); },
         [](TTdAppOptions& o) { o.HeaderStyle = TOptionsSampleTree::ThickButtons; }},
        {"defaults of a new task",
         [](TTdOptionDialog& d) {
             // Status and priority are chosen by their shown text and stored as numbers; the three
             // lookups are chosen by name and stored as IDs.
             List(d, "cmbDefaultStatus").setCurrentText(QStringLiteral("Waiting"));
             List(d, "cmbDefaultPriority").setCurrentText(QStringLiteral("Low"));
             List(d, "cmbDefaultType").setCurrentText(QStringLiteral("Errand"));
             List(d, "cmbDefaultCategory").setCurrentText(QStringLiteral("Work"));
             List(d, "cmbDefaultResource").setCurrentText(QStringLiteral("Anna"));
             Spin(d, "txtDefaultDueDateDelta").setValue(30);
             List(d, "cmbDefaultDueHour").setCurrentIndex(0);
             Spin(d, "txtReminderDateDelta").setValue(2);
             Box(d, "chkReminderBeep").click();
             Box(d, "chkReminderSound").click();
             Box(d, "chkReminderSpeech").click(); // disabled without a voice
             Edit(d, "txtDefaultReminderPath").setText(QStringLiteral("/sounds/gong.ogg"));
             // Days, hours and minutes are stored together as minutes: 2 days, 3 hours and 59
             // minutes give 2880 + 180 + 59 = 3119.
             Spin(d, "txtDays").setValue(2);
             Spin(d, "txtHours").setValue(3);
             Spin(d, "txtMinutes").setValue(59);
         },
         [this](TTdAppOptions& o) {
             o.DefaultStatus = 4;
             o.DefaultPriority = 2;
             o.DefaultType = Errand;
             o.DefaultCategoryIndex = Work;
             o.DefaultResourceIndex = Anna;
             o.DefaultDueDateDelta = 30;
             o.DefaultDueHour = 0;
             o.DefaultReminderDateDelta = 2;
             o.DefaultReminderType = 2; // sound alone
             o.DefaultReminderSoundPath = QStringLiteral("/sounds/gong.ogg");
             o.DefaultRepeatReminderInMins = 2 * 1440 + 3 * 60 + 59;
         }},
    };
    for (const Case& c : cases) {
        // Everything is the base, so if an edit also set off a purge, the cleared filter entries
        // would show as a mismatch.
        const TTdAppOptions stored = Everything();
        auto dialog = Show(stored);
        c.edit(*dialog);
        TTdAppOptions expected = stored;
        c.expected(expected);
        EXPECT_TRUE(dialog->GetOptions() == expected) << c.name;
    }
}

TEST_F(OptionsDialog, UnknownDefaultLookupShowsUnknownAndIsStoredAsOne)
{
    TTdAppOptions stored = Stored();
    // No category added by the fixture has ID 77. The combo falls back to its first entry, the
    // unknown placeholder, and GetOptions stores UnknownLookupID instead of 77.
    stored.DefaultCategoryIndex = 77;
    auto dialog = Show(stored);
    EXPECT_EQ(List(*dialog, "cmbDefaultCategory").currentIndex(), 0);
    EXPECT_EQ(List(*dialog, "cmbDefaultCategory").currentText(), QStringLiteral("-- unknown --"));
    EXPECT_EQ(dialog->GetOptions().DefaultCategoryIndex, UnknownLookupID);
}

TEST_F(OptionsDialog, SpeechIsOfferedOnlyWithAVoiceAndKeepsItsTickWithout)
{
    TTdAppOptions stored = Stored();
    stored.DefaultReminderType = 4; // beep and speech
    {
        // With the fixture's null voice the box is disabled but keeps the stored tick, and the
        // reminder type comes back unchanged as 4.
        auto dialog = Show(stored);
        EXPECT_FALSE(Box(*dialog, "chkReminderSpeech").isEnabled());
        EXPECT_TRUE(Box(*dialog, "chkReminderSpeech").isChecked());
        EXPECT_EQ(dialog->GetOptions().DefaultReminderType, 4);
    }
    // With a voice in scope for the second dialog the box is enabled, so the click unticks speech
    // and the type becomes 1.
    TSapiVoiceScope voice(std::make_unique<SilentVoice>());
    auto dialog = Show(stored);
    EXPECT_TRUE(Box(*dialog, "chkReminderSpeech").isEnabled());
    Box(*dialog, "chkReminderSpeech").click();
    EXPECT_EQ(dialog->GetOptions().DefaultReminderType, 1);
}

TEST_F(OptionsDialog, EmptyFolderTextsStoreTheDefaultFolders)
{
    TTdAppOptions stored = Stored();
    stored.SpecialDbLocation = true;
    stored.DatabaseFolder = QStringLiteral("/data/tasks/");
    auto dialog = Show(stored);
    // Empty edits are not stored empty: both folders fall back to the documents folder, even with
    // a custom database location ticked.
    Edit(*dialog, "txtDatabaseFolder").clear();
    Edit(*dialog, "txtBackupFolder").clear();
    const TTdAppOptions result = dialog->GetOptions();
    EXPECT_EQ(result.DatabaseFolder, DocumentsFolder);
    EXPECT_EQ(result.BackupFolder, DocumentsFolder);
}

// --- cancel -------------------------------------------------------------------

TEST_F(OptionsDialog, CancelEscapeAndCloseBoxChangeNeitherTheRecordNorThePage)
{
    const std::pair<const char*, std::function<void(TTdOptionDialog&)>> closes[] = {
        {"Cancel", [](TTdOptionDialog& d) { QTest::mouseClick(&Button(d, "CmdCancel"), Qt::LeftButton); }},
        {"Escape", [](TTdOptionDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close box", [](TTdOptionDialog& d) { d.close(); }},
    };
    // A font picker that confirms every request at size 20, so the completed font click really
    // changes the dialog's working copy before it closes.
    GFont::ScopedFontPicker fonts([](const TFontSettings& font, QFontDialog::FontDialogOptions) {
        TFontSettings chosen = font;
        chosen.Size = 20;
        return std::optional<TFontSettings>(chosen);
    });
    for (const auto& [name, close] : closes) {
        const TTdAppOptions stored = EverySettingChanged();
        TTdAppOptions options = stored;
        int page = TTdOptionDialog::tsGeneral;
        // Clang before 16 cannot capture a structured binding itself.
        ModalDriver<TTdOptionDialog> driver([&close = close](TTdOptionDialog& d) {
            // Changes of every kind: a plain box, a font, and a field switch that also sets off
            // the purge, followed by a page change. None of them may reach the record or the page,
            // whichever way the dialog is closed.
            Box(d, "chkConfirmExit").click();
            Button(d, "CmdSelCompletedFont").click();
            Box(d, "chkUseCategory").click();
            Pages(d).setCurrentIndex(TTdOptionDialog::tsDefaults);
            close(d);
        });
        // A false return, an unchanged record and the page still tsGeneral together show that the
        // dialog's copy was thrown away.
        EXPECT_FALSE(ExecuteTdOptionDialog(options, *App, page)) << name;
        ASSERT_TRUE(driver.Driven()) << name;
        EXPECT_TRUE(options == stored) << name;
        EXPECT_EQ(page, TTdOptionDialog::tsGeneral) << name;
    }
}

TEST_F(OptionsDialog, OkHandsBackThePageShownLast)
{
    TTdAppOptions options = Stored();
    int page = TTdOptionDialog::tsToolbar;
    ModalDriver<TTdOptionDialog> driver([](TTdOptionDialog& d) {
        // The dialog opens on the page passed in, and LastPageIndex follows the tab as soon as it
        // changes, before OK is pressed.
        EXPECT_EQ(Pages(d).currentIndex(), TTdOptionDialog::tsToolbar);
        Pages(d).setCurrentIndex(TTdOptionDialog::tsFields);
        EXPECT_EQ(d.LastPageIndex(), TTdOptionDialog::tsFields);
        QTest::mouseClick(&Button(d, "CmdOK"), Qt::LeftButton);
    });
    EXPECT_TRUE(ExecuteTdOptionDialog(options, *App, page));
    ASSERT_TRUE(driver.Driven());
    EXPECT_EQ(page, TTdOptionDialog::tsFields);
}

// --- the purge ----------------------------------------------------------------

// Switching a field off takes its filter, its sort levels and its print
// columns out of the options handed back.
TEST_F(OptionsDialog, SwitchingAFieldOffPurgesItsTraces)
{
    struct Case {
        const char* box;
        std::vector<int> levels; // stored sort levels
        std::function<void(TTdAppOptions&)> expected;
    };
    // Title belongs to no switchable field, so the levels that hold it show which levels survive a
    // purge.
    const int title = TodoColumn::Title;
    const Case cases[] = {
        {"chkUseCategory",
         {title, TodoColumn::Category, TodoColumn::Due},
         [](TTdAppOptions& o) {
             o.UseCategory = o.DisplayCategory = false;
             o.FilterCategoryIncl.clear();
             o.FilterCategoryExcl.clear();
             // Category on level two empties that level, and the due level after it goes too,
             // because a level after an empty one is cleared as well.
             SetColumns(o, TodoColumn::Title, -1, -1);
             o.PrintColumn = AllPrintColumnsBut({3, 4});
         }},
        {"chkUsePriority",
         {TodoColumn::Priority, title, TodoColumn::Due},
         [](TTdAppOptions& o) {
             o.UsePriority = o.DisplayPriority = false;
             o.FilterPriority.clear();
             // Priority on level one empties it, and every level after it goes with it.
             SetColumns(o, -1, -1, -1);
             o.PrintColumn = AllPrintColumnsBut({19, 20});
         }},
        {"chkUseType",
         {title, TodoColumn::Due, TodoColumn::Type},
         [](TTdAppOptions& o) {
             o.UseType = o.DisplayType = false;
             o.FilterType.clear();
             SetColumns(o, TodoColumn::Title, TodoColumn::Due, -1);
             o.PrintColumn = AllPrintColumnsBut({30, 31});
         }},
        {"chkUseDateTimeDue",
         {title, TodoColumn::DaysLeft, TodoColumn::Status},
         [](TTdAppOptions& o) {
             o.UseDTDue = o.UseDTDueTime = o.DisplayDTDue = false;
             o.FilterDueDates = false;
             // Switching due off clears its filter and resets both bounds to the earliest and
             // latest due times of the fixture's tasks. DaysLeft on level two counts as a due
             // column, so it empties and level three goes after it.
             o.FilterDueFirst = At(2026, 2, 14, 18);
             o.FilterDueLast = At(2026, 5, 31, 9);
             SetColumns(o, TodoColumn::Title, -1, -1);
             o.PrintColumn = AllPrintColumnsBut({12, 13, 29});
         }},
        {"chkUseDateTimeReminder",
         {TodoColumn::Reminder, title, TodoColumn::Status},
         [](TTdAppOptions& o) {
             o.UseDTReminder = false;
             o.FilterReminderDates = false;
             // Reminder off resets its bounds to the earliest and latest reminder times of the
             // fixture's tasks; the reminder on level one empties all three levels.
             o.FilterReminderFirst = At(2026, 2, 10, 9);
             o.FilterReminderLast = At(2026, 5, 1, 7);
             SetColumns(o, -1, -1, -1);
             o.PrintColumn = AllPrintColumnsBut({14, 15});
         }},
        {"chkUseResource",
         {title, TodoColumn::Status, TodoColumn::Resource},
         [](TTdAppOptions& o) {
             o.UseResource = o.DisplayResource = false;
             o.FilterResourceIncl.clear();
             o.FilterResourceExcl.clear();
             // Resource is only on the last level, so the first two levels stay.
             SetColumns(o, TodoColumn::Title, TodoColumn::Status, -1);
             o.PrintColumn = AllPrintColumnsBut({21});
         }},
        {"chkUseRedFlag",
         {TodoColumn::RedFlag, title, -1},
         [](TTdAppOptions& o) {
             // A flag's filter is reset to Any instead of being emptied, since it holds a mode
             // rather than a list.
             o.UseFlagged = o.DisplayFlagged = false;
             o.FilterFlagMode = TdFilterMode::Any;
             SetColumns(o, -1, -1, -1);
             o.PrintColumn = AllPrintColumnsBut({24});
         }},
        {"chkUseGreenFlag",
         {title, TodoColumn::GreenFlag, title},
         [](TTdAppOptions& o) {
             o.UseGreenFlag = false;
             o.FilterGreenFlagMode = TdFilterMode::Any;
             // Green flag on level two empties it, and title on level three goes after it even
             // though title belongs to no switched-off field.
             SetColumns(o, TodoColumn::Title, -1, -1);
             o.PrintColumn = AllPrintColumnsBut({25});
         }},
        {"chkUseBlueFlag",
         {title, title, TodoColumn::BlueFlag},
         [](TTdAppOptions& o) {
             o.UseBlueFlag = false;
             o.FilterBlueFlagMode = TdFilterMode::Any;
             // Blue flag on the last level empties only that level.
             SetColumns(o, TodoColumn::Title, TodoColumn::Title, -1);
             o.PrintColumn = AllPrintColumnsBut({26});
         }},
        // Link, notes and percent keep their sort levels.
        {"chkUseAssociation",
         {TodoColumn::Link, title, TodoColumn::Due},
         [](TTdAppOptions& o) {
             o.UseAssociation = false;
             o.PrintColumn = AllPrintColumnsBut({1, 2});
         }},
        {"chkUseNotes",
         {TodoColumn::Notes, title, TodoColumn::Due},
         [](TTdAppOptions& o) {
             o.UseNotes = false;
             o.FilterNotesMode = TdFilterMode::Any;
             o.PrintColumn = AllPrintColumnsBut({17});
         }},
        {"chkUsePercent",
         {TodoColumn::Percent, title, TodoColumn::Due},
         [](TTdAppOptions& o) {
             o.UsePercent = false;
             o.PrintColumn = AllPrintColumnsBut({18});
         }},
        {"chkUseDateTimeDueTime",
         {TodoColumn::Due, title, TodoColumn::Status},
         [](TTdAppOptions& o) { o.UseDTDueTime = false; }},
    };
    // Each case starts from Everything with all three levels descending, so the levels the purge
    // empties show up by turning ascending.
    for (const Case& c : cases) {
        TTdAppOptions stored = Everything();
        SetLevels(stored, c.levels[0], c.levels[1], c.levels[2], false, false, false);
        auto dialog = Show(stored);
        Box(*dialog, c.box).click();
        TTdAppOptions expected = stored;
        c.expected(expected);
        // Every emptied level turns ascending.
        for (auto [column, ascending] : {std::pair{expected.SortElement1, &expected.SortAsc1},
                                         std::pair{expected.SortElement2, &expected.SortAsc2},
                                         std::pair{expected.SortElement3, &expected.SortAsc3}})
            if (column == -1)
                *ascending = true;
        // Levels and print columns are compared again with printing checks, so a failure shows
        // which level or column differs.
        const TTdAppOptions result = dialog->GetOptions();
        EXPECT_TRUE(result == expected) << c.box;
        EXPECT_EQ(Levels(result), Levels(expected)) << c.box;
        EXPECT_THAT(result.PrintColumn, ElementsAreArray(expected.PrintColumn)) << c.box;
    }
}

TEST_F(OptionsDialog, AFieldStillOffIsPurgedOnEveryOk)
{
    TTdAppOptions stored = Stored();
    // Due is already off in the stored record while its filter is still on with an old first
    // bound, and no box is clicked.
    stored.UseDTDue = stored.UseDTDueTime = stored.DisplayDTDue = false;
    stored.FilterDueDates = true;
    stored.FilterDueFirst = At(2020, 1, 1);
    stored.PrintColumn = PrintColumns({16, 12, 5});
    auto dialog = Show(stored);
    // GetOptions runs the purge on its own: the filter goes off, both bounds become the fixture's
    // earliest and latest due times, and code 12 leaves the print list.
    const TTdAppOptions result = dialog->GetOptions();
    EXPECT_FALSE(result.FilterDueDates);
    EXPECT_EQ(result.FilterDueFirst, At(2026, 2, 14, 18));
    EXPECT_EQ(result.FilterDueLast, At(2026, 5, 31, 9));
    EXPECT_THAT(result.PrintColumn, ElementsAreArray(PrintColumns({16, 5})));
}

TEST_F(OptionsDialog, GroupingTurnedToALookupFieldEmptiesThatFieldsFilterAndOnlyThen)
{
    // Each lookup grouping mode paired with the filters it owns; an expected record clears exactly
    // these when the grouping has become that field.
    const std::pair<int, std::function<void(TTdAppOptions&)>> fields[] = {
        {GroupMode::Status, [](TTdAppOptions& o) { o.FilterStatus.clear(); }},
        {GroupMode::Priority, [](TTdAppOptions& o) { o.FilterPriority.clear(); }},
        {GroupMode::Category,
         [](TTdAppOptions& o) {
             o.FilterCategoryIncl.clear();
             o.FilterCategoryExcl.clear();
         }},
        {GroupMode::Resource,
         [](TTdAppOptions& o) {
             o.FilterResourceIncl.clear();
             o.FilterResourceExcl.clear();
         }},
        {GroupMode::Type, [](TTdAppOptions& o) { o.FilterType.clear(); }},
    };
    struct Change {
        const char* name;
        // The grouping stored, and the one chosen before OK (-1: none chosen).
        std::function<int(int field)> stored;
        std::function<int(int field)> chosen;
        bool empties;
    };
    // Filters are emptied only when the chosen grouping is the field and the stored one was not.
    // Left alone, chosen again or moved away, they are kept. "From another field" stores 2 for
    // field 1 and 1 for every other field, so the stored mode is never the field's own.
    const Change changes[] = {
        {"grouping unchanged", [](int field) { return field; }, [](int) { return -1; }, false},
        {"grouping chosen again", [](int field) { return field; }, [](int field) { return field; }, false},
        {"grouping changed to the field", [](int) { return int(GroupMode::None); }, [](int field) { return field; },
         true},
        {"grouping changed from another field", [](int field) { return field == 1 ? 2 : 1; },
         [](int field) { return field; }, true},
        {"grouping changed away", [](int field) { return field; }, [](int) { return int(GroupMode::DueWeek); },
         false},
    };
    for (const auto& [field, emptied] : fields) {
        for (const Change& c : changes) {
            SCOPED_TRACE(std::string(c.name) + ", mode " + std::to_string(field));
            TTdAppOptions stored = Everything();
            stored.QuickFilterMode = c.stored(field);
            auto dialog = Show(stored);
            const int chosen = c.chosen(field);
            if (chosen >= 0)
                Radio(*dialog, QStringLiteral("rbTabFilter%1").arg(chosen).toLatin1().constData()).click();
            TTdAppOptions expected = stored;
            if (chosen >= 0)
                expected.QuickFilterMode = chosen;
            if (c.empties)
                emptied(expected);
            EXPECT_TRUE(dialog->GetOptions() == expected);
        }
    }
    // A grouping that is no lookup field empties no filter.
    for (const int mode : {GroupMode::DueWeek, GroupMode::None}) {
        TTdAppOptions stored = Everything();
        stored.QuickFilterMode = GroupMode::Status;
        auto dialog = Show(stored);
        Radio(*dialog, QStringLiteral("rbTabFilter%1").arg(mode).toLatin1().constData()).click();
        TTdAppOptions expected = stored;
        expected.QuickFilterMode = mode;
        EXPECT_TRUE(dialog->GetOptions() == expected) << mode;
    }
}

TEST(OptionsPurge, RemoveSortColumnEmptiesItsLevelsAndEveryLevelAfterAnEmptyOne)
{
    struct Case {
        std::vector<int> levels;
        int column;
        std::vector<int> expected;
    };
    const int title = TodoColumn::Title, category = TodoColumn::Category, due = TodoColumn::Due;
    // Removing category from title, category, due empties level two and the due level after it. An
    // empty first level blanks the rest even when the column is on no level. A column on no level
    // with no gap leaves all three as they are.
    const Case cases[] = {
        {{title, category, due}, category, {title, -1, -1}},
        {{category, title, due}, category, {-1, -1, -1}},
        {{title, due, category}, category, {title, due, -1}},
        {{category, title, category}, category, {-1, -1, -1}},
        // The cascade runs also when the column is on no level.
        {{-1, title, due}, category, {-1, -1, -1}},
        {{title, -1, due}, category, {title, -1, -1}},
        {{title, category, due}, TodoColumn::Notes, {title, category, due}},
    };
    for (const Case& c : cases) {
        TTdAppOptions options;
        // Levels are stored descending, so a level the call empties is visible by turning
        // ascending.
        SetLevels(options, c.levels[0], c.levels[1], c.levels[2], false, false, false);
        RemoveSortColumn(options, c.column);
        EXPECT_EQ(Levels(options), c.expected) << c.levels[0] << ',' << c.levels[1] << ',' << c.levels[2];
        // An emptied level turns ascending; the others keep their direction.
        const std::vector<bool> ascending{options.SortAsc1, options.SortAsc2, options.SortAsc3};
        for (int level = 0; level < 3; ++level)
            EXPECT_EQ(ascending[level], c.levels[level] != -1 && c.expected[level] == -1) << "level " << level;
    }
}

TEST(OptionsPurge, RemovePrintColumnTakesTheFirstPlaceOutAndClosesUp)
{
    struct Case {
        TPrintColumns columns;
        int code;
        TPrintColumns expected;
    };
    // Only the first match goes: 16, 3, 4, 3 loses its first 3 and keeps the second. An absent
    // code leaves the list alone, and removing the first or the last code closes the list up from
    // either end.
    const Case cases[] = {
        {PrintColumns({16, 3, 4, 5}), 3, PrintColumns({16, 4, 5})},
        {PrintColumns({16, 3, 4, 3}), 3, PrintColumns({16, 4, 3})},
        {PrintColumns({16, 5}), 3, PrintColumns({16, 5})},
        {AllPrintColumns(), 32, AllPrintColumnsBut({32})},
        {AllPrintColumns(), 1, AllPrintColumnsBut({1})},
    };
    for (const Case& c : cases) {
        TTdAppOptions options;
        options.PrintColumn = c.columns;
        RemovePrintColumn(options, c.code);
        EXPECT_THAT(options.PrintColumn, ElementsAreArray(c.expected)) << c.code;
    }

    // A print list holding 16, 3, 4, 5 with Category switched off becomes 16, 5.
    TTdAppOptions options;
    options.UseCategory = false;
    options.PrintColumn = PrintColumns({16, 3, 4, 5});
    QTemporaryDir folder;
    TNexusDbHandler db(folder.path());
    TTodoHandler todos(db);
    PurgeSwitchedOffFields(options, todos);
    EXPECT_THAT(options.PrintColumn, ElementsAreArray(PrintColumns({16, 5})));
}

// --- page rules ---------------------------------------------------------------

TEST_F(OptionsDialog, PageRulesEnableAndTickAsTheUserChangesBoxes)
{
    struct Case {
        const char* name;
        std::function<void(TTdAppOptions&)> stored;
        std::function<void(TTdOptionDialog&)> act;
        std::function<void(TTdOptionDialog&)> check;
    };
    const auto enabled = [](TTdOptionDialog& d, const char* name) { return Box(d, name).isEnabled(); };
    const auto ticked = [](TTdOptionDialog& d, const char* name) { return Box(d, name).isChecked(); };
    // Unticking the tray unticks and disables minimise on start. Tray click restores keeps its
    // tick but is disabled.
    const Case cases[] = {
        {"unticking the tray",
         [](TTdAppOptions& o) { o.UseSystemTray = o.MinimizeOnStart = o.TrayClickRestores = true; },
         [](TTdOptionDialog& d) { Box(d, "chkUseSystemTray").click(); },
         [&](TTdOptionDialog& d) {
             EXPECT_FALSE(ticked(d, "chkMinimizeOnStart"));
             EXPECT_FALSE(enabled(d, "chkMinimizeOnStart"));
             EXPECT_TRUE(ticked(d, "chkTrayClickRestores"));
             EXPECT_FALSE(enabled(d, "chkTrayClickRestores"));
         }},
        {"unticking the custom database folder",
         [](TTdAppOptions& o) {
             o.SpecialDbLocation = true;
             o.DatabaseFolder = QStringLiteral("/data/tasks/");
         },
         [](TTdOptionDialog& d) {
             EXPECT_TRUE(Edit(d, "txtDatabaseFolder").isEnabled());
             Box(d, "chkSpecialDbLocation").click();
         },
         [](TTdOptionDialog& d) {
             // Unticking resets the edit to the documents folder and disables it and its browse
             // button. Ticking again enables both but keeps the documents folder rather than the
             // earlier custom path.
             EXPECT_EQ(Edit(d, "txtDatabaseFolder").text(), DocumentsFolder);
             EXPECT_FALSE(Edit(d, "txtDatabaseFolder").isEnabled());
             EXPECT_FALSE(Button(d, "CmdSelDatabaseFolder").isEnabled());
             Box(d, "chkSpecialDbLocation").click();
             EXPECT_EQ(Edit(d, "txtDatabaseFolder").text(), DocumentsFolder);
             EXPECT_TRUE(Edit(d, "txtDatabaseFolder").isEnabled());
             EXPECT_TRUE(Button(d, "CmdSelDatabaseFolder").isEnabled());
         }},
        {"unticking the backup and the notes pane",
         [](TTdAppOptions&) {},
         [](TTdOptionDialog& d) {
             // Each click unticks its box, disabling the folder controls that depend on the backup
             // and the font and colour buttons of the notes pane.
             Box(d, "chkAutoBackup").click();
             Box(d, "chkShowNotesInMemo").click();
         },
         [](TTdOptionDialog& d) {
             EXPECT_FALSE(Edit(d, "txtBackupFolder").isEnabled());
             EXPECT_FALSE(Button(d, "CmdSelBackupFolder").isEnabled());
             EXPECT_FALSE(Button(d, "CmdSelNotesFont").isEnabled());
             EXPECT_FALSE(Button(d, "CmdSelNotesColor").isEnabled());
         }},
        {"unticking the due date",
         [](TTdAppOptions& o) {
             // The DueWeek grouping and due-based columns are stored, so unticking due shows that
             // it clears them and moves the grouping away.
             o.QuickFilterMode = GroupMode::DueWeek;
             o.DisplayDTDueTime = o.DisplayDaysLeft = true;
         },
         [](TTdOptionDialog& d) { Box(d, "chkUseDateTimeDue").click(); },
         [&](TTdOptionDialog& d) {
             for (const char* name : {"chkUseDateTimeDueTime", "chkDisplayDateTimeDue", "chkDisplayDateTimeDueTime",
                                      "chkDisplayDaysLeft"}) {
                 EXPECT_FALSE(ticked(d, name)) << name;
                 EXPECT_FALSE(enabled(d, name)) << name;
             }
             // The grouping falls back to rbTabFilter0, and every due-based grouping from DueDay
             // to DueYear is disabled, while rbTabFilter1 and rbTabFilter2 stay available.
             EXPECT_TRUE(Radio(d, "rbTabFilter0").isChecked());
             for (int mode = GroupMode::DueDay; mode <= GroupMode::DueYear; ++mode)
                 EXPECT_FALSE(Child<QRadioButton>(d, QStringLiteral("rbTabFilter%1").arg(mode).toLatin1().constData())
                                  .isEnabled())
                     << mode;
             EXPECT_TRUE(Radio(d, "rbTabFilter1").isEnabled());
             EXPECT_TRUE(Radio(d, "rbTabFilter2").isEnabled());
             // Ticked again: the boxes can be chosen, but stay unticked.
             Box(d, "chkUseDateTimeDue").click();
             EXPECT_TRUE(enabled(d, "chkUseDateTimeDueTime"));
             EXPECT_FALSE(ticked(d, "chkUseDateTimeDueTime"));
             EXPECT_TRUE(enabled(d, "chkDisplayDaysLeft"));
             EXPECT_FALSE(enabled(d, "chkDisplayDateTimeDueTime")); // its date is unticked
             EXPECT_TRUE(Radio(d, "rbTabFilter8").isEnabled());
         }},
        {"unticking priority",
         [](TTdAppOptions& o) { o.QuickFilterMode = GroupMode::Priority; },
         [](TTdOptionDialog& d) { Box(d, "chkUsePriority").click(); },
         [&](TTdOptionDialog& d) {
             // The priority column is unticked and disabled, while its text and image boxes keep
             // their ticks but are disabled. The priority grouping falls back to rbTabFilter0 and
             // its own radio, rbTabFilter2, is disabled.
             EXPECT_FALSE(ticked(d, "chkDisplayPriority"));
             EXPECT_FALSE(enabled(d, "chkDisplayPriority"));
             for (const char* name : {"chkDisplayTextPriority", "chkDisplayImagePriority"}) {
                 EXPECT_TRUE(ticked(d, name)) << name;
                 EXPECT_FALSE(enabled(d, name)) << name;
             }
             EXPECT_TRUE(Radio(d, "rbTabFilter0").isChecked());
             EXPECT_FALSE(Radio(d, "rbTabFilter2").isEnabled());
         }},
        {"ticking a lookup column without text or image",
         [](TTdAppOptions& o) {
             o.DisplayCategory = o.DisplayTextCategory = o.DisplayImageCategory = false;
         },
         [&](TTdOptionDialog& d) {
             // The text box is disabled while its column is off. Ticking a column that has neither
             // text nor image ticks the text box, so the column shows something.
             EXPECT_FALSE(enabled(d, "chkDisplayTextCategory"));
             Box(d, "chkDisplayCategory").click();
         },
         [&](TTdOptionDialog& d) {
             EXPECT_TRUE(ticked(d, "chkDisplayTextCategory"));
             EXPECT_FALSE(ticked(d, "chkDisplayImageCategory"));
             EXPECT_TRUE(enabled(d, "chkDisplayTextCategory"));
         }},
        {"status text and image follow the status column",
         [](TTdAppOptions&) {},
         [](TTdOptionDialog& d) { Box(d, "chkDisplayStatus").click(); },
         [&](TTdOptionDialog& d) {
             // The text and image boxes are disabled with the status column but keep their ticks.
             EXPECT_FALSE(enabled(d, "chkDisplayTextStatus"));
             EXPECT_FALSE(enabled(d, "chkDisplayImageStatus"));
             EXPECT_TRUE(ticked(d, "chkDisplayTextStatus"));
         }},
        {"a time column follows its date",
         [](TTdAppOptions&) {},
         [&](TTdOptionDialog& d) {
             // A time column stays disabled until its date column is ticked.
             EXPECT_FALSE(enabled(d, "chkDisplayDateTimeCreatedTime"));
             Box(d, "chkDisplayDateTimeCreated").click();
         },
         [&](TTdOptionDialog& d) { EXPECT_TRUE(enabled(d, "chkDisplayDateTimeCreatedTime")); }},
        {"fixed boxes and those always free",
         [](TTdAppOptions&) {},
         [](TTdOptionDialog&) {},
         [&](TTdOptionDialog& d) {
             // Boxes for fields that every task has stay ticked and disabled. The display boxes
             // listed next can be changed whatever the other boxes hold.
             for (const char* name : {"chkUseID", "chkUseHeader", "chkUseDone", "chkUseStatus",
                                      "chkUseDateTimeCreated", "chkUseDateTimeChanged", "chkUseDateTimeCompleted",
                                      "chkUseDaysGone", "chkUseDaysLeft", "chkUseRecurring", "chkDisplayHeader"}) {
                 EXPECT_TRUE(ticked(d, name)) << name;
                 EXPECT_FALSE(enabled(d, name)) << name;
             }
             for (const char* name :
                  {"chkDisplayID", "chkDisplayDone", "chkDisplayStatus", "chkDisplayDaysGone", "chkDisplayRecurring"})
                 EXPECT_TRUE(enabled(d, name)) << name;
             // The green and blue flags are off by default, so are their columns.
             EXPECT_FALSE(enabled(d, "chkDisplayGreenFlag"));
             EXPECT_FALSE(enabled(d, "chkDisplayBlueFlag"));
         }},
        {"grid lines and header of the sample",
         [](TTdAppOptions&) {},
         [](TTdOptionDialog& d) {
             // Each sample setting follows its control at once, before OK; vertical grid lines
             // were not touched and stay on.
             Box(d, "chkShowHorzGridLines").click();
             Box(d, "chkDottedGrid").click();
             Box(d, "chkHeaderHotTrack").click();
             Box(d, "chkShowSortMarkers").click();
             List(d, "cmbHeaderStyle").setCurrentIndex(TOptionsSampleTree::FlatButtons);
         },
         [](TTdOptionDialog& d) {
             const TOptionsSampleTree& tree = Sample(d);
             EXPECT_FALSE(tree.ShowHorzGridLines());
             EXPECT_TRUE(tree.ShowVertGridLines());
             EXPECT_FALSE(tree.DottedGrid());
             EXPECT_FALSE(tree.HeaderHotTrack());
             EXPECT_FALSE(tree.ShowSortMarkers());
             EXPECT_EQ(tree.HeaderStyle(), TOptionsSampleTree::FlatButtons);
         }},
    };
    // Each case builds on Stored, so its setup only has to name what differs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTdAppOptions stored = Stored();
        c.stored(stored);
        auto dialog = Show(stored);
        c.act(*dialog);
        c.check(*dialog);
    }
}

// --- toolbar lists ------------------------------------------------------------

TEST_F(OptionsDialog, ToolbarListsShowTheStoredButtonsInStoredOrder)
{
    TTdAppOptions stored = Stored();
    auto dialog = Show(stored);
    // The stored selection shows as codes 1, 2, 3, 6, 11, 4. The other eleven of the seventeen
    // catalogue entries are listed as available.
    EXPECT_THAT(Entries(SelButtons(*dialog)),
                ElementsAre("Add Task", "Delete Task", "Print", "Sort", "Filter On/Off", "Options"));
    EXPECT_THAT(Entries(AllButtons(*dialog)),
                ElementsAre("Edit Filter", "Contents", "Exit", "Find", "Edit Task", "By None (All)", "By Category",
                            "By Resource", "By Type", "By Status", "By Priority"));
    // Each list starts with its first entry current.
    EXPECT_EQ(Current(AllButtons(*dialog)), QStringLiteral("Edit Filter"));
    EXPECT_EQ(Current(SelButtons(*dialog)), QStringLiteral("Add Task"));
    // Row 4 carries code 11 together with the filter-off icon, and glyphs are compared as pictures
    // rather than by identity.
    EXPECT_EQ(GVcl::ListItemCode(SelButtons(*dialog), 4).toInt(), 11);
    EXPECT_TRUE(SamePicture(SelButtons(*dialog).GetGlyph(4),
                            TCommonModule::Instance()->SmallImages.Icon(CommandImage::FilterOff)));
    EXPECT_TRUE(SamePicture(AllButtons(*dialog).GetGlyph(3),
                            TCommonModule::Instance()->SmallImages.Icon(CommandImage::Find)));

    // A code stored twice is selected once; codes outside the catalogue are passed over.
    stored.ToolBarButtons = Buttons({5, 0, 5, 18, -1, 2});
    auto doubled = Show(stored);
    // Code 5 shows once as Edit Filter, while 0, 18 and -1 are skipped. That leaves two selected
    // and 15 of the 17 available, and the stored array comes back cleaned to 5, 2.
    EXPECT_THAT(Entries(SelButtons(*doubled)), ElementsAre("Edit Filter", "Delete Task"));
    EXPECT_EQ(AllButtons(*doubled).count(), 15);
    EXPECT_THAT(doubled->GetOptions().ToolBarButtons, ElementsAreArray(Buttons({5, 2})));
}

TEST_F(OptionsDialog, SelectingAndDeselectingMoveTheCurrentEntry)
{
    auto dialog = Show(Stored());
    TGlyphListBox& all = AllButtons(*dialog);
    TGlyphListBox& sel = SelButtons(*dialog);

    // From the middle: the entry that moves into its place becomes current.
    all.setCurrentRow(3); // "Find"
    Button(*dialog, "CmdSelect").click();
    EXPECT_EQ(Entries(sel).last(), QStringLiteral("Find"));
    EXPECT_EQ(Current(sel), QStringLiteral("Find"));
    // Edit Task was below Find, so it moves up into row 3 and becomes current. The new last
    // selected entry cannot move down.
    EXPECT_EQ(Current(all), QStringLiteral("Edit Task"));
    EXPECT_FALSE(Button(*dialog, "CmdMoveDown").isEnabled());
    EXPECT_TRUE(Button(*dialog, "CmdMoveUp").isEnabled());

    // The last one: the one before it becomes current.
    all.setCurrentRow(all.count() - 1);
    Button(*dialog, "CmdSelect").click();
    // By Priority was the last entry, so By Status before it becomes current.
    EXPECT_EQ(Current(all), QStringLiteral("By Status"));

    // A deselected entry goes to the end of the available list.
    sel.setCurrentRow(0);
    Button(*dialog, "CmdDeSelect").click();
    EXPECT_EQ(Entries(all).last(), QStringLiteral("Add Task"));
    EXPECT_EQ(Current(all), QStringLiteral("Add Task"));
    // Add Task left row 0, so Delete Task takes that row, becomes current and cannot move up.
    EXPECT_EQ(Current(sel), QStringLiteral("Delete Task"));
    EXPECT_FALSE(Button(*dialog, "CmdMoveUp").isEnabled());

    // Moves Delete Task below Print and keeps it current.
    Button(*dialog, "CmdMoveDown").click();
    EXPECT_EQ(Entries(sel).mid(0, 2), (QStringList{"Print", "Delete Task"}));
    EXPECT_EQ(Current(sel), QStringLiteral("Delete Task"));

    // In codes: 1 deselected, 2 and 3 swapped, then 9 for Find and 17 for By Priority appended.
    EXPECT_THAT(dialog->GetOptions().ToolBarButtons, ElementsAreArray(Buttons({3, 2, 6, 11, 4, 9, 17})));
}

TEST_F(OptionsDialog, SelectingTheOnlyAvailableEntryEmptiesTheList)
{
    TTdAppOptions stored = Stored();
    // Codes 1 to 16 selected, leaving only 17 available.
    stored.ToolBarButtons = Buttons({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    auto dialog = Show(stored);
    ASSERT_EQ(AllButtons(*dialog).count(), 1);
    Button(*dialog, "CmdSelect").click();
    EXPECT_EQ(AllButtons(*dialog).count(), 0);
    // The available list is left empty with no current entry and Select disabled. Code 17 lands in
    // slot 16, after the sixteen stored codes.
    EXPECT_EQ(Current(AllButtons(*dialog)), QStringLiteral("<none>"));
    EXPECT_FALSE(Button(*dialog, "CmdSelect").isEnabled());
    EXPECT_EQ(dialog->GetOptions().ToolBarButtons[16], 17);
}

TEST_F(OptionsDialog, NoSelectedButtonStoresNoToolbar)
{
    auto dialog = Show(Stored());
    ASSERT_TRUE(Box(*dialog, "chkShowToolbar").isChecked());
    // Deselects the current entry until none is left; the deselect button is disabled once the
    // list is empty.
    while (SelButtons(*dialog).count() > 0)
        Button(*dialog, "CmdDeSelect").click();
    EXPECT_FALSE(Button(*dialog, "CmdDeSelect").isEnabled());
    const TTdAppOptions result = dialog->GetOptions();
    // An empty selection stores the toolbar as hidden with an array of zeros, although the box on
    // screen stays ticked.
    EXPECT_FALSE(result.ShowToolbar);
    EXPECT_THAT(result.ToolBarButtons, ElementsAreArray(TToolBarButtons{}));
    EXPECT_TRUE(Box(*dialog, "chkShowToolbar").isChecked());
}

TEST_F(OptionsDialog, HidingTheToolbarDisablesItsControlsAndClearsTheCurrentEntries)
{
    auto dialog = Show(Stored());
    // Unticking the box disables the labels, lists, move buttons and style boxes, and clears the
    // current entry of both lists.
    Box(*dialog, "chkShowToolbar").click();
    for (const char* name : {"lblAllButtons", "lblSelButtons"})
        EXPECT_FALSE(Child<QLabel>(*dialog, name).isEnabled()) << name;
    EXPECT_FALSE(AllButtons(*dialog).isEnabled());
    EXPECT_FALSE(SelButtons(*dialog).isEnabled());
    for (const char* name : {"CmdSelect", "CmdDeSelect", "CmdMoveUp", "CmdMoveDown"})
        EXPECT_FALSE(Button(*dialog, name).isEnabled()) << name;
    for (const char* name : {"chkFlatButtons", "chkButtonText", "chkShowToolTips"})
        EXPECT_FALSE(Box(*dialog, name).isEnabled()) << name;
    EXPECT_EQ(Current(AllButtons(*dialog)), QStringLiteral("<none>"));
    EXPECT_EQ(Current(SelButtons(*dialog)), QStringLiteral("<none>"));

    const TTdAppOptions result = dialog->GetOptions();
    EXPECT_FALSE(result.ShowToolbar);
    // The stored selection is still handed back; only ShowToolbar changes.
    EXPECT_THAT(result.ToolBarButtons, ElementsAreArray(Stored().ToolBarButtons));
}

TEST_F(OptionsDialog, CtrlAAndCtrlDMoveEntriesOnlyOnTheToolbarPage)
{
    auto dialog = Show(Stored(), TTdOptionDialog::tsToolbar);
    // Key events go to the focus widget, which needs an active window; the wait fails the test
    // instead of sending keys to no window.
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    TGlyphListBox& all = AllButtons(*dialog);
    TGlyphListBox& sel = SelButtons(*dialog);
    all.setFocus();
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };

    // Ctrl+A moves the current available entry, Edit Filter, to the end of the selection, taking
    // it from 6 entries to 7.
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(sel.count(), 7);
    EXPECT_EQ(Entries(sel).last(), QStringLiteral("Edit Filter"));

    // Ctrl with Shift, no modifier, and Ctrl with Alt all move nothing.
    press(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    press(Qt::Key_A, Qt::NoModifier);
    press(Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(sel.count(), 7);

    // Ctrl+D sends the current selected entry back to the end of the available list.
    press(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(sel.count(), 6);
    EXPECT_EQ(Entries(all).last(), QStringLiteral("Edit Filter"));

    // On another page the same keys move nothing: the counts stay 6 and 11.
    Pages(*dialog).setCurrentIndex(TTdOptionDialog::tsList);
    Child<QComboBox>(*dialog, "cmbHeaderStyle").setFocus();
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(sel.count(), 6);
    EXPECT_EQ(all.count(), 11);
}

// --- closing ------------------------------------------------------------------

TEST_F(OptionsDialog, DueDeltaBelowTheReminderDeltaRefusesOkAndNeverHoldsCancel)
{
    // Records the refusal message instead of showing a box.
    ChooserRecorder choosers;
    TTdAppOptions stored = Stored();
    // A due delta of 3 below a reminder delta of 5 fails the check on OK.
    stored.DefaultDueDateDelta = 3;
    stored.DefaultReminderDateDelta = 5;
    auto dialog = Show(stored, TTdOptionDialog::tsGeneral);
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));

    // OK leaves the dialog open with no result, switches to Defaults and puts focus in the due
    // delta spin or in a child of it.
    QTest::mouseClick(&Button(*dialog, "CmdOK"), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), 0);
    EXPECT_EQ(Pages(*dialog).currentIndex(), TTdOptionDialog::tsDefaults);
    QWidget* const focus = QApplication::focusWidget();
    TUpDownEdit& dueDelta = Spin(*dialog, "txtDefaultDueDateDelta");
    EXPECT_TRUE(focus == &dueDelta || dueDelta.isAncestorOf(focus));
    EXPECT_THAT(choosers.Messages, ElementsAre("Due date delta must be greater than reminder date delta"));

    // Equal deltas pass.
    Spin(*dialog, "txtDefaultDueDateDelta").setValue(6);
    Spin(*dialog, "txtReminderDateDelta").setValue(6);
    QTest::mouseClick(&Button(*dialog, "CmdOK"), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Still the one message, since a passing OK shows none.
    EXPECT_EQ(choosers.Messages.size(), 1u);

    // Backing out checks nothing, whether the deltas came stored that way or were typed so.
    const std::pair<const char*, std::function<void(TTdOptionDialog&)>> closes[] = {
        {"Cancel", [](TTdOptionDialog& d) { QTest::mouseClick(&Button(d, "CmdCancel"), Qt::LeftButton); }},
        {"Escape", [](TTdOptionDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close box", [](TTdOptionDialog& d) { d.close(); }},
    };
    // Each way of closing is run with bad deltas that were stored and with bad deltas typed in the
    // dialog. None of them may show the message or keep the dialog open.
    for (const bool typed : {false, true}) {
        for (const auto& [name, close] : closes) {
            SCOPED_TRACE(std::string(name) + (typed ? ", deltas typed" : ", deltas stored"));
            TTdAppOptions options = typed ? Stored() : stored;
            const TTdAppOptions before = options;
            int page = TTdOptionDialog::tsGeneral;
            bool closed = false;
            // Clang before 16 cannot capture a structured binding itself.
            ModalDriver<TTdOptionDialog> driver([&close = close, typed, &closed](TTdOptionDialog& d) {
                if (typed) {
                    Spin(d, "txtReminderDateDelta").setValue(9);
                    Spin(d, "txtDefaultDueDateDelta").setValue(2);
                }
                close(d);
                closed = !d.isVisible();
                d.hide(); // ends the test's dialog should it have stayed
            });
            EXPECT_FALSE(ExecuteTdOptionDialog(options, *App, page));
            ASSERT_TRUE(driver.Driven());
            EXPECT_TRUE(closed);
            EXPECT_TRUE(options == before);
            EXPECT_EQ(page, TTdOptionDialog::tsGeneral);
        }
    }
    // Across all six runs, only the first OK ever produced a message.
    EXPECT_EQ(choosers.Messages.size(), 1u);
}

// --- fonts, colours and the sample --------------------------------------------

TEST_F(OptionsDialog, FontAndColourButtonsEditTheCopyAndShowItInTheSample)
{
    TFontSettings picked{QStringLiteral("Liberation Serif"), 14, true, true, false, false, 0x0000FF};
    // One flag drives both pickers, so the test can switch from confirming to cancelling halfway
    // through.
    bool confirm = true;
    GFont::ScopedFontPicker fonts([&](const TFontSettings&, QFontDialog::FontDialogOptions) {
        return confirm ? std::optional<TFontSettings>(picked) : std::nullopt;
    });
    QColor chosenColor(0x12, 0x34, 0x56);
    GVcl::ScopedColorPicker colors([&](const QColor&) {
        return confirm ? std::optional<QColor>(chosenColor) : std::nullopt;
    });

    auto dialog = Show(Stored(), TTdOptionDialog::tsList);
    TOptionsSampleTree& tree = Sample(*dialog);
    // Row height is the font size plus ten: the stored completed font of 8 gives 18, and the
    // picked 14 gives 24.
    EXPECT_EQ(tree.visualItemRect(tree.Row(0)).height(), 8 + 10);

    Button(*dialog, "CmdSelCompletedFont").click();
    EXPECT_EQ(tree.visualItemRect(tree.Row(0)).height(), 24);
    Button(*dialog, "CmdSelSelectedColor").click();
    Button(*dialog, "CmdSelGridColor").click();
    Button(*dialog, "CmdSelColHeaderFont").click();
    // The header follows the same rule: 14 plus ten gives 24, and it takes the picked family and
    // italic style.
    EXPECT_EQ(tree.header()->height(), 24);
    EXPECT_EQ(tree.header()->font().family(), QStringLiteral("Liberation Serif"));
    EXPECT_TRUE(tree.header()->font().italic());
    Button(*dialog, "CmdSelNotesFont").click();
    Button(*dialog, "CmdSelNotesColor").click();
    EXPECT_EQ(Child<QLabel>(*dialog, "pnlNotes").font().pointSize(), 14);
    EXPECT_EQ(Child<QLabel>(*dialog, "pnlNotes").palette().color(QPalette::Window), chosenColor);

    // Cancelled choosers change nothing.
    confirm = false;
    Button(*dialog, "CmdSelUrgentFont").click();
    Button(*dialog, "CmdSelUrgentColor").click();

    // Only confirmed choices appear. The urgent font and colour stay as stored because their
    // pickers returned nothing, and colours reach the record in BGR order.
    TTdAppOptions expected = Stored();
    expected.CompletedFont = picked;
    expected.ColHeaderFont = picked;
    expected.NotesFont = picked;
    const std::int32_t bgr = QColorToBgr(chosenColor);
    expected.SelectedBkColor = expected.GridColor = expected.NotesBkColor = bgr;
    EXPECT_TRUE(dialog->GetOptions() == expected);
    EXPECT_EQ(tree.GridColor(), bgr);
}

// A larger font widens the sample's columns at once, so no text is cut short.
TEST_F(OptionsDialog, TheSampleFitsItsColumnsToEveryNewFont)
{
    const TFontSettings large{QStringLiteral("Liberation Serif"), 26, true, false, false, false, 0};
    GFont::ScopedFontPicker fonts([&](const TFontSettings&, QFontDialog::FontDialogOptions) {
        return std::optional<TFontSettings>(large);
    });
    // The metrics of the picked font measure the texts each column must hold.
    const QFontMetrics metrics(GFont::ToQFont(large));
    for (const bool headerFont : {false, true}) {
        auto dialog = Show(Stored(), TTdOptionDialog::tsList);
        TOptionsSampleTree& tree = Sample(*dialog);
        // The completed row, or the header, takes the large font.
        Button(*dialog, headerFont ? "CmdSelColHeaderFont" : "CmdSelCompletedFont").click();
        const QTreeWidgetItem& texts = headerFont ? *tree.headerItem() : *tree.Row(0);
        // A row's first column also carries the tree's indentation; the header's first section
        // does not.
        const int indent = headerFont ? 0 : tree.indentation();
        EXPECT_GE(tree.columnWidth(0), indent + metrics.horizontalAdvance(texts.text(0))) << headerFont;
        EXPECT_GE(tree.columnWidth(1), metrics.horizontalAdvance(texts.text(1))) << headerFont;
    }
}

// A taller header pushes the rows down at once: the first row stays in sight
// below it while the dialog is open.
TEST_F(OptionsDialog, ABiggerHeaderFontMovesTheRowsBelowTheHeaderAtOnce)
{
    GFont::ScopedFontPicker fonts([](const TFontSettings&, QFontDialog::FontDialogOptions) {
        return std::optional<TFontSettings>({QStringLiteral("Liberation Sans"), 20, false, false, false, false, 0});
    });
    auto dialog = Show(Stored(), TTdOptionDialog::tsList);
    TOptionsSampleTree& tree = Sample(*dialog);
    // Lets the shown dialog lay out first, so the checks see the effect of the font change alone.
    QCoreApplication::processEvents();

    Button(*dialog, "CmdSelColHeaderFont").click();
    // A size of 20 plus ten gives a header 30 tall.
    ASSERT_EQ(tree.header()->height(), 30);
    EXPECT_LT(tree.header()->geometry().bottom(), tree.viewport()->geometry().top())
        << "the header covers the top of the rows";
    EXPECT_TRUE(tree.viewport()->rect().contains(tree.visualItemRect(tree.Row(0))))
        << "the first row is in sight whole";
}

TEST_F(OptionsDialog, EachFontAndColourButtonEditsItsOwnRow)
{
    struct Case {
        const char* button;
        int row;
        std::function<void(TTdAppOptions&, const TFontSettings&, TColor)> expected;
    };
    // Row of each button: completed 0, overdue 1, urgent 2, high 3, medium 4, low 5, none 6, and
    // the selected colour 7, which has no font button.
    const Case cases[] = {
        {"CmdSelCompletedFont", 0, [](TTdAppOptions& o, const TFontSettings& f, TColor) { o.CompletedFont = f; }},
        {"CmdSelOverDueFont", 1, [](TTdAppOptions& o, const TFontSettings& f, TColor) { o.OverDueFont = f; }},
        {"CmdSelUrgentFont", 2, [](TTdAppOptions& o, const TFontSettings& f, TColor) { o.UrgentFont = f; }},
        {"CmdSelHighFont", 3, [](TTdAppOptions& o, const TFontSettings& f, TColor) { o.HighFont = f; }},
        {"CmdSelMediumFont", 4, [](TTdAppOptions& o, const TFontSettings& f, TColor) { o.MediumFont = f; }},
        {"CmdSelLowFont", 5, [](TTdAppOptions& o, const TFontSettings& f, TColor) { o.LowFont = f; }},
        {"CmdSelNoneFont", 6, [](TTdAppOptions& o, const TFontSettings& f, TColor) { o.NoneFont = f; }},
        {"CmdSelCompletedColor", 0, [](TTdAppOptions& o, const TFontSettings&, TColor c) { o.CompletedBkColor = c; }},
        {"CmdSelOverDueColor", 1, [](TTdAppOptions& o, const TFontSettings&, TColor c) { o.OverDueBkColor = c; }},
        {"CmdSelUrgentColor", 2, [](TTdAppOptions& o, const TFontSettings&, TColor c) { o.UrgentBkColor = c; }},
        {"CmdSelHighColor", 3, [](TTdAppOptions& o, const TFontSettings&, TColor c) { o.HighBkColor = c; }},
        {"CmdSelMediumColor", 4, [](TTdAppOptions& o, const TFontSettings&, TColor c) { o.MediumBkColor = c; }},
        {"CmdSelLowColor", 5, [](TTdAppOptions& o, const TFontSettings&, TColor c) { o.LowBkColor = c; }},
        {"CmdSelNoneColor", 6, [](TTdAppOptions& o, const TFontSettings&, TColor c) { o.NoneBkColor = c; }},
        {"CmdSelSelectedColor", 7, [](TTdAppOptions& o, const TFontSettings&, TColor c) { o.SelectedBkColor = c; }},
    };
    const TFontSettings picked{QStringLiteral("Liberation Mono"), 12, false, false, true, true, 0x00FF00};
    const QColor color(0x20, 0x40, 0x60);
    GFont::ScopedFontPicker fonts([&](const TFontSettings&, QFontDialog::FontDialogOptions) { return picked; });
    GVcl::ScopedColorPicker colors([&](const QColor&) { return color; });
    for (const Case& c : cases) {
        auto dialog = Show(Stored(), TTdOptionDialog::tsList);
        Button(*dialog, c.button).click();
        TTdAppOptions expected = Stored();
        c.expected(expected, picked, QColorToBgr(color));
        const TTdAppOptions result = dialog->GetOptions();
        EXPECT_TRUE(result == expected) << c.button;
        // RowFont and RowBackground map a row to the record field it shows, so the sample and the
        // record agree on which field each row displays.
        if (QString(c.button).endsWith(QLatin1String("Font")))
            EXPECT_EQ(TOptionsSampleTree::RowFont(c.row, result), picked) << c.button;
        else
            EXPECT_EQ(TOptionsSampleTree::RowBackground(c.row, result), QColorToBgr(color)) << c.button;
    }
}

TEST_F(OptionsDialog, SampleRowsCannotBeFocusedOrSelected)
{
    auto dialog = Show(Stored(), TTdOptionDialog::tsList);
    TOptionsSampleTree& tree = Sample(*dialog);
    EXPECT_EQ(tree.topLevelItemCount(), TOptionsSampleTree::RowCount);
    // Row 6 is the sample for tasks of no priority.
    EXPECT_EQ(tree.Row(6)->text(0), QStringLiteral("Sample"));
    EXPECT_EQ(tree.Row(6)->text(1), QStringLiteral("This is None"));
    EXPECT_EQ(tree.headerItem()->text(0), QStringLiteral("OK"));
    EXPECT_EQ(tree.headerItem()->text(1), QStringLiteral("Header"));
    EXPECT_EQ(tree.focusPolicy(), Qt::NoFocus);

    // A click and a double-click at a row's centre must leave no current index and no selection.
    const QPoint row3 = tree.visualItemRect(tree.Row(3)).center();
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, row3);
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, row3);
    EXPECT_FALSE(tree.currentIndex().isValid());
    EXPECT_TRUE(tree.selectedItems().isEmpty());
}

// --- choosers and help --------------------------------------------------------

TEST_F(OptionsDialog, FolderAndFileButtonsFillTheirEdits)
{
    ChooserRecorder choosers;
    TTdAppOptions stored = Stored();
    stored.SpecialDbLocation = true;
    stored.DatabaseFolder = QStringLiteral("/data/tasks/");
    stored.BackupFolder = QStringLiteral("/data/backup/");
    stored.DefaultReminderSoundPath = QStringLiteral("/sounds/bell.wav");
    auto dialog = Show(stored);

    // An answer without a trailing separator gets one; an answer that has one is kept as given.
    choosers.FolderAnswer = QStringLiteral("/media/backup");
    Button(*dialog, "CmdSelBackupFolder").click();
    EXPECT_EQ(Edit(*dialog, "txtBackupFolder").text(), QStringLiteral("/media/backup/"));
    choosers.FolderAnswer = QStringLiteral("/media/tasks/");
    Button(*dialog, "CmdSelDatabaseFolder").click();
    EXPECT_EQ(Edit(*dialog, "txtDatabaseFolder").text(), QStringLiteral("/media/tasks/"));
    // With no answer the chooser returns nothing, and the edit keeps its text.
    choosers.FolderAnswer.reset();
    Button(*dialog, "CmdSelDatabaseFolder").click();
    EXPECT_EQ(Edit(*dialog, "txtDatabaseFolder").text(), QStringLiteral("/media/tasks/"));
    // Each request starts at the edit's current text, so the third starts where the second answer
    // left it.
    EXPECT_THAT(choosers.FolderRequests,
                ElementsAre("Select a backup folder|/data/backup/", "Select a database folder|/data/tasks/",
                            "Select a database folder|/media/tasks/"));

    // The second, cancelled request starts from the path the first one chose, and both use the
    // all-files filter.
    choosers.FileAnswer = QStringLiteral("/sounds/gong.ogg");
    Button(*dialog, "CmdSelectDefaultReminderPath").click();
    choosers.FileAnswer.reset();
    Button(*dialog, "CmdSelectDefaultReminderPath").click();
    EXPECT_EQ(Edit(*dialog, "txtDefaultReminderPath").text(), QStringLiteral("/sounds/gong.ogg"));
    EXPECT_THAT(choosers.FileRequests,
                ElementsAre("/sounds/bell.wav|All files (*)", "/sounds/gong.ogg|All files (*)"));
    EXPECT_EQ(Button(*dialog, "CmdSelBackupFolder").toolTip(), QStringLiteral("Select a file"));
}

TEST_F(OptionsDialog, HelpOpensThePageShownOrTheDialogsOwnContext)
{
    // Records the help context numbers asked for.
    HelpRecorder help;
    auto dialog = Show(Stored());
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    // Help on each page gives that page's context, in page order.
    for (int page = 0; page < TTdOptionDialog::PageCount; ++page) {
        Pages(*dialog).setCurrentIndex(page);
        QTest::mouseClick(&Button(*dialog, "CmdHelp"), Qt::LeftButton);
    }
    EXPECT_THAT(help.Contexts, ElementsAre(34, 45, 2, 47, 48, 51));

    help.Contexts.clear();
    Pages(*dialog).setCurrentIndex(TTdOptionDialog::tsFields);
    // F1 on a control inside a page gives that page's context. F1 on OK, which is outside the
    // pages, gives the dialog's own 13, and neither closes the dialog.
    Box(*dialog, "chkDisplayID").setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    Button(*dialog, "CmdOK").setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_THAT(help.Contexts, ElementsAre(47, 13));
    EXPECT_TRUE(dialog->isVisible());
}

// --- looks ----------------------------------------------------------------------

TEST_F(OptionsDialog, IsTheFixedSizeEditOptionsWindowWithEveryControlWholeOnEveryPage)
{
    TTdAppOptions options = EverySettingChanged();
    // XPStyle is stored so the list really holds item 3, whose text with its trailing spaces is
    // checked below.
    options.HeaderStyle = TOptionsSampleTree::XPStyle;
    auto dialog = Show(options);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Edit Options"));
    // A fixed size, shown by equal minimum and maximum sizes.
    EXPECT_EQ(dialog->size(), QSize(582, 580));
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_TRUE(Button(*dialog, "CmdOK").isDefault());
    EXPECT_EQ(Child<QLabel>(*dialog, "lblNoneTasks").text(), QStringLiteral("<None> Tasks:"));
    // Plain text format stops Qt from reading the angle brackets in "<None>" as markup.
    EXPECT_EQ(Child<QLabel>(*dialog, "lblNoneTasks").textFormat(), Qt::PlainText);
    EXPECT_EQ(List(*dialog, "cmbHeaderStyle").itemText(3), QStringLiteral("XP style  "));

    QTabWidget& pages = Pages(*dialog);
    QStringList captions;
    for (int page = 0; page < pages.count(); ++page)
        captions << pages.tabText(page);
    EXPECT_THAT(captions, ElementsAre("General", "Toolbar", "Tab Filter", "Fields", "List", "Defaults"));

    // The toolbar lists stand where they are meant to, in page pixels.
    EXPECT_EQ(AllButtons(*dialog).geometry(), QRect(40, 98, 200, 180));
    EXPECT_EQ(SelButtons(*dialog).geometry(), QRect(302, 98, 200, 180));

    // The layout checker must report nothing for any of the six pages.
    EXPECT_THAT(LayoutFaults::OfEveryPage(*dialog, pages), IsEmpty());
}

// The autostart stand-in is the desktop's own entry: the texts say what the
// program does here and name no other desktop.
TEST_F(OptionsDialog, TextsNameNoOtherDesktop)
{
    auto dialog = Show(Stored());
    // The autostart box describes logging in, not another desktop's start-up feature.
    EXPECT_EQ(Child<QCheckBox>(*dialog, "chkAutoStart").text(), QStringLiteral("Start automatically when I log in"));
    QStringList naming;
    // Gathers every shown text that contains the other desktop's name; the list must stay empty.
    for (const QString& text : LayoutFaults::ShownTexts(*dialog))
        if (text.contains(QLatin1String("Windows")))
            naming << text;
    EXPECT_THAT(naming, IsEmpty());
}

} // namespace

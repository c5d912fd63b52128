/*
 * Tests for the sort options dialog, which has three levels, each a column list named
 * cmbSortElementN with an ascending box named chkSortAscN. AllFieldsOn and WithLevels build the
 * options a dialog starts from, and ShownDialog builds and shows the dialog from them. The helpers
 * find controls by object name and read back their offers, selections and enabled states. The
 * tests cover several behaviours: which columns the Use flags allow, how a "-- None -- " choice
 * closes the levels below it, what Reset picks, and which help context the dialog opens. The
 * ExecuteSortDialog fixture drives the modal ExecuteTdEditSortDialog from a zero timer to check
 * what OK, Cancel, Escape and the close box hand back.
 */
#include "dialogs/SortDialog.h"

#include "library/ui/HelpContext.h"
#include "tests/support/LayoutFaults.h"
#include "tests/support/QStringPrinter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Every task field switched on, so every column is offered.
TTdAppOptions AllFieldsOn()
{
    // The defaults case below expects columns 16 and 17 to be missing, and these two flags bring
    // them back.
    TTdAppOptions options;
    options.UseGreenFlag = true;
    options.UseBlueFlag = true;
    return options;
}

// Takes the options by value and returns the changed copy, so a caller's record is never altered.
// A column of -1 means the level has no column.
TTdAppOptions WithLevels(TTdAppOptions options, std::int8_t column1, std::int8_t column2, std::int8_t column3,
                         bool asc1 = true, bool asc2 = true, bool asc3 = true)
{
    options.SortElement1 = column1;
    options.SortElement2 = column2;
    options.SortElement3 = column3;
    options.SortAsc1 = asc1;
    options.SortAsc2 = asc2;
    options.SortAsc3 = asc3;
    return options;
}

// Controls are found by object name, so renaming one in the dialog breaks these helpers.
QComboBox& List(QWidget& dialog, int level)
{
    auto* const list = dialog.findChild<QComboBox*>(QStringLiteral("cmbSortElement%1").arg(level));
    EXPECT_NE(list, nullptr) << level;
    return *list;
}

QCheckBox& Ascending(QWidget& dialog, int level)
{
    auto* const box = dialog.findChild<QCheckBox*>(QStringLiteral("chkSortAsc%1").arg(level));
    EXPECT_NE(box, nullptr) << level;
    return *box;
}

QPushButton& Button(QWidget& dialog, const char* name)
{
    auto* const button = dialog.findChild<QPushButton*>(QLatin1String(name));
    EXPECT_NE(button, nullptr) << name;
    return *button;
}

// What a list offers, as "caption=value" so the doubled "OK" is told apart.
QStringList Offered(const QComboBox& list)
{
    QStringList items;
    for (int row = 0; row < list.count(); ++row)
        items << list.itemText(row) + QLatin1Char('=') + list.itemData(row).toString();
    return items;
}

QStringList Selected(QWidget& dialog)
{
    QStringList texts;
    for (int level = 1; level <= 3; ++level)
        texts << (List(dialog, level).currentIndex() < 0 ? QStringLiteral("<none>") : List(dialog, level).currentText());
    return texts;
}

std::vector<bool> Enabled(QWidget& dialog)
{
    // List 1 is left out, and every expected vector in the tests follows this order: list 2, list
    // 3, then ascending boxes 1 to 3.
    return {List(dialog, 2).isEnabled(),      List(dialog, 3).isEnabled(),      Ascending(dialog, 1).isEnabled(),
            Ascending(dialog, 2).isEnabled(), Ascending(dialog, 3).isEnabled()};
}

// The dialog up on the screen, filled from its options as the user sees it.
struct ShownDialog {
    explicit ShownDialog(const TTdAppOptions& options) : dialog(options) { dialog.show(); }
    TTdEditSortDialog dialog;
};

QStringList ColumnsExcept(std::initializer_list<int> missing)
{
    // The none entry's caption ends in a space, so its text joined with "=-1" reads "-- None --
    // =-1".
    QStringList items{QStringLiteral("-- None -- =-1")};
    for (int id = 0; id < TodoColumnCount; ++id)
        if (std::find(missing.begin(), missing.end(), id) == missing.end())
            items << TodoColumnNames[id] + QLatin1Char('=') + QString::number(id);
    return items;
}

TEST(SortDialog, ListsOfferOnlyColumnsOfFieldsInUse)
{
    struct Case {
        const char* name;
        std::function<void(TTdAppOptions&)> switchOff;
        QStringList expected;
    };
    const Case cases[] = {
        {"every field on", [](TTdAppOptions&) {}, ColumnsExcept({})},
        {"defaults", [](TTdAppOptions& o) { o = TTdAppOptions(); }, ColumnsExcept({16, 17})},
        {"UseCategory", [](TTdAppOptions& o) { o.UseCategory = false; }, ColumnsExcept({3})},
        {"UsePriority", [](TTdAppOptions& o) { o.UsePriority = false; }, ColumnsExcept({4})},
        {"UseDTDue", [](TTdAppOptions& o) { o.UseDTDue = false; }, ColumnsExcept({7, 19})},
        {"UsePercent", [](TTdAppOptions& o) { o.UsePercent = false; }, ColumnsExcept({9})},
        {"UseAssociation", [](TTdAppOptions& o) { o.UseAssociation = false; }, ColumnsExcept({11})},
        {"UseNotes", [](TTdAppOptions& o) { o.UseNotes = false; }, ColumnsExcept({12})},
        {"UseDTReminder", [](TTdAppOptions& o) { o.UseDTReminder = false; }, ColumnsExcept({13})},
        {"UseResource", [](TTdAppOptions& o) { o.UseResource = false; }, ColumnsExcept({14})},
        {"UseFlagged", [](TTdAppOptions& o) { o.UseFlagged = false; }, ColumnsExcept({15})},
        {"UseGreenFlag", [](TTdAppOptions& o) { o.UseGreenFlag = false; }, ColumnsExcept({16})},
        {"UseBlueFlag", [](TTdAppOptions& o) { o.UseBlueFlag = false; }, ColumnsExcept({17})},
        {"UseType", [](TTdAppOptions& o) { o.UseType = false; }, ColumnsExcept({20})},
        // The due time has no column of its own.
        {"UseDTDueTime", [](TTdAppOptions& o) { o.UseDTDueTime = false; }, ColumnsExcept({})},
        {"every field off",
         [](TTdAppOptions& o) {
             // With every Use flag off, the only columns left are the nine without a switch here:
             // ids 0, 1, 2, 5, 6, 8, 10, 18 and 21.
             o.UseNotes = o.UsePriority = o.UseType = o.UseCategory = o.UseResource = o.UsePercent = false;
             o.UseDTDue = o.UseDTDueTime = o.UseDTReminder = o.UseAssociation = o.UseFlagged = false;
             o.UseGreenFlag = o.UseBlueFlag = false;
         },
         QStringList{"-- None -- =-1", "OK=0", "ID=1", "Title=2", "Created=5", "Changed=6", "Status=8", "OK=10",
                     "Days Gone=18", "Re=21"}},
    };
    for (const Case& c : cases) {
        TTdAppOptions options = AllFieldsOn();
        c.switchOff(options);
        ShownDialog shown(options);
        for (int level = 1; level <= 3; ++level) {
            EXPECT_EQ(Offered(List(shown.dialog, level)), c.expected) << c.name << ", list " << level;
            // Every level is checked, because all three lists must offer the same entries and must
            // not accept typed text.
            EXPECT_EQ(List(shown.dialog, level).maxVisibleItems(), 22);
            EXPECT_FALSE(List(shown.dialog, level).isEditable());
        }
    }
}

TEST(SortDialog, StoredLevelsShowAndComeBackUnchanged)
{
    const TTdAppOptions stored = WithLevels(AllFieldsOn(), TodoColumn::Title, TodoColumn::Created,
                                            TodoColumn::Category, true, false, true);
    ShownDialog shown(stored);
    EXPECT_EQ(Selected(shown.dialog), (QStringList{"Title", "Created", "Category"}));
    EXPECT_TRUE(Ascending(shown.dialog, 1).isChecked());
    EXPECT_FALSE(Ascending(shown.dialog, 2).isChecked());
    EXPECT_TRUE(Ascending(shown.dialog, 3).isChecked());
    EXPECT_EQ(Enabled(shown.dialog), std::vector<bool>(5, true));
    // With no user action, GetOptions hands back a record equal to the one the dialog was built
    // from.
    EXPECT_TRUE(shown.dialog.GetOptions() == stored);

    // The second "OK" is the completion date, and it is told from the done box.
    ShownDialog completed(WithLevels(AllFieldsOn(), TodoColumn::Completed, TodoColumn::Done, -1));
    // When every field is on, row k+1 holds id k. Row 11 is therefore id 10, the second "OK", and
    // row 1 is id 0, the done box.
    EXPECT_EQ(List(completed.dialog, 1).currentIndex(), 11);
    EXPECT_EQ(List(completed.dialog, 2).currentIndex(), 1);
    EXPECT_EQ(completed.dialog.GetOptions().SortElement1, TodoColumn::Completed);
}

TEST(SortDialog, LevelWithoutOfferedColumnShowsNoSelectionAndStoresNone)
{
    struct Case {
        const char* name;
        std::int8_t column;
    };
    TTdAppOptions notesOff = AllFieldsOn();
    notesOff.UseNotes = false;
    // Three ways a stored value can match no offered row: a column whose field is switched off, an
    // id past the columns, and a negative value other than -1.
    for (const Case& c : {Case{"switched-off column", TodoColumn::Notes}, Case{"no column id", 50},
                          Case{"other negative byte", -7}}) {
        ShownDialog shown(WithLevels(notesOff, TodoColumn::Title, c.column, TodoColumn::Status));
        EXPECT_EQ(List(shown.dialog, 2).currentIndex(), -1) << c.name;
        // No selection does not cascade, but level 3 is no longer reachable.
        EXPECT_EQ(Selected(shown.dialog), (QStringList{"Title", "<none>", "Status"})) << c.name;
        // List 3 is disabled because level 2 has no selection, while ascending box 3 stays
        // enabled.
        EXPECT_EQ(Enabled(shown.dialog), (std::vector<bool>{true, false, true, false, true})) << c.name;

        const TTdAppOptions result = shown.dialog.GetOptions();
        EXPECT_EQ(result.SortElement1, TodoColumn::Title) << c.name;
        // A level whose stored value matched no row is stored back as -1, whatever the value was.
        EXPECT_EQ(result.SortElement2, -1) << c.name;
        EXPECT_EQ(result.SortElement3, TodoColumn::Status) << c.name;
    }
}

TEST(SortDialog, ChoosingNoneEmptiesTheLevelsBelowAndDisablesThem)
{
    ShownDialog shown(WithLevels(AllFieldsOn(), TodoColumn::Title, TodoColumn::Created, TodoColumn::Category,
                                 true, false, true));
    TTdEditSortDialog& dialog = shown.dialog;

    // Level 2 to "-- None -- " by the keyboard: level 3 follows.
    QTest::keyClick(&List(dialog, 2), Qt::Key_Home);
    EXPECT_EQ(Selected(dialog), (QStringList{"Title", "-- None -- ", "-- None -- "}));
    EXPECT_EQ(Enabled(dialog), (std::vector<bool>{true, false, true, false, false}));

    // Level 1 to "-- None -- ": nothing below can be chosen.
    QTest::keyClick(&List(dialog, 1), Qt::Key_Home);
    EXPECT_EQ(Selected(dialog), (QStringList{"-- None -- ", "-- None -- ", "-- None -- "}));
    EXPECT_EQ(Enabled(dialog), (std::vector<bool>{false, false, false, false, false}));

    // The disabled boxes keep their ticks, and the ticks are stored.
    const TTdAppOptions result = dialog.GetOptions();
    // All three levels store -1, but the directions keep their ticks of true, false and true.
    EXPECT_EQ((std::vector<int>{result.SortElement1, result.SortElement2, result.SortElement3}),
              (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ((std::vector<bool>{result.SortAsc1, result.SortAsc2, result.SortAsc3}),
              (std::vector<bool>{true, false, true}));

    // A column on level 1 again opens level 2 only.
    List(dialog, 1).setCurrentIndex(3);
    EXPECT_EQ(Selected(dialog), (QStringList{"Title", "-- None -- ", "-- None -- "}));
    EXPECT_EQ(Enabled(dialog), (std::vector<bool>{true, false, true, false, false}));
    List(dialog, 2).setCurrentIndex(2);
    // Choosing ID on level 2 opens list 3 and ascending box 2, but ascending box 3 waits for a
    // column on level 3.
    EXPECT_EQ(Enabled(dialog), (std::vector<bool>{true, true, true, true, false}));
}

TEST(SortDialog, ResetSelectsByPositionAndTicksEveryDirection)
{
    struct Case {
        const char* name;
        std::function<void(TTdAppOptions&)> change;
        QStringList expected;
    };
    // Reset picks rows 2, 5 and 3. With every field on these are ID, Priority and Title. With
    // category and priority gone, row 5 becomes Changed.
    const Case cases[] = {
        {"every field on", [](TTdAppOptions&) {}, {"ID", "Priority", "Title"}},
        {"category and priority off",
         [](TTdAppOptions& o) { o.UseCategory = o.UsePriority = false; },
         {"ID", "Changed", "Title"}},
    };
    for (const Case& c : cases) {
        // Starting from empty levels with every direction unticked makes Reset's selection,
        // enabling and ticking all visible.
        TTdAppOptions options = WithLevels(AllFieldsOn(), -1, -1, -1, false, false, false);
        c.change(options);
        ShownDialog shown(options);
        ASSERT_EQ(Enabled(shown.dialog), std::vector<bool>(5, false)) << c.name;

        QTest::mouseClick(&Button(shown.dialog, "CmdReset"), Qt::LeftButton);
        EXPECT_EQ(Selected(shown.dialog), c.expected) << c.name;
        EXPECT_EQ(Enabled(shown.dialog), std::vector<bool>(5, true)) << c.name;
        for (int level = 1; level <= 3; ++level)
            EXPECT_TRUE(Ascending(shown.dialog, level).isChecked()) << c.name << ", level " << level;
    }
}

// Takes the help requests in place of the browser while it lives.
struct HelpRecorder {
    HelpRecorder()
    {
        // The lambda captures this, which is why copying is deleted: a copy would not receive the
        // contexts that the handler records into the original.
        SetHelpHandler([this](int context) { contexts.push_back(context); });
    }
    // Clears the handler so no later test records into an object that no longer exists.
    ~HelpRecorder() { SetHelpHandler({}); }
    HelpRecorder(const HelpRecorder&) = delete;
    HelpRecorder& operator=(const HelpRecorder&) = delete;

    std::vector<int> contexts;
};

TEST(SortDialog, HelpOpensContext33)
{
    HelpRecorder help;

    ShownDialog shown(AllFieldsOn());
    QTest::mouseClick(&Button(shown.dialog, "CmdHelp"), Qt::LeftButton);
    // F1 is a window shortcut, so the window must be the active one.
    shown.dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown.dialog));
    QTest::keyClick(&List(shown.dialog, 1), Qt::Key_F1);
    // One request comes from the Help button and one from F1, and both ask for the same context.
    EXPECT_EQ(help.contexts, (std::vector<int>{33, 33}));
    EXPECT_TRUE(shown.dialog.isVisible());
}

// Drives the modal dialog that ExecuteTdEditSortDialog runs: the user picks
// "Status" descending for level 1 and "-- None -- " for level 2, then closes
// the dialog the way the case says.
class ExecuteSortDialog : public testing::Test {
protected:
    bool Execute(TTdAppOptions& options, const std::function<void(TTdEditSortDialog&)>& close)
    {
        // ExecuteTdEditSortDialog blocks until the dialog closes, so the user's steps run from a
        // zero timer that fires inside its modal loop. The reference captures stay valid because
        // Execute has not returned yet.
        QTimer::singleShot(0, [&] {
            auto* const dialog = qobject_cast<TTdEditSortDialog*>(QApplication::activeModalWidget());
            // Any other modal window is closed so the call returns, and driven stays false, which
            // makes the test fail instead of hang.
            if (!dialog) {
                if (QWidget* const other = QApplication::activeModalWidget())
                    other->close();
                return;
            }
            // Set only while the dialog is up. It starts true, so the OK test fails if this line
            // is never reached.
            cursorWhileUp = QApplication::overrideCursor() != nullptr;
            List(*dialog, 1).setCurrentIndex(List(*dialog, 1).findText(QStringLiteral("Status")));
            // The click unticks ascending box 1, which Stored ticks, so level 1 becomes
            // descending.
            QTest::mouseClick(&Ascending(*dialog, 1), Qt::LeftButton);
            // Row 0 is "-- None -- ", which also empties level 3.
            List(*dialog, 2).setCurrentIndex(0);
            driven = true;
            close(*dialog);
        });
        return ExecuteTdEditSortDialog(options);
    }

    static TTdAppOptions Stored()
    {
        TTdAppOptions options = WithLevels(AllFieldsOn(), TodoColumn::Title, TodoColumn::Created,
                                           TodoColumn::Category, true, false, true);
        // Fields the dialog must hand back untouched.
        options.FilterStatus = {2, 3};
        // DatabaseFolder and AutoSort, like FilterStatus, are not sort fields. An unchanged record
        // proves the dialog copies only the six sort fields.
        options.DatabaseFolder = QStringLiteral("/data/tasks/");
        options.AutoSort = true;
        return options;
    }

    bool driven = false;
    // Starts true so the OK test only passes when the timer saw no override cursor.
    bool cursorWhileUp = true;
};

TEST_F(ExecuteSortDialog, OkHandsBackTheRecordWithTheSixSortFields)
{
    TTdAppOptions options = Stored();
    const bool accepted = Execute(options, [](TTdEditSortDialog& dialog) {
        QTest::mouseClick(&Button(dialog, "CmdOK"), Qt::LeftButton);
    });
    ASSERT_TRUE(driven);
    EXPECT_TRUE(accepted);
    // Level 2 keeps its unticked direction and level 3 keeps its tick, while both columns become
    // -1 through the cascade.
    EXPECT_TRUE(options == WithLevels(Stored(), TodoColumn::Status, -1, -1, false, false, true));
    EXPECT_FALSE(cursorWhileUp);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ExecuteSortDialog, CancelEscapeAndCloseBoxLeaveTheRecordAlone)
{
    const std::pair<const char*, std::function<void(TTdEditSortDialog&)>> closes[] = {
        {"Cancel", [](TTdEditSortDialog& d) { QTest::mouseClick(&Button(d, "CmdCancel"), Qt::LeftButton); }},
        {"Escape", [](TTdEditSortDialog& d) { QTest::keyClick(&List(d, 3), Qt::Key_Escape); }},
        {"close box", [](TTdEditSortDialog& d) { d.close(); }},
    };
    for (const auto& [name, close] : closes) {
        // The fixture object is shared across the loop, so the flag is reset so that each way of
        // closing must drive the dialog again.
        driven = false;
        TTdAppOptions options = Stored();
        EXPECT_FALSE(Execute(options, close)) << name;
        ASSERT_TRUE(driven) << name;
        // Every way of closing that is not OK returns false and leaves all fields, sort fields
        // included, as they were stored.
        EXPECT_TRUE(options == Stored()) << name;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << name;
    }
}

TEST(SortDialog, IsTheFixedSizeSortOptionsWindowWithEveryControlWhole)
{
    ShownDialog shown(WithLevels(AllFieldsOn(), TodoColumn::Title, TodoColumn::Created, -1, true, false, true));
    TTdEditSortDialog& dialog = shown.dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Sort options"));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblSortColumn2"))->text(),
              QStringLiteral("Sort on this column as #2: "));
    EXPECT_TRUE(Button(dialog, "CmdOK").isDefault());

    EXPECT_THAT(LayoutFaults::Of(dialog), testing::IsEmpty());
}

} // namespace

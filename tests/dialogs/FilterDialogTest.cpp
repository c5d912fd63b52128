/*
 * Tests the filter editor. It covers check lists filled from the lookup tables, hiding of
 * switched-off fields and the layout that closes their gaps, loading a stored filter into radios,
 * ticks and date pickers, and GetOptions turning the controls back into a TTdAppOptions record.
 * The fixture starts an application object with three categories, two resources and three live
 * tasks whose dates give the pickers' default spans, with the clock pinned to 10 March 2026. Show
 * builds a dialog on an options record and shows it. ExecuteTdEditFilterDialog runs it modally, so
 * those tests queue a zero-delay timer that finds the active modal widget and works it from inside
 * the modal loop. Every lookup helper throws on a missing control or entry, so a wrong name fails
 * the test with that name.
 */
#include "dialogs/FilterDialog.h"

#include "data/NexusDbHandler.h"
#include "data/TodoFilter.h"
#include "library/core/Clock.h"
#include "library/ui/HelpContext.h"
#include "tests/data/AppHandlerTestSupport.h"
#include "tests/support/LayoutFaults.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/TestDates.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Searches all descendants by objectName. It throws instead of returning null, and gtest reports
// the uncaught exception as a failure of the running test.
template <class T>
T& Child(QWidget& dialog, const QString& name)
{
    auto* const child = dialog.findChild<T*>(name);
    if (!child)
        throw std::runtime_error("no control " + name.toStdString());
    return *child;
}

QListWidget& List(QWidget& d, const char* name) { return Child<QListWidget>(d, QLatin1String(name)); }
QRadioButton& Radio(QWidget& d, const char* name) { return Child<QRadioButton>(d, QLatin1String(name)); }
QCheckBox& Box(QWidget& d, const char* name) { return Child<QCheckBox>(d, QLatin1String(name)); }
QDateEdit& Picker(QWidget& d, const char* name) { return Child<QDateEdit>(d, QLatin1String(name)); }
QPushButton& Button(QWidget& d, const char* name) { return Child<QPushButton>(d, QLatin1String(name)); }
QGroupBox& Group(QWidget& d, const char* name) { return Child<QGroupBox>(d, QLatin1String(name)); }

// The three choices of a flag or notes group, by position.
QRadioButton& Mode(QWidget& d, const char* group, int position)
{
    // The group's prefix plus a position from 0 to 2 forms the object name, for example
    // rbNotesMode plus 1.
    return Child<QRadioButton>(d, QLatin1String(group) + QString::number(position));
}

// The chosen position of a flag or notes group, -1 for none.
int ModeOf(QWidget& d, const char* group)
{
    // Returns the first checked position, or -1 when none is checked, as with a stored mode
    // outside the three choices.
    for (int position = 0; position < 3; ++position)
        if (Mode(d, group, position).isChecked())
            return position;
    return -1;
}

QStringList Entries(const QListWidget& list)
{
    QStringList names;
    for (int row = 0; row < list.count(); ++row)
        names << list.item(row)->text();
    return names;
}

QStringList Ticked(const QListWidget& list)
{
    QStringList names;
    for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->checkState() == Qt::Checked)
            names << list.item(row)->text();
    return names;
}

// Each name must match exactly one entry, so a misspelled name or a duplicate entry throws.
void Tick(QListWidget& list, const QStringList& names)
{
    for (const QString& name : names) {
        const auto found = list.findItems(name, Qt::MatchExactly);
        if (found.size() != 1)
            throw std::runtime_error("no entry " + name.toStdString());
        found.front()->setCheckState(Qt::Checked);
    }
}

// Ticks every row, for the cases where ticking all is the same as no restriction.
void TickAll(QListWidget& list)
{
    for (int row = 0; row < list.count(); ++row)
        list.item(row)->setCheckState(Qt::Checked);
}

// Near the left edge: a radio button or check box in a layout is wider than
// the part of it that takes clicks.
void Click(QAbstractButton& button)
{
    // Clicks 8 pixels from the left, halfway down.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(8, button.height() / 2));
}

QString Stamp(TDateTime value)
{
    // Includes milliseconds, so end-of-day bounds such as 23:59:59.999 compare exactly.
    return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

// Every field switched on, the green and blue flags included.
TTdAppOptions AllFieldsOn()
{
    TTdAppOptions options;
    options.UseGreenFlag = true;
    options.UseBlueFlag = true;
    return options;
}

// Takes the help requests in place of the browser while it lives.
struct HelpRecorder {
    HelpRecorder()
    {
        // The handler captures this, so copying is deleted and the recorder must outlive any help
        // request.
        SetHelpHandler([this](int context) { contexts.push_back(context); });
    }
    ~HelpRecorder() { SetHelpHandler({}); }
    HelpRecorder(const HelpRecorder&) = delete;
    HelpRecorder& operator=(const HelpRecorder&) = delete;

    std::vector<int> contexts;
};

// A started application object with three categories, two resources and
// three live tasks whose dates give the default bounds.
class FilterDialog : public testing::Test {
protected:
    // The categories are added as Work, Home, Garden and the resources as Anna, Ben; their IDs are
    // kept for the expectations.
    FilterDialog()
    {
        Host.Program = Folders.Program();
        App = TTodoAppHandler::Create(Host, Services.Services());
        Work = App->Categories->Add(QStringLiteral("Work"), 0).ID;
        Home = App->Categories->Add(QStringLiteral("Home"), 0).ID;
        Garden = App->Categories->Add(QStringLiteral("Garden"), 0).ID;
        Anna = App->Resources->Add(QStringLiteral("Anna"), 0).ID;
        Ben = App->Resources->Add(QStringLiteral("Ben"), 0).ID;

        // Across the three tasks, created runs from 5 January 2025 to 1 March 2026, due from 14
        // February to 31 May 2026, and reminders from 12 February to 1 May 2026. Completed runs
        // from 10 February to 2 March 2026, since the first task has none. These are the default
        // picker spans checked later.
        AddTask(TodoStatus::Open, At(2025, 1, 5, 9), At(2026, 4, 1, 12), {}, At(2026, 3, 30, 8));
        AddTask(TodoStatus::OK, At(2025, 11, 20, 14), At(2026, 2, 14, 18), At(2026, 2, 10, 15, 30),
                At(2026, 2, 12, 9));
        AddTask(TodoStatus::Cancelled, At(2026, 3, 1, 7), At(2026, 5, 31), At(2026, 3, 2, 11), At(2026, 5, 1));
    }

    // Inserts into the live table and reindexes the in-memory list, so the task counts for the
    // dialog's default spans.
    void AddTask(std::int32_t status, TDateTime created, TDateTime due, TDateTime completed, TDateTime reminder)
    {
        TTodo& task = *App->FTodos->List().AddNew();
        task.Title = QStringLiteral("task");
        task.SetStatus(status);
        task.Created = created;
        task.Due = due;
        task.Completed = completed;
        task.Reminder = reminder;
        App->FTodos->DbInsert(task, QLatin1String(TodoTable::Live), true);
        App->FTodos->List().Reindex(task);
    }

    // The dialog up on the screen, filled from its options as the user sees it.
    std::unique_ptr<TTdEditFilterDialog> Show(const TTdAppOptions& options)
    {
        // The constructor fills the controls from the options, so no events need processing before
        // reading them.
        auto dialog = std::make_unique<TTdEditFilterDialog>(options, *App);
        dialog->show();
        return dialog;
    }

    Clock::Pinned Now{At(2026, 3, 10, 10)};
    AppFolders Folders;
    FakeAppHost Host;
    FakeAppServices Services;
    std::unique_ptr<TTodoAppHandler> App;
    std::int32_t Work = 0, Home = 0, Garden = 0, Anna = 0, Ben = 0;
};

TEST_F(FilterDialog, CheckListsHoldTheLookupTablesInTableOrder)
{
    auto dialog = Show(AllFieldsOn());
    // Every list starts with the "-- unknown --" entry, and the categories then follow in the
    // order they were added. The priority radio's text is compared with its trailing space as it
    // stands.
    EXPECT_EQ(Entries(List(*dialog, "lbCategories")), (QStringList{"-- unknown --", "Work", "Home", "Garden"}));
    EXPECT_EQ(Entries(List(*dialog, "lbResources")), (QStringList{"-- unknown --", "Anna", "Ben"}));
    EXPECT_EQ(Entries(List(*dialog, "lbPriorities")),
              (QStringList{"-- unknown --", "Low", "Medium", "High", "Urgent"}));
    EXPECT_EQ(Entries(List(*dialog, "lbStatus")),
              (QStringList{"-- unknown --", "Created", "Open", "Waiting", "Put on hold", "Cancelled", "OK"}));
    EXPECT_EQ(List(*dialog, "lbTypes").count(), App->Types->Count());
    EXPECT_EQ(Radio(*dialog, "rbAllPriorities").text(), QStringLiteral("Any priority "));
}

// Where each box stands after the layout closed the gaps of switched-off
// fields, and the window's width.
TEST_F(FilterDialog, SwitchedOffFieldsAreHiddenAndTheOthersCloseUp)
{
    // x and y of -1 mean the box must be hidden.
    struct Place {
        const char* box;
        int x, y; // -1: hidden
    };
    struct Case {
        const char* name;
        std::function<void(TTdAppOptions&)> change;
        std::vector<Place> places;
        int width;
    };
    const Case cases[] = {
        {"every field on",
         [](TTdAppOptions&) {},
         {{"gbCategories", 16, 16},    {"gbPriority", 202, 16},     {"gbStatus", 388, 16},
          {"gbType", 574, 16},         {"gbResources", 16, 216},    {"gbDateTime", 202, 216},
          {"rbRedFlagMode", 441, 216}, {"rbNotesMode", 441, 315},   {"rbGreenFlagMode", 547, 216},
          {"rbBlueFlagMode", 653, 216}},
         794},
        {"category off: resource moves up into the fourth place",
         [](TTdAppOptions& o) { o.UseCategory = false; },
         {{"gbCategories", -1, -1},    {"gbPriority", 16, 16},      {"gbStatus", 202, 16},
          {"gbType", 388, 16},         {"gbResources", 574, 16},    {"gbDateTime", 15, 216},
          {"rbRedFlagMode", 254, 216}, {"rbNotesMode", 254, 315},   {"rbGreenFlagMode", 360, 216},
          {"rbBlueFlagMode", 466, 216}},
         794},
        {"resource off with the top row full: nothing moves up",
         [](TTdAppOptions& o) { o.UseResource = false; },
         {{"gbCategories", 16, 16},    {"gbType", 574, 16},         {"gbResources", -1, -1},
          {"gbDateTime", 16, 216},     {"rbRedFlagMode", 255, 216}, {"rbNotesMode", 255, 315},
          {"rbGreenFlagMode", 361, 216}, {"rbBlueFlagMode", 467, 216}},
         794},
        {"red flag off: notes move up",
         [](TTdAppOptions& o) { o.UseFlagged = false; },
         {{"rbRedFlagMode", -1, -1}, {"rbNotesMode", 441, 216}, {"rbGreenFlagMode", 547, 216}},
         794},
        {"defaults: green and blue flags hidden, nothing moves",
         [](TTdAppOptions& o) { o = TTdAppOptions(); },
         {{"gbDateTime", 202, 216},
          {"rbRedFlagMode", 441, 216},
          {"rbNotesMode", 441, 315},
          {"rbGreenFlagMode", -1, -1},
          {"rbBlueFlagMode", -1, -1}},
         794},
        {"priority and type off: resource takes the third place",
         [](TTdAppOptions& o) { o.UsePriority = o.UseType = false; },
         {{"gbCategories", 16, 16}, {"gbPriority", -1, -1}, {"gbStatus", 202, 16}, {"gbType", -1, -1},
          {"gbResources", 388, 16}, {"gbDateTime", 15, 216}},
         608},
        // The hidden type box still counts for the width; the blue flag group,
        // pulled far left, must not be cut off.
        {"status and resource alone",
         [](TTdAppOptions& o) { o.UseCategory = o.UsePriority = o.UseType = false; },
         {{"gbStatus", 16, 16},
          {"gbResources", 202, 16},
          {"gbDateTime", 15, 216},
          {"rbRedFlagMode", 254, 216},
          {"rbGreenFlagMode", 360, 216},
          {"rbBlueFlagMode", 466, 216}},
         607},
        {"every lookup field off",
         [](TTdAppOptions& o) {
             o.UseCategory = o.UsePriority = o.UseType = o.UseResource = false;
             o.UseGreenFlag = o.UseBlueFlag = false;
         },
         {{"gbStatus", 16, 16}, {"gbResources", -1, -1}, {"gbDateTime", 16, 216}, {"rbRedFlagMode", 255, 216}},
         422},
    };
    // Each case starts again from every field on and applies only its own change, so the cases do
    // not depend on each other.
    for (const Case& c : cases) {
        TTdAppOptions options = AllFieldsOn();
        c.change(options);
        auto dialog = Show(options);
        for (const Place& place : c.places) {
            QGroupBox& box = Group(*dialog, place.box);
            if (place.x < 0) {
                EXPECT_FALSE(box.isVisible()) << c.name << ": " << place.box;
                continue;
            }
            EXPECT_TRUE(box.isVisible()) << c.name << ": " << place.box;
            EXPECT_EQ(box.pos(), QPoint(place.x, place.y)) << c.name << ": " << place.box;
            // Each visible box must end inside the window.
            EXPECT_LE(box.geometry().right(), dialog->width()) << c.name << ": " << place.box;
        }
        EXPECT_EQ(dialog->width(), c.width) << c.name;
        // Equal minimum and maximum sizes mean the window is fixed at the checked width.
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize()) << c.name;
        EXPECT_LE(Button(*dialog, "CmdCancel").geometry().right(), dialog->width()) << c.name;
    }
}

TEST_F(FilterDialog, LoadsTheStoredFilter)
{
    TTdAppOptions stored = AllFieldsOn();
    // The stored created bounds fill the pickers even though created filtering is off; each picker
    // shows the date part only.
    stored.FilterStatus = {TodoStatus::Open, 99}; // 99 is no status
    stored.FilterType = {2};
    stored.FilterCategoryIncl = {std::uint32_t(Work)};
    stored.FilterCategoryExcl = {std::uint32_t(Home), std::uint32_t(Garden)};
    stored.FilterResourceIncl = {std::uint32_t(Ben)};
    stored.FilterDueDates = true;
    stored.FilterReminderDates = true;
    stored.FilterCreatedFirst = At(2024, 7, 8, 0);
    stored.FilterCreatedLast = At(2024, 9, 1, 23, 59, 59, 999);
    stored.FilterFlagMode = TdFilterMode::Set;
    stored.FilterGreenFlagMode = TdFilterMode::NotSet;
    stored.FilterNotesMode = TdFilterMode::Set;
    auto dialog = Show(stored);
    QWidget& d = *dialog;

    EXPECT_TRUE(Radio(d, "rbSelStatus").isChecked());
    EXPECT_EQ(Ticked(List(d, "lbStatus")), QStringList{"Open"});
    EXPECT_TRUE(Radio(d, "rbAllPriorities").isChecked());
    EXPECT_THAT(Ticked(List(d, "lbPriorities")), IsEmpty());
    EXPECT_TRUE(Radio(d, "rbSelTypes").isChecked());
    EXPECT_EQ(Ticked(List(d, "lbTypes")), QStringList{"Call"});
    // Both category lists set: the include list is the one in force, so it is shown.
    EXPECT_TRUE(Radio(d, "rbSelCategories").isChecked());
    EXPECT_EQ(Ticked(List(d, "lbCategories")), QStringList{"Work"});
    EXPECT_TRUE(Radio(d, "rbSelResources").isChecked());
    EXPECT_EQ(Ticked(List(d, "lbResources")), QStringList{"Ben"});

    EXPECT_FALSE(Box(d, "chkFilterCreatedDates").isChecked());
    EXPECT_TRUE(Box(d, "chkFilterDueDates").isChecked());
    EXPECT_FALSE(Box(d, "chkFilterCompletedDates").isChecked());
    EXPECT_TRUE(Box(d, "chkFilterReminderDates").isChecked());
    EXPECT_EQ(Picker(d, "txtFirstCreated").date(), QDate(2024, 7, 8));
    EXPECT_EQ(Picker(d, "txtLastCreated").date(), QDate(2024, 9, 1));

    // Set shows as position 1 and NotSet as position 2. The blue flag, with nothing stored, shows
    // position 0.
    EXPECT_EQ(ModeOf(d, "rbRedFlagMode"), 1);
    EXPECT_EQ(ModeOf(d, "rbGreenFlagMode"), 2);
    EXPECT_EQ(ModeOf(d, "rbBlueFlagMode"), 0);
    EXPECT_EQ(ModeOf(d, "rbNotesMode"), 1);
    EXPECT_EQ(Mode(d, "rbNotesMode", 2).text(), QStringLiteral("Without Notes"));
    EXPECT_EQ(Mode(d, "rbBlueFlagMode", 2).text(), QStringLiteral("Not Flagged"));
}

// Unset bounds show the span of the tasks shown; an edited range comes back
// as whole days, the earlier date first, and the others stay unset.
TEST_F(FilterDialog, UnsetBoundsShowTheTasksSpanAndComeBackAsWholeDays)
{
    // With nothing stored, each pair of pickers shows the span of the live tasks from the fixture.
    auto dialog = Show(AllFieldsOn());
    QWidget& d = *dialog;
    EXPECT_EQ(Picker(d, "txtFirstCreated").date(), QDate(2025, 1, 5));
    EXPECT_EQ(Picker(d, "txtLastCreated").date(), QDate(2026, 3, 1));
    EXPECT_EQ(Picker(d, "txtFirstDue").date(), QDate(2026, 2, 14));
    EXPECT_EQ(Picker(d, "txtLastDue").date(), QDate(2026, 5, 31));
    EXPECT_EQ(Picker(d, "txtFirstCompleted").date(), QDate(2026, 2, 10));
    EXPECT_EQ(Picker(d, "txtLastCompleted").date(), QDate(2026, 3, 2));
    EXPECT_EQ(Picker(d, "txtFirstReminder").date(), QDate(2026, 2, 12));
    EXPECT_EQ(Picker(d, "txtLastReminder").date(), QDate(2026, 5, 1));
    EXPECT_EQ(Picker(d, "txtFirstDue").text(), QStringLiteral("2/14/2026")) << "the year in four digits";

    // The edited last due date lies before the shown first one. GetOptions returns them earliest
    // first, as whole days: 3 May 2011 00:00:00.000 to 14 February 2026 23:59:59.999. The due box
    // itself stays unticked.
    Picker(d, "txtLastDue").setDate(QDate(2011, 5, 3));
    const TTdAppOptions result = dialog->GetOptions();
    EXPECT_EQ(Stamp(result.FilterDueFirst), QStringLiteral("2011-05-03 00:00:00.000"));
    EXPECT_EQ(Stamp(result.FilterDueLast), QStringLiteral("2026-02-14 23:59:59.999"));
    EXPECT_FALSE(result.FilterCreatedFirst.isSet());
    EXPECT_FALSE(result.FilterReminderLast.isSet());
    EXPECT_FALSE(result.FilterDueDates);

    // Ticking "Use" takes the span the pickers show.
    Click(Box(d, "chkFilterCreatedDates"));
    const TTdAppOptions used = dialog->GetOptions();
    EXPECT_TRUE(used.FilterCreatedDates);
    EXPECT_EQ(Stamp(used.FilterCreatedFirst), QStringLiteral("2025-01-05 00:00:00.000"));
    EXPECT_EQ(Stamp(used.FilterCreatedLast), QStringLiteral("2026-03-01 23:59:59.999"));
}

TEST_F(FilterDialog, DefaultBoundsComeFromTheArchiveWhileItIsShown)
{
    // An archived task from 2019 is added and the archive view is switched on.
    TTodo archived;
    archived.Title = QStringLiteral("old");
    archived.Created = At(2019, 6, 15, 10);
    archived.Due = At(2019, 8, 1);
    App->FTodos->DbInsert(archived, QLatin1String(TodoTable::Archive), true);
    App->SwitchArchiveView(true);

    // The default spans now come from the archive alone: created 15 June 2019 and due 1 August
    // 2019.
    auto dialog = Show(AllFieldsOn());
    EXPECT_EQ(Picker(*dialog, "txtFirstCreated").date(), QDate(2019, 6, 15));
    EXPECT_EQ(Picker(*dialog, "txtLastDue").date(), QDate(2019, 8, 1));
}

// What the controls hand back: ticks of every entry or of none store no
// restriction; the chosen radio decides between inclusion and exclusion.
TEST_F(FilterDialog, IdentifierListsFollowTheTicks)
{
    // The expected lists follow list order, not tick order: ticking Garden then Work gives Work,
    // Garden.
    struct Result {
        TCardinalDynArray status, categoriesIn, categoriesOut;
    };
    struct Case {
        const char* name;
        std::function<void(QWidget&)> edit;
        std::function<Result()> expected;
    };
    const Case cases[] = {
        {"some statuses ticked",
         [](QWidget& d) {
             Click(Radio(d, "rbSelStatus"));
             Tick(List(d, "lbStatus"), {"OK", "Created"});
         },
         [] { return Result{{2, 7}, {}, {}}; }},
        {"every status ticked",
         [](QWidget& d) {
             Click(Radio(d, "rbSelStatus"));
             TickAll(List(d, "lbStatus"));
         },
         [] { return Result{}; }},
        {"only selected with nothing ticked", [](QWidget& d) { Click(Radio(d, "rbSelStatus")); },
         [] { return Result{}; }},
        {"only selected categories",
         [](QWidget& d) {
             Click(Radio(d, "rbSelCategories"));
             Tick(List(d, "lbCategories"), {"Garden", "Work"});
         },
         [this] { return Result{{}, {std::uint32_t(Work), std::uint32_t(Garden)}, {}}; }},
        {"not selected categories",
         [](QWidget& d) {
             Click(Radio(d, "rbNotSelCategories"));
             Tick(List(d, "lbCategories"), {"Home"});
         },
         [this] { return Result{{}, {}, {std::uint32_t(Home)}}; }},
        {"not selected with every category ticked",
         [](QWidget& d) {
             Click(Radio(d, "rbNotSelCategories"));
             TickAll(List(d, "lbCategories"));
         },
         [] { return Result{}; }},
    };
    for (const Case& c : cases) {
        auto dialog = Show(AllFieldsOn());
        c.edit(*dialog);
        const TTdAppOptions result = dialog->GetOptions();
        const Result expected = c.expected();
        EXPECT_EQ(result.FilterStatus, expected.status) << c.name;
        EXPECT_EQ(result.FilterCategoryIncl, expected.categoriesIn) << c.name;
        EXPECT_EQ(result.FilterCategoryExcl, expected.categoriesOut) << c.name;
    }

    // Resources work the same way, and a switch from inclusion to exclusion
    // keeps the ticks but moves them to the other list.
    TTdAppOptions stored = AllFieldsOn();
    // Resources come back with Anna included.
    stored.FilterResourceIncl = {std::uint32_t(Anna)};
    auto dialog = Show(stored);
    // Switching to exclusion keeps Anna ticked but moves her from the include list to the exclude
    // list.
    Click(Radio(*dialog, "rbNotSelResources"));
    EXPECT_EQ(Ticked(List(*dialog, "lbResources")), QStringList{"Anna"});
    EXPECT_THAT(dialog->GetOptions().FilterResourceIncl, IsEmpty());
    EXPECT_THAT(dialog->GetOptions().FilterResourceExcl, ElementsAre(std::uint32_t(Anna)));
}

TEST_F(FilterDialog, ListsAndPickersAreEnabledByTheirChoices)
{
    // lbStatus, lbPriorities, lbTypes, lbCategories, lbResources,
    // created pickers, completed pickers,
    // due box, due labels, due pickers, reminder box, reminder labels, reminder pickers.
    using States = std::vector<bool>;
    // both reads two controls that must agree, reports a failure if they differ, and returns the
    // first one's state.
    const auto enabledStates = [](QWidget& d) {
        const auto both = [&](const char* a, const char* b) {
            const bool first = d.findChild<QWidget*>(QLatin1String(a))->isEnabled();
            EXPECT_EQ(first, d.findChild<QWidget*>(QLatin1String(b))->isEnabled()) << a << " / " << b;
            return first;
        };
        return States{List(d, "lbStatus").isEnabled(),
                      List(d, "lbPriorities").isEnabled(),
                      List(d, "lbTypes").isEnabled(),
                      List(d, "lbCategories").isEnabled(),
                      List(d, "lbResources").isEnabled(),
                      both("txtFirstCreated", "txtLastCreated"),
                      both("txtFirstCompleted", "txtLastCompleted"),
                      Box(d, "chkFilterDueDates").isEnabled(),
                      both("lblFirstDue", "lblLastDue"),
                      both("txtFirstDue", "txtLastDue"),
                      Box(d, "chkFilterReminderDates").isEnabled(),
                      both("lblFirstReminder", "lblLastReminder"),
                      both("txtFirstReminder", "txtLastReminder")};
    };
    struct Case {
        const char* name;
        std::function<void(TTdAppOptions&)> stored;
        std::function<void(QWidget&)> edit;
        States expected;
    };
    // With nothing chosen, the lists and all pickers are disabled, but the due and reminder boxes
    // and their labels stay enabled.
    const Case cases[] = {
        {"nothing chosen", [](TTdAppOptions&) {}, [](QWidget&) {},
         {false, false, false, false, false, false, false, true, true, false, true, true, false}},
        {"every list chosen and every range used", [](TTdAppOptions&) {},
         [](QWidget& d) {
             for (const char* name : {"rbSelStatus", "rbSelPriorities", "rbSelTypes", "rbSelCategories",
                                      "rbNotSelResources"})
                 Click(Radio(d, name));
             for (const char* name : {"chkFilterCreatedDates", "chkFilterDueDates", "chkFilterCompletedDates",
                                      "chkFilterReminderDates"})
                 Click(Box(d, name));
         },
         {true, true, true, true, true, true, true, true, true, true, true, true, true}},
        {"stored choices and ranges",
         [](TTdAppOptions& o) {
             o.FilterCategoryExcl = {2};
             o.FilterStatus = {3};
             o.FilterCompletedDates = true;
             o.FilterReminderDates = true;
         },
         [](QWidget&) {},
         {true, false, false, true, false, false, true, true, true, false, true, true, true}},
        {"a range switched back off",
         [](TTdAppOptions& o) { o.FilterCreatedDates = true; },
         [](QWidget& d) { Click(Box(d, "chkFilterCreatedDates")); },
         {false, false, false, false, false, false, false, true, true, false, true, true, false}},
        // Switched-off fields: their lists and date rows stay disabled whatever is stored.
        {"lookup fields and dates switched off",
         [](TTdAppOptions& o) {
             o.UsePriority = o.UseCategory = o.UseResource = o.UseType = false;
             o.UseDTDue = o.UseDTReminder = false;
             o.FilterPriority = {2};
             o.FilterCategoryIncl = {2};
             o.FilterResourceExcl = {2};
             o.FilterType = {3};
             o.FilterDueDates = o.FilterReminderDates = true;
         },
         [](QWidget&) {},
         {false, false, true, false, false, false, false, false, false, false, false, false, false}},
    };
    // Each case loads its stored options, then applies its edit before the enabled states are
    // read.
    for (const Case& c : cases) {
        TTdAppOptions options = AllFieldsOn();
        c.stored(options);
        auto dialog = Show(options);
        c.edit(*dialog);
        EXPECT_EQ(enabledStates(*dialog), c.expected) << c.name;
    }
}

TEST_F(FilterDialog, ChoosingAnyClearsTheTicksOfShownListsOnly)
{
    TTdAppOptions stored = AllFieldsOn();
    stored.FilterStatus = {3, 4};
    stored.FilterCategoryIncl = {std::uint32_t(Work)};
    auto dialog = Show(stored);
    QWidget& d = *dialog;

    // Choosing Any clears the ticks, and going back to Selected does not restore them.
    Click(Radio(d, "rbAllStatus"));
    EXPECT_THAT(Ticked(List(d, "lbStatus")), IsEmpty());
    Click(Radio(d, "rbSelStatus"));
    EXPECT_THAT(Ticked(List(d, "lbStatus")), IsEmpty()) << "the ticks do not come back";
    Click(Radio(d, "rbAllCategories"));
    EXPECT_THAT(dialog->GetOptions().FilterCategoryIncl, IsEmpty());

    // A hidden group keeps what it loaded: its part of the filter is cleared
    // where the field is switched off, not here.
    stored.UsePriority = stored.UseCategory = false;
    stored.FilterPriority = {2, 4};
    auto hidden = Show(stored);
    Click(Radio(*hidden, "rbAllStatus"));
    const TTdAppOptions result = hidden->GetOptions();
    EXPECT_THAT(result.FilterPriority, ElementsAre(2u, 4u));
    EXPECT_THAT(result.FilterCategoryIncl, ElementsAre(std::uint32_t(Work)));
    EXPECT_THAT(result.FilterStatus, IsEmpty());
}

// A record that comes back unchanged through the dialog: identifiers that
// exist, whole-day bounds, exclusive category and resource choices.
TTdAppOptions EveryFilterFieldSet(std::int32_t category, std::int32_t resource)
{
    TTdAppOptions o = AllFieldsOn();
    o.FilterOn = true;
    o.FilterFlagMode = 2;
    o.FilterGreenFlagMode = 1;
    o.FilterBlueFlagMode = 2;
    o.FilterNotesMode = 2;
    o.FilterStatus = {3, 4};
    o.FilterPriority = {4, 5};
    o.FilterType = {2, 9};
    o.FilterCategoryExcl = {std::uint32_t(category)};
    o.FilterResourceIncl = {std::uint32_t(resource)};
    o.FilterCreatedDates = o.FilterDueDates = o.FilterCompletedDates = o.FilterReminderDates = true;
    o.FilterCreatedFirst = At(2020, 1, 1);
    o.FilterCreatedLast = At(2020, 12, 31, 23, 59, 59, 999);
    o.FilterDueFirst = At(2021, 2, 1);
    o.FilterDueLast = At(2021, 2, 28, 23, 59, 59, 999);
    o.FilterCompletedFirst = At(2022, 3, 1);
    o.FilterCompletedLast = At(2022, 3, 31, 23, 59, 59, 999);
    o.FilterReminderFirst = At(2023, 4, 1);
    o.FilterReminderLast = At(2023, 4, 30, 23, 59, 59, 999);
    return o;
}

// A settings file may hold both an include and an exclude list of a kind; the
// filter applies the include list alone. The dialog shows that filter, and OK
// without edits leaves both lists as they were.
TEST_F(FilterDialog, ShowsTheFilterThatIsAppliedWhenBothListsOfAKindAreStored)
{
    TTdAppOptions stored = AllFieldsOn();
    stored.FilterOn = true;
    stored.FilterCategoryIncl = {std::uint32_t(Work)};
    stored.FilterCategoryExcl = {std::uint32_t(Work), std::uint32_t(Home)};
    stored.FilterResourceIncl = {std::uint32_t(Ben)};
    stored.FilterResourceExcl = {std::uint32_t(Anna)};
    auto dialog = Show(stored);
    QWidget& d = *dialog;

    struct Kind {
        const char* list;
        const char* onlySelected;
        // A pointer to the TTodo field lets one loop check categories and resources alike.
        std::int32_t TTodo::*field;
    };
    for (const Kind& kind : {Kind{"lbCategories", "rbSelCategories", &TTodo::CatID},
                             Kind{"lbResources", "rbSelResources", &TTodo::ResID}}) {
        EXPECT_TRUE(Radio(d, kind.onlySelected).isChecked()) << kind.list;
        // Each entry is ticked exactly when the filter lets a task of it through.
        const QListWidget& list = List(d, kind.list);
        // The ID of each row is read from its Qt::UserRole data. A task carrying that ID, and
        // passing the other kind's list, must match the filter exactly when the row is ticked.
        for (int row = 0; row < list.count(); ++row) {
            TTodo task;
            task.CatID = Work; // passes the other kind's list
            task.ResID = Ben;
            task.*kind.field = list.item(row)->data(Qt::UserRole).toInt();
            EXPECT_EQ(list.item(row)->checkState() == Qt::Checked, TodoMatchesFilter(task, stored))
                << kind.list << ": " << list.item(row)->text().toStdString();
        }
    }

    // GetOptions with no edits returns both stored lists of each kind as they were loaded.
    const TTdAppOptions result = dialog->GetOptions();
    EXPECT_EQ(result.FilterCategoryIncl, stored.FilterCategoryIncl);
    EXPECT_EQ(result.FilterCategoryExcl, stored.FilterCategoryExcl);
    EXPECT_EQ(result.FilterResourceIncl, stored.FilterResourceIncl);
    EXPECT_EQ(result.FilterResourceExcl, stored.FilterResourceExcl);

    // An edit makes the group say it all again: the include list alone.
    Tick(List(d, "lbCategories"), {"Garden"});
    const TTdAppOptions edited = dialog->GetOptions();
    EXPECT_EQ(edited.FilterCategoryIncl, (TCardinalDynArray{std::uint32_t(Work), std::uint32_t(Garden)}));
    EXPECT_THAT(edited.FilterCategoryExcl, IsEmpty());
}

// OK without a change changes nothing: unset bounds stay unset, whatever
// span of the tasks the pickers show, and a stored range whose shown start
// would lie after its end is not rewritten that way.
TEST_F(FilterDialog, OkWithoutAChangeKeepsTheStoredFilter)
{
    TTdAppOptions lastBeforeTheTasks = AllFieldsOn();
    lastBeforeTheTasks.FilterDueDates = true;
    lastBeforeTheTasks.FilterDueLast = At(2026, 1, 31, 23, 59, 59, 999);
    TTdAppOptions firstAfterTheTasks = AllFieldsOn();
    firstAfterTheTasks.FilterCompletedFirst = At(2026, 6, 1);
    const std::pair<const char*, TTdAppOptions> cases[] = {
        {"no filter stored", AllFieldsOn()},
        {"every filter field set", EveryFilterFieldSet(Home, Ben)},
        {"a last bound before the first task's date", lastBeforeTheTasks},
        {"a first bound after the last task's date", firstAfterTheTasks},
    };
    for (const auto& [name, stored] : cases) {
        SCOPED_TRACE(name);
        TTdAppOptions options = stored;
        // The zero-delay timer fires once the modal loop of ExecuteTdEditFilterDialog runs, and
        // clicks OK on the active filter dialog.
        QTimer::singleShot(0, [] {
            if (auto* const dialog = qobject_cast<TTdEditFilterDialog*>(QApplication::activeModalWidget()))
                Click(Button(*dialog, "CmdOK"));
        });
        ASSERT_TRUE(ExecuteTdEditFilterDialog(options, *App));
        // The whole record must match, and the bounds are compared again to the millisecond. The
        // pickers show the tasks' spans, yet unset bounds stay unset and stored bounds are not
        // reordered.
        EXPECT_TRUE(options == stored);
        EXPECT_EQ(Stamp(options.FilterDueFirst), Stamp(stored.FilterDueFirst));
        EXPECT_EQ(Stamp(options.FilterDueLast), Stamp(stored.FilterDueLast));
        EXPECT_EQ(Stamp(options.FilterCompletedFirst), Stamp(stored.FilterCompletedFirst));
        EXPECT_EQ(Stamp(options.FilterCompletedLast), Stamp(stored.FilterCompletedLast));
    }
}

TEST_F(FilterDialog, ClearResetsWhatIsShownAndKeepsHiddenGroups)
{
    // Clear resets every shown group. Flags, notes, statuses, priorities, categories and resources
    // lose their choices, the shown date boxes are unticked, and their bounds become the tasks'
    // spans as whole days. The hidden type, reminder and blue flag values, and FilterOn, come back
    // as stored.
    TTdAppOptions stored = EveryFilterFieldSet(Home, Ben);
    stored.UseType = false;
    stored.UseDTReminder = false;
    stored.UseBlueFlag = false;
    auto dialog = Show(stored);
    Click(Button(*dialog, "CmdReset"));
    const TTdAppOptions result = dialog->GetOptions();

    TTdAppOptions expected = stored;
    expected.FilterFlagMode = expected.FilterGreenFlagMode = expected.FilterNotesMode = 0;
    expected.FilterStatus.clear();
    expected.FilterPriority.clear();
    expected.FilterCategoryExcl.clear();
    expected.FilterResourceIncl.clear();
    expected.FilterCreatedDates = expected.FilterDueDates = expected.FilterCompletedDates = false;
    expected.FilterCreatedFirst = At(2025, 1, 5);
    expected.FilterCreatedLast = At(2026, 3, 1, 23, 59, 59, 999);
    expected.FilterDueFirst = At(2026, 2, 14);
    expected.FilterDueLast = At(2026, 5, 31, 23, 59, 59, 999);
    expected.FilterCompletedFirst = At(2026, 2, 10);
    expected.FilterCompletedLast = At(2026, 3, 2, 23, 59, 59, 999);
    EXPECT_TRUE(result == expected);
    // Spelled out where it matters: the hidden groups kept their values.
    EXPECT_THAT(result.FilterType, ElementsAre(2u, 9u));
    EXPECT_TRUE(result.FilterReminderDates);
    EXPECT_EQ(Stamp(result.FilterReminderFirst), QStringLiteral("2023-04-01 00:00:00.000"));
    EXPECT_EQ(result.FilterBlueFlagMode, 2);
    EXPECT_TRUE(result.FilterOn);
    EXPECT_TRUE(Radio(*dialog, "rbAllCategories").isChecked());
    EXPECT_FALSE(List(*dialog, "lbCategories").isEnabled());
}

TEST_F(FilterDialog, ModeOutsideTheChoicesShowsNoneAndIsKeptUntilChosen)
{
    TTdAppOptions stored = AllFieldsOn();
    // Stored modes 7 and -1 leave every radio of their group unchecked.
    stored.FilterGreenFlagMode = 7;
    stored.FilterNotesMode = -1;
    auto dialog = Show(stored);
    EXPECT_EQ(ModeOf(*dialog, "rbGreenFlagMode"), -1);
    EXPECT_EQ(ModeOf(*dialog, "rbNotesMode"), -1);
    // A mode outside the choices comes back unchanged until a button of its group is clicked;
    // notes, never clicked, stay at -1.
    EXPECT_EQ(dialog->GetOptions().FilterGreenFlagMode, 7);

    Click(Mode(*dialog, "rbGreenFlagMode", 1));
    Click(Mode(*dialog, "rbRedFlagMode", 2));
    const TTdAppOptions result = dialog->GetOptions();
    EXPECT_EQ(result.FilterGreenFlagMode, 1);
    EXPECT_EQ(result.FilterFlagMode, 2);
    EXPECT_EQ(result.FilterNotesMode, -1);
}

TEST_F(FilterDialog, HelpOpensContext15)
{
    HelpRecorder help;
    auto dialog = Show(AllFieldsOn());
    // Both the button and F1 ask for the same context, and neither closes the dialog.
    Click(Button(*dialog, "CmdHelp"));
    // F1 is a window shortcut, so the window must be the active one.
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QTest::keyClick(&List(*dialog, "lbStatus"), Qt::Key_F1);
    EXPECT_EQ(help.contexts, (std::vector<int>{15, 15}));
    EXPECT_TRUE(dialog->isVisible());
}

// Drives the modal dialog that ExecuteTdEditFilterDialog runs: the user
// narrows the statuses, ticks the due range and picks "Flagged", then closes
// the dialog the way the case says.
class ExecuteFilterDialog : public FilterDialog {
protected:
    // Queues the driving step, then enters the modal run. The lambda captures by reference and
    // runs inside that run, while this frame is still live. Another modal widget is closed
    // instead, which leaves driven false for the tests to catch.
    bool Execute(TTdAppOptions& options, const std::function<void(TTdEditFilterDialog&)>& close)
    {
        QTimer::singleShot(0, [&] {
            auto* const dialog = qobject_cast<TTdEditFilterDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                if (QWidget* const other = QApplication::activeModalWidget())
                    other->close();
                return;
            }
            // Records whether an override cursor is set while the dialog is up. The initial true
            // makes a test fail if this line never runs.
            cursorWhileUp = QApplication::overrideCursor() != nullptr;
            Click(Radio(*dialog, "rbSelStatus"));
            Tick(List(*dialog, "lbStatus"), {"Put on hold"});
            Click(Box(*dialog, "chkFilterDueDates"));
            Click(Mode(*dialog, "rbRedFlagMode", 1));
            driven = true;
            close(*dialog);
        });
        return ExecuteTdEditFilterDialog(options, *App);
    }

    TTdAppOptions Stored() const
    {
        TTdAppOptions options = EveryFilterFieldSet(Home, Ben);
        // Due filtering is switched off here, so the driving click on the due box switches it on.
        options.FilterDueDates = false;
        // Fields the dialog must hand back untouched.
        options.DatabaseFolder = QStringLiteral("/data/tasks/");
        options.SortElement2 = TodoColumn::Due;
        options.FilterOn = false;
        return options;
    }

    bool driven = false;
    bool cursorWhileUp = true;
};

TEST_F(ExecuteFilterDialog, OkHandsBackTheRecordWithOnlyTheEditedFilterFields)
{
    // Ticking "Put on hold" adds 5 to the stored statuses 3 and 4. The due box and the Flagged
    // choice are also edited, and every other field, FilterOn included, comes back as stored.
    TTdAppOptions options = Stored();
    const bool accepted = Execute(options, [](TTdEditFilterDialog& d) { Click(Button(d, "CmdOK")); });
    ASSERT_TRUE(driven);
    EXPECT_TRUE(accepted);

    TTdAppOptions expected = Stored();
    expected.FilterStatus = {3, 4, 5};
    expected.FilterDueDates = true;
    expected.FilterFlagMode = 1;
    EXPECT_TRUE(options == expected);
    EXPECT_FALSE(options.FilterOn);
    EXPECT_FALSE(cursorWhileUp);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ExecuteFilterDialog, CancelEscapeAndCloseBoxLeaveTheRecordAlone)
{
    const std::pair<const char*, std::function<void(TTdEditFilterDialog&)>> closes[] = {
        {"Cancel", [](TTdEditFilterDialog& d) { Click(Button(d, "CmdCancel")); }},
        {"Escape", [](TTdEditFilterDialog& d) { QTest::keyClick(&List(d, "lbTypes"), Qt::Key_Escape); }},
        {"close box", [](TTdEditFilterDialog& d) { d.close(); }},
    };
    // Each way of closing returns false and leaves the record and the cursor as they were; driven
    // is reset so each close proves the dialog was reached.
    for (const auto& [name, close] : closes) {
        driven = false;
        TTdAppOptions options = Stored();
        EXPECT_FALSE(Execute(options, close)) << name;
        ASSERT_TRUE(driven) << name;
        EXPECT_TRUE(options == Stored()) << name;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << name;
    }
}

// As designed and with fields switched off: every control inside the window, whole.
TEST_F(FilterDialog, IsTheFixedSizeEditFilterWindowWithEveryControlWhole)
{
    const std::pair<const char*, std::function<void(TTdAppOptions&)>> variants[] = {
        {"as designed", [](TTdAppOptions&) {}},
        {"few fields", [](TTdAppOptions& o) { o.UseCategory = o.UseType = o.UseDTReminder = o.UseFlagged = false; }},
        {"no resource", [](TTdAppOptions& o) { o.UseResource = false; }},
        {"no category", [](TTdAppOptions& o) { o.UseCategory = false; }},
        {"no flags or notes",
         [](TTdAppOptions& o) { o.UseFlagged = o.UseGreenFlag = o.UseBlueFlag = o.UseNotes = false; }},
    };
    // Each variant loads every filter field and switches some fields off. It then checks the
    // title, the fixed size, OK as the default button, the "&Clear" text, and an empty list from
    // LayoutFaults::Of.
    for (const auto& [name, change] : variants) {
        TTdAppOptions options = EveryFilterFieldSet(Home, Ben);
        change(options);
        auto dialog = Show(options);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Edit Filter"));
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
        EXPECT_TRUE(Button(*dialog, "CmdOK").isDefault());
        EXPECT_EQ(Button(*dialog, "CmdReset").text(), QStringLiteral("&Clear"));

        EXPECT_THAT(LayoutFaults::Of(*dialog), IsEmpty()) << name;
    }
}

} // namespace

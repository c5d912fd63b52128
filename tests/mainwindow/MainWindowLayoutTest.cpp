/*
 * Checks that the main window and its find dialog show every control whole. Each test starts the
 * window through the fixture's StartShown with its own settings and lets pending events run. It
 * then gathers fault texts from LayoutFaults for the window, the menu bar, the tool bar and tabs
 * when shown, and the tree header. The cases cover several window states, six-digit status counts,
 * fixed status panel widths and a filled-in find box.
 */
#include "data/DbTransaction.h"
#include "mainwindow/TaskTabBar.h"
#include "tests/mainwindow/StartedMainForm.h"
#include "tests/support/LayoutFaults.h"
#include "tests/support/QStringPrinter.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <gmock/gmock.h>

#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// What a user would see cut or hidden in the main window: a control out of
// the window or on top of another, a menu or tool button pushed out of
// sight, a tab, column or status caption cut short.
class MainWindowLayoutTest : public StartedMainFormTest {
protected:
    // Returns every fault found; an empty list means nothing is cut or hidden.
    QStringList Faults() const
    {
        QStringList faults = LayoutFaults::Of(*Form);
        faults << LayoutFaults::OfMenuBar(*Form->menuBar());
        // The tool bar is found by object name and checked only while visible, since the "no tool
        // bar" case hides it and a hidden bar would only report false faults.
        if (const auto* const bar = Form->findChild<QToolBar*>(QStringLiteral("ToolBar")); bar->isVisible())
            faults << LayoutFaults::OfToolBar(*bar);
        if (Form->Tabs()->isVisible())
            faults << LayoutFaults::OfTabs(*Form->Tabs());
        faults << LayoutFaults::OfHeader(*Tree().header());
        return faults;
    }

    // The window's own parts that must lie whole inside it, whatever it shows.
    void ExpectPartsInside() const
    {
        // The header sits inside the tree, so each part is checked on its own rather than only
        // through its parent.
        for (const QWidget* const part : std::initializer_list<const QWidget*>{
                 Form->menuBar(), Form->statusBar(), &Tree(), Tree().header()}) {
            // Maps the part's origin into window coordinates, so nested parts such as the header
            // compare against Form->rect(), which starts at 0,0.
            const QRect place(part->mapTo(Form.get(), QPoint()), part->size());
            EXPECT_TRUE(part->isVisible()) << LayoutFaults::NameOf(*part).toStdString();
            EXPECT_TRUE(Form->rect().contains(place)) << LayoutFaults::NameOf(*part).toStdString();
        }
    }
};

} // namespace

TEST_F(MainWindowLayoutTest, EveryPartIsWholeInEachStateOfTheWindow)
{
    struct Case {
        const char* Name;
        std::function<void(TTdAppOptions&)> Settings;
        std::function<void()> Then;
    };
    // Builds a settings function that sets the size first and then applies more. For example,
    // sized(900, 560, f) sets 900 by 560 and then runs f, so f could still change the size.
    const auto sized = [](int width, int height, std::function<void(TTdAppOptions&)> more = {}) {
        return [=](TTdAppOptions& o) {
            o.Width = width;
            o.Height = height;
            if (more)
                more(o);
        };
    };
    const Case cases[] = {
        {"as first started", sized(697, 561), {}},
        {"at the smallest size", sized(600, 400), {}},
        {"category tabs below, with pictures and counts, a creation date column",
         sized(900, 560,
               [](TTdAppOptions& o) {
                   o.QuickFilterMode = GroupMode::Category;
                   o.CurrentTabIndex = 1;
                   o.DisplayDTCreated = true;
               }),
         [this] { Tree().SelectTodo(Task(QStringLiteral("Write report"))); }},
        {"resource tabs on top, flat header buttons, every flag and the notes column",
         sized(900, 560,
               [](TTdAppOptions& o) {
                   o.QuickFilterMode = GroupMode::Resource;
                   o.TabPosition = 0;
                   o.HeaderStyle = 1;
                   o.DisplayNotes = true;
                   o.UseGreenFlag = o.UseBlueFlag = true;
                   o.DisplayGreenFlag = o.DisplayBlueFlag = true;
               }),
         {}},
        {"thick header buttons, tool buttons without captions, no notes pane",
         sized(697, 561,
               [](TTdAppOptions& o) {
                   o.HeaderStyle = 0;
                   o.ButtonText = false;
                   o.ShowNotesInMemo = false;
               }),
         {}},
        {"header plates, no tool bar", sized(697, 561,
                                             [](TTdAppOptions& o) {
                                                 o.HeaderStyle = 2;
                                                 o.ShowToolbar = false;
                                             }),
         {}},
        {"the archive view after archiving all done tasks",
         sized(697, 561, [](TTdAppOptions& o) { o.ConfirmArchive = false; }),
         [this] {
             // ConfirmArchive is off in this case, so archiving asks no question that would block
             // here; switching to the archive view afterwards shows the archived tasks.
             Action("acArchiveTasks")->trigger();
             Action("acViewArchived")->trigger();
             ASSERT_TRUE(Action("acViewArchived")->isChecked());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts the window anew from its own settings, so no state carries over from
        // the case before.
        StartShown(c.Settings);
        if (c.Then)
            c.Then();
        // Runs the layout and repaint events queued by the start and by Then, so sizes are
        // measured after they settle.
        QCoreApplication::processEvents();
        ExpectPartsInside();
        EXPECT_THAT(Faults(), IsEmpty());
    }
}

TEST_F(MainWindowLayoutTest, TheStatusBarShowsTheCountsOfAHundredThousandTasksWhole)
{
    // The filter on makes the task panel show the rows shown and all tasks.
    StartShown([](TTdAppOptions& o) { o.FilterOn = true; }, false, [] {
        TNexusDbHandler db(DocumentsFolder);
        TTodoHandler todos(db);
        TDbTransaction transaction(db);
        // The loop starts at 4 because the fixture database already holds four tasks (see "Tasks:
        // 4/4" below). Adding 99996 more brings the total to 100000, all inside one transaction
        // that commits once.
        for (int i = 4; i < 100000; ++i) {
            TTodo task;
            task.Title = QStringLiteral("Errand %1").arg(i);
            task.SortIndex = i;
            todos.DbInsert(task, QLatin1String(TodoTable::Live), true);
        }
        transaction.Commit();
    });
    QCoreApplication::processEvents();

    // Six-digit counts on both sides are the widest text this panel gets here, and Faults() checks
    // that it is not cut.
    EXPECT_EQ(Form->StatusText(1), QStringLiteral("Tasks: 100000/100000"));
    EXPECT_THAT(Faults(), IsEmpty());
}

TEST_F(MainWindowLayoutTest, TheStatusPanelsKeepTheirWidthsWhileTheirTextsFit)
{
    StartShown([](TTdAppOptions& o) { o.FilterOn = true; });
    QCoreApplication::processEvents();
    std::vector<int> widths;
    for (int panel = 0; panel < TTodoMainForm::StatusPanelCount; ++panel)
        widths.push_back(Form->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(panel))->width());

    EXPECT_EQ(Form->StatusText(1), QStringLiteral("Tasks: 4/4"));
    // The first three panels must keep exact widths; the last is only bounded below.
    EXPECT_THAT(widths, ElementsAre(180, 100, 80, testing::Ge(150)));
}

TEST_F(MainWindowLayoutTest, TheFindBoxShowsItsControlsWhole)
{
    StartShown();
    // The trigger returns with the dialog still open, so it can be typed into and measured here.
    Action("acSearchFindTree")->trigger();
    auto* const dialog = Form->findChild<QDialog*>(QStringLiteral("FindDialog"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    QTest::keyClicks(dialog->focusWidget(), QStringLiteral("figures"));
    EXPECT_THAT(LayoutFaults::Of(*dialog), IsEmpty());
    // Closes the dialog so it does not stay open past the test.
    dialog->reject();
}

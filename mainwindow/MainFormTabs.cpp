// The tab pages of the main window: grouping the task list, building the
// pages with their captions, counts and pictures, switching pages and moving
// a task into another group by dropping it on that group's page.

#include "mainwindow/MainForm.h"

#include "data/TodoHandler.h"
#include "library/ui/CommonModule.h"
#include "mainwindow/ChangeAndWrite.h"
#include "mainwindow/TaskTabBar.h"
#include "mainwindow/TaskTreeView.h"
#include "library/ui/WaitCursor.h"

#include <QApplication>
#include <QSignalBlocker>

#include <array>

namespace {

bool IsLookupMode(std::int32_t mode)
{
    return mode >= GroupMode::Status && mode <= GroupMode::Type;
}

bool IsDueMode(std::int32_t mode)
{
    return mode >= GroupMode::DueDay && mode <= GroupMode::DueYear;
}

// Grouping by resource shows no pictures on the pages: resources have none.
bool ModeHasTabImages(std::int32_t mode)
{
    return IsLookupMode(mode) && mode != GroupMode::Resource;
}

// The pages of a due-date grouping: the groups counted from today, then the
// empty ones dropped and the counts appended as the options ask.
void FillDueGroupPages(const TTodoHandler& todos, const TTdAppOptions& options, TNamedValueList& pages)
{
    using TRemoveEmpty = void (TTodoHandler::*)(TNamedValueList&, bool, bool) const;
    using TAppendCounts = void (TTodoHandler::*)(TNamedValueList&, bool) const;
    struct TDueGrouping {
        TRemoveEmpty RemoveEmpty;
        TAppendCounts AppendCounts;
    };
    static const std::array<TDueGrouping, 5> groupings = {{
        {&TTodoHandler::RemoveEmptyDueDayGroups, &TTodoHandler::AppendDueDayCounts},
        {&TTodoHandler::RemoveEmptyDueWeekdayGroups, &TTodoHandler::AppendDueWeekdayCounts},
        {&TTodoHandler::RemoveEmptyDueWeekGroups, &TTodoHandler::AppendDueWeekCounts},
        {&TTodoHandler::RemoveEmptyDueMonthGroups, &TTodoHandler::AppendDueMonthCounts},
        {&TTodoHandler::RemoveEmptyDueYearGroups, &TTodoHandler::AppendDueYearCounts},
    }};

    const std::int32_t mode = options.QuickFilterMode;
    switch (mode) {
    case GroupMode::DueDay: TTodoHandler::FillDueDayGroups(pages, options.ExtraAllTab); break;
    case GroupMode::DueWeekday:
        TTodoHandler::FillDueWeekdayGroups(pages, TodoFormatSettings(), options.ExtraAllTab);
        break;
    case GroupMode::DueWeek: TTodoHandler::FillDueWeekGroups(pages, options.ExtraAllTab); break;
    case GroupMode::DueMonth: TTodoHandler::FillDueMonthGroups(pages, options.ExtraAllTab); break;
    default: TTodoHandler::FillDueYearGroups(pages, options.ExtraAllTab); break;
    }
    const TDueGrouping& grouping = groupings[static_cast<std::size_t>(mode - GroupMode::DueDay)];
    if (options.HideZeroTabs)
        (todos.*grouping.RemoveEmpty)(pages, options.ViewTemplates, options.ExtraAllTab);
    if (options.ShowNumbersOnTabs)
        (todos.*grouping.AppendCounts)(pages, options.ViewTemplates);
}

} // namespace

void TTodoMainForm::SetGroupBy(std::int32_t Mode)
{
    TTdAppOptions& options = Options();
    if (Mode == options.QuickFilterMode)
        return;
    const TWaitCursor waitCursor;
    options.QuickFilterMode = Mode;
    options.CurrentTabIndex = -1;
    BuildTabs();
    UpdateActionsAndStatusBar();
}

void TTodoMainForm::BuildTabs(std::optional<std::int32_t> shownGroup)
{
    FinishUserInput();
    TTdAppOptions& options = Options();
    TTodoHandler& todos = *FTodoApp->FTodos;
    const std::int32_t mode = options.QuickFilterMode;

    // The pages are rebuilt out of sight and without telling anyone: the
    // current page is set by hand below.
    const QSignalBlocker blocker(TabControl);
    TabControl->hide();
    const int saved = options.CurrentTabIndex;
    while (TabControl->count() > 0)
        TabControl->removeTab(TabControl->count() - 1);

    TabControl->setAttribute(Qt::WA_Hover, options.TabHotTrack);
    // A tab bar keeps one row; with several rows asked for, every page
    // stays in sight with shortened captions instead of scroll buttons.
    TabControl->setUsesScrollButtons(!options.MultiTabLines);
    TabControl->setElideMode(options.MultiTabLines ? Qt::ElideRight : Qt::ElideNone);
    PlaceTabControl(options.TabPosition == 1);

    if (mode != GroupMode::None) {
        TNamedValueList pages;
        if (IsLookupMode(mode)) {
            const int kind = LookupKindOfMode(mode);
            const TAuxHandler& lookup = FTodoApp->LookupHandler(static_cast<TLookupKind>(kind));
            lookup.FillImageIndexList(FTabImages, options.ExtraAllTab);
            lookup.FillStringsWithIDs(pages, options.ExtraAllTab);
            const TTodoFilterTest passes = OptionsFilterTest(options);
            if (options.HideZeroTabs)
                todos.RemoveEmptyGroups(passes, kind, pages, FTabImages, options.ViewTemplates, options.ExtraAllTab);
            if (options.ShowNumbersOnTabs)
                todos.AppendGroupCounts(passes, kind, pages, options.ViewTemplates);
        } else if (IsDueMode(mode)) {
            FillDueGroupPages(todos, options, pages);
        }

        const bool images = options.UseImagesOnTabs && ModeHasTabImages(mode) && !FTabImages.isEmpty();
        const TCommonModule* const common = TCommonModule::Instance();
        for (const TNamedValue& page : pages) {
            const int index = TabControl->addTab(page.Name);
            TabControl->setTabData(index, page.Value);
            if (images && common && index < FTabImages.size())
                TabControl->setTabIcon(index, common->VTreeImages.Icon(FTabImages[index]));
        }

        if (TabControl->count() > 0) {
            const int ofGroup = shownGroup ? TabControl->IndexOfGroup(*shownGroup) : -1;
            const int current = ofGroup >= 0                                   ? ofGroup
                                : saved != -1 && saved < TabControl->count() ? saved
                                                                             : 0;
            TabControl->setCurrentIndex(current);
            options.CurrentTabIndex = current;
        } else {
            options.CurrentTabIndex = -1;
        }
    }

    ReinitTree();
    TabControl->setVisible(TabControl->count() > 0);
}

void TTodoMainForm::BuildTabsKeepingPage()
{
    BuildTabs(TabControl->currentIndex() >= 0 ? std::optional(CurrentTabGroupID()) : std::nullopt);
}

void TTodoMainForm::ReinitTree()
{
    RefreshRootNodes();
    // No row is selected after a rebuild, so the notes pane empties; that
    // also fits the columns to the new rows.
    VTreeFocusChanged(VTree->FirstSelectedTodo());
}

void TTodoMainForm::RefreshRootNodes()
{
    // Every rebuild of the rows comes this way: what the user typed is kept
    // first, and the notes pane never stays on a task without a row.
    FinishUserInput();
    VTree->RefreshSortedRootNodes(CurrentTabGroupID());
    NotesFollowCurrentRow();
}

std::int32_t TTodoMainForm::CurrentTabGroupID() const
{
    if (Options().QuickFilterMode == GroupMode::None || TabControl->currentIndex() < 0)
        return -1;
    return TabControl->TabGroupID(TabControl->currentIndex());
}

void TTodoMainForm::TabControlChange()
{
    const TWaitCursor waitCursor;
    VTree->setUpdatesEnabled(false);
    try {
        RefreshRootNodes();
        VTree->AutoFitColumns();
    } catch (...) {
        VTree->setUpdatesEnabled(true);
        throw;
    }
    VTree->setUpdatesEnabled(true);
    Options().CurrentTabIndex = TabControl->currentIndex();
    UpdateActionsAndStatusBar();
}

bool TTodoMainForm::TabControlDragOver(int tabIndex) const
{
    if (!FTodoApp)
        return false;
    const TTdAppOptions& options = Options();
    return IsLookupMode(options.QuickFilterMode) && !acViewArchived->isChecked() && tabIndex >= 0 &&
           tabIndex < TabControl->count() && tabIndex != TabControl->currentIndex() &&
           !(tabIndex == 0 && options.ExtraAllTab);
}

void TTodoMainForm::TabControlDragDrop(std::int32_t taskID, int tabIndex)
{
    if (!TabControlDragOver(tabIndex))
        return;
    TTodoHandler& todos = *FTodoApp->FTodos;
    TTodo* const todo = todos.List().FindByID(taskID);
    if (!todo)
        return;
    const std::int32_t group = TabControl->TabGroupID(tabIndex);

    const std::int32_t mode = Options().QuickFilterMode;
    ChangeAndWrite(
        *todo,
        [&] {
            switch (mode) {
            case GroupMode::Status: todo->SetStatus(group); break;
            case GroupMode::Priority: todo->PriorityID = group; break;
            case GroupMode::Category: todo->CatID = group; break;
            case GroupMode::Resource: todo->ResID = group; break;
            default: todo->TypID = group; break;
            }
        },
        [&] { todos.DbUpdate(*todo); });
    BuildTabs();
    UpdateActionsAndStatusBar();
}

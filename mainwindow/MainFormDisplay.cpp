// What the main window shows beside the tree: the options applied to the
// toolbar, the notes pane and the columns, the stored column positions, the
// notes of the focused task, the grouping actions and the status bar.

#include "mainwindow/MainForm.h"

#include "library/ui/ColorConvert.h"
#include "library/ui/GFont.h"
#include "mainwindow/ColumnPositions.h"
#include "mainwindow/CommandIcons.h"
#include "mainwindow/TaskTabBar.h"
#include "mainwindow/TaskTreeView.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// The object names of the toolbar buttons by code.
const std::array<QString, TTodoMainForm::ToolButtonCount + 1> ToolButtonNames = {
    QString(),          u"btnAddTodo"_s,   u"btnDeleteTask"_s,   u"btnPrint"_s,     u"btnEditOptions"_s,
    u"btnEditTodoFilter"_s, u"btnSort"_s,  u"btnHelp"_s,         u"btnExit"_s,      u"btnFind"_s,
    u"btnEdit"_s,       u"btnToggleFilter"_s, u"btnByNone"_s,    u"btnByCategory"_s, u"btnByResource"_s,
    u"btnByType"_s,     u"btnByStatus"_s,  u"btnByPriority"_s,
};

// The toolbar's height is its buttons' height plus two pixels in both cases: 44 to 46 with
// captions, 34 to 36 without.
constexpr QSize ButtonWithCaption(71, 44);
constexpr QSize ButtonWithoutCaption(61, 34);
constexpr int ToolBarWithCaptions = 46;
constexpr int ToolBarWithoutCaptions = 36;
constexpr int NotesPercentWhenFull = 80;
// These are the CommandIcon indexes that SetFilterActionState picks from for the filter switch.
constexpr int FilterOnImage = 19;
constexpr int FilterOffImage = 20;

} // namespace

// --- options ----------------------------------------------------------------------

void TTodoMainForm::ApplyOptions()
{
    const TTdAppOptions& options = Options();
    VTree->ApplyTreeOptions();
    SetFilterActionState(options.FilterOn);
    acViewTemplates->setChecked(options.ViewTemplates);
    ApplyToolBar();
    ApplyNotesPane();
    ApplyMenuStyle();
    ApplyHeaderStyle();
}

void TTodoMainForm::ApplyToolBar()
{
    const TTdAppOptions& options = Options();
    // A hidden toolbar keeps its old buttons. They are rebuilt the next time this runs with the
    // toolbar shown.
    if (!options.ShowToolbar) {
        ToolBar->hide();
        return;
    }
    // A code listed twice shows once, at the place of its later slot.
    std::array<bool, ToolButtonCount + 1> placed{};
    QList<int> codes;
    // Walking the slots from the end and prepending keeps the slots' order. For example, slots 3,
    // 5, 3 give 5 then 3: the code 3 in slot 0 is already placed when it comes up. Codes outside 1
    // to ToolButtonCount, 0 among them, take no place.
    for (int slot = ToolBarButtonCount - 1; slot >= 0; --slot) {
        const int code = options.ToolBarButtons[static_cast<std::size_t>(slot)];
        if (code >= 1 && code <= ToolButtonCount && !placed[static_cast<std::size_t>(code)]) {
            placed[static_cast<std::size_t>(code)] = true;
            codes.prepend(code);
        }
    }

    // Clearing drops the old buttons, so the name, size, flatness and event filter are set again
    // on each new button below.
    ToolBar->clear();
    ToolBar->setToolButtonStyle(options.ButtonText ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    const QSize buttonSize = options.ButtonText ? ButtonWithCaption : ButtonWithoutCaption;
    for (const int code : codes) {
        QAction* const action = FToolButtonActions[static_cast<std::size_t>(code)];
        ToolBar->addAction(action);
        // The form filters each toolbar button's events. ToolTipsHidden then tells, for such a
        // button, whether the options hide tool tips.
        if (auto* const button = qobject_cast<QToolButton*>(ToolBar->widgetForAction(action))) {
            button->setObjectName(ToolButtonNames[static_cast<std::size_t>(code)]);
            button->setFixedSize(buttonSize);
            button->setAutoRaise(options.FlatButtons);
            button->installEventFilter(this);
        }
    }
    ToolBar->setFixedHeight(options.ButtonText ? ToolBarWithCaptions : ToolBarWithoutCaptions);
    ToolBar->show();
}

bool TTodoMainForm::ToolTipsHidden(const QObject* watched) const
{
    // Only direct children of the toolbar count, and without FTodoApp the answer is false before
    // the options are read.
    return watched && watched->parent() == ToolBar && FTodoApp && !Options().ShowToolTips;
}

void TTodoMainForm::ApplyNotesPane()
{
    const TTdAppOptions& options = Options();
    const bool shown = options.UseNotes && options.ShowNotesInMemo;
    pnlNotes->setVisible(shown);
    // A hidden pane also gets a zero-width handle, so nothing is left to drag.
    RzSplitter->setHandleWidth(shown ? 3 : 0);
    // If the pane is hidden, the share is 100. If it is shown with a stored 100, the share is 80,
    // so the pane still gets room. If it is shown with a stored 60, the share stays 60.
    ApplySplitterPercent(!shown ? 100
                         : options.SplitterPercent == 100 ? NotesPercentWhenFull
                                                          : options.SplitterPercent);

    QPalette palette = meNotes->palette();
    palette.setColor(QPalette::Base, BgrToQColor(options.NotesBkColor));
    meNotes->setPalette(palette);
    GFont::SetFontProps(*meNotes, options.NotesFont);
}

void TTodoMainForm::ApplySplitterPercent(int percent)
{
    // A splitter shares out only the height it has: one not laid out yet
    // takes the share once it has its height.
    FSplitterPercent = percent;
    if (RzSplitter->height() > 0 && RzSplitter->isVisible())
        SetSplitterPercent(*RzSplitter, percent);
}

void TTodoMainForm::SetFilterActionState(bool FilterIsOn)
{
    acFilterOnOff->setChecked(FilterIsOn);
    // The menu text carries the & accelerator mark; the icon text, which a toolbar button with
    // captions shows, has none.
    acFilterOnOff->setText(FilterIsOn ? u"F&ilter is ON"_s : u"F&ilter is OFF"_s);
    acFilterOnOff->setIconText(FilterIsOn ? u"Filter is ON"_s : u"Filter is OFF"_s);
    const QString hint = FilterIsOn ? u"Click to deactivate filter"_s : u"Click to activate filter"_s;
    acFilterOnOff->setToolTip(hint);
    acFilterOnOff->setStatusTip(hint);
    acFilterOnOff->setIcon(CommandIcon(FilterIsOn ? FilterOnImage : FilterOffImage));
}

// --- column positions -----------------------------------------------------------------

void TTodoMainForm::ApplyColumnPositions()
{
    ::ApplyColumnPositions(*VTree->header(), Options());
}

void TTodoMainForm::SaveColumnPositions()
{
    // Like the dialogs, this works on a copy and hands the whole copy back, column positions and
    // splitter share together.
    TTdAppOptions options;
    FTodoApp->GetOptions(options);
    StoreColumnPositions(*VTree->header(), options);
    // The share shown once the splitter has had its height; else the one it will take.
    const int percent = FSplitterSized ? SplitterPercent(*RzSplitter) : FSplitterPercent;
    // A negative share leaves the stored share as it was.
    if (percent >= 0)
        options.SplitterPercent = percent;
    FTodoApp->SetOptions(options);
}

// --- the focused task, actions and status bar -------------------------------------------

void TTodoMainForm::VTreeFocusChanged(TTodo* todo)
{
    StoreNotesOfTaskLeft(todo);
    ShowNotesOf(todo);
    VTree->AutoFitColumns();
    UpdateActionsAndStatusBar();
}

int TTodoMainForm::VisibleRowCount() const
{
    return VTree->ShownRowCount();
}

void TTodoMainForm::UpdateActionsAndStatusBar()
{
    UpdateActionStates();
    const TTdAppOptions& options = Options();
    const std::int32_t mode = options.QuickFilterMode;

    const int current = TabControl->currentIndex();
    // The tab caption shows only while the rows are grouped and a tab is current; with no current
    // tab the index is -1 and the panel stays empty.
    const QString tabCaption = mode != GroupMode::None && current >= 0 ? TabControl->tabText(current) : QString();
    const QString visibleRows = QString::number(VisibleRowCount());
    // When filtered or grouped, the panel reads, for example, "Tasks: 12/40": 12 rows shown out of
    // the 40 that Count gives for the ViewTemplates setting. Otherwise it reads just "Tasks: 12".
    const bool counted = options.FilterOn || mode != GroupMode::None;
    const QString tasks = counted
                              ? u"Tasks: "_s + visibleRows + u"/"_s +
                                    QString::number(FTodoApp->FTodos->Count(options.ViewTemplates))
                              : u"Tasks: "_s + visibleRows;
    // The panels in order show the group tab's caption, the task counts, the filter flag and the
    // added, deleted and archived counters, with each text set on the panel of the same index.
    const std::array<QString, StatusPanelCount> texts = {
        tabCaption,
        tasks,
        options.FilterOn ? u"Filter is ON"_s : QString(),
        u"Added: "_s + QString::number(FAddedCount) + u" Deleted: "_s + QString::number(FDeletedCount) +
            u" Archived: "_s + QString::number(FArchivedCount),
    };
    for (std::size_t panel = 0; panel < texts.size(); ++panel)
        FStatusPanels[panel]->setText(texts[panel]);
    UpdateFindActions();
}

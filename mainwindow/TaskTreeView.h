#pragma once

#include "library/ui/GVTree.h"
#include "mainwindow/TaskTreeColumnWidths.h"
#include "mainwindow/TaskTreeModel.h"
#include "mainwindow/TaskTreeShownRows.h"

#include <QElapsedTimer>
#include <QPersistentModelIndex>
#include <QTreeView>

#include <cstdint>
#include <optional>
#include <vector>

class TTodo;

// The task tree of the main window: a tree view over TTaskTreeModel with the
// task delegate. It hides the rows that fail the filter (with their
// branches), expands branches as the options say, fits the columns, finds a
// title as the user types, sorts on header clicks and reports the task of
// the focused row.
class TTaskTreeView : public QTreeView {
    Q_OBJECT

public:
    // The view shows model and does not own it.
    explicit TTaskTreeView(TTaskTreeModel& model, QWidget* parent = nullptr);

    TTaskTreeModel& Model() const { return m_model; }

    // Rebuilds the rows for the tab page groupID (see the model); the rows
    // are filtered at once, and their branches open as the options say
    // (see IsBranchOpen). Gives the number of top-level rows.
    int RefreshRootNodes(std::int32_t groupID);
    // The same with the rows sorted by the stored levels (see the model).
    int RefreshSortedRootNodes(std::int32_t groupID);
    // The model's ApplySort; rows put back in view order are filtered again.
    void ApplySort(bool resort);
    // What a left click on a column header does: the model sorts, and with
    // HeaderClickSortSaved the clicked column becomes the only stored level.
    void HeaderClick(int column);

    // Hides exactly the rows whose task fails the filter of the options; the
    // branch of a hidden row goes with it.
    void ApplyFilter();
    // Filters the row of node, its subtree and its ancestors again, then
    // repaints and re-measures them.
    void ReinitNodeAndParents(const QModelIndex& node);

    // Fits every visible column to its content when the option AutoFitColumns
    // is on; FitColumns does it whatever the option says. A failure leaves
    // the widths as they were.
    void AutoFitColumns() noexcept;
    void FitColumns() noexcept;

    // The parts of the options that live in the tree's header and columns:
    // captions, visible columns, sort markers and the header font and height.
    void ApplyTreeOptions();

    // Focuses, selects and reveals the row of the task; nothing when the task
    // has no row or its row is hidden by the filter. With TFocus::Keep the
    // row becomes current without the tree taking the input focus.
    void SelectTodo(const TTodo* todo, GVTree::TFocus focus = GVTree::TFocus::Take);
    // The current task: the task of the current row when that row is shown
    // and highlighted. One row at most is highlighted, and it is the current
    // row, so this is the first (and only) selected task.
    TTodo* FirstSelectedTodo() const;
    // The task under the mouse pointer, or null.
    TTodo* HotTodo() const;
    // The editor of a title being edited in place, or null.
    QWidget* InPlaceEditor() const;
    // Hands the title being edited in place to the model and closes the
    // editor, as a click elsewhere would; nothing when no title is edited.
    // The model reports it later (see TTaskTreeModel::DeliverReports).
    void CommitInPlaceEdit();
    // Whether the row is neither hidden by the filter nor inside a hidden branch.
    bool IsShown(const QModelIndex& index) const;
    // The rows the user can reach by scrolling: not hidden by the filter and
    // not inside a collapsed or hidden branch.
    int ShownRowCount() const;
    // Whether the row's branch is open to the user. With InitialExpandHiers
    // every branch is, unless the user closed it since the rows were rebuilt;
    // the view lays out such a branch's rows only once they come into sight
    // or within a key's reach, so the user never sees the difference.
    bool IsBranchOpen(const QModelIndex& index) const;

    // Selects the first shown row, from the focused row on in tree order and
    // wrapping round, whose title starts like text (letters compared without
    // regard to case, over the shorter of the two lengths). Gives whether one was found.
    bool IncrementalSearch(const QString& text);
    // Typing: the keys typed within the keyboard input interval search together.
    void keyboardSearch(const QString& search) override;
    // Lays out the rows down to the index first, so the row is where the
    // scroll bar says it is.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    // The incremental search's match: the common start of both, ASCII
    // letters folded; an empty title or text never matches.
    static bool TitleMatches(const QString& title, const QString& text);

signals:
    // The current task (FirstSelectedTodo) changed; null when there is none.
    // Sent once the view has moved both its current row and its highlight,
    // never in between. A rebuild of the rows sends nothing: whoever
    // rebuilds shows the outcome.
    void FocusedTodoChanged(TTodo* todo);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // Runs work from one of the view's own event handlers and hands any
    // failure to the context's error handler.
    template <typename Work>
    void guarded(Work&& work) noexcept;
    void initNodes();
    void nodeExpanded(const QModelIndex& index);
    // "+", "-" and "*" open or close the branch of the current row and F2
    // edits its title, whichever cell of the row is current. Gives whether
    // the key was one of them.
    bool rowKeyPressed(QKeyEvent& event);
    // A branch closed over the current row makes the closed row current.
    void leaveClosedBranch(const QModelIndex& closed);
    void showHeaderSort();
    void placeTreeColumn();
    void setRowFiltered(const QModelIndex& index, const TTdAppOptions& options);
    void hideRow(const QModelIndex& index, bool hide);
    void filterBranch(const QModelIndex& top, const TTdAppOptions& options);
    // The cell of the index's row in the leftmost column shown, when the
    // index stands in a hidden column: the view moves and highlights rows
    // from the current cell, which must be one the user can see.
    QModelIndex shownCell(const QModelIndex& index) const;
    // Sends FocusedTodoChanged when the current task is not the one last sent.
    void reportCurrentTodo();
    // Runs one of the view's own input handlers, which may move the current
    // row and the highlight in separate steps, and reports once after it.
    template <typename Handler>
    void reportingOnceAfter(Handler&& handler);

    // The view lays out the rows the user can scroll through from the top
    // down, as far as they have come into sight or within reach of a key,
    // every open branch among them expanded; below that it holds only the
    // rows of branches it has expanded. Its scroll range still covers every
    // row (see updateGeometries), so where the scroll bar stands is the row
    // that shows.
    struct TLaidOutRows {
        bool Known = false;
        int Count = 0;
        QModelIndex Last;
        // The first row not yet laid out; invalid once every row is.
        QModelIndex Next;
    };
    // The rows shown changed: the laid-out rows and the count are found anew.
    void shownRowsChanged();
    // Lays out the rows down to the count-th, and further on through the
    // row `through` and `beyond` rows after it.
    void layOutRows(int count, const QModelIndex& through = {}, int beyond = 0);
    // The rows from the top of the view down to its bottom.
    void layOutRowsInSight();
    // The row and `beyond` rows after it, when the user can reach the row.
    void layOutRowsBelow(const QModelIndex& row, int beyond);
    bool isLaidOut(const QModelIndex& row) const;
    // Expands branches open to the user that the view has not laid out: to
    // the user nothing opens, so nothing is fitted again.
    void expandQuietly(const std::vector<QModelIndex>& rows);
    // Sets the scroll range to every row the user can scroll through, or
    // to viewMaximum when that is more.
    void coverEveryRow(int viewMaximum);
    // Notes the tasks of the rows in sight: what the user sees.
    void noteRowsSeen();
    // After a rebuild: the first task the user saw that still has a row he
    // can reach stands where it stood, and the rows around it with it.
    void putBackRowsSeen();
    // About how many rows fill the view's height.
    int rowsPerPage() const;
    // Focuses, selects and reveals the row, as SelectTodo.
    void selectRow(const QModelIndex& row, GVTree::TFocus focus = GVTree::TFocus::Take);
    // The rows a fitting measures: those in sight and the next ones below,
    // then above, up to the header's precision.
    std::vector<QModelIndex> rowsToMeasure() const;
    // The rows from the top of the view down to its bottom.
    std::vector<QModelIndex> rowsInSight() const;
    // The columns a fitting sizes: the visible, resizable ones.
    std::vector<int> fittedColumns() const;
    // The widest cell of each of the columns among the rows, the tree column
    // with each row's indentation; -1 for the other columns.
    TTaskTreeColumnWidths::TWidths widestCells(const std::vector<QModelIndex>& rows, const std::vector<int>& columns);
    TTaskTreeColumnWidths::TWidths measureRow(const QModelIndex& row, const std::vector<int>& columns) const;
    // Brings the rows in sight up to their look before they are painted. The
    // view keeps a row's height from when it laid the row out, so a row
    // whose look changed since (a task that has just become overdue) gets
    // the height of its new look. With AutoFitColumns, a row wider than
    // every row the last fitting measured widens its columns, as if that
    // fitting had measured it too: a fitting measures only so many rows.
    void measureRowsInSight();

    TTaskTreeModel& m_model;
    TTaskTreeShownRows m_shown{m_model, *this};
    TTaskTreeColumnWidths m_columnWidths;
    // The width the last fitting gave each column it sized, -1 for the
    // others; rows that come into sight later widen it.
    std::optional<TTaskTreeColumnWidths::TWidths> m_fitted;
    QPersistentModelIndex m_hot;
    bool m_expandingAll = false;
    // The view is expanding branches only to lay out their rows.
    bool m_layingOut = false;
    TLaidOutRows m_laidOut;
    // The tasks of the rows last painted or scrolled into sight, from the
    // top down, and those of them as a rebuild of the rows began.
    std::vector<const TTodo*> m_seenRows;
    std::vector<const TTodo*> m_seenBeforeRebuild;
    // The current task last reported; a rebuild of the rows forgets it.
    const TTodo* m_reported = nullptr;
    // Inside an input handler of the view: reports wait for its end.
    int m_reportsHeld = 0;
    QString m_searchText;
    QElapsedTimer m_searchTyped;
};

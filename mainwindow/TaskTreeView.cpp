#include "mainwindow/TaskTreeView.h"

#include "data/Todo.h"
#include "data/TodoFilter.h"
#include "library/core/Clock.h"
#include "library/ui/ColorConvert.h"
#include "library/ui/GFont.h"
#include "library/ui/GVTree.h"
#include "mainwindow/TaskTreeCells.h"
#include "mainwindow/TaskTreeDelegate.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QScopedValueRollback>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace {

// The column that holds the branches and the indentation.
int TreeColumnOf(const QTreeView& view)
{
    return view.treePosition() < 0 ? view.header()->logicalIndex(0) : view.treePosition();
}

constexpr int DoneColumnWidth = 20;
constexpr int HeaderPadding = 10;

int depthOf(QModelIndex index)
{
    int depth = 0;
    for (index = index.parent(); index.isValid(); index = index.parent())
        ++depth;
    return depth;
}

QChar foldAscii(QChar c)
{
    return c >= QLatin1Char('a') && c <= QLatin1Char('z') ? QChar(c.unicode() - 'a' + 'A') : c;
}

} // namespace

TTaskTreeView::TTaskTreeView(TTaskTreeModel& model, QWidget* parent) : QTreeView(parent), m_model(model)
{
    setModel(&m_model);
    setItemDelegate(new TTaskTreeDelegate([&model]() -> const TTdAppOptions& { return model.Options(); }, this));
    setUniformRowHeights(false);
    // The scroll bar counts rows: its value is the row shown at the top.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // One highlighted row, the current one: the row the user sees marked is
    // the row every command acts on.
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The focus frame of a whole row would tint the selection colour.
    setAllColumnsShowFocus(false);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setMouseTracking(true);
    // A press on the rows gives the tree the focus (see viewportEvent); one
    // on the header or a scroll bar leaves it where the user typed.
    setFocusPolicy(Qt::TabFocus);

    QHeaderView* const columns = header();
    columns->setSectionsMovable(true);
    columns->setSectionsClickable(true);
    columns->setStretchLastSection(false);
    columns->setSortIndicatorShown(true);
    columns->setSortIndicator(-1, Qt::AscendingOrder);
    setColumnWidth(TodoColumn::Done, DoneColumnWidth);

    // Taken before the rows go: what the rebuild itself scrolls from here
    // on is not what the user saw.
    connect(&m_model, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { m_seenBeforeRebuild = m_seenRows; });
    // The view has dropped its hidden rows with the old ones by now.
    connect(&m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_reported = nullptr;
        guarded([this] {
            initNodes();
            putBackRowsSeen();
        });
    });
    connect(&m_model, &TTaskTreeModel::HeaderSortChanged, this, &TTaskTreeView::showHeaderSort);
    // A header click comes from the left button only.
    connect(columns, &QHeaderView::sectionClicked, this,
            [this](int column) { guarded([this, column] { HeaderClick(column); }); });
    connect(columns, &QHeaderView::sectionMoved, this, &TTaskTreeView::placeTreeColumn);
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (m_layingOut)
            return;
        m_shown.NoteOpened(index);
        shownRowsChanged();
        guarded([this, &index] { nodeExpanded(index); });
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        m_shown.NoteClosed(index);
        shownRowsChanged();
        leaveClosedBranch(index);
        AutoFitColumns();
    });
    // The view sizes the scroll range to the rows it has laid out; the user
    // scrolls through every row, so the range covers them all. Put right
    // before the scroll bar brings its value into the view's range, which
    // would move the rows in sight.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this](int, int maximum) { guarded([this, maximum] { coverEveryRow(maximum); }); });
    // The model moves rows only by rebuilding or sorting them.
    connect(&m_model, &QAbstractItemModel::layoutChanged, this, &TTaskTreeView::shownRowsChanged);
}

template <typename Work>
void TTaskTreeView::guarded(Work&& work) noexcept
{
    try {
        work();
    } catch (...) {
        try {
            if (const auto& handle = m_model.Context().HandleError)
                handle(std::current_exception());
        } catch (...) {
        }
    }
}

int TTaskTreeView::RefreshRootNodes(std::int32_t groupID)
{
    return m_model.RefreshRootNodes(groupID);
}

int TTaskTreeView::RefreshSortedRootNodes(std::int32_t groupID)
{
    return m_model.RefreshSortedRootNodes(groupID);
}

void TTaskTreeView::ApplySort(bool resort)
{
    m_model.ApplySort(resort);
    if (resort && m_model.Options().SortElement1 < 0)
        ApplyFilter();
}

void TTaskTreeView::HeaderClick(int column)
{
    m_model.HeaderClick(column);
    // The current row moved with the sort; the user keeps sight of it.
    if (currentIndex().isValid())
        scrollTo(currentIndex());
    if (m_model.HeaderSortColumn() != column)
        return;
    const TTdAppOptions& options = m_model.Options();
    const auto& setOptions = m_model.Context().SetOptions;
    if (!options.HeaderClickSortSaved || !setOptions)
        return;
    // The stored level describes the rows as they now stand, so a later
    // sort by the levels keeps them so.
    TTdAppOptions copy = options;
    copy.SortElement1 = static_cast<std::int8_t>(column);
    copy.SortAsc1 = m_model.HeaderSortOrder() == Qt::DescendingOrder;
    copy.SortElement2 = copy.SortElement3 = -1;
    copy.SortAsc2 = copy.SortAsc3 = true;
    setOptions(copy);
}

void TTaskTreeView::initNodes()
{
    // Every branch open: the view lays out only the branches in sight, and
    // the others as they come into sight, rather than all of them now.
    m_shown.Reset(m_model.Options().InitialExpandHiers);
    ApplyFilter();
    shownRowsChanged();
    layOutRowsInSight();
}


bool TTaskTreeView::IsBranchOpen(const QModelIndex& index) const
{
    return m_shown.IsBranchOpen(index);
}

void TTaskTreeView::shownRowsChanged()
{
    m_laidOut = {};
    m_shown.Changed();
}


bool TTaskTreeView::isLaidOut(const QModelIndex& row) const
{
    return m_laidOut.Known && (!m_laidOut.Next.isValid() || TTaskTreeShownRows::ComesBefore(row, m_laidOut.Next));
}

void TTaskTreeView::layOutRows(int count, const QModelIndex& through, int beyond)
{
    if (!m_shown.OpenUnlessClosed())
        return;
    if (!m_laidOut.Known)
        m_laidOut = {true, 0, {}, m_shown.First()};
    bool passing = through.isValid() && !isLaidOut(through);
    std::vector<QModelIndex> toExpand;
    while (m_laidOut.Next.isValid() && (m_laidOut.Count < count || passing)) {
        const QModelIndex row = m_laidOut.Next;
        if (m_shown.IsBranchOpen(row) && !isExpanded(row))
            toExpand.push_back(row);
        m_laidOut.Last = row;
        ++m_laidOut.Count;
        m_laidOut.Next = m_shown.Below(row);
        if (passing && row == through.siblingAtColumn(0)) {
            passing = false;
            count = std::max(count, m_laidOut.Count + beyond);
        }
    }
    expandQuietly(toExpand);
}

void TTaskTreeView::expandQuietly(const std::vector<QModelIndex>& rows)
{
    if (rows.empty())
        return;
    const QScopedValueRollback layingOut(m_layingOut, true);
    // Each expansion of a laid-out branch moves every row below it; many of
    // them are stored first and laid out together in one pass.
    constexpr std::size_t ManyBranches = 32;
    const bool together = rows.size() > ManyBranches;
    if (together)
        scheduleDelayedItemsLayout();
    for (const QModelIndex& row : rows)
        expand(row);
    if (together)
        executeDelayedItemsLayout();
}

int TTaskTreeView::rowsPerPage() const
{
    return viewport()->height() / std::max(1, fontMetrics().height()) + 1;
}

void TTaskTreeView::layOutRowsInSight()
{
    if (!m_shown.OpenUnlessClosed())
        return;
    const int page = rowsPerPage();
    int count = verticalScrollBar()->value() + page;
    layOutRows(count);
    // Rows lower than the estimate leave part of the view to fill.
    while (m_laidOut.Next.isValid()) {
        const QRect last = visualRect(m_laidOut.Last);
        if (!last.isValid() || last.bottom() >= viewport()->height())
            break;
        count = m_laidOut.Count + page;
        layOutRows(count);
    }
}

void TTaskTreeView::layOutRowsBelow(const QModelIndex& row, int beyond)
{
    if (!m_shown.OpenUnlessClosed() || !m_shown.IsReachable(row))
        return;
    if (!isLaidOut(row)) {
        layOutRows(0, row, beyond);
        return;
    }
    // The row is laid out already: only the rows after it up to the first
    // one not yet laid out count towards beyond.
    int below = 0;
    for (QModelIndex at = row.siblingAtColumn(0); below < beyond && at.isValid() && at != m_laidOut.Next;
         at = m_shown.Below(at))
        ++below;
    layOutRows(m_laidOut.Count + beyond - below);
}

void TTaskTreeView::setRowFiltered(const QModelIndex& index, const TTdAppOptions& options)
{
    const TTodo* const todo = m_model.TodoOfIndex(index);
    const bool hide = !todo || !TodoMatchesFilter(*todo, options);
    if (hide || m_shown.AnyHidden())
        hideRow(index, hide);
}

void TTaskTreeView::hideRow(const QModelIndex& index, bool hide)
{
    // Asking the view costs a persistent index per question; callers skip
    // a row that stays shown while no row is hidden.
    if (!m_shown.SetHidden(index, hide))
        return;
    QTreeView::setRowHidden(index.row(), index.parent(), hide);
    shownRowsChanged();
}

void TTaskTreeView::filterBranch(const QModelIndex& top, const TTdAppOptions& options)
{
    // A work list rather than recursion: a chain of children can be deep.
    std::vector<QModelIndex> pending{top.siblingAtColumn(0)};
    while (!pending.empty()) {
        const QModelIndex index = pending.back();
        pending.pop_back();
        setRowFiltered(index, options);
        for (int row = m_model.rowCount(index) - 1; row >= 0; --row)
            pending.push_back(m_model.index(row, 0, index));
    }
}

void TTaskTreeView::ApplyFilter()
{
    // Task by task rather than index by index: a row's index is made only
    // when its hidden state may change.
    const TTdAppOptions& options = m_model.Options();
    for (const TTodo* const todo : m_model.TodosInTreeOrder()) {
        const bool hide = !TodoMatchesFilter(*todo, options);
        if (hide || m_shown.AnyHidden())
            hideRow(m_model.IndexOfTodo(todo), hide);
    }
}

void TTaskTreeView::ReinitNodeAndParents(const QModelIndex& node)
{
    if (!node.isValid() || node.model() != &m_model)
        return;
    const TTdAppOptions& options = m_model.Options();
    filterBranch(node, options);
    for (QModelIndex ancestor = node.parent(); ancestor.isValid(); ancestor = ancestor.parent())
        setRowFiltered(ancestor, options);
    GVTree::ReinitNodeAndParents(*this, node);
}

void TTaskTreeView::nodeExpanded(const QModelIndex& index)
{
    if (m_expandingAll)
        return;
    if (m_model.Options().AutoFullExpandHier) {
        // Every level below opens, those the user closed included.
        std::vector<QModelIndex> pending{index.siblingAtColumn(0)};
        while (m_shown.AnyClosed() && !pending.empty()) {
            const QModelIndex row = pending.back();
            pending.pop_back();
            m_shown.NoteOpened(row);
            for (int child = m_model.rowCount(row) - 1; child >= 0; --child)
                pending.push_back(m_model.index(child, 0, row));
        }
        // One fitting once the whole branch is open, not one per level.
        m_expandingAll = true;
        guarded([this, &index] { expandRecursively(index); });
        m_expandingAll = false;
    }
    AutoFitColumns();
}

void TTaskTreeView::AutoFitColumns() noexcept
{
    guarded([this] {
        if (m_model.Options().AutoFitColumns)
            FitColumns();
    });
}

void TTaskTreeView::FitColumns() noexcept
{
    try {
        // A row's look depends on whether it is overdue, which every cell
        // measured asks the clock anew; reading the system clock converts to
        // local time, which can cost a file check per call. One pass over
        // the rows measures against one moment.
        const Clock::Pinned now(Clock::Now());
        const std::vector<int> columns = fittedColumns();
        if (columns.empty())
            return;
        // As the view's own fitting: the widest cell of the rows measured,
        // and never below the caption.
        TTaskTreeColumnWidths::TWidths widths = widestCells(rowsToMeasure(), columns);
        const int treeColumn = TreeColumnOf(*this);
        for (const int column : columns) {
            int& width = widths[static_cast<std::size_t>(column)];
            width = std::max(width, header()->isHidden() ? 0 : header()->sectionSizeHint(column));
            // The indentation of a very deep branch would push every other
            // column out of reach: the tree column is never wider than the view.
            if (column == treeColumn)
                width = std::min(width, std::max(viewport()->width(), header()->sectionSizeHint(column)));
            header()->resizeSection(column, width);
        }
        m_fitted = widths;
    } catch (...) {
    }
}

std::vector<int> TTaskTreeView::fittedColumns() const
{
    std::vector<int> columns;
    for (int column = 0; column < m_model.columnCount(); ++column)
        if (!isColumnHidden(column) && header()->sectionResizeMode(column) == QHeaderView::Interactive)
            columns.push_back(column);
    return columns;
}

TTaskTreeColumnWidths::TWidths TTaskTreeView::widestCells(const std::vector<QModelIndex>& rows,
                                                          const std::vector<int>& columns)
{
    m_columnWidths.BeginFitting(m_model.Options(), m_model.Context().Lookups);
    TTaskTreeColumnWidths::TWidths widest;
    widest.fill(-1);
    for (const int column : columns)
        widest[static_cast<std::size_t>(column)] = 0;
    const int treeColumn = TreeColumnOf(*this);
    for (const QModelIndex& row : rows) {
        const TTodo* const todo = m_model.TodoOfIndex(row);
        if (!todo)
            continue;
        const TTaskTreeColumnWidths::TWidths& widths =
            m_columnWidths.Of(*todo, [&] { return measureRow(row, columns); });
        const int treeIndent = (depthOf(row) + (rootIsDecorated() ? 1 : 0)) * indentation();
        for (const int column : columns) {
            const int indent = column == treeColumn ? treeIndent : 0;
            widest[static_cast<std::size_t>(column)] =
                std::max(widest[static_cast<std::size_t>(column)], widths[static_cast<std::size_t>(column)] + indent);
        }
    }
    return widest;
}

TTaskTreeColumnWidths::TWidths TTaskTreeView::measureRow(const QModelIndex& row, const std::vector<int>& columns) const
{
    TTaskTreeColumnWidths::TWidths widths;
    widths.fill(-1);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (const int column : columns) {
        const QModelIndex cell = row.siblingAtColumn(column);
        widths[static_cast<std::size_t>(column)] = itemDelegateForIndex(cell)->sizeHint(option, cell).width();
    }
    return widths;
}

std::vector<QModelIndex> TTaskTreeView::rowsToMeasure() const
{
    const int limit = header()->resizeContentsPrecision();
    QModelIndex top = indexAt(QPoint(0, 0)).siblingAtColumn(0);
    if (!top.isValid())
        top = m_shown.First();
    std::vector<QModelIndex> rows;
    // Rows of open branches count whether the view has laid them out yet or not.
    for (QModelIndex row = top; row.isValid() && (limit < 0 || static_cast<int>(rows.size()) < limit);
         row = m_shown.Below(row))
        rows.push_back(row);
    for (QModelIndex row = top.isValid() ? m_shown.Above(top) : QModelIndex();
         row.isValid() && (limit < 0 || static_cast<int>(rows.size()) < limit); row = m_shown.Above(row))
        rows.push_back(row);
    return rows;
}

std::vector<QModelIndex> TTaskTreeView::rowsInSight() const
{
    // The view scrolls by whole rows: the top row starts at the top edge.
    std::vector<QModelIndex> rows;
    int top = 0;
    for (QModelIndex row = indexAt(QPoint(0, 0)).siblingAtColumn(0); row.isValid() && top < viewport()->height();
         row = indexBelow(row)) {
        rows.push_back(row);
        top += rowHeight(row);
    }
    return rows;
}

void TTaskTreeView::measureRowsInSight()
{
    for (const QModelIndex& row : rowsInSight())
        if (rowHeight(row) != indexRowSizeHint(row))
            QTreeView::dataChanged(row, row, {Qt::SizeHintRole});
    if (!m_fitted || !m_model.Options().AutoFitColumns)
        return;
    const std::vector<int> columns = fittedColumns();
    const TTaskTreeColumnWidths::TWidths widest = widestCells(rowsInSight(), columns);
    for (const int column : columns) {
        int& fitted = (*m_fitted)[static_cast<std::size_t>(column)];
        const int needed = widest[static_cast<std::size_t>(column)];
        if (fitted < 0 || needed <= fitted)
            continue;
        fitted = needed;
        // A column the user made wider still is left as it is.
        if (needed > header()->sectionSize(column))
            header()->resizeSection(column, needed);
    }
}

int TTaskTreeView::ShownRowCount() const
{
    return m_shown.Count();
}

void TTaskTreeView::ApplyTreeOptions()
{
    const TTdAppOptions& options = m_model.Options();
    m_model.RefreshHeader();
    for (int column = 0; column < TodoColumnCount; ++column)
        setColumnHidden(column, !TaskTreeCells::ColumnVisible(column, options));
    placeTreeColumn();
    if (selectionModel() && currentIndex().isValid())
        selectionModel()->setCurrentIndex(shownCell(currentIndex()), QItemSelectionModel::NoUpdate);

    QHeaderView* const columns = header();
    columns->setSortIndicatorShown(options.ShowSortMarkers);
    GFont::SetFontProps(*columns, options.ColHeaderFont);
    if (options.ColHeaderFont.Size > 0)
        columns->setFixedHeight(options.ColHeaderFont.Size + HeaderPadding);
    viewport()->update();
}

void TTaskTreeView::placeTreeColumn()
{
    // The branches and expand buttons belong in the done column; while it is
    // hidden they move to the leftmost column shown, so the tree keeps its shape.
    int column = TodoColumn::Done;
    for (int visual = 0; isColumnHidden(column) && visual < header()->count(); ++visual)
        column = header()->logicalIndex(visual);
    if (column != treePosition())
        setTreePosition(column);
}

void TTaskTreeView::showHeaderSort()
{
    const int column = m_model.HeaderSortColumn();
    if (column < 0) {
        header()->setSortIndicator(-1, Qt::AscendingOrder);
        return;
    }
    // The marker shows the order the rows stand in, which is the opposite
    // of the header's direction.
    const bool rowsAscending = m_model.HeaderSortOrder() == Qt::DescendingOrder;
    header()->setSortIndicator(column, rowsAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TTaskTreeView::SelectTodo(const TTodo* todo, GVTree::TFocus focus)
{
    selectRow(m_model.IndexOfTodo(todo), focus);
}

void TTaskTreeView::selectRow(const QModelIndex& row, GVTree::TFocus focus)
{
    // The branches the row sits in are laid out quietly before they are
    // revealed, so nothing opens that the user sees and nothing is fitted again.
    layOutRowsBelow(row, 0);
    GVTree::SelectNode(*this, shownCell(row), focus);
}

QModelIndex TTaskTreeView::shownCell(const QModelIndex& index) const
{
    if (!index.isValid() || !isColumnHidden(index.column()))
        return index;
    for (int visual = 0; visual < header()->count(); ++visual)
        if (const int column = header()->logicalIndex(visual); !isColumnHidden(column))
            return index.siblingAtColumn(column);
    return index;
}

TTodo* TTaskTreeView::FirstSelectedTodo() const
{
    const QItemSelectionModel* const selection = selectionModel();
    const QModelIndex current = currentIndex();
    // A row counts as highlighted when any of its cells is: which columns
    // are hidden or moved makes no difference.
    if (!selection || !current.isValid() || !selection->rowIntersectsSelection(current.row(), current.parent()))
        return nullptr;
    return IsShown(current) ? m_model.TodoOfIndex(current) : nullptr;
}

TTodo* TTaskTreeView::HotTodo() const
{
    return m_model.TodoOfIndex(m_hot);
}

QWidget* TTaskTreeView::InPlaceEditor() const
{
    // The view puts an in-place editor on its viewport; nothing else lives there.
    const QList<QWidget*> editors = viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    const auto shown =
        std::find_if(editors.begin(), editors.end(), [](const QWidget* editor) { return editor->isVisible(); });
    return shown != editors.end() ? *shown : nullptr;
}

void TTaskTreeView::CommitInPlaceEdit()
{
    // Only the title is edited in place, on the current row: that cell's own
    // editor is committed, also while the window is hidden in the
    // notification area, and never another widget of the viewport.
    QWidget* const editor = indexWidget(currentIndex().siblingAtColumn(TodoColumn::Title));
    if (!editor)
        return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool TTaskTreeView::IsShown(const QModelIndex& index) const
{
    return GVTree::IsRowShown(*this, index);
}

bool TTaskTreeView::TitleMatches(const QString& title, const QString& text)
{
    const qsizetype length = std::min(title.size(), text.size());
    if (length == 0)
        return false;
    for (qsizetype i = 0; i < length; ++i)
        if (foldAscii(title.at(i)) != foldAscii(text.at(i)))
            return false;
    return true;
}

bool TTaskTreeView::IncrementalSearch(const QString& text)
{
    const std::vector<TTodo*> todos = m_model.TodosInTreeOrder();
    if (todos.empty())
        return false;
    const TTodo* const focused = m_model.TodoOfIndex(currentIndex());
    const auto start = std::find(todos.begin(), todos.end(), focused);
    const std::size_t first = start == todos.end() ? 0 : static_cast<std::size_t>(start - todos.begin());
    for (std::size_t step = 0; step < todos.size(); ++step) {
        const TTodo* const todo = todos[(first + step) % todos.size()];
        const QModelIndex index = m_model.IndexOfTodo(todo);
        if (IsShown(index) && TitleMatches(todo->Title, text)) {
            selectRow(index);
            return true;
        }
    }
    return false;
}

void TTaskTreeView::keyboardSearch(const QString& search)
{
    if (search.isEmpty())
        return;
    if (!m_searchTyped.isValid() || m_searchTyped.elapsed() > QApplication::keyboardInputInterval())
        m_searchText.clear();
    m_searchText += search;
    m_searchTyped.start();
    guarded([this] { IncrementalSearch(m_searchText); });
}

void TTaskTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeView::currentChanged(current, previous);
    reportCurrentTodo();
}

void TTaskTreeView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    reportCurrentTodo();
}

QItemSelectionModel::SelectionFlags TTaskTreeView::selectionCommand(const QModelIndex& index,
                                                                    const QEvent* event) const
{
    // Ctrl with the button starts a drag of the row; it never takes the
    // highlight off the row, which would leave a current row unmarked.
    const QItemSelectionModel::SelectionFlags command = QTreeView::selectionCommand(index, event);
    if (command.testFlag(QItemSelectionModel::Deselect))
        return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    return command;
}

QModelIndex TTaskTreeView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // Ctrl+Left and Ctrl+Right switch the tab pages; the row stays as the
    // page switch left it, as after a switch by mouse.
    if ((modifiers & Qt::ControlModifier) && (cursorAction == MoveLeft || cursorAction == MoveRight))
        return currentIndex();
    // The keys a title editor leaves (Up, Down, a page up or down) stay with
    // it: the row being edited stays the current one while the editor is open.
    if (state() == EditingState)
        return currentIndex();
    // The view finds the row a key reaches among the rows it has laid out:
    // the last one, or those a page or two below the current row.
    if (cursorAction == MoveEnd)
        layOutRows(std::numeric_limits<int>::max());
    else if (cursorAction != MoveHome)
        layOutRowsBelow(currentIndex(), 2 * rowsPerPage());
    return shownCell(QTreeView::moveCursor(cursorAction, modifiers));
}

template <typename Handler>
void TTaskTreeView::reportingOnceAfter(Handler&& handler)
{
    {
        const QScopedValueRollback held(m_reportsHeld, m_reportsHeld + 1);
        handler();
    }
    reportCurrentTodo();
}

void TTaskTreeView::mousePressEvent(QMouseEvent* event)
{
    // The view makes the clicked row current before it highlights it.
    reportingOnceAfter([this, event] { QTreeView::mousePressEvent(event); });
}

void TTaskTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    reportingOnceAfter([this, event] { QTreeView::mouseReleaseEvent(event); });
}

void TTaskTreeView::keyPressEvent(QKeyEvent* event)
{
    reportingOnceAfter([this, event] {
        if (!rowKeyPressed(*event))
            QTreeView::keyPressEvent(event);
    });
}

bool TTaskTreeView::rowKeyPressed(QKeyEvent& event)
{
    // The program's selections make the done box the current cell, a click
    // the cell clicked; these keys act on the row whichever it is.
    const QModelIndex current = currentIndex();
    if (!current.isValid() || (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const QModelIndex row = current.siblingAtColumn(0);
    switch (event.key()) {
    case Qt::Key_Plus: expand(row); break;
    case Qt::Key_Minus: collapse(row); break;
    case Qt::Key_Asterisk: expandRecursively(row); break;
    case Qt::Key_F2:
        if (!edit(current.siblingAtColumn(TodoColumn::Title), EditKeyPressed, &event))
            event.ignore();
        return true;
    default: return false;
    }
    event.accept();
    return true;
}

void TTaskTreeView::leaveClosedBranch(const QModelIndex& closed)
{
    // As the Left key does: the row every command acts on stays one the user sees.
    const QModelIndex current = currentIndex();
    for (QModelIndex above = current.parent(); above.isValid(); above = above.parent()) {
        if (above.siblingAtColumn(0) == closed.siblingAtColumn(0)) {
            selectionModel()->setCurrentIndex(closed.siblingAtColumn(current.column()),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            return;
        }
    }
}

void TTaskTreeView::reportCurrentTodo()
{
    if (m_reportsHeld > 0)
        return;
    TTodo* const now = FirstSelectedTodo();
    if (now == m_reported)
        return;
    m_reported = now;
    emit FocusedTodoChanged(now);
}

void TTaskTreeView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    try {
        // The delegate paints the cells; the indentation in front of the tree
        // column gets the same background, and its grid line, here.
        const TTdAppOptions& options = m_model.Options();
        const QColor selected = BgrToQColor(options.SelectedBkColor);
        QStyleOptionViewItem row(option);
        row.palette.setColor(QPalette::Highlight, selected);
        const int treeColumn = TreeColumnOf(*this);
        const int left = columnViewportPosition(treeColumn);
        const QRect branches(left, option.rect.top(), visualRect(index.siblingAtColumn(treeColumn)).left() - left,
                             option.rect.height());
        const bool isSelected = selectionModel() && selectionModel()->isRowSelected(index.row(), index.parent());
        const QVariant background = index.siblingAtColumn(treeColumn).data(Qt::BackgroundRole);
        if (branches.width() > 0 && (isSelected || background.isValid()))
            painter->fillRect(branches, isSelected ? QBrush(selected) : background.value<QBrush>());
        QTreeView::drawRow(painter, row, index);
        if (branches.width() > 0 && options.ShowHorzGridLines)
            TTaskTreeDelegate::PaintGridLines(*painter, branches, options, false);
    } catch (...) {
    }
}

void TTaskTreeView::mouseMoveEvent(QMouseEvent* event)
{
    m_hot = indexAt(event->position().toPoint());
    reportingOnceAfter([this, event] { QTreeView::mouseMoveEvent(event); });
}

void TTaskTreeView::scrollContentsBy(int dx, int dy)
{
    // The scroll bar stands on the row to show at the top; the rows down to
    // there are laid out before the view scrolls to them.
    if (dy != 0)
        guarded([this] { layOutRowsInSight(); });
    QTreeView::scrollContentsBy(dx, dy);
    if (dy != 0)
        guarded([this] { noteRowsSeen(); });
}

void TTaskTreeView::noteRowsSeen()
{
    m_seenRows.clear();
    for (const QModelIndex& row : rowsInSight())
        m_seenRows.push_back(m_model.TodoOfIndex(row));
}

void TTaskTreeView::putBackRowsSeen()
{
    // The tasks are compared by address only: one that has left since is
    // not found, and none is read.
    const std::vector<const TTodo*> seen = std::exchange(m_seenBeforeRebuild, {});
    for (std::size_t slot = 0; slot < seen.size(); ++slot) {
        const QModelIndex row = m_model.IndexOfTodo(seen[slot]);
        if (!m_shown.IsReachable(row))
            continue;
        scrollTo(row, PositionAtTop);
        // Near the end of the rows the view stops with the row below its top.
        const std::vector<QModelIndex> inSight = rowsInSight();
        const auto found = std::find(inSight.begin(), inSight.end(), row);
        if (found == inSight.end())
            return;
        const int above = static_cast<int>(found - inSight.begin());
        QScrollBar* const bar = verticalScrollBar();
        bar->setValue(bar->value() + above - static_cast<int>(slot));
        return;
    }
}

void TTaskTreeView::updateGeometries()
{
    QTreeView::updateGeometries();
    // Now with the page step of the view's new height.
    coverEveryRow(0);
}

void TTaskTreeView::coverEveryRow(int viewMaximum)
{
    if (!m_shown.OpenUnlessClosed())
        return;
    QScrollBar* const bar = verticalScrollBar();
    const int maximum = std::max({0, viewMaximum, ShownRowCount() - bar->pageStep()});
    if (bar->maximum() != maximum)
        bar->setRange(0, maximum);
}

void TTaskTreeView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    guarded([this, &index] { layOutRowsBelow(index, 0); });
    QTreeView::scrollTo(index, hint);
}

bool TTaskTreeView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave)
        m_hot = QPersistentModelIndex();
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        setFocus(Qt::MouseFocusReason);
    if (event->type() != QEvent::Paint)
        return QTreeView::viewportEvent(event);
    // One paint draws every row against one moment, so a row measured as
    // not yet overdue is not painted as overdue.
    const Clock::Pinned now(Clock::Now());
    // Rows that came into sight by a resize, a closed branch or a filter
    // show their branches open in the same paint.
    guarded([this] {
        layOutRowsInSight();
        measureRowsInSight();
        noteRowsSeen();
    });
    return QTreeView::viewportEvent(event);
}

#include "mainwindow/TaskTreeModel.h"

#include "data/TodoHandler.h"
#include "library/ui/ColorConvert.h"
#include "library/ui/CommonModule.h"
#include "library/ui/GFont.h"
#include "mainwindow/TaskTreeCells.h"
#include "mainwindow/TaskTreeRowLook.h"
#include "mainwindow/TaskTreeSort.h"

#include <QBrush>
#include <QCoreApplication>
#include <QTextDocument>

#include <algorithm>
#include <exception>
#include <span>
#include <stdexcept>

struct TTaskTreeModel::TNode {
    TTodo* Todo = nullptr;
    TNode* Parent = nullptr;
    // The row among its siblings now, and in the handler's own order.
    int Row = 0;
    int ViewRow = 0;
    // The task's slot in the kept title ranks, which also indexes the node.
    std::uint32_t Slot = 0;
    // The children: ChildCount entries of the tree's child list from FirstChild.
    std::uint32_t FirstChild = 0;
    std::uint32_t ChildCount = 0;
};

// The nodes of one build of the rows, held in one block and freed together:
// a long list is rebuilt often, and a heap block per row costs. The block
// is sized for every task of the table before the first node is made, as
// no task has two rows, so a node never moves while the rows stand. The nodes
// are made level by level: first the top rows, then the children of each
// node in the order the nodes were made, so the children of every node lie
// side by side, and the groups follow in the order of their parents. The
// child lists of all nodes share one array in the same order, so a node
// holds no list of its own.
struct TTaskTreeModel::TTree {
    TNode Root;
    std::vector<TNode> Nodes;
    std::vector<TNode*> ChildList;

    std::span<TNode* const> ChildrenOf(const TNode& node) const
    {
        return {ChildList.data() + node.FirstChild, node.ChildCount};
    }
    std::span<TNode*> ChildrenOf(const TNode& node)
    {
        return {ChildList.data() + node.FirstChild, node.ChildCount};
    }
};

namespace {

// How many nodes ahead a walk over every node asks for the task fields it
// will read: the tasks lie far apart in memory, and reading them one by one,
// each read waiting for the one before, costs most of such a walk.
constexpr std::size_t Lookahead = 8;

void prefetch(const void* address)
{
    __builtin_prefetch(address);
}

// Null tasks last; the tree never holds one, but a comparison must not fail.
int compareTasks(const TSortKey& a, const TSortKey& b, const std::function<int(const TSortKey&, const TSortKey&)>& compare)
{
    if (!a.Todo || !b.Todo)
        return a.Todo ? -1 : (b.Todo ? 1 : 0);
    return compare(a, b);
}

} // namespace

TTaskTreeModel::TTaskTreeModel(TTaskTreeContext context, QObject* parent)
    : QAbstractItemModel(parent), m_context(std::move(context)), m_tree(std::make_unique<TTree>())
{
}

TTaskTreeModel::~TTaskTreeModel() = default;

const TTdAppOptions& TTaskTreeModel::Options() const
{
    static const TTdAppOptions defaults;
    return m_context.Options ? m_context.Options() : defaults;
}

int TTaskTreeModel::RefreshRootNodes(std::int32_t groupID)
{
    return rebuild(groupID, false);
}

int TTaskTreeModel::RefreshSortedRootNodes(std::int32_t groupID)
{
    return rebuild(groupID, true);
}

int TTaskTreeModel::rebuild(std::int32_t groupID, bool applySort)
{
    const int headerColumnBefore = m_headerColumn;
    // As after a sort of its own: should a comparison fail, the rows stay,
    // partly sorted, and the failure goes on once the views know them.
    std::exception_ptr sortFailure;
    beginResetModel();
    m_tree = std::make_unique<TTree>();
    m_nodeOfSlot.clear();
    m_titlesLookedUp = false;
    try {
        const TTdAppOptions& options = Options();
        m_groupID = groupID;
        m_mode = options.QuickFilterMode;
        m_extraAllTab = options.ExtraAllTab;
        if (TTodoHandler* const todos = m_context.Todos ? m_context.Todos() : nullptr) {
            const int count = todos->BuildView(m_mode, m_groupID, m_extraAllTab, options.ViewTemplates);
            // The slots of tasks that have left the table stay behind; once
            // they could outnumber the others, the ranks start afresh.
            if (m_titleRanks.Size() > 2 * static_cast<std::size_t>(todos->List().Count()))
                m_titleRanks.Clear();
            m_nodeOfSlot.assign(std::max(m_titleRanks.Size(), static_cast<std::size_t>(todos->List().Count())), nullptr);
            // No task has two rows, so the table's size bounds the nodes and the child list.
            m_tree->Nodes.reserve(static_cast<std::size_t>(todos->List().Count()));
            m_tree->ChildList.reserve(static_cast<std::size_t>(todos->List().Count()));
            for (int i = 0; i < count; ++i) {
                addNode(m_tree->Root, todos->GetViewTodo(i));
            }
            buildChildren(*todos);
            if (options.AutoSort && m_headerColumn != -1)
                sortByHeader(false);
            if (applySort) {
                try {
                    sortByLevels(false);
                } catch (...) {
                    sortFailure = std::current_exception();
                }
            }
        }
    } catch (...) {
        m_tree = std::make_unique<TTree>();
        m_nodeOfSlot.clear();
        endResetModel();
        throw;
    }
    endResetModel();
    if (headerColumnBefore != -1 && m_headerColumn == -1)
        emit HeaderSortChanged();
    if (sortFailure)
        std::rethrow_exception(sortFailure);
    return static_cast<int>(m_tree->Root.ChildCount);
}

void TTaskTreeModel::buildChildren(TTodoHandler& todos)
{
    // Level by level, in the order the nodes are made: the top rows come in
    // the order of the tasks in memory, and a chain of children, however
    // deep, needs no recursion.
    std::vector<TTodo*> children;
    for (std::size_t made = 0; made < m_tree->Nodes.size(); ++made) {
        TNode& node = m_tree->Nodes[made];
        // The child list of a task comes in two reads: where it is, then what it holds.
        if (made + 2 * Lookahead < m_tree->Nodes.size())
            prefetch(&m_tree->Nodes[made + 2 * Lookahead].Todo->Children);
        if (made + Lookahead < m_tree->Nodes.size())
            prefetch(m_tree->Nodes[made + Lookahead].Todo->Children.begin());
        children.clear();
        todos.AppendChildren(*node.Todo, m_mode, m_groupID, m_extraAllTab, children);
        for (TTodo* const todo : children)
            addNode(node, todo);
    }
}

TTaskTreeModel::TNode* TTaskTreeModel::addNode(TNode& parent, TTodo* todo)
{
    if (!todo)
        return nullptr;
    const std::uint32_t slot = m_titleRanks.SlotOf(*todo);
    if (slot >= m_nodeOfSlot.size())
        m_nodeOfSlot.resize(slot + 1, nullptr);
    if (m_nodeOfSlot[slot])
        return nullptr;
    std::vector<TNode*>& childList = m_tree->ChildList;
    if (parent.ChildCount == 0)
        parent.FirstChild = static_cast<std::uint32_t>(childList.size());
    else if (parent.FirstChild + parent.ChildCount != childList.size())
        throw std::logic_error("TTaskTreeModel: the children of a row are added one after the other");
    if (m_tree->Nodes.size() == m_tree->Nodes.capacity())
        throw std::logic_error("TTaskTreeModel: more rows than tasks");
    TNode& child = m_tree->Nodes.emplace_back();
    child.Todo = todo;
    child.Parent = &parent;
    child.Row = child.ViewRow = static_cast<int>(parent.ChildCount);
    child.Slot = slot;
    childList.push_back(&child);
    ++parent.ChildCount;
    m_nodeOfSlot[slot] = &child;
    return &child;
}

QModelIndex TTaskTreeModel::IndexOfTodo(const TTodo* todo, int column) const
{
    return indexOfNode(nodeOfTodo(todo), column);
}

TTodo* TTaskTreeModel::TodoOfIndex(const QModelIndex& index) const
{
    const TNode* const node = nodeOf(index);
    return node ? node->Todo : nullptr;
}

std::vector<TTodo*> TTaskTreeModel::TodosInTreeOrder() const
{
    std::vector<TTodo*> todos;
    todos.reserve(m_tree->Nodes.size());
    std::vector<const TNode*> pending;
    const auto pushChildren = [&](const TNode& node) {
        const auto children = m_tree->ChildrenOf(node);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    };
    pushChildren(m_tree->Root);
    while (!pending.empty()) {
        const TNode* const node = pending.back();
        pending.pop_back();
        todos.push_back(node->Todo);
        pushChildren(*node);
    }
    return todos;
}

template <typename Less>
void TTaskTreeModel::sortNodes(const Less& less)
{
    std::vector<TNode*> pending{&m_tree->Root};
    while (!pending.empty()) {
        TNode& node = *pending.back();
        pending.pop_back();
        // Sorted on a copy: should a comparison fail, the children stay whole
        // in their earlier order.
        const auto children = m_tree->ChildrenOf(node);
        std::vector<TNode*> order(children.begin(), children.end());
        std::stable_sort(order.begin(), order.end(), [&less](const TNode* a, const TNode* b) { return less(*a, *b); });
        for (std::size_t row = 0; row < order.size(); ++row) {
            order[row]->Row = static_cast<int>(row);
            pending.push_back(order[row]);
        }
        std::copy(order.begin(), order.end(), children.begin());
    }
}

template <typename ValuesOf>
void TTaskTreeModel::sortNodesByValues(const ValuesOf& valuesOf)
{
    // Each row's values are worked out once, not at every comparison, and
    // sorted side by side with the row; the row's place before the sort
    // breaks ties, which keeps equal rows in their order as a stable sort does.
    struct TRecord {
        TSortValues Values;
        int Place;
        TNode* Node;
    };
    const auto before = [](const TRecord& a, const TRecord& b) {
        for (std::size_t level = 0; level < a.Values.size(); ++level) {
            if (a.Values[level] < b.Values[level])
                return true;
            if (b.Values[level] < a.Values[level])
                return false;
        }
        return a.Place < b.Place;
    };
    // Worked out in the order the nodes were made, which is close to the
    // order of their tasks in memory; the children of each row lie side by
    // side there, in the order of their parents (see TTree).
    std::vector<TRecord> records(m_tree->Nodes.size());
    const auto workOut = [&] {
        for (std::size_t made = 0; made < records.size(); ++made) {
            if (made + Lookahead < records.size()) {
                const TTodo* const ahead = m_tree->Nodes[made + Lookahead].Todo;
                prefetch(ahead);
                prefetch(&ahead->Created);
            }
            TNode& node = m_tree->Nodes[made];
            records[made] = {valuesOf(node), node.Row, &node};
        }
    };
    workOut();
    // A title met or changed on the way changes the ranks: the values are then
    // worked out again with the new ones.
    if (m_titlesLookedUp && m_titleRanks.RankTitles())
        workOut();
    std::size_t next = 0;
    for (std::size_t parent = 0; parent <= m_tree->Nodes.size(); ++parent) {
        const TNode& node = parent == 0 ? m_tree->Root : m_tree->Nodes[parent - 1];
        const auto first = records.begin() + static_cast<std::ptrdiff_t>(next);
        const auto last = first + static_cast<std::ptrdiff_t>(node.ChildCount);
        next += node.ChildCount;
        std::sort(first, last, before);
        for (auto record = first; record != last; ++record) {
            const auto row = static_cast<std::size_t>(record - first);
            m_tree->ChildList[node.FirstChild + row] = record->Node;
            record->Node->Row = static_cast<int>(row);
        }
    }
}

void TTaskTreeModel::ApplySort(bool resort)
{
    if (Options().SortElement1 >= 0) {
        const bool headerSortEnds = m_headerColumn != -1;
        sortByLevels(true);
        if (headerSortEnds)
            emit HeaderSortChanged();
    } else if (resort) {
        sortAll([this] { sortNodes([](const TNode& a, const TNode& b) { return a.ViewRow < b.ViewRow; }); });
    }
}

void TTaskTreeModel::sortByLevels(bool tellViews)
{
    const TTdAppOptions& options = Options();
    if (options.SortElement1 < 0)
        return;
    m_headerColumn = -1;
    TTodoComparer comparer(options, m_context.Lookups, &m_titleRanks);
    if (comparer.LevelsHaveValues()) {
        m_titlesLookedUp = comparer.LevelsCompareTitles();
        sortRows(tellViews, [&] {
            sortNodesByValues([&](const TNode& node) { return comparer.LevelValues(currentSortKey(node)); });
        });
        return;
    }
    lookUpTitleRanks(comparer.LevelsCompareTitles());
    const auto levels = [&comparer](const TSortKey& a, const TSortKey& b) { return comparer.CompareLevels(a, b); };
    sortRows(tellViews, [&] {
        sortNodes([&](const TNode& a, const TNode& b) { return compareTasks(sortKey(a), sortKey(b), levels) < 0; });
    });
}

void TTaskTreeModel::HeaderClick(int column)
{
    if (column < 0 || column >= TodoColumnCount)
        return;
    m_headerColumn = column;
    m_headerOrder = m_headerOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sortByHeader(true);
    emit HeaderSortChanged();
}

void TTaskTreeModel::sortByHeader(bool tellViews)
{
    // The column compares with its operands swapped, and a descending
    // header turns that round once more.
    TTodoComparer comparer(Options(), m_context.Lookups, &m_titleRanks);
    const int direction = m_headerOrder == Qt::DescendingOrder ? -1 : 1;
    const int column = m_headerColumn;
    if (TTodoComparer::ColumnHasValue(column)) {
        m_titlesLookedUp = column == TodoColumn::Title;
        sortRows(tellViews, [&] {
            sortNodesByValues([&](const TNode& node) {
                return TSortValues{-direction * comparer.ColumnValue(column, currentSortKey(node)), 0, 0};
            });
        });
        return;
    }
    lookUpTitleRanks(column == TodoColumn::Title);
    const auto byColumn = [&](const TSortKey& a, const TSortKey& b) {
        return direction * comparer.CompareColumn(column, a, b, false);
    };
    sortRows(tellViews, [&] {
        sortNodes([&](const TNode& a, const TNode& b) { return compareTasks(sortKey(a), sortKey(b), byColumn) < 0; });
    });
}

template <typename Sort>
void TTaskTreeModel::sortRows(bool tellViews, const Sort& sort)
{
    if (tellViews)
        sortAll(sort);
    else
        sort();
}

TSortKey TTaskTreeModel::sortKey(const TNode& node) const
{
    return {node.Todo, m_titlesLookedUp ? &m_titleRanks.KeptEntry(node.Slot) : nullptr};
}

TSortKey TTaskTreeModel::currentSortKey(const TNode& node)
{
    return {node.Todo, m_titlesLookedUp ? &m_titleRanks.EntryAt(node.Slot, *node.Todo) : nullptr};
}

TTaskTreeModel::TNode* TTaskTreeModel::nodeOfTodo(const TTodo* todo) const
{
    const std::optional<std::uint32_t> slot = todo ? m_titleRanks.FindSlot(*todo) : std::nullopt;
    return slot && *slot < m_nodeOfSlot.size() ? m_nodeOfSlot[*slot] : nullptr;
}

void TTaskTreeModel::lookUpTitleRanks(bool needed)
{
    m_titlesLookedUp = needed;
    if (!needed)
        return;
    // In the order the nodes were made, which is close to the order of the
    // tasks in memory.
    for (std::size_t made = 0; made < m_tree->Nodes.size(); ++made) {
        if (made + Lookahead < m_tree->Nodes.size())
            prefetch(&m_tree->Nodes[made + Lookahead].Todo->Title);
        const TNode& node = m_tree->Nodes[made];
        m_titleRanks.EntryAt(node.Slot, *node.Todo);
    }
    m_titleRanks.RankTitles();
}

void TTaskTreeModel::sortAll(const std::function<void()>& sort)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<std::pair<const TNode*, int>> kept;
    kept.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& index : before)
        kept.emplace_back(nodeOf(index), index.column());

    // A failed comparison leaves some branches unsorted; the views still
    // learn the rows as they now stand before the failure goes on.
    std::exception_ptr failure;
    try {
        sort();
    } catch (...) {
        failure = std::current_exception();
    }

    QModelIndexList after;
    after.reserve(before.size());
    for (const auto& [node, column] : kept)
        after.append(indexOfNode(node, column));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    if (failure)
        std::rethrow_exception(failure);
}

void TTaskTreeModel::RefreshHeader()
{
    emit headerDataChanged(Qt::Horizontal, 0, TodoColumnCount - 1);
}

TTaskTreeModel::TNode* TTaskTreeModel::nodeOf(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<TNode*>(index.internalPointer());
}

QModelIndex TTaskTreeModel::indexOfNode(const TNode* node, int column) const
{
    if (!node || node == &m_tree->Root || column < 0 || column >= TodoColumnCount)
        return {};
    return createIndex(node->Row, column, const_cast<TNode*>(node));
}

QModelIndex TTaskTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column < 0 || column >= TodoColumnCount || (parent.isValid() && parent.column() != 0))
        return {};
    const TNode* const owner = parent.isValid() ? nodeOf(parent) : &m_tree->Root;
    if (!owner || row < 0 || row >= static_cast<int>(owner->ChildCount))
        return {};
    return createIndex(row, column, m_tree->ChildList[owner->FirstChild + static_cast<std::size_t>(row)]);
}

QModelIndex TTaskTreeModel::parent(const QModelIndex& child) const
{
    const TNode* const node = nodeOf(child);
    return node ? indexOfNode(node->Parent, 0) : QModelIndex();
}

int TTaskTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return static_cast<int>(m_tree->Root.ChildCount);
    const TNode* const node = parent.column() == 0 ? nodeOf(parent) : nullptr;
    return node ? static_cast<int>(node->ChildCount) : 0;
}

int TTaskTreeModel::columnCount(const QModelIndex&) const
{
    return TodoColumnCount;
}

bool TTaskTreeModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

QVariant TTaskTreeModel::data(const QModelIndex& index, int role) const
{
    // A cell that cannot be worked out paints empty; nothing may escape into
    // the view's paint event.
    try {
        const TNode* const node = nodeOf(index);
        if (!node || !node->Todo)
            return {};
        if (role == TaskTreeRole::Todo)
            return QVariant::fromValue(node->Todo);
        if (node->Todo == m_typedNotesOf) {
            TTodo shown;
            shown.Assign(*node->Todo);
            shown.Notes = m_typedNotes;
            return cellData(shown, index.column(), role);
        }
        return cellData(*node->Todo, index.column(), role);
    } catch (...) {
        return {};
    }
}

QVariant TTaskTreeModel::cellData(const TTodo& todo, int column, int role) const
{
    const TTdAppOptions& options = Options();
    const TTaskLookups& lookups = m_context.Lookups;
    switch (role) {
    case Qt::DisplayRole:
        return TaskTreeCells::Text(todo, column, options, lookups);
    case Qt::EditRole:
        // The stored title, so an edit keeps its "%DUEDATE%" placeholders.
        return column == TodoColumn::Title ? todo.Title : TaskTreeCells::Text(todo, column, options, lookups);
    case Qt::DecorationRole: {
        const int image = TaskTreeCells::ImageIndex(todo, column, options, lookups, m_context.AssociationImageIndex);
        const TCommonModule* const images = TCommonModule::Instance();
        if (image < 0 || !images)
            return {};
        const QIcon icon = images->VTreeImages.Icon(image);
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    case TaskTreeRole::ImageIndex:
        return TaskTreeCells::ImageIndex(todo, column, options, lookups, m_context.AssociationImageIndex);
    case Qt::ToolTipRole: {
        const QString hint = TaskTreeCells::Hint(todo, column, options, lookups);
        return hint.isEmpty() ? QVariant() : QVariant(TaskTreeCells::RichHint(hint));
    }
    case TaskTreeRole::PlainHint:
        return TaskTreeCells::Hint(todo, column, options, lookups);
    case Qt::CheckStateRole:
        if (column != TodoColumn::Done)
            return {};
        return TaskTreeCells::Checked(todo) ? Qt::Checked : Qt::Unchecked;
    case Qt::FontRole:
        return GFont::ToQFont(
            TaskTreeRowLook::Font(TaskTreeRowLook::FontLook(todo, options, lookups.Priorities), options));
    case Qt::ForegroundRole:
        return QBrush(BgrToQColor(
            TaskTreeRowLook::Font(TaskTreeRowLook::FontLook(todo, options, lookups.Priorities), options).Color));
    case Qt::BackgroundRole:
        return QBrush(BgrToQColor(
            TaskTreeRowLook::BackColor(TaskTreeRowLook::BackLook(todo, options, lookups.Priorities), options)));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(
            Qt::Alignment((TaskTreeCells::RightAligned(column) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    case TaskTreeRole::RowHeight:
        return TaskTreeRowLook::RowHeight(todo, options, lookups.Priorities);
    default:
        return {};
    }
}

QVariant TTaskTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    try {
        switch (role) {
        case Qt::DisplayRole: return TaskTreeCells::HeaderCaption(section, Options());
        case Qt::ToolTipRole: return TaskTreeCells::HeaderHint(section);
        default: return {};
        }
    } catch (...) {
        return {};
    }
}

Qt::ItemFlags TTaskTreeModel::flags(const QModelIndex& index) const
{
    if (!nodeOf(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == TodoColumn::Done)
        flags |= Qt::ItemIsUserCheckable;
    if (index.column() == TodoColumn::Title && m_titleEditable)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TTaskTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    TTodo* const todo = TodoOfIndex(index);
    if (!todo)
        return false;
    if (role == Qt::CheckStateRole && index.column() == TodoColumn::Done) {
        const bool checked = value.toInt() == Qt::Checked;
        report(todo, [this, checked](TTodo* reported) { emit CheckClicked(reported, checked); });
        return true;
    }
    if (role == Qt::EditRole && index.column() == TodoColumn::Title && m_titleEditable) {
        const QString text = value.toString();
        report(todo, [this, text](TTodo* reported) { emit TitleEdited(reported, text); });
        return true;
    }
    return false;
}

void TTaskTreeModel::ShowTypedNotes(const TTodo* todo, const QString& notes)
{
    m_typedNotesOf = todo;
    m_typedNotes = todo ? notes : QString();
}

void TTaskTreeModel::DeliverReports()
{
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void TTaskTreeModel::report(TTodo* todo, std::function<void(TTodo*)> signal)
{
    // The command behind the signal may rebuild the tree; the view is still
    // inside its mouse or editor event at this point and holds indexes into it.
    QMetaObject::invokeMethod(
        this,
        [this, todo, signal = std::move(signal)] {
            if (nodeOfTodo(todo))
                signal(todo);
        },
        Qt::QueuedConnection);
}

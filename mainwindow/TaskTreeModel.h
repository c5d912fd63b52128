#pragma once

#include "mainwindow/TaskTreeContext.h"
#include "mainwindow/TaskTreeSort.h"

#include <QAbstractItemModel>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TTodo;

// Item data roles of the task tree beyond Qt's own.
namespace TaskTreeRole {
// The row's task as a TTodo* (const-less, as commands change it).
inline constexpr int Todo = Qt::UserRole + 1;
// The cell's index into the tree images; -1 for none.
inline constexpr int ImageIndex = Qt::UserRole + 2;
// The row height in pixels.
inline constexpr int RowHeight = Qt::UserRole + 3;
// The cell hint as plain text (the tooltip role carries it as escaped rich text).
inline constexpr int PlainHint = Qt::UserRole + 4;
} // namespace TaskTreeRole

// The task tree of the main window as an item model: one row per shown task,
// 22 columns. Each row refers to its task (not owned); texts, pictures,
// hints, fonts and colours are worked out from the task and the options at
// the moment the view asks, so a changed task only needs repainting.
//
// The rows are the handler's view for the current grouping and tab page, and
// under each task the children that grouping shows. They are built anew by
// RefreshRootNodes; an index or a row kept from before a rebuild means
// nothing after it, so callers find rows again by task (IndexOfTodo).
//
// The model never writes a task: a click on a done box and a title edited in
// place are reported by signals, and the main window's commands act on them.
class TTaskTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit TTaskTreeModel(TTaskTreeContext context, QObject* parent = nullptr);
    ~TTaskTreeModel() override;

    const TTaskTreeContext& Context() const { return m_context; }
    // The options in force (the defaults while the context gives none).
    const TTdAppOptions& Options() const;

    // Rebuilds every row for the grouping mode, "All" tab and template view
    // of the options and the tab page groupID; gives the number of top-level
    // rows. With AutoSort on, a header sort in force is applied to the new rows.
    int RefreshRootNodes(std::int32_t groupID);
    // RefreshRootNodes followed by ApplySort(false), as one reset: attached
    // views lay out, filter and expand the rows once, in their final order.
    int RefreshSortedRootNodes(std::int32_t groupID);
    std::int32_t GroupID() const { return m_groupID; }

    QModelIndex IndexOfTodo(const TTodo* todo, int column = 0) const;
    TTodo* TodoOfIndex(const QModelIndex& index) const;
    // Every task of the tree in tree order (a parent before its children).
    std::vector<TTodo*> TodosInTreeOrder() const;

    // Sorts by the stored levels when the first is set (and leaves a header
    // sort); otherwise, with resort, puts every row back in view order.
    void ApplySort(bool resort);
    // A click on a column header: that column becomes the header's sort
    // column, the header's direction flips and every level is sorted by it.
    void HeaderClick(int column);
    // -1 while the stored levels are in force.
    int HeaderSortColumn() const { return m_headerColumn; }
    // The direction of the header. The rows of a header sort stand in
    // ascending order of the column while it is descending, and the other
    // way round.
    Qt::SortOrder HeaderSortOrder() const { return m_headerOrder; }

    // Allows editing titles in place (off while archived tasks are shown).
    void SetTitleEditable(bool editable) { m_titleEditable = editable; }
    bool TitleEditable() const { return m_titleEditable; }

    // Notes being typed for the task and not stored yet: its row shows them
    // while the task keeps what is stored. A null task shows none.
    void ShowTypedNotes(const TTodo* todo, const QString& notes);

    // Tells attached views that the header captions may have changed.
    void RefreshHeader();
    // Hands on the user actions still waiting for their view event to end
    // (see report) now, before the rows they name are rebuilt or the program ends.
    void DeliverReports();

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // The user ticked (checked true) or cleared the done box of the task's row.
    void CheckClicked(TTodo* todo, bool checked);
    // The user finished editing the title of the task's row in place.
    void TitleEdited(TTodo* todo, const QString& text);
    // The header's sort column or direction changed.
    void HeaderSortChanged();

private:
    struct TNode;
    struct TTree;

    int rebuild(std::int32_t groupID, bool applySort);
    // Sorts every level by the stored sort levels, which ends a header sort;
    // tellViews tells attached views. Nothing when the first level is unset.
    void sortByLevels(bool tellViews);
    // Brings the ranks of every node's title up to date when a sort compares titles.
    void lookUpTitleRanks(bool needed);
    // The task with its kept title entry when the sort compares titles.
    TSortKey sortKey(const TNode& node) const;
    // The same with the entry brought up to date with the title first.
    TSortKey currentSortKey(const TNode& node);
    TNode* nodeOf(const QModelIndex& index) const;
    // The task's node in the rows now; null when it has none.
    TNode* nodeOfTodo(const TTodo* todo) const;
    QModelIndex indexOfNode(const TNode* node, int column) const;
    // Adds a row for the task under parent; none when the task is null or
    // already has a row, so a damaged table with a loop of parents cannot
    // make the tree endless.
    TNode* addNode(TNode& parent, TTodo* todo);
    // Adds the rows below every row made so far, and below those, down to the last level.
    void buildChildren(TTodoHandler& todos);
    // Runs a sort of the rows and tells attached views how they moved.
    void sortAll(const std::function<void()>& sort);
    template <typename Less>
    void sortNodes(const Less& less);
    // Runs sort, telling the views when they are to learn of it.
    template <typename Sort>
    void sortRows(bool tellViews, const Sort& sort);
    // Sorts every level by values worked out once per row (TSortValues,
    // lowest first; equal rows keep their order). The values of titles are
    // their ranks, brought up to date on the way.
    template <typename ValuesOf>
    void sortNodesByValues(const ValuesOf& valuesOf);
    void sortByHeader(bool tellViews);
    QVariant cellData(const TTodo& todo, int column, int role) const;
    // Hands a user action to the signal once the view has finished with the
    // event that caused it, and only when the task is still in the tree.
    void report(TTodo* todo, std::function<void(TTodo*)> signal);

    TTaskTreeContext m_context;
    std::unique_ptr<TTree> m_tree;
    // Title ranks kept between sorts: sorting the rows of every rebuild by
    // title would otherwise order every title each time. Their slots number
    // the tasks, so a task finds its node by one lookup.
    TTitleRanks m_titleRanks;
    // The node of each slot in the rows now; null for tasks without a row.
    std::vector<TNode*> m_nodeOfSlot;
    // Whether the sort under way compares titles by their kept entries.
    bool m_titlesLookedUp = false;
    std::int32_t m_groupID = -1;
    std::int32_t m_mode = 0;
    bool m_extraAllTab = false;
    int m_headerColumn = -1;
    Qt::SortOrder m_headerOrder = Qt::AscendingOrder;
    bool m_titleEditable = true;
    const TTodo* m_typedNotesOf = nullptr;
    QString m_typedNotes;
};

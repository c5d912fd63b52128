#pragma once

#include <QModelIndex>
#include <QSet>

#include <cstdint>

class QTreeView;
class TTaskTreeModel;

// The rows a user can scroll through in the task tree, whether the view has
// laid them out yet or not: which branches are open, which rows the filter
// hides, the walks from row to row in the order they show, and their count.
class TTaskTreeShownRows {
public:
    // The open branches are the view's expanded ones until Reset says otherwise.
    TTaskTreeShownRows(const TTaskTreeModel& model, const QTreeView& view);

    // New rows: none hidden, none closed; with openUnlessClosed every branch
    // is open unless the user closes it, otherwise the view's expanded
    // branches are the open ones.
    void Reset(bool openUnlessClosed);
    bool OpenUnlessClosed() const { return m_openUnlessClosed; }

    bool IsBranchOpen(const QModelIndex& index) const;
    // The user closed, or opened, the row's branch.
    void NoteClosed(const QModelIndex& row);
    void NoteOpened(const QModelIndex& row);
    bool AnyClosed() const { return !m_closedByUser.isEmpty(); }

    // Records whether the filter hides the row; gives whether that changed.
    bool SetHidden(const QModelIndex& row, bool hide);
    bool AnyHidden() const { return !m_hiddenRows.isEmpty(); }
    bool IsHidden(const QModelIndex& row) const;

    QModelIndex First() const;
    QModelIndex Below(const QModelIndex& row) const;
    QModelIndex Above(const QModelIndex& row) const;
    // Whether the user reaches the row by scrolling: not hidden, and every
    // branch it sits in open.
    bool IsReachable(const QModelIndex& row) const;
    // Whether row shows above other.
    static bool ComesBefore(const QModelIndex& row, const QModelIndex& other);

    // Counted once after every change (Changed).
    int Count() const;
    void Changed() { m_count = -1; }

private:
    bool isHidden(int row, const QModelIndex& parent) const;
    QModelIndex lastChild(const QModelIndex& parent) const;
    // The row itself, or the last row shown inside its open branch.
    QModelIndex lastIn(QModelIndex row) const;

    const TTaskTreeModel& m_model;
    const QTreeView& m_view;
    bool m_openUnlessClosed = false;
    // The tasks whose branch the user closed since the rows were rebuilt.
    QSet<std::int32_t> m_closedByUser;
    // By the model's node of each row: the view's own answer costs a
    // persistent index per question.
    QSet<const void*> m_hiddenRows;
    mutable int m_count = -1;
};

#pragma once

#include <QModelIndex>

#include <functional>
#include <vector>

class QTreeView;
class TTodo;

// One printed row: a task as the main window's tree shows it, with its
// number of ancestors in the task tree (not its depth on the tab page).
struct TReportRow {
    const TTodo* Todo = nullptr;
    int NestingLevel = 0;
};

// The rows the report prints: exactly the rows visible in the task tree at
// the moment of asking, in display order.
class IReportRowSource {
public:
    virtual ~IReportRowSource() = default;
    virtual std::vector<TReportRow> VisibleRows() const = 0;
};

// A fixed list of rows.
class TReportRowList : public IReportRowSource {
public:
    explicit TReportRowList(std::vector<TReportRow> rows) : m_rows(std::move(rows)) {}
    std::vector<TReportRow> VisibleRows() const override { return m_rows; }

private:
    std::vector<TReportRow> m_rows;
};

// The visible rows of a tree view: rows that are not hidden and whose every
// ancestor is open and not hidden, top to bottom. Rows the model gives no
// task for are skipped. A branch is open when the view has expanded it, or
// as isOpen says for a view that lays out open branches only once in sight.
class TTreeViewRowSource : public IReportRowSource {
public:
    using TTodoOfIndex = std::function<const TTodo*(const QModelIndex&)>;
    using TNestingLevel = std::function<int(const TTodo&)>;
    using TIsOpen = std::function<bool(const QModelIndex&)>;

    TTreeViewRowSource(const QTreeView& tree, TTodoOfIndex todoOfIndex, TNestingLevel nestingLevel,
                       TIsOpen isOpen = {});
    std::vector<TReportRow> VisibleRows() const override;

private:
    const QTreeView& m_tree;
    TTodoOfIndex m_todoOfIndex;
    TNestingLevel m_nestingLevel;
    TIsOpen m_isOpen;
};

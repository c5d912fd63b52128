#pragma once

#include "mainwindow/TaskTreeContext.h"

#include <QCollator>
#include <QCollatorSortKey>

#include <unordered_map>

class TTodo;

// The order of two tasks in the tree, by one list column or by the three
// sort levels of the options. Results are -1, 0 or 1; a negative result puts
// the first task's row first. One comparer serves one sorting pass: it keeps
// the collation keys of the titles it has seen, so it must not outlive a
// change of the titles.
class TTodoComparer {
public:
    TTodoComparer(const TTdAppOptions& options, const TTaskLookups& lookups);

    // One column; with ascending off the operands are swapped, which
    // reverses the order. A column outside the list gives 0.
    int CompareColumn(int column, const TTodo& a, const TTodo& b, bool ascending);

    // The stored levels in turn, each with its own direction, until one
    // tells the tasks apart; 0 when the first level is unset or all tie.
    int CompareLevels(const TTodo& a, const TTodo& b);

private:
    int compareTitles(const TTodo& x, const TTodo& y);
    int compareSortIndex(const TAuxHandler* lookup, std::int32_t x, std::int32_t y) const;
    const QCollatorSortKey& titleKey(const TTodo& todo);

    const TTdAppOptions& m_options;
    const TTaskLookups m_lookups;
    QCollator m_collator;
    std::unordered_map<const TTodo*, QCollatorSortKey> m_titleKeys;
};

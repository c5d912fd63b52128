#pragma once

#include "mainwindow/TaskTreeContext.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QHash>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class TTodo;

// The order of task titles as the tree shows them (the due date in place
// of "%DUEDATE%"), compared without regard to case. Every title kept has a
// rank, its place among all titles kept (equal titles share one), so a sort
// orders titles by comparing two numbers. The ranks are kept from one sort
// to the next: only titles met for the first time or changed since are
// placed again, by comparing them with their neighbours; when many are, all
// are ranked afresh by collation keys made for that ranking alone, which
// keeps no key per task in memory.
//
// Each task known to the ranks has a slot, a small number of its own kept
// until Clear: a caller that keeps the slot reaches the task's entry without
// a lookup. The entries lie side by side, with no heap block of their own.
class TTitleRanks {
public:
    struct TEntry {
        QString Text;
        // Equal titles share a rank; a lower rank sorts first. Valid after RankTitles.
        std::uint32_t Rank = 0;
        // The entry's place in the title order, while it has one.
        std::uint32_t Place = 0;
        // Whether the title equals the one before it in the title order.
        bool TiesBefore = false;
        // Whether the title is still to be placed (met first or changed).
        bool Changed = true;
    };

    TTitleRanks();

    // The task's slot; a task met for the first time gets the next one.
    std::uint32_t SlotOf(const TTodo& todo);
    // The task's slot when it has one.
    std::optional<std::uint32_t> FindSlot(const TTodo& todo) const;
    // The entry of the slot's task (given with it) as the title reads now.
    // Entries stay where they are until a slot is added or Clear.
    const TEntry& EntryAt(std::uint32_t slot, const TTodo& todo);
    // The entry as EntryAt last left it.
    const TEntry& KeptEntry(std::uint32_t slot) const { return m_entries[slot]; }
    const TEntry& EntryOf(const TTodo& todo) { return EntryAt(SlotOf(todo), todo); }
    // Places the titles met or changed since the last ranking and ranks
    // every title again; tells whether there were any.
    bool RankTitles();
    // Forgets every slot and rank; tasks that are gone leave theirs behind until then.
    void Clear();
    // The number of slots given out.
    std::size_t Size() const { return m_entries.size(); }

private:
    QCollatorSortKey keyOf(const QString& text) const;
    int compareTexts(const QString& a, const QString& b) const;
    void orderAll();
    void placeChanged();

    QCollator m_collator;
    bool m_foldCase;
    QHash<const TTodo*, std::uint32_t> m_slots;
    std::vector<TEntry> m_entries;
    // The slots of the placed titles in title order.
    std::vector<std::uint32_t> m_order;
    // The slots whose titles are still to be placed.
    std::vector<std::uint32_t> m_changed;
};

// A task with the entry of its title, looked up once for a whole sort rather
// than at every comparison.
struct TSortKey {
    const TTodo* Todo = nullptr;
    // Null when the sort does not compare titles; the comparer then finds the entry itself.
    const TTitleRanks::TEntry* Title = nullptr;
};

// The values by which a sort orders one task, one per level; two tasks
// compare as the first level whose values differ (an unset level is 0).
using TSortValues = std::array<double, 3>;

// The order of two tasks in the tree, by one list column or by the three
// sort levels of the options. Results are -1, 0 or 1; a negative result puts
// the first task's row first. Title ranks come from the given ones, or from
// one of the comparer's own when none is given.
class TTodoComparer {
public:
    TTodoComparer(const TTdAppOptions& options, const TTaskLookups& lookups, TTitleRanks* titleRanks = nullptr);

    // One column; with ascending off the operands are swapped, which
    // reverses the order. A column outside the list gives 0.
    int CompareColumn(int column, const TTodo& a, const TTodo& b, bool ascending);
    int CompareColumn(int column, const TSortKey& a, const TSortKey& b, bool ascending);

    // The stored levels in turn, each with its own direction, until one
    // tells the tasks apart; 0 when the first level is unset or all tie.
    int CompareLevels(const TTodo& a, const TTodo& b);
    int CompareLevels(const TSortKey& a, const TSortKey& b);

    // Whether one of the stored levels in force compares titles.
    bool LevelsCompareTitles() const;

    // Whether every level in force, or the column, compares like a number
    // (all but the identifier, which never ties, and the day counts, which
    // tie within a margin); the values then order tasks as the comparison
    // does. Title values are their ranks (see TTitleRanks).
    bool LevelsHaveValues() const;
    static bool ColumnHasValue(int column);
    TSortValues LevelValues(const TSortKey& key);
    // The value of one column, ascending.
    double ColumnValue(int column, const TSortKey& key);

private:
    int compareTitles(const TSortKey& x, const TSortKey& y);
    int compareSortIndex(const TAuxHandler* lookup, std::int32_t x, std::int32_t y);
    // The item's sort index in the lookup table; 0 without the table or the item.
    std::int32_t sortIndexOf(const TAuxHandler* lookup, std::int32_t id);
    TTitleRanks& titleRanks();
    std::array<std::pair<int, bool>, 3> levels() const;

    const TTdAppOptions& m_options;
    const TTaskLookups m_lookups;
    TTitleRanks* m_sharedTitleRanks;
    std::optional<TTitleRanks> m_ownTitleRanks;
    // The sort index of each item asked about, by table and ID, as the
    // table gave it: a table finds an item by walking its list, and a sort
    // asks for every row.
    QHash<std::pair<const TAuxHandler*, std::int32_t>, std::int32_t> m_sortIndexes;
};

#pragma once

#include "data/AppOptions.h"
#include "library/core/DateTime.h"
#include "mainwindow/TaskTreeContext.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

class TTodo;

// The widths of the cells of the task tree, kept per task and column, so
// fitting the columns after a rebuild measures only the rows whose task has
// changed since they were last measured; what passing time changes in a row
// (its overdue look, the day counts as shown) counts as a change of the row.
// Everything that gives every row its look (the options, the lookup lists)
// is compared once per fitting; when it changed, every width is measured again.
class TTaskTreeColumnWidths {
public:
    using TWidths = std::array<int, TodoColumnCount>;
    // Measures the cells of the task's row, -1 for a column not measured.
    using TMeasureRow = std::function<TWidths()>;

    // Starts a fitting: forgets every width when the look of the rows has changed.
    void BeginFitting(const TTdAppOptions& options, const TTaskLookups& lookups);
    // The widths of the task's cells, measured when the task is new here or changed.
    const TWidths& Of(const TTodo& todo, const TMeasureRow& measure);
    // Forgets every width.
    void Clear();
    std::size_t Size() const { return m_rows.size(); }

private:
    // What of a task its cells show; strings are held, so a changed string
    // always has other data than the one kept.
    struct TTaskState {
        explicit TTaskState(const TTodo& todo);
        bool Matches(const TTodo& todo) const;

        QString Title, Notes, Association;
        // The last two: the day counts in tenths, as the cells show them.
        std::array<std::int64_t, 12> Numbers;
        std::array<TDateTime, 5> Times;
    };
    struct TRow {
        TTaskState State;
        TWidths Widths;
    };
    struct TLookupItem {
        std::int32_t ID, SortIndex, ImageIndex;
        QString Name;
        bool operator==(const TLookupItem&) const = default;
    };

    static std::vector<TLookupItem> lookupItems(const TTaskLookups& lookups);

    bool m_begun = false;
    TTdAppOptions m_options;
    std::vector<TLookupItem> m_lookupItems;
    std::unordered_map<const TTodo*, TRow> m_rows;
};

/*
 * Maps each list column to the options field that holds its display position, moves a header's
 * sections to those positions or reads them back, and converts a splitter's first pane to a
 * percent share and back. ApplyColumnPositions walks the columns in ColumnPositionApplyOrder,
 * because each moveSection shifts the columns it passes.
 */
#include "mainwindow/ColumnPositions.h"

#include <QHeaderView>
#include <QSplitter>

#include <algorithm>
#include <cmath>

// The entries are indexed by logical column number, so their order must match the model's columns;
// both functions below index the array that way.
const std::array<TColumnPositionField, TodoColumnCount> ColumnPositionFields = {
    &TTdAppOptions::PosDone,
    &TTdAppOptions::PosID,
    &TTdAppOptions::PosTitle,
    &TTdAppOptions::PosCategory,
    &TTdAppOptions::PosPriority,
    &TTdAppOptions::PosDateTimeCreated,
    &TTdAppOptions::PosDateTimeChanged,
    &TTdAppOptions::PosDateTimeDue,
    &TTdAppOptions::PosStatus,
    &TTdAppOptions::PosPercent,
    &TTdAppOptions::PosDateTimeCompleted,
    &TTdAppOptions::PosAssociation,
    &TTdAppOptions::PosNotes,
    &TTdAppOptions::PosDateTimeReminder,
    &TTdAppOptions::PosResource,
    &TTdAppOptions::PosFlagged,
    &TTdAppOptions::PosGreenFlag,
    &TTdAppOptions::PosBlueFlag,
    &TTdAppOptions::PosDaysGone,
    &TTdAppOptions::PosDaysLeft,
    &TTdAppOptions::PosType,
    &TTdAppOptions::PosRecurring,
};

void ApplyColumnPositions(QHeaderView& header, const TTdAppOptions& options)
{
    const int count = header.count();
    for (const int column : ColumnPositionApplyOrder) {
        // The section's visual index is looked up anew for each column, since earlier moves have
        // shifted it; a column the header lacks, or a position outside 0 to count-1, is skipped.
        const int position = options.*ColumnPositionFields[column];
        if (column < count && position >= 0 && position < count)
            header.moveSection(header.visualIndex(column), position);
    }
}

void StoreColumnPositions(const QHeaderView& header, TTdAppOptions& options)
{
    const int count = std::min(header.count(), TodoColumnCount);
    for (int column = 0; column < count; ++column)
        options.*ColumnPositionFields[column] = header.visualIndex(column);
}

int SplitterPercent(const QSplitter& splitter)
{
    const QList<int> sizes = splitter.sizes();
    int total = 0;
    for (const int size : sizes)
        total += size;
    // An empty splitter, or one whose sizes are all zero, gives -1.
    if (sizes.isEmpty() || total <= 0)
        return -1;
    // Example: sizes 300 and 100 give lround(100 * 300 / 400) = 75.
    return static_cast<int>(std::lround(100.0 * sizes.first() / total));
}

void SetSplitterPercent(QSplitter& splitter, int percent)
{
    const int total = splitter.orientation() == Qt::Vertical ? splitter.height() : splitter.width();
    // Example: 75 percent of a total of 400 gives 300 to the first pane and 100 to the second; the
    // percent is clamped first, so -1 gives 0.
    const int upper = static_cast<int>(std::lround(total * std::clamp(percent, 0, 100) / 100.0));
    splitter.setSizes({upper, total - upper});
}

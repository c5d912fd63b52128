#pragma once

#include "data/AppOptions.h"

#include <array>
#include <cstdint>

class QHeaderView;
class QSplitter;

// The options field that keeps each list column's display position.
using TColumnPositionField = std::int32_t TTdAppOptions::*;
extern const std::array<TColumnPositionField, TodoColumnCount> ColumnPositionFields;

// The stored positions are set one column at a time, each move pushing the
// other columns aside, so the result depends on this order.
inline constexpr std::array<int, TodoColumnCount> ColumnPositionApplyOrder = {
    0, 2, 1, 3, 4, 20, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21};

// Moves each column of the header to its stored display position; a
// position outside the header is left alone.
void ApplyColumnPositions(QHeaderView& header, const TTdAppOptions& options);
// Writes each column's current display position into the options.
void StoreColumnPositions(const QHeaderView& header, TTdAppOptions& options);

// The share of the splitter's height that the upper pane takes, in percent;
// -1 while the splitter has no height yet.
int SplitterPercent(const QSplitter& splitter);
// Gives the upper pane that share of the splitter's present height.
void SetSplitterPercent(QSplitter& splitter, int percent);

#pragma once

#include "data/AppOptions.h"

// The look of a task's row: which font block and background colour of the
// options it takes. Completed and overdue come first, then the priority.
enum class TRowLook { Completed, OverDue, Urgent, High, Medium, Low, None };

namespace RowLook {

const TTdFontSettings& Font(TRowLook look, const TTdAppOptions& options);
TColor BackColor(TRowLook look, const TTdAppOptions& options);

} // namespace RowLook

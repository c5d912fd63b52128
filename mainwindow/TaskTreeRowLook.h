#pragma once

#include "data/AppOptions.h"

class TAuxHandler;
class TTodo;

// The look of a task's row: which font block and background colour of the
// options it takes. Completed and overdue come first, then the priority.
enum class TRowLook { Completed, OverDue, Urgent, High, Medium, Low, None };

namespace TaskTreeRowLook {

// The look that gives the row its font. A priority other than the five
// built-in ones takes the look of the nearest built-in priority above it in
// the priority list (that is, standing before it).
TRowLook FontLook(const TTodo& todo, const TTdAppOptions& options, const TAuxHandler* priorities);

// The look that gives the row its background and height. A priority other
// than the five built-in ones paints like the highest built-in priority whose
// sort index is below its own.
TRowLook BackLook(const TTodo& todo, const TTdAppOptions& options, const TAuxHandler* priorities);

const TTdFontSettings& Font(TRowLook look, const TTdAppOptions& options);
TColor BackColor(TRowLook look, const TTdAppOptions& options);

// The row height in pixels: the point size of the background look's font + 10.
int RowHeight(const TTodo& todo, const TTdAppOptions& options, const TAuxHandler* priorities);

} // namespace TaskTreeRowLook

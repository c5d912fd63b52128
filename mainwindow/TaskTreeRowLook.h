#pragma once

#include "data/AppOptions.h"
#include "data/RowLook.h"

class TAuxHandler;
class TTodo;

namespace TaskTreeRowLook {

// The look that gives the row its font. A priority other than the five
// built-in ones takes the look of the nearest built-in priority above it in
// the priority list (that is, standing before it).
TRowLook FontLook(const TTodo& todo, const TTdAppOptions& options, const TAuxHandler* priorities);

// The look that gives the row its background and height. A priority other
// than the five built-in ones paints like the highest built-in priority whose
// sort index is below its own.
TRowLook BackLook(const TTodo& todo, const TTdAppOptions& options, const TAuxHandler* priorities);

using RowLook::BackColor;
using RowLook::Font;

// The row height in pixels: the point size of the background look's font + 10.
int RowHeight(const TTodo& todo, const TTdAppOptions& options, const TAuxHandler* priorities);

} // namespace TaskTreeRowLook

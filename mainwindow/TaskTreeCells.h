#pragma once

#include "mainwindow/TaskTreeContext.h"

#include <QString>

#include <functional>

class TTodo;

// What each of the 22 columns of the task tree shows for a task: text,
// picture, hint and check mark, worked out from the task and the options
// at the moment they are asked for. Nothing here keeps state.
namespace TaskTreeCells {

// The tree image of a link; -1 when the task's link has none.
using TLinkImage = std::function<int(const TTodo&)>;

// The cell text; empty for a column that shows none.
QString Text(const TTodo& todo, int column, const TTdAppOptions& options, const TTaskLookups& lookups);

// The index into the tree images, or -1 for a cell without a picture.
int ImageIndex(const TTodo& todo, int column, const TTdAppOptions& options, const TTaskLookups& lookups,
               const TLinkImage& linkImage);

// The cell hint as plain text (lines broken by "\n"); empty for none.
QString Hint(const TTodo& todo, int column, const TTdAppOptions& options, const TTaskLookups& lookups);

// The done box of column 0 is checked exactly for the status OK.
bool Checked(const TTodo& todo);

bool RightAligned(int column);

// Whether the options show the column; the title always shows.
bool ColumnVisible(int column, const TTdAppOptions& options);

// The header caption: the column's name, or its short code for a picture
// column shown without text while ShortColumnNames is on.
QString HeaderCaption(int column, const TTdAppOptions& options);
QString HeaderHint(int column);

// The hint as rich text for a tooltip: every character escaped, so a title
// or a note that looks like markup reads as typed, and the lines kept as the
// hint breaks them (a rich-text tooltip would otherwise wrap them anew).
QString RichHint(const QString& hint);

// Breaks every line longer than maxColumn characters after its last blank,
// hyphen or tab within the limit (or the first one beyond it when a word is
// longer); the break characters that follow a break are dropped.
QString WrapText(const QString& text, int maxColumn);

} // namespace TaskTreeCells

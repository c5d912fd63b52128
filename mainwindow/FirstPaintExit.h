#pragma once

#include <functional>

class QWidget;

// For measuring the start-up: with the environment variable
// VANTREL_EXIT_AFTER_FIRST_PAINT set to "1", the program writes the line
// "first tree paint", then a line "resident kB " with its resident memory
// at that moment, to its standard output and quits as soon as the task
// tree has painted for the first time. A window that starts hidden in the
// notification area paints no tree, and the program then runs on as usual.
inline constexpr char ExitAfterFirstPaintVariable[] = "VANTREL_EXIT_AFTER_FIRST_PAINT";
inline constexpr char FirstTreePaintLine[] = "first tree paint";
inline constexpr char ResidentMemoryPrefix[] = "resident kB ";

// The resident memory of this process in kilobytes; -1 where the system does not tell.
long ResidentKilobytes();

// Whether the environment asks to quit after the first paint of the tree.
bool ExitAfterFirstPaintRequested();

// Calls done once, from the event loop, after the widget has handled its
// first paint event.
void CallAfterFirstPaint(QWidget& widget, std::function<void()> done);

#pragma once

class Renderer;

// The main window in its states (tab pages, the find box with notes being
// typed, the archive view, the four header styles) on sample tasks of its
// own, and what printing makes of those rows: the print wizard's pages, the
// preview window and the first page of the report. The sample tasks are
// written to the database of the current home folder and stay there.
void RenderMainWindowAndPrinting(Renderer& out);

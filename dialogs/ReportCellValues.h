#pragma once

#include "dialogs/ReportRows.h"

#include <QString>

class TTodoAppHandler;

// What each print column shows for a row's task: lookup names and pictures
// from the application object's lookup tables, dates through the program's
// date texts ("-" for a date that is not set), the title indented by "--"
// for each ancestor.
class TPrintCellValues {
public:
    explicit TPrintCellValues(const TTodoAppHandler& app) : m_app(app) {}

    // The text of a text column, "1" or "0" for the done box; empty for a
    // picture column or an unknown code.
    QString Text(int code, const TReportRow& row) const;
    // The tree image of a picture column, -1 for no picture at all; image 0
    // (the dash) stands for "no value". -1 for any other column.
    int ImageIndex(int code, const TReportRow& row) const;

private:
    const TTodoAppHandler& m_app;
};

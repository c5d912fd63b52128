#pragma once

#include "data/Todo.h"

#include <QString>

// Texts and small mappings that the windows share when they show a task.

// The short date of value in the program's formats; an unset value (0) prints as 1899-12-30.
QString DateToText(TDateTime value);
QString DateToText(TDateTime value, const TTodoFormatSettings& settings);

// The short date, one blank and the short time, never with seconds (even
// where the locale's time format has them); an unset value prints as 1899-12-30 00:00.
QString DateTimeToText(TDateTime value);
QString DateTimeToText(TDateTime value, const TTodoFormatSettings& settings);

// A count of days (Days Gone, Days Left) in fixed notation with one decimal
// and the program's decimal separator. A count that rounds to zero has no
// sign: "-0.0" would read as a day already past.
QString DaysToText(double days);

// The title with every "%DUEDATE%" (any case) replaced by the task's due date;
// a template keeps the placeholder.
QString ExpandDueDate(const TTodo& todo, const QString& text);

// Takes the "[TEMPLATE]" mark that the tree shows before a template's title
// off an edited title; a title without the mark comes back unchanged.
QString StripTemplateMark(const QString& title);

// The one- or two-letter caption of a list column for short column names;
// empty for columns that have none.
QString FieldLetterCode(int column);

// The tree image of a reminder type: beep 10, sound 11, speech 12; -1 for
// a value outside 1..7, which has no image.
int ReminderTypeImageIndex(TReminderType alertType);

// The reminder type that remains without a speech voice; speech alone becomes a beep.
TReminderType ReminderTypeWithoutSpeech(TReminderType alertType);

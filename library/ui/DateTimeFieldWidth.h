#pragma once

class QDateTimeEdit;
class QString;

// Date and time fields laid out in pixels must still show the longest text
// that their display format gives in their locale (the longest month and
// weekday names, two-digit days and hours, the longer of AM and PM), or the
// user reads "14 Dec 202".
namespace DateTimeFieldWidth {

// The widest text the field's format can show in its locale and font, in pixels.
int LongestTextWidth(const QDateTimeEdit& field);

// The outer width at which the field shows that text whole beside its buttons.
int Needed(const QDateTimeEdit& field);

// Widens the field to the needed width when it is narrower, and keeps any
// layout from squeezing it below that; returns the pixels it grew by.
int Fit(QDateTimeEdit& field);

} // namespace DateTimeFieldWidth

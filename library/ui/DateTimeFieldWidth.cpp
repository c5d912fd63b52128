#include "library/ui/DateTimeFieldWidth.h"

#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QLocale>

#include <algorithm>

namespace DateTimeFieldWidth {
namespace {

int TextWidth(const QDateTimeEdit& field, const QString& text)
{
    // The field's own measure adds a blank after its text.
    return QFontMetrics(field.font()).horizontalAdvance(text + QLatin1Char(' '));
}

QString TextOf(const QDateTimeEdit& field, const QDateTime& value)
{
    return field.locale().toString(value, field.displayFormat());
}

} // namespace

int LongestTextWidth(const QDateTimeEdit& field)
{
    // Every month and every weekday with two-digit days, both halves of the
    // day with two-digit hours, and years of wide and narrow digits.
    int widest = 0;
    for (const int year : {2000, 2088})
        for (int month = 1; month <= 12; ++month)
            for (int day = 22; day <= 28; ++day)
                for (const int hour : {10, 22, 18, 8})
                    widest = std::max(widest, TextWidth(field, TextOf(field, QDateTime(QDate(year, month, day),
                                                                                           QTime(hour, 58)))));
    return widest;
}

int Needed(const QDateTimeEdit& field)
{
    // The field's size hint measures the texts of its minimum and maximum;
    // what it adds to them is the room its frame and buttons take.
    const int measured = std::max(TextWidth(field, TextOf(field, field.minimumDateTime())),
                                  TextWidth(field, TextOf(field, field.maximumDateTime())));
    const int chrome = field.sizeHint().width() - measured;
    return LongestTextWidth(field) + chrome;
}

int Fit(QDateTimeEdit& field)
{
    const int needed = Needed(field);
    // Measured before the minimum is set, which widens the field by itself.
    const int growth = std::max(0, needed - field.width());
    field.setMinimumWidth(needed);
    field.resize(std::max(needed, field.width()), field.height());
    return growth;
}

} // namespace DateTimeFieldWidth

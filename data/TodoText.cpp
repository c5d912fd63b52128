#include "data/TodoText.h"

#include <QLatin1StringView>

namespace {

bool isSecondsField(const QString& letters)
{
    return letters.startsWith(QLatin1Char('s')) || letters.startsWith(QLatin1Char('z'));
}

// Drops the seconds and milliseconds fields from a time format, each with the
// separator in front of it ("HH:mm:ss" -> "HH:mm", "h:mm:ss AP" -> "h:mm AP").
// Quoted literals are kept as they are. Some locales (the C locale among them)
// put seconds even into their short time format.
QString withoutSeconds(const QString& format)
{
    QString result;
    QString pendingSeparator;
    qsizetype i = 0;
    const qsizetype n = format.size();
    while (i < n) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            qsizetype end = format.indexOf(QLatin1Char('\''), i + 1);
            end = end < 0 ? n : end + 1;
            result += pendingSeparator + format.mid(i, end - i);
            pendingSeparator.clear();
            i = end;
        } else if (c.isLetter()) {
            qsizetype end = i;
            while (end < n && format.at(end) == c)
                ++end;
            const QString letters = format.mid(i, end - i);
            if (!isSecondsField(letters))
                result += pendingSeparator + letters;
            pendingSeparator.clear();
            i = end;
        } else {
            pendingSeparator += c;
            ++i;
        }
    }
    return result + pendingSeparator;
}

} // namespace

QString DateToText(TDateTime value)
{
    return DateToText(value, TodoFormatSettings());
}

QString DateToText(TDateTime value, const TTodoFormatSettings& settings)
{
    return settings.Locale.toString(value.date(), settings.ShortDateFormat);
}

QString DateTimeToText(TDateTime value)
{
    return DateTimeToText(value, TodoFormatSettings());
}

QString DateTimeToText(TDateTime value, const TTodoFormatSettings& settings)
{
    // Date and time are formatted apart: the stored value is a wall-clock
    // time, which need not exist as a local QDateTime on a daylight-saving day.
    return DateToText(value, settings) + QLatin1Char(' ')
           + settings.Locale.toString(value.time(), withoutSeconds(settings.ShortTimeFormat));
}

QString DaysToText(double days)
{
    QString text = QString::number(days, 'f', 1);
    if (text == QLatin1StringView("-0.0"))
        text.remove(0, 1);
    return text.replace(QLatin1Char('.'), TodoFormatSettings().Locale.decimalPoint());
}

QString ExpandDueDate(const TTodo& todo, const QString& text)
{
    static constexpr QLatin1StringView placeholder("%DUEDATE%");
    // Most titles hold no placeholder: they come back without a date formatted.
    if (todo.GetIsTemplate() || !text.contains(placeholder, Qt::CaseInsensitive))
        return text;
    QString result = text;
    return result.replace(placeholder, DateToText(todo.Due), Qt::CaseInsensitive);
}

QString StripTemplateMark(const QString& title)
{
    static constexpr QLatin1StringView mark("[TEMPLATE]");
    const QString trimmed = title.trimmed();
    if (!trimmed.startsWith(mark, Qt::CaseInsensitive))
        return title;
    return trimmed.mid(mark.size()).trimmed();
}

QString FieldLetterCode(int column)
{
    switch (column) {
    case TodoColumn::Category: return QStringLiteral("C");
    case TodoColumn::Priority: return QStringLiteral("P");
    case TodoColumn::Status: return QStringLiteral("S");
    case TodoColumn::RedFlag: return QStringLiteral("RF");
    case TodoColumn::GreenFlag: return QStringLiteral("GF");
    case TodoColumn::BlueFlag: return QStringLiteral("BF");
    case TodoColumn::Type: return QStringLiteral("T");
    case TodoColumn::Recurring: return QStringLiteral("R");
    default: return {};
    }
}

int ReminderTypeImageIndex(TReminderType alertType)
{
    switch (alertType) {
    case 1: return 10;
    case 2:
    case 6: return 11;
    case 3:
    case 4:
    case 5:
    case 7: return 12;
    default: return -1;
    }
}

TReminderType ReminderTypeWithoutSpeech(TReminderType alertType)
{
    switch (alertType) {
    case 3:
    case 4: return 1;
    case 5: return 2;
    case 7: return 6;
    default: return alertType;
    }
}

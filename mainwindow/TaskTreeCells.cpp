/*
 * Works out each task tree cell's text, picture index, hint and check state, and each column's
 * visibility, header caption and header hint, from one task, the display options and the lookup
 * tables for category, priority, status, resource and type. Every function switches on the column
 * number; a column it does not handle gives empty text, no picture (-1) or false. A null lookup
 * table gives an empty name and no picture. Hints are plain text with "\n" breaks, which RichHint
 * turns into tooltip markup and WrapText breaks to a width.
 */
#include "mainwindow/TaskTreeCells.h"

#include "data/AuxHandler.h"
#include "data/Todo.h"
#include "data/TodoText.h"
#include "library/ui/CommonModule.h"

#include <QStringList>

#include <array>

namespace TaskTreeCells {

namespace {

// Characters per line of a note shown as the title's hint.
constexpr int NotesHintWidth = 45;
// Characters of the note taken for the Notes column, before its line breaks become blanks.
constexpr int NotesColumnLength = 40;
constexpr int NoImage = -1;

// A null lookup gives an empty name.
QString nameOf(const TAuxHandler* lookup, std::int32_t id)
{
    return lookup ? lookup->GetNameByID(id) : QString();
}

// No picture for a null lookup or for an identifier it does not find.
int imageOf(const TAuxHandler* lookup, std::int32_t id)
{
    const TAux* const item = lookup ? lookup->FindByID(id) : nullptr;
    return item ? item->ImageIndex : NoImage;
}

// A date column: the date alone, or with its time when the option says so.
QString dateText(TDateTime value, bool withTime)
{
    return withTime ? DateTimeToText(value) : DateToText(value);
}

// The hint of a date column shown without its time; none for an unset date.
QString dateHint(const char* caption, TDateTime value, bool timeShown)
{
    // Shown only when the column hides the time, since otherwise the cell already reads the full
    // value; "Due" gives "Due " followed by the date and time.
    if (timeShown || !value.isSet())
        return {};
    return QLatin1String(caption) + QLatin1Char(' ') + DateTimeToText(value);
}

QString flagHint(bool set)
{
    return set ? QStringLiteral("Double-click to clear flag") : QStringLiteral("Double-click to set flag");
}

int flagImage(bool display, bool set, int setImage)
{
    // A hidden flag column has no picture; a shown but unset flag shows the dash.
    if (!display)
        return NoImage;
    return set ? setImage : TreeImage::Dash;
}

} // namespace

// An option that hides a column's text leaves the cell empty; whether the column itself shows is
// ColumnVisible's separate decision.
QString Text(const TTodo& todo, int column, const TTdAppOptions& options, const TTaskLookups& lookups)
{
    switch (column) {
    case TodoColumn::ID:
        return options.DisplayID ? QString::number(todo.ID) : QString();
    case TodoColumn::Title: {
        const QString title = ExpandDueDate(todo, todo.Title);
        // A template titled "Pay rent" reads "[TEMPLATE] Pay rent".
        return todo.GetIsTemplate() ? QStringLiteral("[TEMPLATE] ") + title : title;
    }
    case TodoColumn::Category:
        return options.DisplayTextCategory ? nameOf(lookups.Categories, todo.CatID) : QString();
    case TodoColumn::Priority:
        return options.DisplayTextPriority ? nameOf(lookups.Priorities, todo.PriorityID) : QString();
    case TodoColumn::Created:
        return dateText(todo.Created, options.DisplayDTCreatedTime);
    case TodoColumn::Changed:
        return dateText(todo.Changed, options.DisplayDTChangedTime);
    case TodoColumn::Due:
        // A template shows the word instead of any due date it carries, and an unset due date
        // shows a dash.
        if (todo.GetIsTemplate())
            return QStringLiteral("TEMPLATE");
        return todo.Due.isSet() ? dateText(todo.Due, options.DisplayDTDueTime) : QStringLiteral("-");
    case TodoColumn::Status:
        return options.DisplayTextStatus ? nameOf(lookups.Status, todo.StatusID) : QString();
    case TodoColumn::Percent:
        // This column has no option that hides its text: 42 reads "42%".
        return QString::number(todo.Percent) + QLatin1Char('%');
    case TodoColumn::Completed:
        return todo.Completed.isSet() ? dateText(todo.Completed, options.DisplayDTCompletedTime) : QStringLiteral("-");
    case TodoColumn::Notes: {
        // The first 40 characters are taken before the line breaks become blanks, and each "\r"
        // and "\n" becomes its own blank, so "a\r\nb" reads "a  b".
        QString start = todo.Notes.left(NotesColumnLength);
        start.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        return ExpandDueDate(todo, start);
    }
    case TodoColumn::Reminder:
        // The reminder time shows only while the reminder is activated.
        return todo.GetReminderActivated() ? DateTimeToText(todo.Reminder) : QString();
    case TodoColumn::Resource:
        return options.DisplayResource ? nameOf(lookups.Resources, todo.ResID) : QString();
    case TodoColumn::DaysGone:
        return options.DisplayDaysGone ? DaysToText(todo.DaysGone()) : QString();
    case TodoColumn::DaysLeft:
        // Without a due date (templates have none in force) there is nothing to count down to.
        return options.DisplayDaysLeft && todo.Due.isSet() && !todo.GetIsTemplate() ? DaysToText(todo.DaysLeft())
                                                                                   : QString();
    case TodoColumn::Type:
        return options.DisplayTextType ? nameOf(lookups.Types, todo.TypID) : QString();
    default:
        return {};
    }
}

// Only the lookup, link, reminder, flag and recurring columns have pictures; a shown picture
// column with nothing to show gets the dash, and a hidden one gets -1.
int ImageIndex(const TTodo& todo, int column, const TTdAppOptions& options, const TTaskLookups& lookups,
               const TLinkImage& linkImage)
{
    switch (column) {
    case TodoColumn::Category:
        return options.DisplayImageCategory ? imageOf(lookups.Categories, todo.CatID) : NoImage;
    case TodoColumn::Priority:
        return options.DisplayImagePriority ? imageOf(lookups.Priorities, todo.PriorityID) : NoImage;
    case TodoColumn::Status:
        return options.DisplayImageStatus ? imageOf(lookups.Status, todo.StatusID) : NoImage;
    case TodoColumn::Type:
        return options.DisplayImageType ? imageOf(lookups.Types, todo.TypID) : NoImage;
    case TodoColumn::Link: {
        if (!options.DisplayImageAssociation)
            return NoImage;
        // A task without an association never calls linkImage; an empty linkImage, or a negative
        // result from it, also ends in the dash.
        const int image = !todo.Association.isEmpty() && linkImage ? linkImage(todo) : NoImage;
        return image < 0 ? TreeImage::Dash : image;
    }
    case TodoColumn::Reminder: {
        if (!options.DisplayImageDTReminder)
            return NoImage;
        // A reminder without any alert kind shows the dash, like one that is off.
        const int image = todo.GetReminderActivated() ? ReminderTypeImageIndex(todo.ReminderType) : NoImage;
        return image < 0 ? TreeImage::Dash : image;
    }
    case TodoColumn::RedFlag:
        return flagImage(options.DisplayFlagged, todo.RedFlag, TreeImage::RedFlag);
    case TodoColumn::GreenFlag:
        return flagImage(options.DisplayGreenFlag, todo.GreenFlag, TreeImage::GreenFlag);
    case TodoColumn::BlueFlag:
        return flagImage(options.DisplayBlueFlag, todo.BlueFlag, TreeImage::BlueFlag);
    case TodoColumn::Recurring:
        if (!options.DisplayRecurring)
            return NoImage;
        // Templates and tasks made from a template both show the recurring picture; every other
        // task shows the dash.
        return todo.GetIsTemplate() || todo.GetFromTemplate() ? TreeImage::Recurring : TreeImage::Dash;
    default:
        return NoImage;
    }
}

QString Hint(const TTodo& todo, int column, const TTdAppOptions& options, const TTaskLookups& lookups)
{
    switch (column) {
    case TodoColumn::Done:
        // The hint names the status a click moves to: any task not OK is offered OK.
        return todo.IsOK() ? QStringLiteral("Click to change status to Working")
                           : QStringLiteral("Click to change status to OK");
    case TodoColumn::Title:
        // Notes become the title's hint only when notes are on, shown as hints and not empty; they
        // are wrapped at 45 characters first and the due date expanded afterwards.
        if (options.UseNotes && options.ShowNotesAsHint && !todo.Notes.isEmpty())
            return ExpandDueDate(todo, WrapText(todo.Notes, NotesHintWidth));
        return {};
    case TodoColumn::Category:
        // The hint carries the name exactly when the cell text does not, so a cell showing only
        // its picture still names its value.
        return options.DisplayTextCategory ? QString() : nameOf(lookups.Categories, todo.CatID);
    case TodoColumn::Priority:
        return options.DisplayTextPriority ? QString() : nameOf(lookups.Priorities, todo.PriorityID);
    case TodoColumn::Created:
        return dateHint("Created", todo.Created, options.DisplayDTCreatedTime);
    case TodoColumn::Changed:
        return dateHint("Changed", todo.Changed, options.DisplayDTChangedTime);
    case TodoColumn::Due:
        // Templates get no due hint, matching the "TEMPLATE" text their cell shows.
        return todo.GetIsTemplate() ? QString() : dateHint("Due", todo.Due, options.DisplayDTDueTime);
    case TodoColumn::Status:
        return options.DisplayTextStatus ? QString() : nameOf(lookups.Status, todo.StatusID);
    case TodoColumn::Completed:
        return dateHint("Completed", todo.Completed, options.DisplayDTCompletedTime);
    case TodoColumn::Link:
        // The full association is the hint even while the column shows only its picture.
        return todo.Association;
    case TodoColumn::Reminder:
        return todo.GetReminderActivated() ? QStringLiteral("Reminder at ") + DateTimeToText(todo.Reminder)
                                           : QString();
    case TodoColumn::RedFlag:
        return flagHint(todo.RedFlag);
    case TodoColumn::GreenFlag:
        return flagHint(todo.GreenFlag);
    case TodoColumn::BlueFlag:
        return flagHint(todo.BlueFlag);
    case TodoColumn::Type:
        return options.DisplayTextType ? QString() : nameOf(lookups.Types, todo.TypID);
    default:
        return {};
    }
}

bool Checked(const TTodo& todo)
{
    return todo.IsOK();
}

bool RightAligned(int column)
{
    return column == TodoColumn::ID || column == TodoColumn::Percent || column == TodoColumn::DaysGone ||
           column == TodoColumn::DaysLeft;
}

bool ColumnVisible(int column, const TTdAppOptions& options)
{
    switch (column) {
    case TodoColumn::Done: return options.DisplayDone;
    case TodoColumn::ID: return options.DisplayID;
    case TodoColumn::Title: return true;
    case TodoColumn::Category: return options.DisplayCategory;
    case TodoColumn::Priority: return options.DisplayPriority;
    case TodoColumn::Created: return options.DisplayDTCreated;
    case TodoColumn::Changed: return options.DisplayDTChanged;
    case TodoColumn::Due: return options.DisplayDTDue;
    case TodoColumn::Status: return options.DisplayStatus;
    case TodoColumn::Percent: return options.DisplayPercent;
    case TodoColumn::Completed: return options.DisplayDTCompleted;
    // The Link and Reminder columns have no visibility option of their own; their picture options
    // decide.
    case TodoColumn::Link: return options.DisplayImageAssociation;
    case TodoColumn::Notes: return options.DisplayNotes;
    case TodoColumn::Reminder: return options.DisplayImageDTReminder;
    case TodoColumn::Resource: return options.DisplayResource;
    case TodoColumn::RedFlag: return options.DisplayFlagged;
    case TodoColumn::GreenFlag: return options.DisplayGreenFlag;
    case TodoColumn::BlueFlag: return options.DisplayBlueFlag;
    case TodoColumn::DaysGone: return options.DisplayDaysGone;
    case TodoColumn::DaysLeft: return options.DisplayDaysLeft;
    case TodoColumn::Type: return options.DisplayType;
    case TodoColumn::Recurring: return options.DisplayRecurring;
    default: return false;
    }
}

QString HeaderCaption(int column, const TTdAppOptions& options)
{
    if (column < 0 || column >= TodoColumnCount)
        return {};
    if (options.ShortColumnNames) {
        // Picture-only columns are narrow; their caption shrinks with them.
        const bool pictureOnly = [&] {
            switch (column) {
            case TodoColumn::Category: return options.DisplayImageCategory && !options.DisplayTextCategory;
            case TodoColumn::Priority: return options.DisplayImagePriority && !options.DisplayTextPriority;
            case TodoColumn::Status: return options.DisplayImageStatus && !options.DisplayTextStatus;
            case TodoColumn::Type: return options.DisplayImageType && !options.DisplayTextType;
            case TodoColumn::RedFlag:
            case TodoColumn::GreenFlag:
            case TodoColumn::BlueFlag: return true;
            default: return false;
            }
        }();
        // Category with its picture on and its text off gives its letter code instead of its name;
        // the three flag columns always do while short names are on.
        if (pictureOnly)
            return FieldLetterCode(column);
    }
    return TodoColumnNames[column];
}

QString HeaderHint(int column)
{
    // One hint per column, indexed by the column number; the array's size is the column count.
    static const std::array<const char*, TodoColumnCount> hints = {
        "Mark checkbox when Task is done",
        "ID number for the Task",
        "Title for the Task",
        "Category for the Task",
        "Priority for the Task",
        "Date when the Task was created",
        "Date when the Task was changed",
        "Date when the Task is due",
        "Status for the Task",
        "Percent complete",
        "Date when the Task was completed",
        "Program/Document associated with the Task",
        "Notes for the Task",
        "Reminder for the Task",
        "Resource for the Task",
        "Red Flag for the Task",
        "Green Flag for the Task",
        "Blue Flag for the Task",
        "Days gone since Task was created",
        "Days left before Task is due",
        "Type for the Task",
        "Recurring Task",
    };
    if (column < 0 || column >= TodoColumnCount)
        return {};
    return QLatin1String(hints[static_cast<std::size_t>(column)]);
}

QString RichHint(const QString& hint)
{
    // Escaping comes first, so the "<br>" tags added next are the only markup; pre keeps runs of
    // blanks and stops the tooltip from wrapping lines again.
    QString escaped = hint.toHtmlEscaped();
    escaped.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return QLatin1String("<p style='white-space:pre'>") + escaped + QLatin1String("</p>");
}

QString WrapText(const QString& text, int maxColumn)
{
    const auto isBreak = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('\t');
    };
    // A carriage return, alone or before a line feed, becomes one line feed, so each source line
    // is wrapped on its own.
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));

    QStringList out;
    for (QString line : normalised.split(QLatin1Char('\n'))) {
        while (line.size() > maxColumn) {
            // The last break character within the limit, else the first beyond it.
            qsizetype cut = -1;
            // Searches backwards from index maxColumn-1 down to 1; index 0 is never a cut, so no
            // kept part is the break character alone.
            for (qsizetype i = std::min<qsizetype>(maxColumn, line.size()) - 1; i > 0 && cut < 0; --i)
                if (isBreak(line.at(i)))
                    cut = i;
            // Then forwards from maxColumn, for a word longer than the limit.
            for (qsizetype i = maxColumn; i < line.size() && cut < 0; ++i)
                if (isBreak(line.at(i)))
                    cut = i;
            // No break at all, or one only at the line's last character, leaves the line longer
            // than the limit instead of cutting off an empty rest.
            if (cut < 0 || cut == line.size() - 1)
                break;
            // The break character stays at the end of the kept part; the breaks after it are
            // skipped, so the next part starts with a word.
            qsizetype next = cut + 1;
            while (next < line.size() && isBreak(line.at(next)))
                ++next;
            // When only break characters follow the cut, the line is kept whole, trailing blanks
            // and all.
            if (next == line.size())
                break;
            // "one two three" at 7 cuts at the blank at index 3, keeping "one "; then "two three"
            // gives "two "; "three" fits, so the result is "one \ntwo \nthree".
            out << line.left(cut + 1);
            line = line.mid(next);
        }
        out << line;
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace TaskTreeCells

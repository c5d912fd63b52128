/*
 * Turns one row's task into the value each print column shows. Text maps a column code to a string
 * and ImageIndex maps it to a tree image, each by a switch on the code over the task the row
 * points to. Lookup columns go through the application object's tables by the task's IDs, and
 * dates go through the date texts with a dash fallback. Both methods are const over the same
 * handler, so cells may be asked for in any order.
 */
#include "dialogs/ReportCellValues.h"

#include "data/PrintColumns.h"
#include "data/TodoAppHandler.h"
#include "data/TodoText.h"
#include "library/ui/CommonModule.h"

namespace {

// The dash prints for a date that is not set, for a reminder that is off, and for a countdown with
// no due date.
const QString NoDate = QStringLiteral("-");

QString DateOrDash(TDateTime value)
{
    return value.isSet() ? DateToText(value) : NoDate;
}

QString DateTimeOrDash(TDateTime value)
{
    return value.isSet() ? DateTimeToText(value) : NoDate;
}

int LookupImage(const TAuxHandler& handler, std::int32_t id)
{
    // An ID with no entry in the table prints the dash rather than no picture.
    const TAux* const item = handler.FindByID(id);
    return item ? item->ImageIndex : TreeImage::Dash;
}

int ImageOrDash(bool set, int image)
{
    return set ? image : TreeImage::Dash;
}

} // namespace

QString TPrintCellValues::Text(int code, const TReportRow& row) const
{
    const TTodo& todo = *row.Todo;
    switch (code) {
    case pcLinkText: return todo.Association;
    case pcCategoryText: return m_app.Categories->GetNameByID(todo.CatID);
    // Only the OK status counts as done, and the check box object turns "1" into checked.
    case pcDone: return todo.StatusID == TodoStatus::OK ? QStringLiteral("1") : QStringLiteral("0");
    case pcDateCompleted: return DateOrDash(todo.Completed);
    case pcDateTimeCompleted: return DateTimeOrDash(todo.Completed);
    case pcDateCreated: return DateOrDash(todo.Created);
    case pcDateTimeCreated: return DateTimeOrDash(todo.Created);
    case pcDateChanged: return DateOrDash(todo.Changed);
    case pcDateTimeChanged: return DateTimeOrDash(todo.Changed);
    // A template task prints the word TEMPLATE in place of its due date, whether or not that date
    // is set.
    case pcDateDue: return todo.GetIsTemplate() ? QStringLiteral("TEMPLATE") : DateOrDash(todo.Due);
    case pcDateTimeDue: return todo.GetIsTemplate() ? QStringLiteral("TEMPLATE") : DateTimeOrDash(todo.Due);
    case pcReminderText: return todo.GetReminderActivated() ? DateTimeOrDash(todo.Reminder) : NoDate;
    case pcTitle:
        // For example, a row at nesting level 2 prints "----" before its expanded title, and a
        // negative level is clamped to no dashes.
        return QStringLiteral("--").repeated(std::max(0, row.NestingLevel)) + ExpandDueDate(todo, todo.Title);
    case pcNotes: return todo.Notes;
    case pcPercent: return QString::number(todo.Percent);
    case pcPriorityText: return m_app.Priorities->GetNameByID(todo.PriorityID);
    case pcResource: return m_app.Resources->GetNameByID(todo.ResID);
    case pcStatusText: return m_app.Status->GetNameByID(todo.StatusID);
    case pcID: return QString::number(todo.ID);
    case pcDaysGone: return DaysToText(todo.DaysGone());
    // Without a due date there is nothing to count down to.
    case pcDaysLeft: return todo.Due.isSet() ? DaysToText(todo.DaysLeft()) : NoDate;
    case pcTypeText: return m_app.Types->GetNameByID(todo.TypID);
    default: return {};
    }
}

int TPrintCellValues::ImageIndex(int code, const TReportRow& row) const
{
    const TTodo& todo = *row.Todo;
    switch (code) {
    case pcLinkImage: {
        // A task with no link text prints the dash without asking the handler; a -1 from the
        // handler also becomes the dash.
        if (todo.Association.isEmpty())
            return TreeImage::Dash;
        const int image = m_app.GetAssociationImageIndex(todo);
        return image == -1 ? TreeImage::Dash : image;
    }
    case pcCategoryImage: return LookupImage(*m_app.Categories, todo.CatID);
    case pcReminderImage:
        return todo.GetReminderActivated() ? ReminderTypeImageIndex(todo.ReminderType) : TreeImage::Dash;
    case pcPriorityImage: return LookupImage(*m_app.Priorities, todo.PriorityID);
    case pcStatusImage: return LookupImage(*m_app.Status, todo.StatusID);
    case pcRedFlag: return ImageOrDash(todo.RedFlag, TreeImage::RedFlag);
    case pcGreenFlag: return ImageOrDash(todo.GreenFlag, TreeImage::GreenFlag);
    case pcBlueFlag: return ImageOrDash(todo.BlueFlag, TreeImage::BlueFlag);
    case pcTypeImage: return LookupImage(*m_app.Types, todo.TypID);
    // A template and a task made from one both show the recurring picture.
    case pcRecurring: return ImageOrDash(todo.GetIsTemplate() || todo.GetFromTemplate(), TreeImage::Recurring);
    // -1 marks a code that is not a picture column, unlike the dash, which is itself a picture.
    default: return -1;
    }
}

/*
 * Describes the printed report's columns by their one-byte codes. It holds caption tables indexed
 * by code - 1 and decides what each column prints as. It also tells which image and text columns
 * form a pair, whether the options have the column's field switched on, and which header letters a
 * column takes. TextOfImage ties the pair logic together: IsImageTextPair and
 * PrintColumnLetterCode both ask it for an image column's text partner.
 */
#include "data/PrintColumns.h"

#include "data/AppOptions.h"
#include "data/TodoText.h"

using namespace Qt::StringLiterals;

// Entries follow the enum's order. A new code needs a caption at the same place in both tables and
// a higher PrintColumnKindCount.
const std::array<QString, PrintColumnKindCount> PrintColumnCaptions = {
    u"Link image"_s,
    u"Link text"_s,
    u"Category image"_s,
    u"Category text"_s,
    u"OK"_s,
    u"Date completed"_s,
    u"Date-time completed"_s,
    u"Date created"_s,
    u"Date-time created"_s,
    u"Date changed"_s,
    u"Date-time changed"_s,
    u"Date due"_s,
    u"Date-time due"_s,
    u"Reminder image"_s,
    u"Date-time reminder text"_s,
    u"Title"_s,
    u"Notes"_s,
    u"Percent"_s,
    u"Priority image"_s,
    u"Priority text"_s,
    u"Resource"_s,
    u"Status image"_s,
    u"Status text"_s,
    u"RF"_s,
    u"GF"_s,
    u"BF"_s,
    u"ID"_s,
    u"Days Gone"_s,
    u"Days Left"_s,
    u"Type image"_s,
    u"Type text"_s,
    u"Re"_s,
};

// The image and text columns of one field share a short caption, such as "Category" for codes 3
// and 4.
const std::array<QString, PrintColumnKindCount> PrintColumnShortCaptions = {
    u"Link"_s,
    u"Link"_s,
    u"Category"_s,
    u"Category"_s,
    u"OK"_s,
    u"Completed"_s,
    u"Completed"_s,
    u"Created"_s,
    u"Created"_s,
    u"Changed"_s,
    u"Changed"_s,
    u"Due"_s,
    u"Due"_s,
    u"Reminder"_s,
    u"Reminder"_s,
    u"Title"_s,
    u"Notes"_s,
    u"%"_s,
    u"Priority"_s,
    u"Priority"_s,
    u"Resource"_s,
    u"Status"_s,
    u"Status"_s,
    u"RF"_s,
    u"GF"_s,
    u"BF"_s,
    u"ID"_s,
    u"Days Gone"_s,
    u"Days Left"_s,
    u"Type"_s,
    u"Type"_s,
    u"Re"_s,
};

bool IsPrintColumnCode(int code)
{
    // This is also the range check to make before indexing the tables by code - 1. Code 32 gives
    // index 31, and code 0, an empty place, is refused.
    return code >= 1 && code <= PrintColumnKindCount;
}

TPrintObjectKind PrintColumnObjectKind(int code)
{
    switch (code) {
    case pcLinkImage:
    case pcCategoryImage:
    case pcReminderImage:
    case pcPriorityImage:
    case pcStatusImage:
    case pcRedFlag:
    case pcGreenFlag:
    case pcBlueFlag:
    case pcTypeImage:
    // The three flags and the recurring mark have no text column; they print only as pictures.
    case pcRecurring: return TPrintObjectKind::Picture;
    case pcDone: return TPrintObjectKind::CheckBox;
    // Codes outside the enum, 0 included, end up here.
    default: return TPrintObjectKind::Text;
    }
}

namespace {

// The text column of an image column of a pair; 0 for any other code.
int TextOfImage(int code)
{
    switch (code) {
    case pcLinkImage: return pcLinkText;
    case pcCategoryImage: return pcCategoryText;
    case pcReminderImage: return pcReminderText;
    case pcPriorityImage: return pcPriorityText;
    case pcStatusImage: return pcStatusText;
    case pcTypeImage: return pcTypeText;
    default: return 0;
    }
}

} // namespace

bool IsImageTextPair(int code1, int code2)
{
    const int text1 = TextOfImage(code1);
    const int text2 = TextOfImage(code2);
    // The test runs both ways, so (3, 4) and (4, 3) are pairs. (4, 4) and (3, 3) are not, since
    // TextOfImage(4) is 0 and TextOfImage(3) is 4.
    return (text1 != 0 && text1 == code2) || (text2 != 0 && text2 == code1);
}

bool PrintColumnInUse(const TTdAppOptions& options, int code)
{
    switch (code) {
    case pcCategoryImage:
    case pcCategoryText: return options.UseCategory;
    case pcPriorityImage:
    case pcPriorityText: return options.UsePriority;
    case pcTypeImage:
    case pcTypeText: return options.UseType;
    case pcDateDue:
    case pcDateTimeDue:
    case pcDaysLeft: return options.UseDTDue;
    case pcPercent: return options.UsePercent;
    case pcLinkImage:
    case pcLinkText: return options.UseAssociation;
    case pcNotes: return options.UseNotes;
    case pcReminderImage:
    case pcReminderText: return options.UseDTReminder;
    case pcResource: return options.UseResource;
    case pcRedFlag: return options.UseFlagged;
    case pcGreenFlag: return options.UseGreenFlag;
    case pcBlueFlag: return options.UseBlueFlag;
    // Columns with no option switch are always in use: title, ID, status, done, percent aside, and
    // the created, changed and completed dates.
    default: return true;
    }
}

QString PrintColumnLetterCode(int code, int nextCode)
{
    // The list's own letters, so the list and the report never disagree.
    int column = -1;
    switch (code) {
    case pcCategoryImage: column = TodoColumn::Category; break;
    case pcPriorityImage: column = TodoColumn::Priority; break;
    case pcStatusImage: column = TodoColumn::Status; break;
    case pcTypeImage: column = TodoColumn::Type; break;
    case pcRedFlag: column = TodoColumn::RedFlag; break;
    case pcGreenFlag: column = TodoColumn::GreenFlag; break;
    case pcBlueFlag: column = TodoColumn::BlueFlag; break;
    case pcRecurring: column = TodoColumn::Recurring; break;
    // Link and reminder images take no letters, and no text column does.
    default: return {};
    }
    const int ownText = TextOfImage(code);
    if (ownText != 0 && nextCode == ownText)
        return {};
    return FieldLetterCode(column);
}

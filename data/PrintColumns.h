#pragma once

#include <QString>

#include <array>
#include <cstdint>

struct TTdAppOptions;

// The columns the printed report can show. A code is one byte, 1 to 32; 0
// marks an empty place in the options' PrintColumn list.
enum TPrintColumnKind : std::uint8_t {
    pcLinkImage = 1,
    pcLinkText,
    pcCategoryImage,
    pcCategoryText,
    pcDone,
    pcDateCompleted,
    pcDateTimeCompleted,
    pcDateCreated,
    pcDateTimeCreated,
    pcDateChanged,
    pcDateTimeChanged,
    pcDateDue,
    pcDateTimeDue,
    pcReminderImage,
    pcReminderText,
    pcTitle,
    pcNotes,
    pcPercent,
    pcPriorityImage,
    pcPriorityText,
    pcResource,
    pcStatusImage,
    pcStatusText,
    pcRedFlag,
    pcGreenFlag,
    pcBlueFlag,
    pcID,
    pcDaysGone,
    pcDaysLeft,
    pcTypeImage,
    pcTypeText,
    pcRecurring,
};

inline constexpr int PrintColumnKindCount = 32;

// Both tables are indexed by code - 1: the long captions name the columns in
// the print wizard's lists, the short ones head the report's columns.
extern const std::array<QString, PrintColumnKindCount> PrintColumnCaptions;
extern const std::array<QString, PrintColumnKindCount> PrintColumnShortCaptions;

// What a column prints as.
enum class TPrintObjectKind { Text, Picture, CheckBox };

bool IsPrintColumnCode(int code);
// Text for any code outside 1..32, so a stray byte never becomes a picture.
TPrintObjectKind PrintColumnObjectKind(int code);

// Whether the two codes are the image and the text of one field (link,
// category, reminder, priority, status, type), in either order; such a pair
// shares one header when its members stand side by side.
bool IsImageTextPair(int code1, int code2);

// Whether the column belongs to a task field that is in use; the columns of a
// switched-off field are neither offered nor printed.
bool PrintColumnInUse(const TTdAppOptions& options, int code);

// The header letters that short column names put in place of a column's
// caption, given the code of the column after it (0 when it is the last):
// category, priority, status and type images take theirs only when their own
// text column does not follow; the flags and the recurring mark always.
// Empty when the caption stays.
QString PrintColumnLetterCode(int code, int nextCode);

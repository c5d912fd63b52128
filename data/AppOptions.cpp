/*
 * Supplies the default fonts, the filter checks of the options record, and the handler's defaults,
 * which size the window from the screen and point the folders at the documents folder.
 */
#include "data/AppOptions.h"

#include <algorithm>
#include <utility>

namespace TdOptionDefaults {

TTdFontSettings ListFont()
{
    return {.Name = QStringLiteral("MS Sans Serif"), .Size = 8};
}

TTdFontSettings PrintFont(std::int32_t size, bool bold)
{
    return {.Name = QStringLiteral("Times New Roman"), .Size = size, .Bold = bold};
}

} // namespace TdOptionDefaults

bool HoldsIdentifier(const TCardinalDynArray& list, std::int32_t id)
{
    // A negative id gives false before the cast, which would turn -1 into 4294967295 and let it
    // match a stored identifier.
    return id >= 0 && std::ranges::find(list, static_cast<std::uint32_t>(id)) != list.end();
}

bool TTdAppOptions::FilterHidesCompleted() const
{
    // An empty status list lets every task through and hides nothing; a non-empty one hides
    // completed tasks when it holds neither Cancelled nor OK.
    return !FilterStatus.empty() && !HoldsIdentifier(FilterStatus, TodoStatus::Cancelled)
           && !HoldsIdentifier(FilterStatus, TodoStatus::OK);
}

bool TTdAppOptions::FilterDefined() const
{
    const bool anyMode = FilterFlagMode != TdFilterMode::Any || FilterGreenFlagMode != TdFilterMode::Any
                         || FilterBlueFlagMode != TdFilterMode::Any || FilterNotesMode != TdFilterMode::Any;
    const bool anyList = !FilterStatus.empty() || !FilterPriority.empty() || !FilterType.empty()
                         || !FilterCategoryIncl.empty() || !FilterCategoryExcl.empty()
                         || !FilterResourceIncl.empty() || !FilterResourceExcl.empty();
    const bool anyRange = FilterCreatedDates || FilterDueDates || FilterCompletedDates || FilterReminderDates;
    // Only the date switches count here, not their First and Last values.
    return anyMode || anyList || anyRange;
}

TTdAppOptionsHandler::TTdAppOptionsHandler(QString iniFileName, TTdOptionsContext context)
    : IniFileName(std::move(iniFileName)), m_context(std::move(context))
{
    SetDefaults();
}

void TTdAppOptionsHandler::SetDefaults()
{
    Options = TTdAppOptions{};
    // Nine tenths of the screen, the fraction dropped.
    Options.Height = m_context.ScreenSize.height() * 9 / 10;
    // A screen 1366 pixels wide gives 1366 * 9 / 10 = 12294 / 10 = 1229.
    Options.Width = m_context.ScreenSize.width() * 9 / 10;
    Options.DatabaseFolder = m_context.DocumentsFolder;
    Options.ExportPath = m_context.DocumentsFolder;
    // Copies the folder just set, so backups go beside the database by default.
    Options.BackupFolder = Options.DatabaseFolder;
}

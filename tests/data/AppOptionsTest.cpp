/*
 * Tests the in-memory side of TTdAppOptionsHandler, with no file read or written: the defaults
 * taken from the screen and folder context, SetDefaults, copy behaviour of the record, and the two
 * filter queries. Each test builds its handler through makeHandler with a fixed INI path that is
 * only stored. Record equality with operator== checks that SetDefaults restores exactly what a new
 * handler holds.
 */
#include "data/AppOptions.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString documents = QStringLiteral("/home/user/Documents/Vantrel/");

TTdAppOptionsHandler makeHandler()
{
    // The path is only stored here; none of these tests loads or saves.
    return TTdAppOptionsHandler(QStringLiteral("/tmp/orvex.ini"), {QSize(1024, 768), documents});
}

} // namespace

TEST(AppOptions, DefaultsTakeScreenAndFoldersFromTheContext)
{
    const TTdAppOptionsHandler handler = makeHandler();
    const TTdAppOptions& o = handler.Options;

    EXPECT_EQ(handler.IniFileName, QStringLiteral("/tmp/orvex.ini"));
    EXPECT_EQ(o.Height, 691);
    EXPECT_EQ(o.Width, 921);
    // A Left and Top of -1 mark a window position not yet chosen.
    EXPECT_EQ(o.Left, -1);
    EXPECT_EQ(o.Top, -1);
    EXPECT_TRUE(o.FirstTime);
    // The database, export and backup folders all start at the documents folder from the context.
    EXPECT_EQ(o.DatabaseFolder, documents);
    EXPECT_EQ(o.ExportPath, documents);
    EXPECT_EQ(o.BackupFolder, documents);
    EXPECT_TRUE(o.LastBackup.isEmpty());
}

TEST(AppOptions, DefaultsOfListsFontsAndPositions)
{
    const TTdAppOptions o = makeHandler().Options;

    // Six default buttons followed by zeros fill every button slot.
    EXPECT_EQ(o.ToolBarButtons, (TToolBarButtons{1, 2, 3, 6, 11, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    TPrintColumns columns{};
    columns[0] = 16;
    columns[1] = 5;
    EXPECT_EQ(o.PrintColumn, columns);

    // Designated initialisers leave the other fields at their defaults, so style flags and colour
    // must be at their defaults too.
    const TTdFontSettings listFont{.Name = QStringLiteral("MS Sans Serif"), .Size = 8};
    EXPECT_EQ(o.ColHeaderFont, listFont);
    EXPECT_EQ(o.NotesFont, listFont);
    EXPECT_EQ(o.NoneFont, listFont);
    EXPECT_TRUE(o.CompletedFont.StrikeOut);
    EXPECT_EQ(o.OverDueFont.Color, 0x0000FF);
    EXPECT_TRUE(o.UrgentFont.Bold);
    EXPECT_FALSE(o.UrgentFont.StrikeOut);
    EXPECT_EQ(o.PrintHeaderFont,
              (TTdFontSettings{.Name = QStringLiteral("Times New Roman"), .Size = 12, .Bold = true}));
    EXPECT_EQ(o.PrintNotesFont, (TTdFontSettings{.Name = QStringLiteral("Times New Roman"), .Size = 8}));

    EXPECT_EQ(o.GridColor, 0xFF0000);
    EXPECT_EQ(o.CompletedBkColor, 0x80FF80);
    EXPECT_EQ(o.SelectedBkColor, 0xFFFF80);

    EXPECT_EQ(o.DefaultStatus, TodoStatus::Created);
    EXPECT_EQ(o.DefaultPriority, 3);
    EXPECT_EQ(o.DefaultReminderType, 1);
    EXPECT_EQ(o.SortElement1, TodoColumn::Title);
    EXPECT_EQ(o.SortElement2, TodoColumn::Created);
    EXPECT_EQ(o.SortElement3, TodoColumn::Category);

    // Every column starts at its own id.
    const std::int32_t positions[] = {o.PosDone, o.PosID, o.PosTitle, o.PosCategory, o.PosPriority,
                                      o.PosDateTimeCreated, o.PosDateTimeChanged, o.PosDateTimeDue, o.PosStatus,
                                      o.PosPercent, o.PosDateTimeCompleted, o.PosAssociation, o.PosNotes,
                                      o.PosDateTimeReminder, o.PosResource, o.PosFlagged, o.PosGreenFlag,
                                      o.PosBlueFlag, o.PosDaysGone, o.PosDaysLeft, o.PosType, o.PosRecurring};
    // Each position must start equal to its column id; a column's name is printed on failure.
    for (int id = 0; id < TodoColumnCount; ++id)
        EXPECT_EQ(positions[id], id) << TodoColumnNames[id].toStdString();
}

TEST(AppOptions, SetDefaultsClearsWhatWasSet)
{
    TTdAppOptionsHandler handler = makeHandler();
    handler.Options.FilterOn = true;
    handler.Options.FilterCategoryExcl = {4, 9};
    handler.Options.FilterDueDates = true;
    handler.Options.FilterDueFirst = TDateTime(45000.0);
    handler.Options.ToolBarButtons.fill(7);
    handler.Options.PrinterName = QStringLiteral("Office");
    handler.Options.ExportPath = QStringLiteral("/elsewhere/list.txt");

    // SetDefaults must clear filter lists, dates, toolbar slots, printer and export path alike.
    handler.SetDefaults();

    EXPECT_EQ(handler.Options, makeHandler().Options);
    // After the reset no part of the filter counts as defined.
    EXPECT_FALSE(handler.FilterDefined());
}

TEST(AppOptions, HandingBackACopyReplacesTheListsWhole)
{
    TTdAppOptionsHandler handler = makeHandler();
    handler.Options.FilterStatus = {2, 3};
    handler.Options.FilterPriority = {4};

    TTdAppOptions copy = handler.Options;
    copy.FilterStatus.clear();
    copy.FilterPriority.push_back(5);
    // Clearing the copy's list leaves the handler's list intact, so copies hold their own vectors.
    EXPECT_EQ(handler.Options.FilterStatus, (TCardinalDynArray{2, 3})) << "a copy shares nothing";

    // Assignment replaces each list whole instead of merging it: the empty list and the grown one
    // both come through.
    handler.Options = copy;
    EXPECT_TRUE(handler.Options.FilterStatus.empty());
    EXPECT_EQ(handler.Options.FilterPriority, (TCardinalDynArray{4, 5}));
}

TEST(AppOptions, FilterHidesCompletedOnlyWhenNoCompletedStatusPasses)
{
    // In these cases, a status list holding 6 or 7 lets completed items pass, and an empty list
    // filters nothing by status.
    const struct {
        TCardinalDynArray status;
        bool hides;
    } cases[] = {
        {{}, false}, {{2, 3}, true}, {{3, 7}, false}, {{6}, false}, {{1, 2, 3, 4, 5, 8}, true},
    };
    TTdAppOptionsHandler handler = makeHandler();
    for (const auto& c : cases) {
        handler.Options.FilterStatus = c.status;
        EXPECT_EQ(handler.FilterHidesCompleted(), c.hides) << ::testing::PrintToString(c.status);
    }
}

TEST(AppOptions, FilterDefinedByAnyPartButTheSwitch)
{
    using Setter = std::function<void(TTdAppOptions&)>;
    // FilterOn alone, or date values without their range switch, do not define a filter; any
    // non-zero mode, non-empty list or enabled date range does.
    const struct {
        const char* what;
        Setter set;
        bool defined;
    } cases[] = {
        {"defaults", [](TTdAppOptions&) {}, false},
        {"switch alone", [](TTdAppOptions& o) { o.FilterOn = true; }, false},
        {"dates without their switch", [](TTdAppOptions& o) { o.FilterDueFirst = TDateTime(45000.0); }, false},
        {"red flag mode", [](TTdAppOptions& o) { o.FilterFlagMode = 2; }, true},
        {"green flag mode", [](TTdAppOptions& o) { o.FilterGreenFlagMode = 1; }, true},
        {"blue flag mode", [](TTdAppOptions& o) { o.FilterBlueFlagMode = 1; }, true},
        {"notes mode", [](TTdAppOptions& o) { o.FilterNotesMode = 1; }, true},
        {"status", [](TTdAppOptions& o) { o.FilterStatus = {3}; }, true},
        {"priority", [](TTdAppOptions& o) { o.FilterPriority = {3}; }, true},
        {"type", [](TTdAppOptions& o) { o.FilterType = {3}; }, true},
        {"category include", [](TTdAppOptions& o) { o.FilterCategoryIncl = {3}; }, true},
        {"category exclude", [](TTdAppOptions& o) { o.FilterCategoryExcl = {3}; }, true},
        {"resource include", [](TTdAppOptions& o) { o.FilterResourceIncl = {3}; }, true},
        {"resource exclude", [](TTdAppOptions& o) { o.FilterResourceExcl = {3}; }, true},
        {"created range", [](TTdAppOptions& o) { o.FilterCreatedDates = true; }, true},
        {"due range", [](TTdAppOptions& o) { o.FilterDueDates = true; }, true},
        {"completed range", [](TTdAppOptions& o) { o.FilterCompletedDates = true; }, true},
        {"reminder range", [](TTdAppOptions& o) { o.FilterReminderDates = true; }, true},
    };
    for (const auto& c : cases) {
        // A new handler per case keeps each change separate from the others.
        TTdAppOptionsHandler handler = makeHandler();
        c.set(handler.Options);
        EXPECT_EQ(handler.FilterDefined(), c.defined) << c.what;
    }
}

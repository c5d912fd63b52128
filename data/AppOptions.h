#pragma once

#include "data/Todo.h"
#include "library/core/FontSettings.h"
#include "library/core/DateTime.h"

#include <QSize>
#include <QHash>
#include <QSet>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// A list of lookup identifiers.
using TCardinalDynArray = std::vector<std::uint32_t>;

// Whether the list holds the identifier; a negative identifier is in no list.
bool HoldsIdentifier(const TCardinalDynArray& list, std::int32_t id);

// A colour as stored in the settings: 0x00BBGGRR, red in the lowest byte.
using TColor = std::int32_t;

// One font group of the settings: name, size, styles and colour.
using TTdFontSettings = TFontSettings;

inline constexpr int ToolBarButtonCount = 17;
inline constexpr int PrintColumnCount = 32;

// Each list keeps its places from the left; 0 is an empty place.
using TToolBarButtons = std::array<std::int32_t, ToolBarButtonCount>;
using TPrintColumns = std::array<std::uint8_t, PrintColumnCount>;

namespace TdFilterMode {
// Flag modes; the notes mode uses the same codes for "with notes" and "without notes".
inline constexpr std::int32_t Any = 0;
inline constexpr std::int32_t Set = 1;
inline constexpr std::int32_t NotSet = 2;
} // namespace TdFilterMode

namespace TdOptionDefaults {
TTdFontSettings ListFont();
TTdFontSettings PrintFont(std::int32_t size, bool bold = false);
inline constexpr TToolBarButtons ToolBarButtons{1, 2, 3, 6, 11, 4};
inline constexpr TPrintColumns PrintColumns{16, 5}; // title, done box
} // namespace TdOptionDefaults

// Where the database is, as the settings say it: the settings a change of
// the database folder touches, and that a declined or failed change puts
// back together.
struct TDatabasePlace {
    bool SpecialDbLocation = false;
    QString DatabaseFolder;
};

// Every setting of the program. A default-constructed record holds the
// defaults that need nothing from outside; the handler's SetDefaults adds the
// window size and the folders. Field names are the names of their ini keys.
struct TTdAppOptions {
    // General
    bool FirstTime = true;
    std::int32_t Left = -1; // -1: not stored, the window is centred
    std::int32_t Top = -1;
    std::int32_t Height = 0; // from the screen, see SetDefaults
    std::int32_t Width = 0;
    bool MenuXPStyle = true;
    bool MenuShadows = true;
    std::int32_t SplitterPercent = 80;
    bool ConfirmExit = false;
    bool ConfirmDelete = true;
    bool ConfirmArchive = true;
    bool ConfirmUndoDelete = true;
    bool ConfirmRestore = true;
    bool SpecialDbLocation = false;
    QString DatabaseFolder; // ends in a separator
    QString ExportPath;
    bool AutoBackup = true;
    QString LastBackup;
    QString BackupFolder;
    std::int32_t HeaderFieldSize = 8;
    bool AutoStart = false;
    bool MinimizeOnStart = false;
    bool UseSystemTray = false;
    bool TrayClickRestores = false;
    bool ShowNotesAsHint = true;
    bool ShowNotesInMemo = true;
    bool ShowSortMarkers = true;
    bool HeaderClickSortSaved = true;
    bool AutoFitColumns = true;
    bool InitialExpandHiers = true;
    bool AutoFullExpandHier = true;
    bool ShortColumnNames = false;
    bool ShowHorzGridLines = true;
    bool ShowVertGridLines = true;
    TColor GridColor = 0xFF0000; // blue
    bool DottedGrid = true;
    bool AlwaysCapitalizeFirst = true;
    bool HeaderHotTrack = true;
    std::uint8_t HeaderStyle = 3; // 0 thick buttons, 1 flat buttons, 2 plates, 3 XP style
    std::int32_t QuickFilterMode = 0; // the grouping into tab pages
    bool ViewTemplates = true;
    bool HideZeroTabs = true;
    bool MultiTabLines = false;
    bool TabHotTrack = true;
    std::uint8_t TabPosition = 1; // 0 top, 1 bottom
    bool UseImagesOnTabs = true;
    bool ShowNumbersOnTabs = true;
    bool ExtraAllTab = false;
    std::int32_t CurrentTabIndex = -1;
    bool Converted = false;

    // Defaults of a new task; the identifiers are lookup identifiers.
    std::int32_t DefaultCategoryIndex = 1;
    std::int32_t DefaultResourceIndex = 1;
    std::int32_t DefaultDueDateDelta = 7;
    std::int32_t DefaultDueHour = 22;
    std::int32_t DefaultPriority = 3;
    std::int32_t DefaultStatus = TodoStatus::Created;
    std::int32_t DefaultType = 1;
    bool DefaultRedFlag = false;
    bool DefaultGreenFlag = false;
    bool DefaultBlueFlag = false;
    bool DefaultReminderActivated = false;
    std::int32_t DefaultReminderDateDelta = 6;
    QString DefaultReminderSoundPath;
    TReminderType DefaultReminderType = 1; // beep
    std::int32_t DefaultRepeatReminderInMins = 60;

    // Toolbar
    bool ShowToolbar = true;
    bool FlatButtons = true;
    bool ButtonText = true;
    bool ShowToolTips = true;
    TToolBarButtons ToolBarButtons = TdOptionDefaults::ToolBarButtons;

    // Printing
    QString PrinterName;
    std::uint8_t Orientation = 0; // 0 portrait, 1 landscape
    QString PaperName;
    QString BinName;
    bool UseMargins = false;
    std::int32_t PrintWidth = 0;
    std::int32_t PrintHeight = 0;
    std::int32_t MarginLeft = 0; // margins and widths in mm
    std::int32_t MarginTop = 0;
    std::int32_t MarginRight = 0;
    std::int32_t MarginBottom = 0;
    std::int32_t MaxWidthTitle = 1000;
    TColor BackColorEven = 0xFFFFFF;
    TColor BackColorOdd = 0xFFFFFF;
    TTdFontSettings PrintHeaderFont = TdOptionDefaults::PrintFont(12, true);
    TTdFontSettings PrintNormalFont = TdOptionDefaults::PrintFont(10);
    TTdFontSettings PrintNotesFont = TdOptionDefaults::PrintFont(8);
    TPrintColumns PrintColumn = TdOptionDefaults::PrintColumns; // ends at the first 0
    std::int32_t ExtraGap = 10;
    std::int32_t PreviewWindowHeight = 400;
    std::int32_t PreviewWindowWidth = 400;
    std::int32_t PreviewZoomMode = 1; // 0 whole page, 1 100%, 2 page width

    // Properties: the task fields in use, then what the list shows.
    bool UseNotes = true;
    bool UsePriority = true;
    bool UseType = true;
    bool UseCategory = true;
    bool UseResource = true;
    bool UsePercent = true;
    bool UseDTDue = true;
    bool UseDTDueTime = true;
    bool UseDTReminder = true;
    bool UseAssociation = true;
    bool UseFlagged = true; // the red flag
    bool UseGreenFlag = false;
    bool UseBlueFlag = false;
    bool DisplayDone = true;
    bool DisplayID = false;
    bool DisplayNotes = false;
    bool DisplayPriority = true;
    bool DisplayStatus = true;
    bool DisplayType = true;
    bool DisplayCategory = true;
    bool DisplayResource = true;
    bool DisplayPercent = false;
    bool DisplayDTCreated = false;
    bool DisplayDTCreatedTime = false;
    bool DisplayDTChanged = false;
    bool DisplayDTChangedTime = false;
    bool DisplayDTDue = true;
    bool DisplayDTDueTime = false;
    bool DisplayDTCompleted = false;
    bool DisplayDTCompletedTime = false;
    bool DisplayImageDTReminder = false;
    bool DisplayImageAssociation = false;
    bool DisplayImagePriority = true;
    bool DisplayImageStatus = true;
    bool DisplayImageType = true;
    bool DisplayImageCategory = true;
    bool DisplayTextPriority = true;
    bool DisplayTextStatus = true;
    bool DisplayTextType = true;
    bool DisplayTextCategory = true;
    bool DisplayFlagged = true; // the red flag
    bool DisplayGreenFlag = false;
    bool DisplayBlueFlag = false;
    bool DisplayDaysGone = false;
    bool DisplayDaysLeft = false;
    bool DisplayRecurring = false;

    // Fonts of the task list
    TTdFontSettings ColHeaderFont = TdOptionDefaults::ListFont();
    TTdFontSettings CompletedFont = [] {
        TTdFontSettings font = TdOptionDefaults::ListFont();
        font.StrikeOut = true;
        return font;
    }();
    TTdFontSettings OverDueFont = [] {
        TTdFontSettings font = TdOptionDefaults::ListFont();
        font.Color = 0x0000FF; // red
        return font;
    }();
    TTdFontSettings UrgentFont = [] {
        TTdFontSettings font = TdOptionDefaults::ListFont();
        font.Bold = true;
        return font;
    }();
    TTdFontSettings HighFont = TdOptionDefaults::ListFont();
    TTdFontSettings MediumFont = TdOptionDefaults::ListFont();
    TTdFontSettings LowFont = TdOptionDefaults::ListFont();
    TTdFontSettings NoneFont = TdOptionDefaults::ListFont();

    // Row backgrounds of the task list
    TColor CompletedBkColor = 0x80FF80;
    TColor OverDueBkColor = 0xFFFFFF;
    TColor UrgentBkColor = 0x00FFFF;
    TColor HighBkColor = 0xFFFFFF;
    TColor MediumBkColor = 0xFFFFFF;
    TColor LowBkColor = 0xFFFFFF;
    TColor NoneBkColor = 0xFFFFFF;
    TColor SelectedBkColor = 0xFFFF80;

    // Sorting: list column ids, -1 for no level
    bool AutoSort = false;
    std::int8_t SortElement1 = TodoColumn::Title;
    std::int8_t SortElement2 = TodoColumn::Created;
    std::int8_t SortElement3 = TodoColumn::Category;
    bool SortAsc1 = true;
    bool SortAsc2 = true;
    bool SortAsc3 = true;

    // Notes pane
    TTdFontSettings NotesFont = TdOptionDefaults::ListFont();
    TColor NotesBkColor = 0xFFFFFF;

    // Display position of each list column
    std::int32_t PosDone = TodoColumn::Done;
    std::int32_t PosTitle = TodoColumn::Title;
    std::int32_t PosID = TodoColumn::ID;
    std::int32_t PosCategory = TodoColumn::Category;
    std::int32_t PosPriority = TodoColumn::Priority;
    std::int32_t PosType = TodoColumn::Type;
    std::int32_t PosDateTimeCreated = TodoColumn::Created;
    std::int32_t PosDateTimeChanged = TodoColumn::Changed;
    std::int32_t PosDateTimeDue = TodoColumn::Due;
    std::int32_t PosStatus = TodoColumn::Status;
    std::int32_t PosPercent = TodoColumn::Percent;
    std::int32_t PosDateTimeCompleted = TodoColumn::Completed;
    std::int32_t PosDateTimeReminder = TodoColumn::Reminder;
    std::int32_t PosAssociation = TodoColumn::Link;
    std::int32_t PosNotes = TodoColumn::Notes;
    std::int32_t PosResource = TodoColumn::Resource;
    std::int32_t PosFlagged = TodoColumn::RedFlag;
    std::int32_t PosGreenFlag = TodoColumn::GreenFlag;
    std::int32_t PosBlueFlag = TodoColumn::BlueFlag;
    std::int32_t PosDaysGone = TodoColumn::DaysGone;
    std::int32_t PosDaysLeft = TodoColumn::DaysLeft;
    std::int32_t PosRecurring = TodoColumn::Recurring;

    // Filter; an empty identifier list puts no restriction on its field.
    bool FilterOn = false;
    std::int32_t FilterFlagMode = TdFilterMode::Any;
    std::int32_t FilterGreenFlagMode = TdFilterMode::Any;
    std::int32_t FilterBlueFlagMode = TdFilterMode::Any;
    std::int32_t FilterNotesMode = TdFilterMode::Any;
    TCardinalDynArray FilterStatus;
    TCardinalDynArray FilterPriority;
    TCardinalDynArray FilterType;
    TCardinalDynArray FilterCategoryIncl;
    TCardinalDynArray FilterCategoryExcl;
    TCardinalDynArray FilterResourceIncl;
    TCardinalDynArray FilterResourceExcl;
    bool FilterCreatedDates = false;
    bool FilterDueDates = false;
    bool FilterCompletedDates = false;
    bool FilterReminderDates = false;
    TDateTime FilterCreatedFirst;
    TDateTime FilterCreatedLast;
    TDateTime FilterDueFirst;
    TDateTime FilterDueLast;
    TDateTime FilterCompletedFirst;
    TDateTime FilterCompletedLast;
    TDateTime FilterReminderFirst;
    TDateTime FilterReminderLast;

    // A status filter that lets no completed status through: ticking a task
    // done then makes it vanish from the list.
    bool FilterHidesCompleted() const;
    // Whether any part of the filter is set, whatever FilterOn says.
    bool FilterDefined() const;

    TDatabasePlace DatabasePlace() const { return {SpecialDbLocation, DatabaseFolder}; }
    void SetDatabasePlace(const TDatabasePlace& place)
    {
        SpecialDbLocation = place.SpecialDbLocation;
        DatabaseFolder = place.DatabaseFolder;
    }

    bool operator==(const TTdAppOptions&) const = default;
};

// What the defaults need from outside the task store: the primary screen's
// size (only the window layer knows it) and the user's documents folder.
struct TTdOptionsContext {
    QSize ScreenSize;
    QString DocumentsFolder; // ends in a separator
};

// Holds the one live options record and the path of its settings file.
class TTdAppOptionsHandler {
public:
    // The record starts with its defaults, so nothing reads an empty record
    // before the settings file is loaded.
    TTdAppOptionsHandler(QString iniFileName, TTdOptionsContext context);

    void SetDefaults();

    // The settings file IniFileName (AppOptionsIni.cpp). Loading starts from
    // the defaults; a missing, damaged or unreadable value keeps its default.
    // Without a speech voice the default reminder loses its speech. A file
    // that exists and cannot be read raises EOwnHandledError.
    void LoadFromIni(bool hasSpeechVoice);
    // Writes every setting, with the window bounds given in place of the
    // record's and FirstTime as false. A file that cannot be written raises
    // EOwnHandledError naming it, and the old file stays whole.
    void SaveToIni(std::int32_t Left, std::int32_t Top, std::int32_t Height, std::int32_t Width);
    // Writes the settings that the conversion of old data changes.
    void SaveConverted();
    // Whether the last LoadFromIni took this setting's value from the file
    // rather than from its default (the key was missing or did not read).
    // Known for the settings that SaveConverted writes.
    bool ConvertedSettingRead(const QString& key) const { return m_convertedRead.contains(key); }
    // The database folder the last LoadFromIni found in the file, taken from
    // the home folder on; empty when the file names none. Without
    // SpecialDbLocation it is the default folder of the run that wrote the
    // file, which the desktop may have moved since.
    QString StoredDatabaseFolder() const;
    // Writes where the database is (SpecialDbLocation and DatabaseFolder)
    // at once, so that a crash cannot leave the file naming a folder the
    // database has left.
    void SaveDatabaseFolder();
    bool FilterHidesCompleted() const { return Options.FilterHidesCompleted(); }
    bool FilterDefined() const { return Options.FilterDefined(); }

    const TTdOptionsContext& Context() const { return m_context; }

    TTdAppOptions Options;
    QString IniFileName;

private:
    TTdOptionsContext m_context;
    QSet<QString> m_convertedRead;
    // The folder settings as the file held them ("~/Tasks"), by key.
    QHash<QString, QString> m_typedFolders;
};

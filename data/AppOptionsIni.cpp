// The settings file: every setting of TTdAppOptions is one entry of a single
// table, and loading and saving both walk that table, so the two cannot drift
// apart. The table's order is the order in which keys are read and written,
// and so the order of a file written from nothing; each section's entries
// stand together, so that a partial save creates its sections in that order
// as well.

#include "data/AppOptions.h"
#include "data/DatabaseFiles.h"
#include "data/TodoText.h"
#include "library/core/ExtendedIniFile.h"
#include "library/core/FileHelpers.h"
#include "library/core/Folders.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <utility>
#include <variant>
#include <vector>

namespace {

using Record = TTdAppOptions;

// Where a setting lives in a record; the alternative is the kind of its value
// and so its codec. Colours are integers.
using FieldRef = std::variant<bool*, std::int32_t*, std::uint8_t*, std::int8_t*, QString*, TDateTime*, TCardinalDynArray*>;
using FieldAccess = std::function<FieldRef(Record&)>;

// What a correction or a read default may depend on besides the file.
struct LoadContext {
    const TTdOptionsContext& options;
    bool hasSpeechVoice;
};
using LoadRule = std::function<void(Record&, const LoadContext&)>;

struct SettingRules {
    // Sets the read default when it differs from the record's default.
    LoadRule readDefault = {};
    // Corrects the value right after it was read.
    LoadRule correct = {};
    // When it says no, the key is removed instead of written.
    std::function<bool(Record&)> stored = {};
    // Written by SaveConverted as well.
    bool converted = false;
    // A folder the user may write from the home folder on ("~/Tasks"): used
    // expanded, and written back as typed while it still means the same folder.
    bool typedFolder = false;
};

struct Setting {
    QString section;
    QString key;
    FieldAccess field;
    SettingRules rules;
};

// A key is named after its field.
#define FIELD(name) QStringLiteral(#name), &TTdAppOptions::name

class SettingsTable {
public:
    void section(const QString& name) { m_section = name; }

    void add(const QString& key, FieldAccess field, SettingRules rules = {})
    {
        m_settings.push_back({m_section, key, std::move(field), std::move(rules)});
    }

    template <typename T>
    void add(const QString& key, T Record::*member, SettingRules rules = {})
    {
        add(key, [member](Record& record) -> FieldRef { return &(record.*member); }, std::move(rules));
    }

    // Seven keys: the group's name followed by the font's part.
    void addFont(const QString& group, TTdFontSettings Record::*font)
    {
        addFontPart(group + QStringLiteral("Name"), font, &TTdFontSettings::Name);
        addFontPart(group + QStringLiteral("Size"), font, &TTdFontSettings::Size);
        addFontPart(group + QStringLiteral("Bold"), font, &TTdFontSettings::Bold);
        addFontPart(group + QStringLiteral("Italic"), font, &TTdFontSettings::Italic);
        addFontPart(group + QStringLiteral("Underline"), font, &TTdFontSettings::Underline);
        addFontPart(group + QStringLiteral("StrikeOut"), font, &TTdFontSettings::StrikeOut);
        addFontPart(group + QStringLiteral("Color"), font, &TTdFontSettings::Color);
    }

    // One key per place, the list's name followed by the place number from 1;
    // a missing place reads 0. The list's correction runs after its last place.
    // A list that ends at its first empty place is written up to the place
    // before it, and the keys of later places are removed, so that a list
    // that became shorter does not grow back at the next start.
    enum class Extent { AllPlaces, UpToFirstEmpty };
    template <typename T, std::size_t N>
    void addPlaces(const QString& list, std::array<T, N> Record::*places, Extent extent, LoadRule correct = {})
    {
        for (std::size_t i = 0; i < N; ++i) {
            SettingRules rules;
            rules.readDefault = [places, i](Record& record, const LoadContext&) { (record.*places)[i] = 0; };
            if (i + 1 == N)
                rules.correct = correct;
            if (extent == Extent::UpToFirstEmpty)
                rules.stored = [places, i](Record& record) {
                    const auto& all = record.*places;
                    return std::none_of(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                        [](T place) { return place == 0; });
                };
            add(list + QString::number(i + 1),
                [places, i](Record& record) -> FieldRef { return &(record.*places)[i]; }, std::move(rules));
        }
    }

    std::vector<Setting> take() { return std::move(m_settings); }

private:
    template <typename T>
    void addFontPart(const QString& key, TTdFontSettings Record::*font, T TTdFontSettings::*part)
    {
        add(key, [font, part](Record& record) -> FieldRef { return &((record.*font).*part); });
    }

    QString m_section;
    std::vector<Setting> m_settings;
};

// A window bound that is missing reads -1 ("not stored").
SettingRules windowBound(std::int32_t Record::*bound, LoadRule correct)
{
    return {.readDefault = [bound](Record& record, const LoadContext&) { record.*bound = -1; },
            .correct = std::move(correct)};
}

std::vector<Setting> buildSettings()
{
    SettingsTable t;
    using Extent = SettingsTable::Extent;
    const SettingRules converted{.converted = true};

    t.section(QStringLiteral("General"));
    // A window off the screen or too small for use is brought back.
    t.add(FIELD(Left), windowBound(&Record::Left, [](Record& r, const LoadContext& c) {
              if (r.Left > c.options.ScreenSize.width())
                  r.Left = 100;
          }));
    t.add(FIELD(Top), windowBound(&Record::Top, [](Record& r, const LoadContext& c) {
              if (r.Top > c.options.ScreenSize.height())
                  r.Top = 100;
          }));
    t.add(FIELD(Height), windowBound(&Record::Height, [](Record& r, const LoadContext& c) {
              if (r.Height < 100)
                  r.Height = c.options.ScreenSize.height() * 9 / 10;
          }));
    t.add(FIELD(Width), windowBound(&Record::Width, [](Record& r, const LoadContext& c) {
              if (r.Width < 300)
                  r.Width = c.options.ScreenSize.width() * 9 / 10;
          }));
    t.add(FIELD(FirstTime));
    t.add(FIELD(MenuXPStyle));
    t.add(FIELD(MenuShadows));
    t.add(FIELD(SplitterPercent));
    t.add(FIELD(ConfirmExit));
    t.add(FIELD(ConfirmDelete));
    t.add(FIELD(ConfirmArchive));
    t.add(FIELD(ConfirmUndoDelete));
    t.add(FIELD(ConfirmRestore));
    t.add(FIELD(SpecialDbLocation));
    // Only a folder of the user's choosing is taken from the file.
    t.add(FIELD(DatabaseFolder),
          {.readDefault = [](Record& r, const LoadContext&) { r.DatabaseFolder.clear(); },
           .correct = [](Record& r, const LoadContext& c) {
               if (!r.SpecialDbLocation || r.DatabaseFolder.isEmpty())
                   r.DatabaseFolder = c.options.DocumentsFolder;
               r.DatabaseFolder = ExpandHomeFolder(r.DatabaseFolder);
           },
           .typedFolder = true});
    t.add(FIELD(ExportPath), {.readDefault = [](Record& r, const LoadContext&) { r.ExportPath.clear(); }});
    t.add(FIELD(AutoBackup));
    t.add(FIELD(LastBackup));
    t.add(FIELD(BackupFolder),
          {.readDefault = [](Record& r, const LoadContext&) { r.BackupFolder = r.DatabaseFolder; },
           .correct = [](Record& r, const LoadContext&) { r.BackupFolder = ExpandHomeFolder(r.BackupFolder); },
           .typedFolder = true});
    t.add(FIELD(HeaderFieldSize), {.correct = [](Record& r, const LoadContext&) {
              if (r.HeaderFieldSize < 8 || r.HeaderFieldSize > 24)
                  r.HeaderFieldSize = 8;
          }});
    t.add(FIELD(AutoStart));
    t.add(FIELD(MinimizeOnStart));
    t.add(FIELD(UseSystemTray));
    t.add(FIELD(TrayClickRestores));

    t.add(FIELD(ShowNotesAsHint));
    t.add(FIELD(ShowNotesInMemo));
    t.add(FIELD(ShowSortMarkers));
    t.add(FIELD(HeaderClickSortSaved));
    t.add(FIELD(AutoFitColumns));
    t.add(FIELD(InitialExpandHiers));
    t.add(FIELD(AutoFullExpandHier));
    t.add(FIELD(ShortColumnNames));
    t.add(FIELD(ShowHorzGridLines));
    t.add(FIELD(ShowVertGridLines));
    t.add(FIELD(GridColor));
    t.add(FIELD(DottedGrid));
    t.add(FIELD(AlwaysCapitalizeFirst));
    t.add(FIELD(HeaderHotTrack));
    t.add(FIELD(HeaderStyle));
    t.add(FIELD(QuickFilterMode));
    t.add(FIELD(ViewTemplates));
    t.add(FIELD(HideZeroTabs));
    t.add(FIELD(MultiTabLines));
    t.add(FIELD(TabHotTrack));
    t.add(FIELD(TabPosition), {.correct = [](Record& r, const LoadContext&) {
              if (r.TabPosition > 1)
                  r.TabPosition = 1;
          }});
    t.add(FIELD(UseImagesOnTabs));
    t.add(FIELD(ShowNumbersOnTabs));
    t.add(FIELD(ExtraAllTab));
    t.add(FIELD(CurrentTabIndex));
    t.add(FIELD(Converted), converted);

    t.section(QStringLiteral("Defaults"));
    t.add(FIELD(DefaultCategoryIndex), converted);
    t.add(FIELD(DefaultResourceIndex), converted);
    t.add(FIELD(DefaultDueDateDelta));
    t.add(FIELD(DefaultDueHour));
    t.add(FIELD(DefaultPriority), converted);
    t.add(FIELD(DefaultStatus), converted);
    t.add(FIELD(DefaultType), converted);
    t.add(FIELD(DefaultRedFlag));
    t.add(FIELD(DefaultGreenFlag));
    t.add(FIELD(DefaultBlueFlag));
    t.add(FIELD(DefaultReminderActivated));
    t.add(FIELD(DefaultReminderDateDelta));
    t.add(FIELD(DefaultReminderSoundPath));
    t.add(FIELD(DefaultReminderType), {.correct = [](Record& r, const LoadContext& c) {
              if (!c.hasSpeechVoice)
                  r.DefaultReminderType = ReminderTypeWithoutSpeech(r.DefaultReminderType);
          }});
    t.add(FIELD(DefaultRepeatReminderInMins));

    t.section(QStringLiteral("Toolbar"));
    t.add(FIELD(ShowToolbar));
    t.add(FIELD(FlatButtons));
    t.add(FIELD(ButtonText));
    t.add(FIELD(ShowToolTips));
    // A shown toolbar with no first button gets the default buttons.
    t.addPlaces(FIELD(ToolBarButtons), Extent::AllPlaces, [](Record& r, const LoadContext&) {
        if (r.ShowToolbar && r.ToolBarButtons[0] == 0)
            std::copy_n(TdOptionDefaults::ToolBarButtons.begin(), 6, r.ToolBarButtons.begin());
    });

    t.section(QStringLiteral("Printing"));
    t.add(FIELD(PrinterName));
    t.add(FIELD(Orientation));
    t.add(FIELD(PaperName));
    t.add(FIELD(BinName));
    t.add(FIELD(UseMargins));
    t.add(FIELD(PrintWidth));
    t.add(FIELD(PrintHeight));
    t.add(FIELD(MarginTop));
    t.add(FIELD(MarginLeft));
    t.add(FIELD(MarginRight));
    t.add(FIELD(MarginBottom));
    t.add(FIELD(MaxWidthTitle));
    t.add(FIELD(BackColorEven));
    t.add(FIELD(BackColorOdd));
    t.addFont(FIELD(PrintHeaderFont));
    t.addFont(FIELD(PrintNormalFont));
    t.addFont(FIELD(PrintNotesFont));
    // A report needs columns: an empty list gets the title and the done box.
    t.addPlaces(FIELD(PrintColumn), Extent::UpToFirstEmpty, [](Record& r, const LoadContext&) {
        if (r.PrintColumn[0] == 0) {
            r.PrintColumn[0] = TdOptionDefaults::PrintColumns[0];
            r.PrintColumn[1] = TdOptionDefaults::PrintColumns[1];
        }
    });
    t.add(FIELD(ExtraGap));
    t.add(FIELD(PreviewWindowHeight));
    t.add(FIELD(PreviewWindowWidth));
    t.add(FIELD(PreviewZoomMode));

    t.section(QStringLiteral("Properties"));
    t.add(FIELD(UseNotes));
    t.add(FIELD(UsePriority));
    t.add(FIELD(UseType));
    t.add(FIELD(UseCategory));
    t.add(FIELD(UseResource));
    t.add(FIELD(UsePercent));
    t.add(FIELD(UseDTDue));
    t.add(FIELD(UseDTDueTime));
    t.add(FIELD(UseDTReminder));
    t.add(FIELD(UseAssociation));
    t.add(FIELD(UseFlagged));
    t.add(FIELD(UseGreenFlag));
    t.add(FIELD(UseBlueFlag));
    t.add(FIELD(DisplayDone));
    t.add(FIELD(DisplayID));
    t.add(FIELD(DisplayNotes));
    t.add(FIELD(DisplayPriority));
    t.add(FIELD(DisplayStatus));
    t.add(FIELD(DisplayType));
    t.add(FIELD(DisplayCategory));
    t.add(FIELD(DisplayResource));
    t.add(FIELD(DisplayPercent));
    t.add(FIELD(DisplayDTCreated));
    t.add(FIELD(DisplayDTCreatedTime));
    t.add(FIELD(DisplayDTChanged));
    t.add(FIELD(DisplayDTChangedTime));
    t.add(FIELD(DisplayDTDue));
    t.add(FIELD(DisplayDTDueTime));
    t.add(FIELD(DisplayDTCompleted));
    t.add(FIELD(DisplayDTCompletedTime));
    t.add(FIELD(DisplayImageDTReminder));
    t.add(FIELD(DisplayImageAssociation));
    t.add(FIELD(DisplayImagePriority));
    t.add(FIELD(DisplayImageStatus));
    t.add(FIELD(DisplayImageType));
    t.add(FIELD(DisplayImageCategory));
    t.add(FIELD(DisplayTextPriority));
    t.add(FIELD(DisplayTextStatus));
    t.add(FIELD(DisplayTextType));
    t.add(FIELD(DisplayTextCategory));
    t.add(FIELD(DisplayFlagged));
    t.add(FIELD(DisplayGreenFlag));
    t.add(FIELD(DisplayBlueFlag));
    t.add(FIELD(DisplayDaysGone));
    t.add(FIELD(DisplayDaysLeft));
    t.add(FIELD(DisplayRecurring));

    t.section(QStringLiteral("Fonts"));
    t.addFont(FIELD(ColHeaderFont));
    t.addFont(FIELD(CompletedFont));
    t.addFont(FIELD(OverDueFont));
    t.addFont(FIELD(UrgentFont));
    t.addFont(FIELD(HighFont));
    t.addFont(FIELD(MediumFont));
    t.addFont(FIELD(LowFont));
    t.addFont(FIELD(NoneFont));

    t.section(QStringLiteral("BkColors"));
    t.add(FIELD(CompletedBkColor));
    t.add(FIELD(OverDueBkColor));
    t.add(FIELD(UrgentBkColor));
    t.add(FIELD(HighBkColor));
    t.add(FIELD(MediumBkColor));
    t.add(FIELD(LowBkColor));
    t.add(FIELD(NoneBkColor));
    t.add(FIELD(SelectedBkColor));

    t.section(QStringLiteral("Sorting"));
    t.add(FIELD(AutoSort));
    t.add(FIELD(SortElement1));
    t.add(FIELD(SortElement2));
    t.add(FIELD(SortElement3));
    t.add(FIELD(SortAsc1));
    t.add(FIELD(SortAsc2));
    t.add(FIELD(SortAsc3));

    t.section(QStringLiteral("Notes"));
    t.addFont(FIELD(NotesFont));
    t.add(FIELD(NotesBkColor));

    t.section(QStringLiteral("Positions"));
    t.add(FIELD(PosDone));
    t.add(FIELD(PosTitle));
    t.add(FIELD(PosID));
    t.add(FIELD(PosCategory));
    t.add(FIELD(PosPriority));
    t.add(FIELD(PosType));
    t.add(FIELD(PosDateTimeCreated));
    t.add(FIELD(PosDateTimeChanged));
    t.add(FIELD(PosDateTimeDue));
    t.add(FIELD(PosStatus));
    t.add(FIELD(PosPercent));
    t.add(FIELD(PosDateTimeCompleted));
    t.add(FIELD(PosDateTimeReminder));
    t.add(FIELD(PosAssociation));
    t.add(FIELD(PosNotes));
    t.add(FIELD(PosResource));
    t.add(FIELD(PosFlagged));
    t.add(FIELD(PosGreenFlag));
    t.add(FIELD(PosBlueFlag));
    t.add(FIELD(PosDaysGone));
    t.add(FIELD(PosDaysLeft));
    t.add(FIELD(PosRecurring));

    t.section(QStringLiteral("Filter"));
    t.add(FIELD(FilterOn));
    t.add(FIELD(FilterFlagMode));
    t.add(FIELD(FilterGreenFlagMode));
    t.add(FIELD(FilterBlueFlagMode));
    t.add(FIELD(FilterNotesMode));
    t.add(FIELD(FilterStatus), converted);
    t.add(FIELD(FilterPriority), converted);
    t.add(FIELD(FilterType), converted);
    t.add(FIELD(FilterCategoryIncl), converted);
    t.add(FIELD(FilterCategoryExcl), converted);
    t.add(FIELD(FilterResourceIncl), converted);
    t.add(FIELD(FilterResourceExcl), converted);
    t.add(FIELD(FilterCreatedDates));
    t.add(FIELD(FilterDueDates));
    t.add(FIELD(FilterCompletedDates));
    t.add(FIELD(FilterReminderDates));
    t.add(FIELD(FilterCreatedFirst));
    t.add(FIELD(FilterCreatedLast));
    t.add(FIELD(FilterDueFirst));
    t.add(FIELD(FilterDueLast));
    t.add(FIELD(FilterCompletedFirst));
    t.add(FIELD(FilterCompletedLast));
    t.add(FIELD(FilterReminderFirst));
    t.add(FIELD(FilterReminderLast));

    return t.take();
}

#undef FIELD

const std::vector<Setting>& settings()
{
    static const std::vector<Setting> table = buildSettings();
    return table;
}

// Identifiers in decimal joined by ";", nothing after the last.
QString identifierListText(const TCardinalDynArray& ids)
{
    QStringList pieces;
    for (const std::uint32_t id : ids)
        pieces.append(QString::number(id));
    return pieces.join(QLatin1Char(';'));
}

// Runs of ";" part the pieces; one piece that is no identifier empties the list.
TCardinalDynArray parseIdentifierList(const QString& text)
{
    TCardinalDynArray ids;
    for (const QStringView piece : QStringView(text).split(u';', Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint id = piece.toUInt(&ok, 10);
        if (!ok)
            return {};
        ids.push_back(id);
    }
    return ids;
}

// Every read falls back to the field's value before it: the read default.
template <typename... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Clang before 17 does not deduce an aggregate's template arguments by itself.
template <typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

void readSetting(const TExtendedIniFile& ini, const Setting& setting, Record& record)
{
    const QString& s = setting.section;
    const QString& k = setting.key;
    std::visit(Overloaded{
                   [&](bool* v) { *v = ini.ReadBool(s, k, *v); },
                   [&](std::int32_t* v) { *v = ini.ReadInteger(s, k, *v); },
                   // Bytes keep the low 8 bits of the number read.
                   [&](std::uint8_t* v) { *v = static_cast<std::uint8_t>(ini.ReadInteger(s, k, *v)); },
                   [&](std::int8_t* v) { *v = static_cast<std::int8_t>(ini.ReadInteger(s, k, *v)); },
                   [&](QString* v) { *v = ini.ReadString(s, k, *v); },
                   [&](TDateTime* v) { *v = ini.ReadDateTime(s, k, *v); },
                   [&](TCardinalDynArray* v) { *v = parseIdentifierList(ini.ReadString(s, k, identifierListText(*v))); },
               },
               setting.field(record));
}

// Whether the file supplies the setting's value: the key is there and, for a
// number, reads as one (only a value that does not read gives back the fallback).
bool suppliedByFile(const TExtendedIniFile& ini, const Setting& setting, Record& record)
{
    if (!ini.ValueExists(setting.section, setting.key))
        return false;
    if (std::holds_alternative<std::int32_t*>(setting.field(record)))
        return ini.ReadInteger(setting.section, setting.key, 0) == ini.ReadInteger(setting.section, setting.key, 1);
    return true;
}

void writeSetting(TExtendedIniFile& ini, const Setting& setting, Record& record)
{
    const QString& s = setting.section;
    const QString& k = setting.key;
    if (setting.rules.stored && !setting.rules.stored(record)) {
        ini.DeleteKey(s, k);
        return;
    }
    std::visit(Overloaded{
                   [&](bool* v) { ini.WriteBool(s, k, *v); },
                   [&](std::int32_t* v) { ini.WriteInteger(s, k, *v); },
                   [&](std::uint8_t* v) { ini.WriteInteger(s, k, *v); },
                   [&](std::int8_t* v) { ini.WriteInteger(s, k, *v); },
                   [&](QString* v) { ini.WriteString(s, k, *v); },
                   [&](TDateTime* v) { ini.WriteDateTime(s, k, *v); },
                   [&](TCardinalDynArray* v) { ini.WriteString(s, k, identifierListText(*v)); },
               },
               setting.field(record));
}

// The file cannot hold a line break in a value. Refused before the file is
// touched, so a save happens whole or not at all.
void checkStorable(const std::vector<const Setting*>& chosen, Record& record, const QString& fileName)
{
    for (const Setting* setting : chosen) {
        const FieldRef field = setting->field(record);
        const QString* const* text = std::get_if<QString*>(&field);
        if (text && ((*text)->contains(QLatin1Char('\n')) || (*text)->contains(QLatin1Char('\r'))))
            throw EOwnHandledError(QStringLiteral("Cannot write file \"%1\". The setting %2 holds a line break.")
                                       .arg(fileName, setting->key));
    }
}

// The folders as the user typed them, where the record still means them.
void restoreTypedFolders(Record& record, const QHash<QString, QString>& typedFolders)
{
    for (const Setting& setting : settings()) {
        const auto typed = typedFolders.constFind(setting.key);
        if (!setting.rules.typedFolder || typed == typedFolders.cend())
            continue;
        QString* const folder = std::get<QString*>(setting.field(record));
        if (SameFolder(*folder, ExpandHomeFolder(*typed)))
            *folder = *typed;
    }
}

void writeSettings(const QString& fileName, Record record, const QHash<QString, QString>& typedFolders,
                   const std::function<bool(const Setting&)>& wanted)
{
    restoreTypedFolders(record, typedFolders);
    std::vector<const Setting*> chosen;
    for (const Setting& setting : settings())
        if (wanted(setting))
            chosen.push_back(&setting);
    checkStorable(chosen, record, fileName);

    TExtendedIniFile ini(fileName);
    for (const Setting* setting : chosen)
        writeSetting(ini, *setting, record);
    ini.UpdateFile();
}

} // namespace

void TTdAppOptionsHandler::LoadFromIni(bool hasSpeechVoice)
{
    SetDefaults();
    m_convertedRead.clear();
    m_typedFolders.clear();
    // Freeing the object writes the file back as it was, creating it when missing.
    const TExtendedIniFile ini(IniFileName);
    const LoadContext context{Context(), hasSpeechVoice};
    for (const Setting& setting : settings()) {
        if (setting.rules.readDefault)
            setting.rules.readDefault(Options, context);
        readSetting(ini, setting, Options);
        if (setting.rules.converted && suppliedByFile(ini, setting, Options))
            m_convertedRead.insert(setting.key);
        if (setting.rules.typedFolder)
            m_typedFolders.insert(setting.key, *std::get<QString*>(setting.field(Options)));
        if (setting.rules.correct)
            setting.rules.correct(Options, context);
    }
}

QString TTdAppOptionsHandler::StoredDatabaseFolder() const
{
    return ExpandHomeFolder(m_typedFolders.value(QStringLiteral("DatabaseFolder")));
}

void TTdAppOptionsHandler::SaveToIni(std::int32_t Left, std::int32_t Top, std::int32_t Height, std::int32_t Width)
{
    // The file gets the window's bounds and never the first-start mark.
    Record saved = Options;
    saved.Left = Left;
    saved.Top = Top;
    saved.Height = Height;
    saved.Width = Width;
    saved.FirstTime = false;
    writeSettings(IniFileName, std::move(saved), m_typedFolders, [](const Setting&) { return true; });
}

void TTdAppOptionsHandler::SaveConverted()
{
    writeSettings(IniFileName, Options, m_typedFolders, [](const Setting& setting) { return setting.rules.converted; });
}

void TTdAppOptionsHandler::SaveDatabaseFolder()
{
    writeSettings(IniFileName, Options, m_typedFolders, [](const Setting& setting) {
        return setting.key == QLatin1String("SpecialDbLocation") || setting.key == QLatin1String("DatabaseFolder");
    });
}

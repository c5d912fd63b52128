/*
 * Tests how TTdAppOptionsHandler reads and writes its INI file, using real files in a temporary
 * folder. Each test writes bytes to orvex.ini, lets a handler load or save that file, and then
 * checks the resulting record or the bytes on disk. The fixture owns one QTemporaryDir per test.
 * Its load helper writes the content, reads it through a fresh handler and returns the record.
 * When a record comparison fails, difference saves both records to scratch files and lists the
 * keys whose text differs, because the record itself cannot be printed. everySettingChanged
 * supplies a record in which every setting differs from its default, for the round-trip checks.
 */
#include "data/AppOptions.h"
#include "library/core/ExtendedIniFile.h"
#include "library/core/FileHelpers.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Folder context handed to every handler. The read-correction cases rely on the backup folder
// keeping the default it takes from here unless a file names a database or backup folder.
const QString Documents = QStringLiteral("/home/user/Documents/Vantrel/");
// Screen that window bounds are judged against. For example, a saved Left of 5000 on this
// 1024-wide screen is read back as 100.
const QSize Screen(1024, 768);

// N counts the literal's terminating NUL, so N - 1 bytes are kept. Unlike QByteArray(const char*),
// which stops at the first zero, this keeps embedded zero bytes such as those in the damaged-file
// cases.
template <std::size_t N>
QByteArray bytes(const char (&literal)[N])
{
    return QByteArray(literal, N - 1);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened yields an empty array, so in readDisk a missing file and an
    // empty file look the same. FirstStart checks existence separately for that reason.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "Section/Key" -> value of every key line, for comparing two saved files.
QMap<QString, QString> keyValues(const QByteArray& content)
{
    // Keys are stored as written, case included, so "left" and "Left" stay distinct. A key
    // repeated within a section keeps its last value.
    QMap<QString, QString> values;
    QString section;
    for (const QByteArray& line : content.split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (text.startsWith(QLatin1Char('[')))
            section = text.mid(1, text.indexOf(QLatin1Char(']')) - 1);
        else if (const qsizetype equals = text.indexOf(QLatin1Char('=')); equals > 0)
            values.insert(section + QLatin1Char('/') + text.left(equals), text.mid(equals + 1));
    }
    return values;
}

// Headers are kept in file order with duplicates, so the tests can check where sections were
// placed as well as which sections exist.
QStringList sectionsOf(const QByteArray& content)
{
    QStringList sections;
    for (const QByteArray& line : content.split('\n'))
        if (line.startsWith('['))
            sections.append(QString::fromUtf8(line.mid(1, line.indexOf(']') - 1)));
    return sections;
}

// Every test gets a new empty m_dir, which is removed with the fixture, so no file carries over
// from one test to the next.
class AppOptionsIniTest : public testing::Test {
protected:
    // The failure tests depend on this exact name: one creates a folder called orvex.ini to make
    // reading fail.
    QString path() const { return m_dir.filePath(QStringLiteral("orvex.ini")); }
    // A fresh handler holds the defaults before any load, so makeHandler().Options serves as the
    // default record throughout.
    TTdAppOptionsHandler makeHandler() const { return TTdAppOptionsHandler(path(), {Screen, Documents}); }

    void writeDisk(const QByteArray& content) const
    {
        QFile file(path());
        // ASSERT_TRUE inside a void helper returns only from this helper. The calling test goes on
        // and fails at its own checks. WriteOnly truncates any earlier content.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QByteArray readDisk() const { return readFile(path()); }

    // A new handler per call means nothing read earlier leaks into the result. Passing false for
    // hasSpeechVoice makes speech-based reminder types fall back, as the read-correction cases
    // show.
    TTdAppOptions load(const QByteArray& content, bool hasSpeechVoice = true) const
    {
        writeDisk(content);
        TTdAppOptionsHandler handler = makeHandler();
        handler.LoadFromIni(hasSpeechVoice);
        return handler.Options;
    }

    // What an empty file reads as: the defaults, corrected, with the read
    // defaults that differ from the record's.
    TTdAppOptions emptyFileOptions() const { return load({}); }

    // The saved lines in which two records differ, to make a failure readable.
    QString difference(const TTdAppOptions& expected, const TTdAppOptions& actual) const
    {
        // Each record is saved into its own scratch folder so the fixture's file stays untouched.
        // The record's own bounds are passed because SaveToIni writes the bounds it is given, not
        // those held in Options.
        const auto savedText = [](const TTdAppOptions& options) {
            QTemporaryDir dir;
            TTdAppOptionsHandler handler(dir.filePath(QStringLiteral("diff.ini")), {Screen, Documents});
            handler.Options = options;
            handler.SaveToIni(options.Left, options.Top, options.Height, options.Width);
            return keyValues(readFile(handler.IniFileName));
        };
        const QMap<QString, QString> want = savedText(expected);
        const QMap<QString, QString> got = savedText(actual);
        QString text;
        // The two key lists are joined, so a key present in both maps comes up twice. The contains
        // check stops it from being reported twice.
        for (const QString& key : want.keys() + got.keys())
            if (want.value(key) != got.value(key) && !text.contains(key + QLatin1Char(':')))
                text += QStringLiteral("%1: expected %2, got %3\n").arg(key, want.value(key), got.value(key));
        // FirstTime is never written to the file, so the key comparison cannot show it and it is
        // checked on its own.
        if (expected.FirstTime != actual.FirstTime)
            text += QStringLiteral("FirstTime differs\n");
        return text;
    }

    // Removed with its contents when the fixture is destroyed.
    QTemporaryDir m_dir;
};

// A record in which every setting differs from its default, with values
// that test the codecs: quotes and blanks, non-ASCII text, negative numbers,
// the byte ranges, milliseconds and long identifiers.
TTdAppOptions everySettingChanged()
{
    TTdAppOptions o;
    o.FirstTime = false;
    o.Left = 12;
    o.Top = -34;
    o.Height = 567;
    o.Width = 890;
    o.MenuXPStyle = false;
    o.MenuShadows = false;
    o.SplitterPercent = 55;
    o.ConfirmExit = true;
    o.ConfirmDelete = false;
    o.ConfirmArchive = false;
    o.ConfirmUndoDelete = false;
    o.ConfirmRestore = false;
    o.SpecialDbLocation = true;
    o.DatabaseFolder = QStringLiteral("/srv/t\u00E2ches/");
    // Leading and trailing blanks must survive the write and the read, so the value codec cannot
    // trim them.
    o.ExportPath = QStringLiteral("  /tmp/export list.txt  ");
    o.AutoBackup = false;
    o.LastBackup = QStringLiteral("6/1/2026 8:15 AM");
    o.BackupFolder = QStringLiteral("/srv/backup/");
    o.HeaderFieldSize = 24;
    o.AutoStart = true;
    o.MinimizeOnStart = true;
    o.UseSystemTray = true;
    o.TrayClickRestores = true;
    o.ShowNotesAsHint = false;
    o.ShowNotesInMemo = false;
    o.ShowSortMarkers = false;
    o.HeaderClickSortSaved = false;
    o.AutoFitColumns = false;
    o.InitialExpandHiers = false;
    o.AutoFullExpandHier = false;
    o.ShortColumnNames = true;
    o.ShowHorzGridLines = false;
    o.ShowVertGridLines = false;
    o.GridColor = 0x00ABCDEF;
    o.DottedGrid = false;
    o.AlwaysCapitalizeFirst = false;
    o.HeaderHotTrack = false;
    // 255 is the top of the byte range that byte settings are kept in.
    o.HeaderStyle = 255;
    o.QuickFilterMode = 10;
    o.ViewTemplates = false;
    o.HideZeroTabs = false;
    o.MultiTabLines = true;
    o.TabHotTrack = false;
    o.TabPosition = 0;
    o.UseImagesOnTabs = false;
    o.ShowNumbersOnTabs = false;
    o.ExtraAllTab = true;
    o.CurrentTabIndex = 4;
    o.Converted = true;

    o.DefaultCategoryIndex = 11;
    o.DefaultResourceIndex = 12;
    o.DefaultDueDateDelta = -3;
    o.DefaultDueHour = 9;
    o.DefaultPriority = 5;
    o.DefaultStatus = 7;
    o.DefaultType = 13;
    o.DefaultRedFlag = true;
    o.DefaultGreenFlag = true;
    o.DefaultBlueFlag = true;
    o.DefaultReminderActivated = true;
    o.DefaultReminderDateDelta = 2;
    // Double quotes inside the value must not be taken as the codec's own quoting.
    o.DefaultReminderSoundPath = QStringLiteral("\"/usr/share/sounds/bell.oga\"");
    o.DefaultReminderType = 7;
    o.DefaultRepeatReminderInMins = 15;

    o.ShowToolbar = false;
    o.FlatButtons = false;
    o.ButtonText = false;
    o.ShowToolTips = false;
    // Writes ToolBarButtonCount down to 1, so no button is 0 and the first entry, whose 0 would
    // trigger the default buttons, is the largest.
    for (int i = 0; i < ToolBarButtonCount; ++i)
        o.ToolBarButtons[i] = ToolBarButtonCount - i;

    o.PrinterName = QStringLiteral("Office \"B\" printer");
    o.Orientation = 1;
    o.PaperName = QStringLiteral("A4");
    o.BinName = QStringLiteral("Tray 2");
    o.UseMargins = true;
    o.PrintWidth = 2100;
    o.PrintHeight = 2970;
    o.MarginLeft = 11;
    o.MarginTop = 12;
    o.MarginRight = 13;
    o.MarginBottom = 14;
    o.MaxWidthTitle = 80;
    o.BackColorEven = 0x00F0F0F0;
    // Casting keeps the bit pattern, so the high bit must come back through the file unchanged.
    o.BackColorOdd = static_cast<TColor>(0x80000005); // a system colour: negative as an Integer
    o.PrintHeaderFont = {QStringLiteral("DejaVu Serif"), 14, false, true, true, true, 0x0000FF};
    o.PrintNormalFont = {QStringLiteral("Liberation Sans"), 9, true, true, true, true, 0x00FF00};
    o.PrintNotesFont = {QStringLiteral("Liberation Mono"), 7, true, true, true, true, 0xFF0000};
    for (int i = 0; i < PrintColumnCount; ++i)
        o.PrintColumn[i] = static_cast<std::uint8_t>(200 + i);
    o.ExtraGap = 3;
    o.PreviewWindowHeight = 640;
    o.PreviewWindowWidth = 480;
    o.PreviewZoomMode = 2;

    // Listing every flag lets the loop below invert each one from its default. A flag left out of
    // this list keeps its default, and the key check in EverySettingRoundTrips then fails on it.
    bool* const properties[] = {
        &o.UseNotes, &o.UsePriority, &o.UseType, &o.UseCategory, &o.UseResource, &o.UsePercent, &o.UseDTDue,
        &o.UseDTDueTime, &o.UseDTReminder, &o.UseAssociation, &o.UseFlagged, &o.UseGreenFlag, &o.UseBlueFlag,
        &o.DisplayDone, &o.DisplayID, &o.DisplayNotes, &o.DisplayPriority, &o.DisplayStatus, &o.DisplayType,
        &o.DisplayCategory, &o.DisplayResource, &o.DisplayPercent, &o.DisplayDTCreated, &o.DisplayDTCreatedTime,
        &o.DisplayDTChanged, &o.DisplayDTChangedTime, &o.DisplayDTDue, &o.DisplayDTDueTime, &o.DisplayDTCompleted,
        &o.DisplayDTCompletedTime, &o.DisplayImageDTReminder, &o.DisplayImageAssociation, &o.DisplayImagePriority,
        &o.DisplayImageStatus, &o.DisplayImageType, &o.DisplayImageCategory, &o.DisplayTextPriority,
        &o.DisplayTextStatus, &o.DisplayTextType, &o.DisplayTextCategory, &o.DisplayFlagged, &o.DisplayGreenFlag,
        &o.DisplayBlueFlag, &o.DisplayDaysGone, &o.DisplayDaysLeft, &o.DisplayRecurring,
    };
    for (bool* property : properties)
        *property = !*property;

    TTdFontSettings* const listFonts[] = {&o.ColHeaderFont, &o.CompletedFont, &o.OverDueFont, &o.UrgentFont,
                                          &o.HighFont,      &o.MediumFont,    &o.LowFont,     &o.NoneFont,
                                          &o.NotesFont};
    int n = 0;
    // n runs from 1 to 9 and gives names "Font 1" to "Font 9", sizes 9 to 17 and colours 0x010101
    // * n (n = 3 gives 0x030303). Each style flag is flipped from the font's default.
    for (TTdFontSettings* font : listFonts) {
        ++n;
        *font = {QStringLiteral("Font %1").arg(n), 8 + n, !font->Bold, !font->Italic, !font->Underline,
                 !font->StrikeOut, 0x010101 * n};
    }

    TColor* const backgrounds[] = {&o.CompletedBkColor, &o.OverDueBkColor, &o.UrgentBkColor, &o.HighBkColor,
                                   &o.MediumBkColor,    &o.LowBkColor,     &o.NoneBkColor,   &o.SelectedBkColor,
                                   &o.NotesBkColor};
    // The pointer difference is the entry's index, so the colours run from 0x102030 to 0x102038.
    for (TColor* color : backgrounds)
        *color = 0x102030 + static_cast<TColor>(color - backgrounds[0]);

    o.AutoSort = true;
    o.SortElement1 = 21;
    o.SortElement2 = 0;
    o.SortElement3 = -1;
    o.SortAsc1 = false;
    o.SortAsc2 = false;
    o.SortAsc3 = false;

    std::int32_t* const positions[] = {
        &o.PosDone, &o.PosTitle, &o.PosID, &o.PosCategory, &o.PosPriority, &o.PosType, &o.PosDateTimeCreated,
        &o.PosDateTimeChanged, &o.PosDateTimeDue, &o.PosStatus, &o.PosPercent, &o.PosDateTimeCompleted,
        &o.PosDateTimeReminder, &o.PosAssociation, &o.PosNotes, &o.PosResource, &o.PosFlagged, &o.PosGreenFlag,
        &o.PosBlueFlag, &o.PosDaysGone, &o.PosDaysLeft, &o.PosRecurring,
    };
    // The default positions are the column ids 0 to 21, so this gives 121 down to 100. For
    // example, PosDone goes from 0 to 121, which keeps every value distinct and away from every
    // default.
    for (std::int32_t* position : positions)
        *position = 21 - *position + 100;

    o.FilterOn = true;
    o.FilterFlagMode = 1;
    o.FilterGreenFlagMode = 2;
    o.FilterBlueFlagMode = 1;
    o.FilterNotesMode = 2;
    o.FilterStatus = {2, 3, 7};
    o.FilterPriority = {5};
    // 4294967295 is the largest 32-bit unsigned value, so the list codec must carry the full
    // cardinal range.
    o.FilterType = {1, 4294967295u};
    o.FilterCategoryIncl = {4, 9};
    o.FilterCategoryExcl = {10};
    o.FilterResourceIncl = {6, 2};
    o.FilterResourceExcl = {8};
    o.FilterCreatedDates = true;
    o.FilterDueDates = true;
    o.FilterCompletedDates = true;
    o.FilterReminderDates = true;
    o.FilterCreatedFirst = TDateTime::fromDate(QDate(2026, 1, 1));
    // 999 milliseconds checks that the date codec keeps fractions of a second.
    o.FilterCreatedLast = TDateTime::fromDateTime(QDate(2026, 1, 31), QTime(23, 59, 59, 999));
    o.FilterDueFirst = TDateTime::fromDateTime(QDate(2026, 3, 29), QTime(2, 30));
    o.FilterDueLast = TDateTime::fromDateTime(QDate(2099, 12, 31), QTime(12, 0));
    o.FilterCompletedFirst = TDateTime::fromDate(QDate(1999, 6, 15));
    o.FilterCompletedLast = TDateTime::fromDateTime(QDate(2000, 2, 29), QTime(7, 8, 9, 10));
    o.FilterReminderFirst = TDateTime::fromDateTime(QDate(1899, 12, 29), QTime(6, 0)); // before the epoch
    o.FilterReminderLast = TDateTime::fromDate(QDate(2026, 6, 1));
    return o;
}

} // namespace

TEST_F(AppOptionsIniTest, FirstStartReadsTheDefaultsAndTheFirstSaveWritesTheWholeFile)
{
    TTdAppOptionsHandler handler = makeHandler();
    // With no file on disk the load must still succeed; it leaves an empty file behind, as the
    // checks below show.
    handler.LoadFromIni(true);

    TTdAppOptions expected = makeHandler().Options;
    expected.ExportPath.clear(); // the last export file is unknown until one is made
    EXPECT_TRUE(handler.Options == expected) << difference(expected, handler.Options).toStdString();
    EXPECT_TRUE(handler.Options.FirstTime);
    EXPECT_EQ(handler.Options.Left, -1);
    // The default size comes from the screen in the context, not from any file.
    EXPECT_EQ(handler.Options.Height, 691);
    EXPECT_EQ(handler.Options.Width, 921);
    EXPECT_TRUE(QFile::exists(path()));
    EXPECT_TRUE(readDisk().isEmpty());

    // The file's whole layout: sections, key names, their order and the codecs.
    handler.SaveToIni(40, 30, 700, 900);
    // Checked-in reference file. Any change to key names, their order, section order or value
    // encoding must be mirrored there.
    const QString golden = QStringLiteral(VANTREL_TEST_SOURCE_DIR "/data/AppOptionsIniDefaults.ini");
    EXPECT_EQ(readDisk(), readFile(golden)) << "compare with " << golden.toStdString();
}

TEST_F(AppOptionsIniTest, EverySettingRoundTrips)
{
    TTdAppOptionsHandler saver = makeHandler();
    const TTdAppOptions defaults = saver.Options;
    // Saving the defaults records every key the handler writes, together with its default text,
    // for the check at the end.
    saver.SaveToIni(defaults.Left, defaults.Top, defaults.Height, defaults.Width);
    const QMap<QString, QString> defaultValues = keyValues(readDisk());

    saver.Options = everySettingChanged();
    saver.Options.FirstTime = true; // the file never gets the first-start mark
    saver.Options.Left = 5;         // nor the record's bounds: the window's are written
    // These bounds equal those in everySettingChanged, so the reloaded record can match it
    // exactly.
    saver.SaveToIni(12, -34, 567, 890);

    TTdAppOptionsHandler loader = makeHandler();
    loader.LoadFromIni(true);
    const TTdAppOptions expected = everySettingChanged();
    EXPECT_TRUE(loader.Options == expected) << difference(expected, loader.Options).toStdString();

    // Every key of a default file holds another value now, so no setting
    // kept its default by chance in the comparison above.
    const QMap<QString, QString> changedValues = keyValues(readDisk());
    // FirstTime is skipped because it is never written, so its key cannot be expected to change.
    for (auto it = defaultValues.begin(); it != defaultValues.end(); ++it)
        if (it.key() != QStringLiteral("General/FirstTime")) {
            // A missing key falls back to its default text, so a key that disappeared from the
            // changed file fails this check too.
            EXPECT_NE(changedValues.value(it.key(), it.value()), it.value()) << it.key();
        }
}

TEST_F(AppOptionsIniTest, SaveKeepsUnknownKeysSectionsAndTheirOrder)
{
    // Hand-written file with a lowercase section and key, a comment, a quoted value and a section
    // the handler does not know.
    writeDisk("; written by hand\n"
              "[general]\n"
              "MyOwnKey=kept\n"
              "left=5\n"
              "Obsolete=\"old value\"\n"
              "\n"
              "[Plugins]\n"
              "Enabled=1\n");
    TTdAppOptionsHandler handler = makeHandler();
    handler.LoadFromIni(true);
    handler.SaveToIni(1, 2, 300, 400);

    const QByteArray saved = readDisk();
    // The comment and unknown keys keep their place, "left" keeps its written case while taking
    // the new value 1, the quoted value stays verbatim, and keys the file lacked, such as Top, are
    // added at the end of the existing section.
    EXPECT_TRUE(saved.startsWith("; written by hand\n[general]\nMyOwnKey=kept\nleft=1\nObsolete=\"old value\"\nTop=2\n"))
        << saved.left(200).constData();
    // The lowercase section is reused rather than duplicated, Plugins stays second, and the
    // handler's other sections are appended after what the file already held.
    EXPECT_EQ(sectionsOf(saved), QStringList({"general", "Plugins", "Defaults", "Toolbar", "Printing", "Properties",
                                              "Fonts", "BkColors", "Sorting", "Notes", "Positions", "Filter"}));
    EXPECT_TRUE(saved.contains("[Plugins]\nEnabled=1\n"));
}

TEST_F(AppOptionsIniTest, SaveConvertedWritesOnlyTheConvertedSettings)
{
    TTdAppOptionsHandler handler = makeHandler();
    handler.LoadFromIni(true);
    handler.Options.Converted = true;
    handler.Options.DefaultStatus = 4;
    handler.Options.FilterCategoryIncl = {4, 9};
    handler.Options.SplitterPercent = 33; // not part of the conversion
    // SaveConverted runs on the empty file the load created, so its output alone makes up the
    // file.
    handler.SaveConverted();

    // DefaultStatus and FilterCategoryIncl carry the set values, while the other Defaults entries
    // carry their defaults. Empty lists are still written as empty values, and SplitterPercent is
    // absent.
    EXPECT_EQ(readDisk(), QByteArray("[General]\n"
                                     "Converted=1\n"
                                     "\n"
                                     "[Defaults]\n"
                                     "DefaultCategoryIndex=1\n"
                                     "DefaultResourceIndex=1\n"
                                     "DefaultPriority=3\n"
                                     "DefaultStatus=4\n"
                                     "DefaultType=1\n"
                                     "\n"
                                     "[Filter]\n"
                                     "FilterStatus=\n"
                                     "FilterPriority=\n"
                                     "FilterType=\n"
                                     "FilterCategoryIncl=4;9\n"
                                     "FilterCategoryExcl=\n"
                                     "FilterResourceIncl=\n"
                                     "FilterResourceExcl=\n"));

    // The full save that follows leaves Filter third.
    handler.SaveToIni(0, 0, 600, 800);
    // A full save keeps the sections already on disk in their order and appends the rest, so
    // Filter keeps the place SaveConverted gave it.
    EXPECT_EQ(sectionsOf(readDisk()), QStringList({"General", "Defaults", "Filter", "Toolbar", "Printing", "Properties",
                                                  "Fonts", "BkColors", "Sorting", "Notes", "Positions"}));
}

TEST_F(AppOptionsIniTest, ReadRulesAndCorrections)
{
    using Change = std::function<void(TTdAppOptions&)>;
    // Each case gives the file content and the edit that turns the empty-file record into the
    // record expected from that content. Worked values from the cases: HeaderStyle 258 keeps its
    // low byte, 2; TabPosition 256 becomes 0; SortElement2 255 reads as -1; reminder type 7
    // without a voice becomes 6.
    const struct Case {
        // Written to orvex.ini as it stands before the load.
        const char* content;
        Change change; // applied to what an empty file reads
        // Most cases assume a speech voice exists; only the reminder cases pass false.
        bool hasSpeechVoice = true;
    } cases[] = {
        // Window bounds on a 1024 by 768 screen.
        {"[General]\nLeft=5000\nTop=769\n", [](TTdAppOptions& o) { o.Left = 100, o.Top = 100; }},
        {"[General]\nLeft=1024\nTop=-300\n", [](TTdAppOptions& o) { o.Left = 1024, o.Top = -300; }},
        {"[General]\nHeight=50\nWidth=299\n", [](TTdAppOptions&) {}},
        {"[General]\nHeight=100\nWidth=300\n", [](TTdAppOptions& o) { o.Height = 100, o.Width = 300; }},
        // Only a folder of the user's choosing is read; the backup follows the database.
        {"[General]\nSpecialDbLocation=0\nDatabaseFolder=/data/\n", [](TTdAppOptions&) {}},
        {"[General]\nSpecialDbLocation=1\nDatabaseFolder=\n", [](TTdAppOptions& o) { o.SpecialDbLocation = true; }},
        {"[General]\nSpecialDbLocation=1\nDatabaseFolder=/data/\n",
         [](TTdAppOptions& o) {
             // A chosen database folder that is not empty is taken, and with no BackupFolder key
             // the backup folder follows it.
             o.SpecialDbLocation = true;
             o.DatabaseFolder = o.BackupFolder = QStringLiteral("/data/");
         }},
        {"[General]\nSpecialDbLocation=1\nDatabaseFolder=/data/\nBackupFolder=/backup/\n",
         [](TTdAppOptions& o) {
             // When the file names a backup folder as well, that value wins over the database
             // folder.
             o.SpecialDbLocation = true;
             o.DatabaseFolder = QStringLiteral("/data/");
             o.BackupFolder = QStringLiteral("/backup/");
         }},
        {"[General]\nBackupFolder=\n", [](TTdAppOptions& o) { o.BackupFolder.clear(); }},
        {"[General]\nHeaderFieldSize=30\n", [](TTdAppOptions&) {}},
        {"[General]\nHeaderFieldSize=7\n", [](TTdAppOptions&) {}},
        {"[General]\nHeaderFieldSize=24\n", [](TTdAppOptions& o) { o.HeaderFieldSize = 24; }},
        // Bytes keep the low 8 bits; a tab position above 1 is brought back.
        {"[General]\nTabPosition=2\nHeaderStyle=258\n", [](TTdAppOptions& o) { o.HeaderStyle = 2; }},
        {"[General]\nTabPosition=256\n", [](TTdAppOptions& o) { o.TabPosition = 0; }},
        {"[Sorting]\nSortElement3=-1\nSortElement2=255\n", [](TTdAppOptions& o) { o.SortElement3 = o.SortElement2 = -1; }},
        // Without a speech voice the default reminder loses its speech.
        {"[Defaults]\nDefaultReminderType=3\n", [](TTdAppOptions& o) { o.DefaultReminderType = 3; }},
        {"[Defaults]\nDefaultReminderType=3\n", [](TTdAppOptions&) {}, false},
        {"[Defaults]\nDefaultReminderType=7\n", [](TTdAppOptions& o) { o.DefaultReminderType = 6; }, false},
        // A shown toolbar without a first button gets the default buttons.
        {"[Toolbar]\nShowToolbar=1\nToolBarButtons1=0\nToolBarButtons9=5\n",
         [](TTdAppOptions& o) { o.ToolBarButtons[8] = 5; }},
        {"[Toolbar]\nShowToolbar=0\n", [](TTdAppOptions& o) { o.ShowToolbar = false, o.ToolBarButtons.fill(0); }},
        {"[Toolbar]\nToolBarButtons1=9\n", [](TTdAppOptions& o) { o.ToolBarButtons = {9}; }},
        // A report without a first column gets the title and the done box.
        {"[Printing]\nPrintColumn1=0\nPrintColumn3=9\n", [](TTdAppOptions& o) { o.PrintColumn = {16, 5, 9}; }},
        {"[Printing]\nPrintColumn1=3\n", [](TTdAppOptions& o) { o.PrintColumn = {3}; }},
        // Booleans are numbers: any but 0 is true, what is no number gives the default.
        {"[General]\nConfirmExit=2\nConfirmDelete=yes\nAutoBackup=0\n",
         [](TTdAppOptions& o) { o.ConfirmExit = true, o.AutoBackup = false; }},
        {"[BkColors]\nCompletedBkColor=0x0000FF\nOverDueBkColor=$FF\nUrgentBkColor=red\n",
         [](TTdAppOptions& o) { o.CompletedBkColor = o.OverDueBkColor = 255; }},
        // Identifier lists: empty pieces are skipped, one bad piece empties the list.
        {"[Filter]\nFilterStatus=2;3;7\nFilterPriority=;2;;3;\nFilterType=2;x\nFilterCategoryIncl=\nFilterResourceExcl=-1\n",
         [](TTdAppOptions& o) { o.FilterStatus = {2, 3, 7}, o.FilterPriority = {2, 3}; }},
        // Dates: the fixed form, an earlier version's locale form, and text that is no date.
        {"[Filter]\nFilterDueFirst=2026-03-15 14:05:07.250\nFilterDueLast=3/15/2026 2:05:07 PM\n"
         "FilterCreatedFirst=3/15/26\nFilterCreatedLast=someday\n",
         [](TTdAppOptions& o) {
             // The fixed form keeps milliseconds, here 250.
             o.FilterDueFirst = TDateTime::fromDateTime(QDate(2026, 3, 15), QTime(14, 5, 7, 250));
             // The locale form with PM reads as 14:05:07 and carries no milliseconds.
             o.FilterDueLast = TDateTime::fromDateTime(QDate(2026, 3, 15), QTime(14, 5, 7));
             // The short locale form with a two-digit year reads as the same day at midnight. The
             // entry "someday" leaves FilterCreatedLast at its default.
             o.FilterCreatedFirst = TDateTime::fromDate(QDate(2026, 3, 15));
         }},
        // Names are found without regard to case.
        {"[GENERAL]\nsplitterpercent=40\n", [](TTdAppOptions& o) { o.SplitterPercent = 40; }},
    };
    // Read once and used as the base for every case, so a case only states what its content
    // changes. For example, the pair Height=50 and Width=299 is dropped whole, while 100 and 300
    // are kept.
    const TTdAppOptions empty = emptyFileOptions();
    for (const Case& c : cases) {
        TTdAppOptions expected = empty;
        c.change(expected);
        // Each load rewrites the fixture's file and uses a new handler, so no case sees the
        // previous one's content.
        const TTdAppOptions actual = load(c.content, c.hasSpeechVoice);
        EXPECT_TRUE(actual == expected) << c.content << difference(expected, actual).toStdString();
    }
}

TEST_F(AppOptionsIniTest, AShortenedPrintColumnListDoesNotGrowBack)
{
    // PrintColumn32 lies far past the others, to check that a save removes stale keys even when
    // they are not adjacent.
    writeDisk("[Printing]\nPrintColumn1=1\nPrintColumn2=2\nPrintColumn3=3\nPrintColumn4=4\nPrintColumn32=32\n");
    TTdAppOptionsHandler handler = makeHandler();
    handler.LoadFromIni(true);
    // The 0 in the third entry ends the list, so only the entries before it count.
    handler.Options.PrintColumn = {16, 5, 0, 7};
    handler.SaveToIni(0, 0, 600, 800);

    // Read with the INI class directly so the check sees the keys on disk, not what the handler
    // makes of them.
    TExtendedIniFile ini(path());
    const QStringList keys = ini.ReadSection(QStringLiteral("Printing")).filter(QStringLiteral("PrintColumn"));
    // Keys 3, 4 and 32 are gone; had they stayed, the next load would read them back into the
    // list.
    EXPECT_EQ(keys, QStringList({"PrintColumn1", "PrintColumn2"}));

    TTdAppOptionsHandler reloaded = makeHandler();
    reloaded.LoadFromIni(true);
    // Comparing with a two-value initialiser also requires every later entry to be zero.
    EXPECT_EQ(reloaded.Options.PrintColumn, (TPrintColumns{16, 5}));
}

TEST_F(AppOptionsIniTest, ADamagedFileReadsAsDefaultsAndStaysAsItWas)
{
    const TTdAppOptions empty = emptyFileOptions();
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i)
        garbage.append(static_cast<char>((i * 7919 + 13) % 256));
    // A cut-off header, control bytes in a value, a key line without '=', a non-ASCII byte in a
    // list and a cut-off date. In each case, even lines that look valid on their own must not be
    // taken.
    const QByteArray cases[] = {
        garbage,
        bytes("\x00\x00\x00\x00\xFF\xFE[\x00G\x00"),
        bytes("[Gene"),
        bytes("[General]\nLeft=\x01\x02\nHeight\n=5\nFilterStatus=2;3"),
        bytes("[Filter]\nFilterStatus=2;\x80\nFilterDueFirst=2026-03-1"),
    };
    for (const QByteArray& content : cases) {
        const TTdAppOptions actual = load(content);
        EXPECT_TRUE(actual == empty) << content.toHex().constData() << difference(empty, actual).toStdString();
        // Loading leaves even an unreadable file exactly as it was; nothing is rewritten on read.
        EXPECT_EQ(readDisk(), content) << "loading must not change the file";
    }

    // A truncated last line costs only that line.
    const TTdAppOptions truncated = load("[General]\nSplitterPercent=40\n[Filter]\nFilterStatus=2;3\nFilterDueFirst=2026-");
    EXPECT_EQ(truncated.SplitterPercent, 40);
    EXPECT_EQ(truncated.FilterStatus, (TCardinalDynArray{2, 3}));
    EXPECT_FALSE(truncated.FilterDueFirst.isSet());
}

TEST_F(AppOptionsIniTest, AFileThatCannotBeReadIsReportedWithItsName)
{
    // A folder with the file's name makes the file impossible to open as a file.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("orvex.ini")));
    TTdAppOptionsHandler handler = makeHandler();
    // A non-default value shows that a failed load still leaves the defaults in the record.
    handler.Options.SplitterPercent = 12;
    try {
        handler.LoadFromIni(true);
        FAIL() << "no error raised";
    } catch (const EOwnHandledError& error) {
        // The message must name the path so the user can find the file.
        EXPECT_TRUE(error.message().contains(path())) << error.what();
    }
    EXPECT_TRUE(handler.Options == makeHandler().Options) << "the record holds the defaults";
}

TEST_F(AppOptionsIniTest, AFailedSaveIsReportedWithTheFileName)
{
    const QString folder = m_dir.filePath(QStringLiteral("settings"));
    ASSERT_TRUE(QDir().mkpath(folder));
    TTdAppOptionsHandler handler(folder + QStringLiteral("/orvex.ini"), {Screen, Documents});
    // This load creates the file inside the folder, so the later failure comes only from the
    // missing folder.
    handler.LoadFromIni(true);
    // Without its folder, the save cannot create the file.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    try {
        handler.SaveToIni(10, 10, 600, 800);
        ADD_FAILURE() << "no error raised";
    } catch (const EOwnHandledError& error) {
        // The message must start with this exact wording and the quoted file name.
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Cannot create file \"") + handler.IniFileName + '"'))
            << error.what();
    }
}

TEST_F(AppOptionsIniTest, AFailedSaveLeavesTheOldFileWhole)
{
    const QByteArray old = "[General]\nLeft=1\nMyOwnKey=kept\n";
    writeDisk(old);
    TTdAppOptionsHandler handler = makeHandler();
    handler.LoadFromIni(true);
    {
        // No room for every setting: a full disk binds root too.
        const TFileSizeLimit limit(static_cast<rlim_t>(old.size() + 64));
        EXPECT_THROW(handler.SaveToIni(10, 10, 600, 800), EOwnHandledError);
    }
    // The old bytes remain complete; the failed save did not truncate or partly overwrite them.
    EXPECT_EQ(readDisk(), old);
    // Hidden files are listed too, so any leftover working file in the folder would fail this
    // check.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"orvex.ini"}))
        << "no temporary file is left";
}

// A file edited on an old Macintosh, or damaged, may hold a lone carriage
// return: it ends the line, so what was read can always be saved again.
TEST_F(AppOptionsIniTest, ACarriageReturnInTheFileNeverStopsASave)
{
    // PrinterName holds a lone carriage return, and ExportPath ends with a carriage return and
    // line feed.
    writeDisk("[Printing]\nPrinterName=Office\rLaser\n[General]\nExportPath=/tmp/x\r\n");
    TTdAppOptionsHandler handler = makeHandler();
    handler.LoadFromIni(true);
    // The lone carriage return ends the value, so "Laser" is not part of the name.
    EXPECT_EQ(handler.Options.PrinterName, QStringLiteral("Office"));
    // The carriage return before the line feed is not kept in the value.
    EXPECT_EQ(handler.Options.ExportPath, QStringLiteral("/tmp/x"));

    EXPECT_NO_THROW(handler.SaveToIni(10, 10, 600, 800));
    // The saved line keeps its lone carriage return byte for byte, and the save does not refuse
    // it.
    EXPECT_TRUE(readDisk().contains("PrinterName=Office\rLaser\n")) << readDisk().constData();
}

TEST_F(AppOptionsIniTest, AValueTheFileCannotHoldIsRefusedBeforeAnythingIsWritten)
{
    const QByteArray old = "[General]\nLeft=1\n";
    writeDisk(old);
    TTdAppOptionsHandler handler = makeHandler();
    // A line feed cannot be stored inside a single INI value line.
    handler.Options.PrinterName = QStringLiteral("two\nlines");
    try {
        handler.SaveToIni(10, 10, 600, 800);
        ADD_FAILURE() << "no error raised";
    } catch (const EOwnHandledError& error) {
        EXPECT_TRUE(error.message().contains(path())) << error.what();
        // The message names both the file and the setting that could not be stored.
        EXPECT_TRUE(error.message().contains(QStringLiteral("PrinterName"))) << error.what();
    }
    // Refused before writing, so the file keeps its earlier content.
    EXPECT_EQ(readDisk(), old);
}

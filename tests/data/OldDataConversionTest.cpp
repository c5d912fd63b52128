#include "data/AuxHandler.h"
#include "tests/support/TestDates.h"
#include "data/NexusDbHandler.h"
#include "data/OldDataConversion.h"
#include "data/OldDataReader.h"
#include "data/TodoHandler.h"
#include "library/core/Clock.h"
#include "tests/data/OldDataWriter.h"
#include "tests/support/QStringPrinter.h"

#include <QDir>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

using testing::ElementsAre;

namespace {

// The pinned conversion time; fields the conversion stamps with "now" come out as 10:30, because
// the tables keep whole minutes.
const TDateTime PinnedNow = At(2024, 5, 14, 10, 30, 45);

// One lookup item as compared in the tests; the defaulted equality lets ElementsAre compare whole
// rows.
struct TLookupRow {
    std::int32_t ID;
    std::int32_t SortIndex;
    QString Name;
    int ImageIndex;
    bool operator==(const TLookupRow&) const = default;
};

// Lets gtest print a row in a failure message instead of raw bytes.
void PrintTo(const TLookupRow& row, std::ostream* out)
{
    *out << "{" << row.ID << ", " << row.SortIndex << ", \"" << row.Name.toStdString() << "\", " << row.ImageIndex
         << "}";
}

// The row a lookup table holds even with no items converted, and the row loading an unconverted
// category table creates.
const TLookupRow UnknownRow{1, 1, QStringLiteral("-- unknown --"), 0};

// Every table the conversion can create; ExistingTables reports in this order, not in creation
// order.
const std::vector<QString> AllTables = {QStringLiteral("Categories"), QStringLiteral("Resources"),
                                        QStringLiteral("Types"), QStringLiteral("Todos"),
                                        QStringLiteral("ArchivedTodos")};

// A folder of old data files beside an empty database, as on the first start.
class OldDataConversionTest : public testing::Test {
protected:
    // Returns the full path, which the expected error messages also contain.
    QString OldFile(const char* name) const { return QDir(OldFolder.path()).filePath(QLatin1String(name)); }
    void Write(const char* name, const QByteArray& bytes) const { SaveOldFile(OldFile(name), bytes); }
    // The folder as the settings hold it, with its trailing separator.
    void Convert() { ConvertOldData(Db, OldFolder.path() + QLatin1Char('/')); }

    // The converted lookup table as the program loads it.
    std::vector<TLookupRow> LoadedLookup(TLookupKind kind)
    {
        // Reads the table through the same handler the program uses, so the test sees ordering and
        // defaults as loaded.
        const std::unique_ptr<TAuxHandler> handler = CreateLookupHandler(Db, kind);
        handler->Load();
        std::vector<TLookupRow> rows;
        for (int i = 0; i < handler->Count(); ++i) {
            const TAux& item = handler->Items(i);
            rows.push_back({item.ID, item.SortIndex, item.Name, item.ImageIndex});
        }
        return rows;
    }

    // Checks each name in AllTables order; the tests at the end compare against that order.
    std::vector<QString> ExistingTables()
    {
        std::vector<QString> found;
        for (const QString& table : AllTables)
            if (Db.TableExists(table))
                found.push_back(table);
        return found;
    }

    // Runs the conversion, expecting it to fail with exactly that message.
    void ExpectFailure(const QString& message)
    {
        // Only EOldDataError is caught; any other exception leaves the test through gtest's own
        // handling.
        try {
            Convert();
            ADD_FAILURE() << "the conversion succeeded";
        } catch (const EOldDataError& error) {
            EXPECT_EQ(error.message(), message);
        }
    }

    // Members are built in declaration order: the clock is pinned first, and DbFolder exists
    // before Db opens in it. They are destroyed in reverse, so Db closes before its folder goes.
    Clock::Pinned Now{PinnedNow};
    QTemporaryDir OldFolder;
    QTemporaryDir DbFolder;
    TNexusDbHandler Db{DbFolder.path()};
};

// Checks the lookup rows, in file order, for the text, the image index and the numbering.
TEST_F(OldDataConversionTest, LookupFilesBecomeTablesNumberedInFileOrder)
{
    // The last item's image 0x10005 keeps its low 16 bits, 0x10005 & 0xFFFF = 5, and -1 becomes 0,
    // as expected below.
    Write("cat.tbl", OldLookupFile({{"Private", 3}, {"B\xFCro", -1}, {"\x80 costs", 0x10005}}, true));
    // Written without image fields, so every resource row gets image 0.
    Write("res.tbl", OldLookupFile({{"Me"}, {"Zo\xEB"}}, false));
    Write("type.tbl", OldLookupFile({{"Phone", 35}, {"Na\xEFve \x93quoted\x94", -1}}, true));

    Convert();

    // Windows-1252 text, the low 16 bits of the image index, and -1 as image 0.
    EXPECT_THAT(LoadedLookup(TLookupKind::Category),
                ElementsAre(TLookupRow{1, 1, QStringLiteral("Private"), 3},
                            TLookupRow{2, 2, QStringLiteral("Büro"), 0},
                            TLookupRow{3, 3, QStringLiteral("€ costs"), 5}));
    // Identifiers and sort indexes both count from 1 in the order the items stand in the file.
    EXPECT_THAT(LoadedLookup(TLookupKind::Resource),
                ElementsAre(TLookupRow{1, 1, QStringLiteral("Me"), 0}, TLookupRow{2, 2, QStringLiteral("Zoë"), 0}));
    // Only what the file holds: none of the built-in types joins it.
    EXPECT_THAT(LoadedLookup(TLookupKind::Type),
                ElementsAre(TLookupRow{1, 1, QStringLiteral("Phone"), 35},
                            TLookupRow{2, 2, QStringLiteral("Naïve “quoted”"), 0}));
}

// An item count of zero or below still yields a table with the unknown row.
TEST_F(OldDataConversionTest, LookupFileWithoutItemsStillGetsTheUnknownRow)
{
    // A category file with a count of 0 and no items.
    Write("cat.tbl", OldLookupFile({}, true));
    // A negative count is no items as well.
    Write("res.tbl", TOldDataWriter().Int32(0).Int32(-3).Bytes());

    Convert();

    EXPECT_THAT(LoadedLookup(TLookupKind::Category), ElementsAre(UnknownRow));
    EXPECT_THAT(LoadedLookup(TLookupKind::Resource), ElementsAre(UnknownRow));
}

// Even the absent files create no table.
TEST_F(OldDataConversionTest, FolderWithoutOldFilesConvertsNothing)
{
    // A folder that bears a file's name is no file.
    ASSERT_TRUE(QDir(OldFolder.path()).mkdir(QStringLiteral("todo.tbl")));

    Convert();

    EXPECT_TRUE(ExistingTables().empty());
}

// Old identifiers with gaps, a -1, a missing parent and a template that
// names another task: the links must follow the tasks to their new identifiers.
std::vector<TOldTask> TaskFileWithTree()
{
    // Old 9 under old 5, the template; it becomes new 4 under new 2. Its lookup fields 0, 2, 3 and
    // 4 are expected one higher after conversion.
    TOldTask child;
    child.ID = 9;
    child.ParentID = 5;
    child.CatID = 0;
    child.ResID = 2;
    child.Title = "Child of the template";
    // The literal is split so that the hex escape stops before "e"; "\xDFe" would be read as a
    // single escape.
    child.Notes = "line one\r\nGr\xFC\xDF" "e";
    child.PriorityID = 3;
    child.StatusID = 0;
    child.TypID = 4;
    child.Percent = 30;
    // The 35 seconds are dropped on conversion: the expected time is 10:20.
    child.Created = At(2020, 3, 4, 10, 20, 35).value();
    child.Due = At(2020, 4, 1, 18, 0).value();
    child.Completed = At(2020, 3, 30, 9, 15).value();
    child.ReminderSoundPath = "C:\\sounds\\bell.wav";
    child.ReminderType = 2;
    child.Reminder = At(2020, 3, 31, 8, 0).value();
    child.Flags = 0x01 | 0x02 | 0x80;
    child.Association = "C:\\docs\\plan.doc";

    // Flag 0x10 makes WriteOldTask emit the template block. Its ClonedFromTemplateID 2 names the
    // task "First", which becomes new 1.
    TOldTask templ;
    templ.ID = 5;
    templ.Title = "Weekly report";
    templ.Flags = 0x10 | 0x40;
    templ.StatusID = 1;
    templ.Created = At(2019, 1, 7, 9, 0).value();
    templ.TemplateDueMode = 2;
    templ.TemplateDueFactor = 3;
    templ.TemplateDueFlags = 0x15;
    templ.TemplateShowFactor = 4;
    templ.TemplateFirstDate = At(2019, 1, 7).value();
    templ.TemplateLastDate = At(2019, 12, 30).value();
    templ.TemplateLastDueDateCreated = At(2019, 6, 3, 12, 0).value();
    templ.ClonedFromTemplateID = 2;

    // The smallest old identifier, so it becomes new 1.
    TOldTask first{.ID = 2, .Title = "First", .Created = At(2018, 1, 1).value()};
    // Compared unsigned, -1 is the largest identifier, so it sorts last and becomes new 6, under
    // new 1.
    TOldTask lastInOrder{.ID = -1, .ParentID = 2, .Title = "Minus one", .Created = At(2018, 1, 2).value()};
    // Its parent -1 follows that task to new 6.
    TOldTask belowMinusOne{.ID = 12, .ParentID = -1, .Title = "Below minus one", .Created = At(2018, 1, 3).value()};
    // Its parent is gone, and its reminder time is no date at all.
    TOldTask orphan{.ID = 7,
                    .ParentID = 4,
                    .Title = "Orphan",
                    .Created = At(2018, 1, 4).value(),
                    .Reminder = std::numeric_limits<double>::quiet_NaN()};
    // Given unsorted, so the test shows that the conversion orders the tasks itself.
    return {child, templ, first, lastInOrder, belowMinusOne, orphan};
}

// The tree shape of one task: new identifier, position and parent.
struct TTreeRow {
    std::int32_t ID;
    std::int32_t SortIndex;
    std::int32_t ParentID;
    QString Title;
    bool operator==(const TTreeRow&) const = default;
};

// Lets gtest print a tree row in a failure message.
void PrintTo(const TTreeRow& row, std::ostream* out)
{
    *out << "{" << row.ID << ", " << row.SortIndex << ", " << row.ParentID << ", \"" << row.Title.toStdString()
         << "\"}";
}

// Lists the tasks in the order the handler's list holds them after loading.
std::vector<TTreeRow> TreeOf(const TTodoHandler& handler)
{
    std::vector<TTreeRow> rows;
    for (const auto& task : handler.List().Tasks())
        rows.push_back({task->ID, task->SortIndex, task->ParentID, task->Title});
    return rows;
}

// Checks that the renumbered tasks keep their parent links in the new numbering.
TEST_F(OldDataConversionTest, TaskFileKeepsItsTreeUnderNewIdentifiers)
{
    // Tasks, in ascending old order 2, 5, 7, 9, 12, -1, become 1 to 6. Parents map the same way: 5
    // to 2, -1 to 6, 2 to 1, and the missing 4 to 0.
    Write("todo.tbl", OldTaskFile(TaskFileWithTree()));

    Convert();
    TTodoHandler handler(Db);
    handler.LoadAll();

    // Ascending old identifier, compared unsigned: 2, 5, 7, 9, 12, -1.
    EXPECT_THAT(TreeOf(handler), ElementsAre(TTreeRow{1, 1, 0, QStringLiteral("First")},
                                             TTreeRow{2, 2, 0, QStringLiteral("Weekly report")},
                                             TTreeRow{3, 3, 0, QStringLiteral("Orphan")},
                                             TTreeRow{4, 4, 2, QStringLiteral("Child of the template")},
                                             TTreeRow{5, 5, 6, QStringLiteral("Below minus one")},
                                             TTreeRow{6, 6, 1, QStringLiteral("Minus one")}));
    const TTodoList& list = handler.List();
    // The loaded list also rebuilds each task's Children, not just ParentID.
    EXPECT_EQ(list.FindByID(2)->Children.IndexOf(list.FindByID(4)), 0);
    EXPECT_EQ(list.FindByID(6)->Children.IndexOf(list.FindByID(5)), 0);
    EXPECT_EQ(list.FindByID(1)->Children.IndexOf(list.FindByID(6)), 0);
}

// Checks each converted field of the child, the template and the orphan from the same file.
TEST_F(OldDataConversionTest, TaskRecordFieldsArriveShiftedAndWhole)
{
    Write("todo.tbl", OldTaskFile(TaskFileWithTree()));

    Convert();
    TTodoHandler handler(Db);
    handler.LoadAll();
    const TTodoList& list = handler.List();

    // Old task 9 is new 4, by the order shown in the previous test.
    const TTodo& child = *list.FindByID(4);
    // Lookup references shift by one, since each lookup table numbers its items from 1 and adds
    // the unknown row where there were none; here category 0 becomes 1 and resource 2 becomes 3.
    EXPECT_EQ(child.CatID, 1);
    EXPECT_EQ(child.ResID, 3);
    EXPECT_EQ(child.Notes, QStringLiteral("line one\r\nGrüße"));
    EXPECT_EQ(child.PriorityID, 4);
    EXPECT_EQ(child.StatusID, TodoStatus::Created);
    EXPECT_EQ(child.TypID, 5);
    EXPECT_EQ(child.Percent, 30);
    // The tables keep whole minutes; the change time is the creation time.
    EXPECT_EQ(child.Created, At(2020, 3, 4, 10, 20));
    // The old record holds no change time, so Changed copies Created, without seconds.
    EXPECT_EQ(child.Changed, At(2020, 3, 4, 10, 20));
    EXPECT_EQ(child.Due, At(2020, 4, 1, 18, 0));
    EXPECT_EQ(child.Completed, At(2020, 3, 30, 9, 15));
    EXPECT_EQ(child.ReminderSoundPath, QStringLiteral("C:\\sounds\\bell.wav"));
    EXPECT_EQ(child.ReminderType, 2);
    EXPECT_EQ(child.Reminder, At(2020, 3, 31, 8, 0));
    EXPECT_EQ(child.Flags, 0x01 | 0x02 | 0x80);
    EXPECT_TRUE(child.RedFlag);
    EXPECT_FALSE(child.GreenFlag);
    EXPECT_FALSE(child.BlueFlag);
    EXPECT_EQ(child.Association, QStringLiteral("C:\\docs\\plan.doc"));
    // No template block: the template fields of a new task, dated at the conversion.
    EXPECT_EQ(child.TemplateDueMode, 0);
    EXPECT_EQ(child.TemplateDueFactor, 1);
    EXPECT_EQ(child.TemplateDueFlags, 0);
    EXPECT_EQ(child.TemplateShowFactor, 3);
    // The pinned now, cut to the minute.
    EXPECT_EQ(child.TemplateFirstDate, At(2024, 5, 14, 10, 30));
    EXPECT_EQ(child.TemplateLastDate, At(2024, 5, 14, 10, 30));
    EXPECT_EQ(child.TemplateLastDueDateCreated, TDateTime());
    EXPECT_EQ(child.TemplateReminderFactor, 0);
    EXPECT_EQ(child.ClonedFromTemplateID, 0);

    // Old 5 sorts second, so it is new 2.
    const TTodo& templ = *list.FindByID(2);
    EXPECT_TRUE(templ.GetIsTemplate());
    EXPECT_FALSE(templ.RedFlag);
    EXPECT_EQ(templ.StatusID, TodoStatus::Open);
    EXPECT_EQ(templ.TemplateDueMode, 2);
    EXPECT_EQ(templ.TemplateDueFactor, 3);
    EXPECT_EQ(templ.TemplateDueFlags, 0x15);
    EXPECT_EQ(templ.TemplateShowFactor, 4);
    EXPECT_EQ(templ.TemplateFirstDate, At(2019, 1, 7));
    EXPECT_EQ(templ.TemplateLastDate, At(2019, 12, 30));
    EXPECT_EQ(templ.TemplateLastDueDateCreated, At(2019, 6, 3, 12, 0));
    // Old 2 is now 1.
    EXPECT_EQ(templ.ClonedFromTemplateID, 1);

    // A reminder time that is no date becomes none; nothing else of the task is lost.
    const TTodo& orphan = *list.FindByID(3);
    // The NaN reminder becomes an empty date instead of failing the conversion.
    EXPECT_EQ(orphan.Reminder, TDateTime());
    // Changed again takes the creation time, here a whole day.
    EXPECT_EQ(orphan.Changed, At(2018, 1, 4));
}

// Checks that archive.tbl goes to the archive table, numbered on from the live tasks.
TEST_F(OldDataConversionTest, ArchiveFileFillsTheArchiveTable)
{
    Write("todo.tbl", OldTaskFile({{.ID = 1, .Title = "Live", .Created = At(2021, 1, 1).value()}}));
    // Written in descending old order, so the sort by old identifier shows below.
    Write("archive.tbl",
          OldTaskFile({{.ID = 40, .Title = "Done later", .StatusID = 5, .Created = At(2021, 2, 1).value()},
                       {.ID = 30, .Title = "Done first", .StatusID = 5, .Created = At(2021, 1, 1).value()}}));

    Convert();
    TTodoHandler live(Db);
    live.LoadAll();
    TArchiveHandler archive(Db);
    archive.LoadAll();

    EXPECT_THAT(TreeOf(live), ElementsAre(TTreeRow{1, 1, 0, QStringLiteral("Live")}));
    // Numbered on from the live tasks: no identifier names a task in each table.
    EXPECT_THAT(TreeOf(archive), ElementsAre(TTreeRow{2, 1, 0, QStringLiteral("Done first")},
                                             TTreeRow{3, 2, 0, QStringLiteral("Done later")}));
    EXPECT_EQ(archive.GetTodo(0)->StatusID, TodoStatus::OK);
}

// The database already holds a task near the identifier limit: the archive's
// tasks take the identifiers above it as far as they reach, then the lowest
// free ones, rather than be refused; their parent links follow.
TEST_F(OldDataConversionTest, ArchiveFileNearTheIdentifierLimitTakesFreeIdentifiers)
{
    // The largest value a 32-bit identifier can hold.
    constexpr std::int32_t Limit = std::numeric_limits<std::int32_t>::max();
    // Creates the live table and fills it directly, with no conversion, so the old files have to
    // fit around identifiers already taken.
    TTodoHandler live(Db);
    live.CreateTable();
    // Taking 1 and Limit - 1 leaves one free identifier above and the lowest free ones from 2
    // upward.
    for (const std::int32_t id : {1, Limit - 1}) {
        TTodo task;
        task.ID = id;
        task.Title = QStringLiteral("Live %1").arg(id);
        live.DbInsertWithID(task, QLatin1String(TodoTable::Live));
    }
    const double created = At(2021, 1, 1).value();
    // Old 30 takes Limit, the only identifier above Limit - 1. Old 40 and 50 then take 2 and 3,
    // and Step's parent follows Project to Limit.
    Write("archive.tbl", OldTaskFile({{.ID = 30, .Title = "Project", .StatusID = 5, .Created = created},
                                      {.ID = 40, .ParentID = 30, .Title = "Step", .StatusID = 5, .Created = created},
                                      {.ID = 50, .Title = "Other", .StatusID = 5, .Created = created}}));

    Convert();
    TArchiveHandler archive(Db);
    archive.LoadAll();

    EXPECT_THAT(TreeOf(archive), ElementsAre(TTreeRow{Limit, 1, 0, QStringLiteral("Project")},
                                             TTreeRow{2, 2, Limit, QStringLiteral("Step")},
                                             TTreeRow{3, 3, 0, QStringLiteral("Other")}));
}

// A template record carries 56 bytes more than a plain one: a reader that
// took any other size would read the next record from the wrong place.
TEST_F(OldDataConversionTest, TemplateBlockIsFiftySixBytes)
{
    // The same record twice, one marked as a template, so the size difference is the template
    // block alone.
    const TOldTask plain{.ID = 1, .Title = "Plain", .Created = At(2021, 1, 1).value()};
    TOldTask templ = plain;
    templ.Flags = 0x10;
    templ.TemplateFirstDate = At(2021, 1, 1).value();
    templ.TemplateLastDate = At(2021, 1, 1).value();
    // 4 ints (16) + 3 dates (24) + ClonedFromTemplateID (4) + 3 unused ints (12) = 56 bytes.
    EXPECT_EQ(OldTaskFile({templ}).size() - OldTaskFile({plain}).size(), 56);

    // The template goes first in the file, so a misjudged block size would garble the plain record
    // after it.
    templ.ID = 2;
    templ.Title = "Template";
    Write("todo.tbl", OldTaskFile({templ, plain}));
    Convert();
    TTodoHandler handler(Db);
    handler.LoadAll();
    EXPECT_THAT(TreeOf(handler), ElementsAre(TTreeRow{1, 1, 0, QStringLiteral("Plain")},
                                             TTreeRow{2, 2, 0, QStringLiteral("Template")}));
}

// A count or length is refused before anything is read or allocated for it
// when the bytes left cannot hold it.
TEST(OldDataReaderTest, CountsAndLengthsAreBoundedByTheBytesLeft)
{
    // The name appears in the reader's error messages.
    const QString name = QStringLiteral("old.tbl");
    // Three 4-byte items need 12 bytes, and exactly 12 remain, so the count is accepted.
    EXPECT_EQ(TOldDataReader(TOldDataWriter().Int32(3).Filler(12, 'x').Bytes(), name).ReadCount(4), 3);
    // A negative count reads as no items.
    EXPECT_EQ(TOldDataReader(TOldDataWriter().Int32(-2).Bytes(), name).ReadCount(4), 0);
    // Four items need 16 bytes, but only 12 remain.
    EXPECT_THROW(TOldDataReader(TOldDataWriter().Int32(4).Filler(12, 'x').Bytes(), name).ReadCount(4),
                 EOldDataError);
    // A length of 5 with 4 bytes after it is refused.
    EXPECT_THROW(TOldDataReader(TOldDataWriter().Int32(5).Filler(4, 'x').Bytes(), name).ReadString(),
                 EOldDataError);

    // A length of 0 or below is an empty text with no bytes after it.
    TOldDataReader reader(TOldDataWriter().Int32(-1).Int32(0).Int32(42).Bytes(), name);
    // Each of these two reads consumes only its 4-byte length.
    EXPECT_EQ(reader.ReadString(), QString());
    EXPECT_EQ(reader.ReadString(), QString());
    EXPECT_EQ(reader.ReadInt32(), 42);
    // All 12 bytes are consumed: two lengths and the 42.
    EXPECT_EQ(reader.BytesLeft(), 0);
}

// --- damaged files: one message, and no new table left behind --------------------------------

QByteArray Truncated(QByteArray bytes, int dropped)
{
    // Drops the last bytes, so a file ends in the middle of a field.
    bytes.chop(dropped);
    return bytes;
}

// Name names the test instance and its printout; Bytes builds the damaged contents when the test
// runs.
struct TDamagedCase {
    const char* Name;
    const char* File;
    std::function<QByteArray()> Bytes;
};

void PrintTo(const TDamagedCase& damaged, std::ostream* out)
{
    *out << damaged.Name;
}

// A minimal valid task; its creation date is a raw day count inside the calendar.
const TOldTask SmallTask{.ID = 1, .Title = "Task", .Created = 43000.0};

// Runs each damaged case on a fresh folder and database from the conversion fixture.
class DamagedOldFileTest : public OldDataConversionTest, public testing::WithParamInterface<TDamagedCase> {};

TEST_P(DamagedOldFileTest, RaisesTheReadErrorAndLeavesNoTable)
{
    // A good file converted before the damaged one must not stay either.
    Write("cat.tbl", OldLookupFile({{"Home", 1}}, true));
    // Written after the sound cat.tbl, so the failure has to undo a table already converted.
    Write(GetParam().File, GetParam().Bytes());

    // Every damaged case reports the same read error, naming the full path of the bad file.
    ExpectFailure(QStringLiteral("Stream read error in ") + OldFile(GetParam().File));
    EXPECT_TRUE(ExistingTables().empty());
}

// Each case breaks one count, length or field of an otherwise valid layout.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedOldFileTest,
    testing::Values(
        TDamagedCase{"TaskRecordCutShort", "todo.tbl", [] { return Truncated(OldTaskFile({SmallTask}), 10); }},
        TDamagedCase{"FewerTasksThanCounted", "todo.tbl",
                     [] {
                         // The header counts 3 tasks, but only one record follows.
                         TOldDataWriter file = OldTaskFileHeader(3);
                         WriteOldTask(file, SmallTask);
                         return file.Bytes();
                     }},
        TDamagedCase{"AbsurdTaskCount", "archive.tbl", [] { return OldTaskFileHeader(0x7FFFFFFF).Bytes(); }},
        TDamagedCase{"AbsurdTitleLength", "todo.tbl",
                     [] {
                         // The header counts one task.
                         TOldDataWriter file = OldTaskFileHeader(1);
                         // ID, ParentID, CatID and ResID, then a title length far beyond the 200
                         // bytes that follow.
                         file.Int32(1).Int32(0).Int32(0).Int32(0).Int32(0x7FFFFFF0);
                         file.Filler(200, 'x');
                         return file.Bytes();
                     }},
        TDamagedCase{"HeaderCutShort", "archive.tbl", [] { return Truncated(OldTaskFileHeader(0).Bytes(), 50); }},
        TDamagedCase{"AbsurdNameLength", "res.tbl",
                     [] { return TOldDataWriter().Int32(0).Int32(1).Int32(0x40000000).Filler(16, 'x').Bytes(); }},
        TDamagedCase{"ImageIndexMissing", "type.tbl",
                     [] { return Truncated(OldLookupFile({{"Call", 35}, {"Mail", 36}}, true), 4); }},
        TDamagedCase{"EmptyFile", "cat.tbl", [] { return QByteArray(); }}),
    [](const testing::TestParamInfo<TDamagedCase>& info) { return info.param.Name; });

// Checks that a failed run leaves nothing behind, so a second run on the mended file succeeds.
TEST_F(OldDataConversionTest, FailedConversionCanRunAgainOnceTheFileIsSound)
{
    Write("cat.tbl", OldLookupFile({{"Home", 1}}, true));
    // One byte short of a full record, so the read fails at the end.
    Write("todo.tbl", Truncated(OldTaskFile({SmallTask}), 1));
    EXPECT_THROW(Convert(), EOldDataError);

    Write("todo.tbl", OldTaskFile({SmallTask}));
    // Works only because the first run left no Categories table; an existing table would stop it.
    Convert();

    // Only files that exist produce tables: no res, type or archive file was written.
    EXPECT_THAT(ExistingTables(), ElementsAre(QStringLiteral("Categories"), QStringLiteral("Todos")));
    EXPECT_THAT(LoadedLookup(TLookupKind::Category), ElementsAre(TLookupRow{1, 1, QStringLiteral("Home"), 1}));
}

// Checks that an earlier conversion is recognised from the tables of the old files present in the
// folder.
TEST_F(OldDataConversionTest, ACommittedConversionIsKnownByTheTablesOfTheFilesThere)
{
    // With the trailing separator, as Convert passes it.
    const QString folder = OldFolder.path() + QLatin1Char('/');
    Write("res.tbl", OldLookupFile({{"Ann"}}, false));
    Write("archive.tbl", OldTaskFile({SmallTask}));
    // Before the conversion, neither table exists.
    EXPECT_FALSE(OldDataAlreadyConverted(Db, folder));

    Convert();
    // After the conversion, both tables exist.
    EXPECT_TRUE(OldDataAlreadyConverted(Db, folder));

    // A table made by this version, with no old file for it, says nothing.
    ASSERT_TRUE(QFile::remove(OldFile("res.tbl")));
    ASSERT_TRUE(QFile::remove(OldFile("archive.tbl")));
    Write("todo.tbl", OldTaskFile({SmallTask}));
    EXPECT_FALSE(OldDataAlreadyConverted(Db, folder));
}

// Checks that a creation date outside the calendar fails the whole conversion.
TEST_F(OldDataConversionTest, DateOutsideTheCalendarStopsTheConversion)
{
    // Days far outside the calendar in both directions, and infinity.
    for (const double created : {1.0e9, -1.0e9, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(created);
        // Rewritten in each round; a later round can pass only if the previous failure left no
        // table.
        Write("res.tbl", OldLookupFile({{"Me"}}, false));
        Write("todo.tbl", OldTaskFile({SmallTask, {.ID = 2, .Title = "Broken", .Created = created}}));

        // The message names both the file and the title of the task.
        ExpectFailure(QStringLiteral("Cannot convert %1, the task \"Broken\" has an invalid date")
                          .arg(OldFile("todo.tbl")));
        EXPECT_TRUE(ExistingTables().empty());
    }
}

// Checks that a table already in place stops the conversion and is not touched.
TEST_F(OldDataConversionTest, ExistingTableStopsTheConversionAndStaysAsItWas)
{
    Write("res.tbl", OldLookupFile({{"Me"}}, false));
    Write("cat.tbl", OldLookupFile({{"Home", 1}}, true));
    // Loading the category handler creates the table with its unknown row before any conversion.
    CreateLookupHandler(Db, TLookupKind::Category)->Load();

    // The failure also undoes Resources, converted in the same run.
    ExpectFailure(QStringLiteral("Cannot convert %1, new table Categories already exists").arg(OldFile("cat.tbl")));
    EXPECT_THAT(ExistingTables(), ElementsAre(QStringLiteral("Categories")));
    // The table still holds only the unknown row, not "Home".
    EXPECT_THAT(LoadedLookup(TLookupKind::Category), ElementsAre(UnknownRow));

    // With cat.tbl gone, the next failure comes from the archive file.
    QFile::remove(OldFile("cat.tbl"));
    Write("archive.tbl", OldTaskFile({SmallTask}));
    TArchiveHandler(Db).CreateTable();
    // For the archive table the message gives no table name.
    ExpectFailure(QStringLiteral("Cannot convert %1, new table already exists").arg(OldFile("archive.tbl")));
    EXPECT_THAT(ExistingTables(), ElementsAre(QStringLiteral("Categories"), QStringLiteral("ArchivedTodos")));
}

} // namespace

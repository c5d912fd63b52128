/*
 * Tests how TTodoHandler and TArchiveHandler store tasks in the live and archive tables of a
 * TNexusDbHandler database in a temporary folder. The fixture pins the clock, opens the database
 * and loads a writer handler in SetUp, and it keeps every task it inserts. Reload builds a second
 * handler over the same database to see what a fresh start would load, while Column and RowCount
 * read rows directly with SQL so the table can be compared with memory. Together the tests cover
 * the table layout, column round trips, minute precision, text limits, permitted table names, load
 * order and tree repair, updates, lookup resets, transactions, SQL logging and load errors.
 */
#include "data/DbTransaction.h"
#include "tests/support/TestDates.h"
#include "data/NexusDbHandler.h"
#include "data/TodoHandler.h"
#include "library/core/Clock.h"

#include <QLoggingCategory>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// PinnedNow has 45 seconds. NowToTheMinute is the same time with the seconds dropped, which is
// what the tables hold for a time stamped from the clock.
const TDateTime PinnedNow = At(2024, 5, 14, 10, 30, 45);
const TDateTime NowToTheMinute = At(2024, 5, 14, 10, 30);

// A task with a distinct value in every column, times on whole minutes.
void FillEveryField(TTodo& task)
{
    // Every column gets a value that no default would produce, so a column that is skipped or read
    // into the wrong field shows up in ExpectSameColumns.
    task.SortIndex = 17;
    task.ParentID = 0;
    task.CatID = 2;
    task.ResID = 3;
    // The quotes, semicolon and comment marker check that values are bound or escaped rather than
    // pasted into the SQL.
    task.Title = QStringLiteral("O'Brien's \"plan\"; DROP TABLE Todos; -- ?");
    // A newline, accented letters and a character outside the basic plane check that text makes
    // the round trip unchanged.
    task.Notes = QStringLiteral("line one\nline two — Grüße 😀");
    task.PriorityID = 4;
    task.StatusID = TodoStatus::OK;
    task.TypID = 5;
    task.Percent = 40;
    task.Created = At(2023, 1, 2, 3, 4);
    task.Changed = At(2023, 2, 3, 4, 5);
    task.Due = At(2024, 6, 1, 22, 0);
    task.Completed = At(2024, 5, 1, 8, 15);
    task.RedFlag = true;
    task.GreenFlag = false;
    task.BlueFlag = true;
    task.ReminderSoundPath = QStringLiteral("/home/me/sounds/bell's.wav");
    task.ReminderType = 6;
    task.Reminder = At(2024, 5, 31, 9, 0);
    // Flag bits beyond the named ones must also come back from the table.
    task.Flags = TTodoFlag::ReminderActivated | TTodoFlag::FromTemplate | 0x100;
    task.Association = QStringLiteral("https://example.org/?q='x'");
    task.TemplateDueMode = 2;
    task.TemplateDueFactor = 3;
    task.TemplateDueFlags = 0x40000001;
    task.TemplateShowFactor = 4;
    task.TemplateFirstDate = At(2024, 1, 1, 9, 30);
    task.TemplateLastDate = At(2025, 12, 31);
    task.TemplateLastDueDateCreated = At(2024, 4, 15, 9, 30);
    task.TemplateReminderFactor = 2;
    task.ClonedFromTemplateID = 99;
}

// ID is compared as well, so a reload must keep the identifier that the insert assigned.
void ExpectSameColumns(const TTodo& loaded, const TTodo& written)
{
    EXPECT_EQ(loaded.ID, written.ID);
    EXPECT_EQ(loaded.SortIndex, written.SortIndex);
    EXPECT_EQ(loaded.ParentID, written.ParentID);
    EXPECT_EQ(loaded.CatID, written.CatID);
    EXPECT_EQ(loaded.ResID, written.ResID);
    EXPECT_EQ(loaded.Title, written.Title);
    EXPECT_EQ(loaded.Notes, written.Notes);
    EXPECT_EQ(loaded.PriorityID, written.PriorityID);
    EXPECT_EQ(loaded.StatusID, written.StatusID);
    EXPECT_EQ(loaded.TypID, written.TypID);
    EXPECT_EQ(loaded.Percent, written.Percent);
    EXPECT_EQ(loaded.Created, written.Created);
    EXPECT_EQ(loaded.Changed, written.Changed);
    EXPECT_EQ(loaded.Due, written.Due);
    EXPECT_EQ(loaded.Completed, written.Completed);
    EXPECT_EQ(loaded.RedFlag, written.RedFlag);
    EXPECT_EQ(loaded.GreenFlag, written.GreenFlag);
    EXPECT_EQ(loaded.BlueFlag, written.BlueFlag);
    EXPECT_EQ(loaded.ReminderSoundPath, written.ReminderSoundPath);
    EXPECT_EQ(loaded.ReminderType, written.ReminderType);
    EXPECT_EQ(loaded.Reminder, written.Reminder);
    EXPECT_EQ(loaded.Flags, written.Flags);
    EXPECT_EQ(loaded.Association, written.Association);
    EXPECT_EQ(loaded.TemplateDueMode, written.TemplateDueMode);
    EXPECT_EQ(loaded.TemplateDueFactor, written.TemplateDueFactor);
    EXPECT_EQ(loaded.TemplateDueFlags, written.TemplateDueFlags);
    EXPECT_EQ(loaded.TemplateShowFactor, written.TemplateShowFactor);
    EXPECT_EQ(loaded.TemplateFirstDate, written.TemplateFirstDate);
    EXPECT_EQ(loaded.TemplateLastDate, written.TemplateLastDate);
    EXPECT_EQ(loaded.TemplateLastDueDateCreated, written.TemplateLastDueDateCreated);
    EXPECT_EQ(loaded.TemplateReminderFactor, written.TemplateReminderFactor);
    EXPECT_EQ(loaded.ClonedFromTemplateID, written.ClonedFromTemplateID);
}

// The list's load order of task titles, compared in the load-order tests.
QStringList TitlesOf(const TTodoList& list)
{
    QStringList titles;
    for (const auto& task : list.Tasks())
        titles << task->Title;
    return titles;
}

// The order in which the loader linked a parent's children.
QStringList TitlesOf(const TDynPointerArray<TTodo>& children)
{
    QStringList titles;
    for (const TTodo* child : children)
        titles << child->Title;
    return titles;
}

class TaskTables : public testing::Test {
protected:
    // A task written to the live table with a new identifier, kept by the test.
    TTodo& Insert(const QString& title, std::int32_t sortIndex = 0, std::int32_t parentID = 0)
    {
        // Each task is held by unique_ptr in written, so the returned reference stays valid when
        // later inserts grow the vector.
        auto task = std::make_unique<TTodo>();
        task->Title = title;
        task->SortIndex = sortIndex;
        task->ParentID = parentID;
        writer.DbInsert(*task, QLatin1String(TodoTable::Live), true);
        return *written.emplace_back(std::move(task));
    }

    // The live table as a freshly started program loads it.
    std::unique_ptr<TTodoHandler> Reload()
    {
        // A new handler over the same database sees only what reached the table, not the writer's
        // memory.
        auto handler = std::make_unique<TTodoHandler>(db);
        handler->LoadAll();
        return handler;
    }

    template <typename T>
    T Column(const QString& column, std::int32_t id, const QString& table = QLatin1String(TodoTable::Live))
    {
        // Only the id is bound. The column and table names are pasted into the statement, so
        // callers pass fixed names.
        TDbQuery query = db.Query(QStringLiteral("SELECT %1 FROM %2 WHERE nTdoID = ?").arg(column, table));
        query.Bind(id);
        EXPECT_TRUE(query.Next()) << "no row " << id;
        if constexpr (std::is_same_v<T, TDateTime>)
            return query.ColumnDateTime(0);
        else if constexpr (std::is_same_v<T, QString>)
            return query.ColumnString(0);
        else
            return query.ColumnInt(0);
    }

    int RowCount(const QString& table = QLatin1String(TodoTable::Live))
    {
        TDbQuery query = db.Query(QStringLiteral("SELECT count(*) FROM %1").arg(table));
        // count(*) always yields exactly one row, so Next is not checked.
        query.Next();
        return query.ColumnInt(0);
    }

    // Members are built in declaration order: the clock is pinned before anything reads it, and
    // dir, db and writer depend on each other in that order.
    Clock::Pinned clock{PinnedNow};
    QTemporaryDir dir;
    TNexusDbHandler db{dir.path()};
    TTodoHandler writer{db};
    std::vector<std::unique_ptr<TTodo>> written;

    // The writer's load creates the live table in the fresh folder before any test inserts into
    // it.
    void SetUp() override { writer.LoadAll(); }
};

} // namespace

TEST_F(TaskTables, FreshFolderGetsBothTablesWithTheTaskColumnsInOrder)
{
    TArchiveHandler archive(db);
    // Loading the archive handler creates the archive table, so both tables can be inspected.
    archive.LoadAll();
    for (const char* table : {TodoTable::Live, TodoTable::Archive}) {
        SCOPED_TRACE(table);
        TDbQuery info = db.Query(QStringLiteral("SELECT name, \"notnull\", pk FROM pragma_table_info('%1')")
                                     .arg(QLatin1String(table)));
        QStringList names;
        while (info.Next()) {
            names << info.ColumnString(0);
            EXPECT_TRUE(info.ColumnBool(1)) << "every column is NOT NULL";
            // pk is nonzero only for the first column read, nTdoID.
            EXPECT_EQ(info.ColumnBool(2), names.size() == 1) << "only nTdoID is the key";
        }
        EXPECT_EQ(names, (QStringList{"nTdoID", "nTdoSortIndex", "nTdoParentID", "nTdoCatID", "nTdoResID",
                                      "sTdoTitle", "sTdoNotes", "nTdoPriorityID", "nTdoStatusID", "nTdoTypID",
                                      "nTdoPercent", "dTdoCreated", "dTdoChanged", "dTdoDue", "dTdoCompleted",
                                      "bTdoRedFlag", "bTdoGreenFlag", "bTdoBlueFlag", "sTdoReminderSoundPath",
                                      "nTdoReminderType", "dTdoReminder", "nTdoFlags", "sTdoAssociation",
                                      "nTdoTemplateDueMode", "nTdoTemplateDueFactor", "nTdoTemplateDueFlags",
                                      "nTdoTemplateShowFactor", "dTdoTemplateFirstDate", "dTdoTemplateLastDate",
                                      "dTdoTemplateLastDueDateCreated", "nTdoTemplateReminderFactor",
                                      "nTdoClonedFromTemplateID"}));
    }
    EXPECT_EQ(writer.List().Count(), 0);
    EXPECT_EQ(Reload()->List().Count(), 0) << "a second start finds the table and loads it";
}

TEST_F(TaskTables, ASecondHandlerLoadsEveryColumnAsWritten)
{
    TTodo task;
    FillEveryField(task);
    writer.DbInsert(task, QLatin1String(TodoTable::Live), true);
    // The first insert into an empty table gets identifier 1.
    EXPECT_EQ(task.ID, 1);
    EXPECT_EQ(task.Changed, At(2023, 2, 3, 4, 5)) << "an insert writes Changed as it stands";

    const auto reader = Reload();
    ASSERT_EQ(reader->List().Count(), 1);
    ExpectSameColumns(*reader->GetTodo(0), task);
}

TEST_F(TaskTables, TimesAreKeptToTheMinute)
{
    TTodo task;
    // 23:59:59 checks that seconds are cut off, since rounding up would move the time into the
    // next day.
    task.Due = At(2024, 7, 1, 23, 59, 59);
    task.Reminder = At(2024, 6, 30, 8, 0, 30);
    writer.DbInsert(task, QLatin1String(TodoTable::Live), true);

    const auto reader = Reload();
    const TTodo& loaded = *reader->GetTodo(0);
    EXPECT_EQ(loaded.Due, At(2024, 7, 1, 23, 59)) << "seconds are dropped, not rounded up into the next day";
    EXPECT_EQ(loaded.Reminder, At(2024, 6, 30, 8, 0));
    // Created was never set, so the insert filled it from the pinned clock, kept to the minute.
    EXPECT_EQ(loaded.Created, NowToTheMinute);
}

TEST_F(TaskTables, InsertWithoutANewIdentifierLeavesTheTaskID)
{
    TTodo task;
    task.ID = 4711;
    // false asks for no new identifier, so memory keeps 4711 while the table stores its own 1.
    writer.DbInsert(task, QLatin1String(TodoTable::Live), false);
    EXPECT_EQ(task.ID, 4711);
    EXPECT_EQ(RowCount(), 1);
    EXPECT_EQ(Reload()->GetTodo(0)->ID, 1) << "the table assigns its own identifier";
}

TEST_F(TaskTables, InsertWithIDKeepsTheIdentifierAndRefusesATaskWithoutOne)
{
    TTodo task;
    task.ID = 42;
    task.Title = QStringLiteral("back again");
    writer.DbInsertWithID(task, QLatin1String(TodoTable::Live));
    EXPECT_EQ(Column<QString>(QStringLiteral("sTdoTitle"), 42), QStringLiteral("back again"));

    TTodo unsaved;
    // A task without an identifier is refused before it reaches the table. Inserting 42 a second
    // time breaks the key and gives a database error.
    EXPECT_THROW(writer.DbInsertWithID(unsaved, QLatin1String(TodoTable::Live)), std::invalid_argument);
    EXPECT_THROW(writer.DbInsertWithID(task, QLatin1String(TodoTable::Live)), EDatabaseError)
        << "the identifier is taken";
    EXPECT_EQ(RowCount(), 1);
}

TEST_F(TaskTables, LongTitlesAndNotesAreCutBeforeTheyAreWritten)
{
    TTodo task;
    // The cut falls inside a surrogate pair: the whole pair goes.
    task.Title = QString(249, QLatin1Char('t')) + QStringLiteral("😀tail");
    // Notes are cut to 5000 units, so 5100 loses the last 100.
    task.Notes = QString(5100, QLatin1Char('n'));
    writer.DbInsert(task, QLatin1String(TodoTable::Live), true);
    EXPECT_EQ(task.Title, QString(249, QLatin1Char('t')));
    EXPECT_EQ(task.Notes.size(), 5000);

    // An update cuts the title to 250 units, just as an insert does.
    task.Title = QString(300, QLatin1Char('u'));
    writer.DbUpdate(task);
    const auto reader = Reload();
    const TTodo& loaded = *reader->GetTodo(0);
    EXPECT_EQ(loaded.Title, QString(250, QLatin1Char('u'))) << "memory and table hold the same text";
    EXPECT_EQ(loaded.Notes, task.Notes);

    TTodo longLink;
    // 251 characters is one over the 250 limit for titles, and a link is refused rather than cut.
    longLink.Association = QString(251, QLatin1Char('a'));
    EXPECT_THROW(writer.DbInsert(longLink, QLatin1String(TodoTable::Live), true), EDatabaseError)
        << "a link is refused rather than cut into another path";
    EXPECT_EQ(RowCount(), 1);
}

TEST_F(TaskTables, OnlyTheTwoTaskTablesCanBeNamed)
{
    TTodo task;
    // A table name carrying extra SQL is refused with invalid_argument. Lookups is also refused,
    // since only the two task tables are allowed.
    EXPECT_THROW(writer.DbInsert(task, QStringLiteral("Todos(nTdoID) VALUES(1); --"), true), std::invalid_argument);
    EXPECT_THROW(writer.DbDelete(task, QStringLiteral("Lookups")), std::invalid_argument);
    EXPECT_EQ(RowCount(), 0);
    writer.DbInsert(task, QStringLiteral("todos"), true);
    EXPECT_EQ(RowCount(), 1) << "table names are matched without regard to case, as SQLite does";
}

TEST_F(TaskTables, LoadsBySortIndexAndLinksChildrenInLoadOrder)
{
    // The children are stored before their parent and out of sort order.
    TTodo& parent = Insert(QStringLiteral("parent"), 5);
    Insert(QStringLiteral("second child"), 3, parent.ID);
    TTodo& first = Insert(QStringLiteral("first child"), 1, parent.ID);
    Insert(QStringLiteral("tie, inserted later"), 3);
    Insert(QStringLiteral("top"), 0);

    const auto reader = Reload();
    // By sort index and then by identifier: top 0, first child 1, second child 3 (id 2), tie 3 (id
    // 4) and parent 5.
    EXPECT_EQ(TitlesOf(reader->List()), (QStringList{"top", "first child", "second child", "tie, inserted later",
                                                      "parent"}))
        << "equal sort indexes keep the order of their identifiers";
    const TTodo* loadedParent = reader->List().FindByID(parent.ID);
    ASSERT_NE(loadedParent, nullptr);
    EXPECT_EQ(TitlesOf(loadedParent->Children), (QStringList{"first child", "second child"}));
    EXPECT_EQ(RowCount(), 5) << "nothing needed repair";
    // A load with no repair does not rewrite rows, so Changed still holds the time of the insert.
    EXPECT_EQ(Column<TDateTime>(QStringLiteral("dTdoChanged"), first.ID), NowToTheMinute)
        << "the row kept its stored change time";
}

// A table edited by hand can hold sort indexes that are not whole numbers;
// they order as SQLite orders them (numbers by value, then texts), not by
// the whole number a task reads from them.
TEST_F(TaskTables, SortIndexesStoredAsOtherValuesOrderAsSQLiteOrdersThem)
{
    const TTodo& half = Insert(QStringLiteral("two and a half"), 2);
    Insert(QStringLiteral("two"), 2);
    const TTodo& text = Insert(QStringLiteral("text"), 0);
    Insert(QStringLiteral("hundred"), 100);
    // Direct SQL stores a real number and a text in the sort index column, behind the handler's
    // back.
    db.Exec(QStringLiteral("UPDATE Todos SET nTdoSortIndex = 2.5 WHERE nTdoID = ?"), half.ID);
    db.Exec(QStringLiteral("UPDATE Todos SET nTdoSortIndex = 'a' WHERE nTdoID = ?"), text.ID);

    const auto reader = Reload();
    // 2 comes before 2.5, then 100, and the text comes after every number.
    EXPECT_EQ(TitlesOf(reader->List()), (QStringList{"two", "two and a half", "hundred", "text"}));
}

TEST_F(TaskTables, OrphansAndParentCyclesBecomeTopLevelAndAreWritten)
{
    // Parent 999 does not exist, so the task is an orphan.
    TTodo& orphan = Insert(QStringLiteral("orphan"), 0, 999);
    TTodo& a = Insert(QStringLiteral("cycle A"), 1);
    TTodo& b = Insert(QStringLiteral("cycle B"), 2, a.ID);
    TTodo& tail = Insert(QStringLiteral("hangs off the cycle"), 3, b.ID);
    TTodo& self = Insert(QStringLiteral("its own parent"), 4);
    TTodo& sound = Insert(QStringLiteral("sound child"), 5, self.ID);
    // Close the cycle and the self-reference behind the handler's back.
    db.Exec(QStringLiteral("UPDATE Todos SET nTdoParentID = ? WHERE nTdoID = ?"), b.ID, a.ID);
    db.Exec(QStringLiteral("UPDATE Todos SET nTdoParentID = ? WHERE nTdoID = ?"), self.ID, self.ID);

    // Any row the load repairs is stamped with this new time.
    clock.set(At(2024, 5, 15, 7, 45));
    const auto reader = Reload();
    TTodoList& list = reader->List();
    ASSERT_EQ(list.Count(), 6);

    // The first task of the cycle in load order is released; the rest of it hangs below.
    for (const TTodo* repaired : {&orphan, &a, &self}) {
        SCOPED_TRACE(repaired->Title.toStdString());
        EXPECT_EQ(list.FindByID(repaired->ID)->ParentID, 0);
        EXPECT_EQ(Column<int>(QStringLiteral("nTdoParentID"), repaired->ID), 0);
        EXPECT_EQ(Column<TDateTime>(QStringLiteral("dTdoChanged"), repaired->ID), At(2024, 5, 15, 7, 45));
    }
    EXPECT_EQ(TitlesOf(list.FindByID(a.ID)->Children), QStringList{"cycle B"});
    EXPECT_EQ(TitlesOf(list.FindByID(b.ID)->Children), QStringList{"hangs off the cycle"});
    EXPECT_EQ(TitlesOf(list.FindByID(self.ID)->Children), QStringList{"sound child"});
    // Rows that hang correctly below a released task keep their insert time.
    for (const TTodo* untouched : {&b, &tail, &sound})
        EXPECT_EQ(Column<TDateTime>(QStringLiteral("dTdoChanged"), untouched->ID), NowToTheMinute);

    // Repaired for good: the next start changes nothing.
    clock.set(At(2024, 5, 16, 7, 45));
    Reload();
    // A second start a day later leaves A's change time alone, so the repair was written once and
    // for good.
    EXPECT_EQ(Column<TDateTime>(QStringLiteral("dTdoChanged"), a.ID), At(2024, 5, 15, 7, 45));
}

TEST_F(TaskTables, StoredPercentageAndCompletionTimeSurviveLoading)
{
    TTodo task;
    task.StatusID = TodoStatus::OK;
    task.Percent = 40;
    task.Completed = At(2024, 3, 3, 3, 3);
    task.Flags = TTodoFlag::ReminderActivated;
    writer.DbInsert(task, QLatin1String(TodoTable::Live), true);

    const auto reader = Reload();
    // Loading keeps the stored percentage and completion time as they are, without deriving them
    // from the status.
    const TTodo& loaded = *reader->GetTodo(0);
    EXPECT_EQ(loaded.StatusID, TodoStatus::OK);
    EXPECT_EQ(loaded.Percent, 40);
    EXPECT_EQ(loaded.Completed, At(2024, 3, 3, 3, 3));
    EXPECT_EQ(loaded.Flags, TTodoFlag::ReminderActivated);
}

TEST_F(TaskTables, StatusUpdateKeepsTheCompletionAcrossARestart)
{
    TTodo& task = Insert(QStringLiteral("check me off"));
    task.StatusID = TodoStatus::Open;
    task.SetReminderActivated(true);
    writer.DbUpdate(task);

    // The clock has seconds, to show that memory keeps them while the table cuts them off.
    clock.set(At(2024, 5, 20, 18, 5, 30));
    task.SetStatus(TodoStatus::OK);
    // A status update writes only the status columns, so this title change must not reach the
    // table.
    task.Title = QStringLiteral("not part of a status update");
    writer.DbUpdateStatus(task);
    EXPECT_EQ(task.Changed, At(2024, 5, 20, 18, 5, 30));

    const auto reader = Reload();
    const TTodo& loaded = *reader->GetTodo(0);
    EXPECT_EQ(loaded.StatusID, TodoStatus::OK);
    // SetStatus to OK set the percentage to 100, stamped the completion time and switched the
    // reminder off, and all of it was written.
    EXPECT_EQ(loaded.Percent, 100);
    EXPECT_EQ(loaded.Completed, At(2024, 5, 20, 18, 5));
    EXPECT_FALSE(loaded.GetReminderActivated()) << "a completed task's reminder stays off";
    EXPECT_EQ(loaded.Changed, At(2024, 5, 20, 18, 5));
    EXPECT_EQ(loaded.Title, QStringLiteral("check me off"));
}

TEST_F(TaskTables, UpdateStampsTheChangeTimeAndDeleteRemovesTheRow)
{
    TTodo& kept = Insert(QStringLiteral("kept"));
    TTodo& gone = Insert(QStringLiteral("gone"));
    clock.set(At(2024, 6, 1, 12, 0));
    kept.Notes = QStringLiteral("edited");
    writer.DbUpdate(kept);
    EXPECT_EQ(kept.Changed, At(2024, 6, 1, 12, 0));

    writer.DbDelete(gone, QLatin1String(TodoTable::Live));
    // Updating or deleting a task whose row is already gone changes nothing and does not throw.
    EXPECT_NO_THROW(writer.DbUpdate(gone)) << "a task without a row changes nothing";
    EXPECT_NO_THROW(writer.DbDelete(gone, QLatin1String(TodoTable::Live)));

    const auto reader = Reload();
    ASSERT_EQ(TitlesOf(reader->List()), QStringList{"kept"});
    EXPECT_EQ(reader->GetTodo(0)->Notes, QStringLiteral("edited"));
    EXPECT_EQ(reader->GetTodo(0)->Changed, At(2024, 6, 1, 12, 0));
}

TEST_F(TaskTables, LookupResetGivesTheUnknownItemInTableAndMemory)
{
    struct Case {
        const char* kind;
        // A pointer to member lets one loop cover every lookup column.
        std::int32_t TTodo::*field;
    };
    // The mixed-case kinds show that the kind is matched without regard to case.
    const Case cases[] = {{"Cat", &TTodo::CatID},      {"res", &TTodo::ResID},     {"TYP", &TTodo::TypID},
                          {"Pri", &TTodo::PriorityID}, {"sta", &TTodo::StatusID}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        clock.set(PinnedNow);
        // Each case gets its own database, so identifiers and timestamps from one case do not mix
        // with the next.
        QTemporaryDir caseDir;
        TNexusDbHandler caseDb(caseDir.path());
        TTodoHandler handler(caseDb);
        handler.LoadAll();
        TTodo* hit = handler.NewTodo();
        // Value 9 is the one to be reset, while the other task's 4 must stay as it is.
        hit->*c.field = 9;
        hit->Percent = 100;
        hit->Completed = At(2024, 5, 1);
        TTodo* other = handler.NewTodo();
        other->*c.field = 4;
        for (TTodo* task : {hit, other})
            handler.DbInsert(*task, QLatin1String(TodoTable::Live), true);

        clock.set(At(2024, 5, 14, 12, 0));
        // The reset turns 9 into 1 in both memory and the table, and stamps Changed with the
        // current time.
        handler.ResetLookup(QString::fromLatin1(c.kind), 9);

        TTodoHandler reader(caseDb);
        reader.LoadAll();
        // Both the writer's object and the reloaded row are checked, so memory and table must
        // agree.
        for (const TTodo* task : {hit, reader.List().FindByID(hit->ID)}) {
            EXPECT_EQ(task->*c.field, 1);
            EXPECT_EQ(task->Changed, At(2024, 5, 14, 12, 0));
        }
        EXPECT_EQ(reader.List().FindByID(other->ID)->*c.field, 4);
        EXPECT_EQ(reader.List().FindByID(other->ID)->Changed, NowToTheMinute);
        const bool statusReset = c.field == &TTodo::StatusID;
        for (const TTodo* task : {hit, reader.List().FindByID(hit->ID)}) {
            // A status reset also sets the percentage to 0 and clears the completion time, while
            // any other kind keeps them.
            EXPECT_EQ(task->Percent, statusReset ? 0 : 100) << "only a status reset clears the completion";
            EXPECT_EQ(task->Completed.isSet(), !statusReset);
        }
    }
}

TEST_F(TaskTables, LookupResetRefusesAnUnknownKind)
{
    TTodo& task = Insert(QStringLiteral("task"));
    // A kind that tries to carry extra columns is refused. DbResetLookup takes only the short
    // kinds, so "Category" is refused as well.
    EXPECT_THROW(writer.ResetLookup(QStringLiteral("CatID=1,sTdoTitle"), 1), std::invalid_argument);
    EXPECT_THROW(writer.DbResetLookup(QStringLiteral("Category"), 1), std::invalid_argument);
    // The refused resets left the row's change time untouched.
    EXPECT_EQ(Column<TDateTime>(QStringLiteral("dTdoChanged"), task.ID), NowToTheMinute);
}

TEST_F(TaskTables, LookupResetOfBothTablesHappensInTheCallersTransaction)
{
    TArchiveHandler archive(db);
    archive.LoadAll();
    TTodo live;
    live.CatID = 6;
    writer.DbInsert(live, QLatin1String(TodoTable::Live), true);
    TTodo archived;
    archived.CatID = 6;
    archive.DbInsert(archived, QLatin1String(TodoTable::Archive), true);

    {
        // Without Commit, leaving the block rolls back both resets, as the checks that follow
        // show.
        TDbTransaction transaction(db);
        TTodoHandler::DbResetLookupInTable(db, QLatin1String(TodoTable::Live), QStringLiteral("Cat"), 6);
        TTodoHandler::DbResetLookupInTable(db, QLatin1String(TodoTable::Archive), QStringLiteral("Cat"), 6);
        // Not committed: both resets are undone.
    }
    EXPECT_EQ(Column<int>(QStringLiteral("nTdoCatID"), live.ID), 6);
    EXPECT_EQ(Column<int>(QStringLiteral("nTdoCatID"), archived.ID, QLatin1String(TodoTable::Archive)), 6);

    {
        TDbTransaction transaction(db);
        TTodoHandler::DbResetLookupInTable(db, QLatin1String(TodoTable::Live), QStringLiteral("Cat"), 6);
        TTodoHandler::DbResetLookupInTable(db, QLatin1String(TodoTable::Archive), QStringLiteral("Cat"), 6);
        transaction.Commit();
    }
    EXPECT_EQ(Column<int>(QStringLiteral("nTdoCatID"), live.ID), 1);
    EXPECT_EQ(Column<int>(QStringLiteral("nTdoCatID"), archived.ID, QLatin1String(TodoTable::Archive)), 1);
}

TEST_F(TaskTables, StatementsOnTheHandlersTableFollowItsName)
{
    TArchiveHandler archive(db);
    archive.LoadAll();
    TTodo* task = archive.NewTodo();
    task->Title = QStringLiteral("archived");
    // GetTableName gives the archive table, and DbUpdate uses the same handler's table by itself.
    archive.DbInsert(*task, archive.GetTableName(), true);
    task->StatusID = TodoStatus::Open;
    archive.DbUpdate(*task);

    EXPECT_EQ(RowCount(QLatin1String(TodoTable::Archive)), 1);
    EXPECT_EQ(RowCount(QLatin1String(TodoTable::Live)), 0);
    EXPECT_EQ(Column<int>(QStringLiteral("nTdoStatusID"), task->ID, QLatin1String(TodoTable::Archive)),
              TodoStatus::Open);
}

TEST_F(TaskTables, RestoreOperationsAreRefusedOnTheLiveTable)
{
    TTodo task;
    try {
        // Restore belongs to the archive handler, so the live handler raises a logic_error naming
        // itself.
        writer.RestoreTask(task);
        FAIL() << "RestoreTask must raise";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "RestoreTask called by TTodoHandler");
    }
    try {
        writer.DbRestoreTask(task);
        FAIL() << "DbRestoreTask must raise";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "DbRestoreTask called by TTodoHandler");
    }
}

namespace {
QStringList& LoggedSql()
{
    // A function-local static lets the capture-less handler lambda reach the list, since only such
    // a lambda converts to a QtMessageHandler.
    static QStringList lines;
    return lines;
}
} // namespace

TEST_F(TaskTables, LoadUpdatesAndResetsGoToTheDebugSink)
{
    TTodo& task = Insert(QStringLiteral("O'Brien"));
    LoggedSql().clear();
    // The previous handler is kept so it can be put back once the calls have been logged.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context,
                                                                const QString& message) {
        if (QLatin1String(context.category) == QLatin1String("vantrel.sql"))
            LoggedSql() << message;
    });
    // The vantrel.sql debug output is off until this rule switches it on.
    QLoggingCategory::setFilterRules(QStringLiteral("vantrel.sql.debug=true"));

    writer.DbInsert(task, QLatin1String(TodoTable::Live), false);
    writer.DbUpdate(task);
    writer.DbUpdateStatus(task);
    writer.DbResetLookup(QStringLiteral("Pri"), 9);
    Reload();

    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    // Four lines are expected: the insert is not logged, but the update, the status update, the
    // reset and the reload's SELECT are, with values written inline and quotes doubled.
    ASSERT_EQ(LoggedSql().size(), 4) << LoggedSql().join(QLatin1Char('\n')).toStdString();
    EXPECT_THAT(LoggedSql()[0].toStdString(), HasSubstr("sTdoTitle='O''Brien'"));
    EXPECT_THAT(LoggedSql()[0].toStdString(), HasSubstr("WHERE nTdoID=1"));
    EXPECT_THAT(LoggedSql()[1].toStdString(), HasSubstr("UPDATE Todos SET nTdoStatusID=1,nTdoPercent=0"));
    EXPECT_THAT(LoggedSql()[2].toStdString(),
                HasSubstr("UPDATE Todos SET nTdoPriorityID=1,dTdoChanged=TIMESTAMP '2024-05-14 10:30:00'"));
    EXPECT_THAT(LoggedSql()[3].toStdString(), HasSubstr("SELECT nTdoID,nTdoSortIndex,"));
}

// A damaged date stops the load with a message the user can act on: which
// table, which task and which field hold it.
TEST_F(TaskTables, ABadDateNamesTheTableTheTaskAndTheField)
{
    struct Case {
        const char* table;
        const char* column;
        const char* value;
        const char* field;
    };
    const Case cases[] = {
        {TodoTable::Live, "dTdoDue", "", "Due"},
        {TodoTable::Archive, "dTdoTemplateLastDate", "2024-02-30 10:00:00", "TemplateLastDate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const QString table = QLatin1String(c.table);
        // Loading the archive handler makes sure the archive table exists before a row is written
        // into it.
        TArchiveHandler(db).LoadAll();
        TTodo task;
        TTodoHandler(db).DbInsert(task, table, true);
        // The bad value goes straight into the table: an empty text in the first case and a day
        // that does not exist in the second.
        db.Exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE nTdoID = ?").arg(table, QLatin1String(c.column)),
                QString::fromLatin1(c.value), task.ID);

        std::unique_ptr<TTodoHandler> loader;
        // The handler is chosen by table, because each handler loads only its own table.
        if (table == QLatin1String(TodoTable::Archive))
            loader = std::make_unique<TArchiveHandler>(db);
        else
            loader = std::make_unique<TTodoHandler>(db);
        try {
            loader->LoadAll();
            ADD_FAILURE() << "the load went on";
        } catch (const EDatabaseError& error) {
            // The message names the value, the field, the task identifier and the table, in that
            // order.
            const QString expected = QStringLiteral("the value \"%1\" in the field %2 of the task %3 in the table %4")
                                         .arg(QLatin1String(c.value), QLatin1String(c.field))
                                         .arg(task.ID)
                                         .arg(table);
            EXPECT_THAT(error.what(), HasSubstr(expected.toStdString()));
        }
        // Emptying the table keeps this case's bad row from breaking the next case's load.
        db.Exec(QStringLiteral("DELETE FROM %1").arg(table));
    }
}

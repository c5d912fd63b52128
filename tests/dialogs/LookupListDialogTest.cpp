/*
 * Tests the dialog that edits a whole lookup table (categories, priorities, statuses or types) as
 * a list of pictured entries. It checks the listed entries and which commands are enabled, adding
 * and editing through the item dialog, moves, and deletion. Deletion moves tasks to the unknown
 * item and takes the item out of the caller's default and filter lists. It also covers write
 * failures, help and the fixed layout. The fixture runs a full application object in temporary
 * folders. Restart replaces that object on the same files, so StoredCategories reads what was
 * really written, and any dialog built on the old object must be destroyed first.
 */
#include "dialogs/LookupListDialog.h"

#include "data/AuxHandler.h"
#include "data/NexusDbHandler.h"
#include "data/TodoAppHandler.h"
#include "library/ui/GlyphListBox.h"
#include "tests/data/AppHandlerTestSupport.h"
#include "tests/dialogs/LookupDialogTestSupport.h"
#include "tests/support/LayoutFaults.h"
#include "tests/support/QStringPrinter.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The live and archive task table names, as DbInsert takes them.
const QString Live = QLatin1String(TodoTable::Live);
const QString Archive = QLatin1String(TodoTable::Archive);

// A started application object in temporary folders, with the shared images.
class LookupListDialog : public testing::Test {
protected:
    LookupListDialog()
    {
        // The program folder is set on the host before Start, because the application object is
        // created from the host.
        Host.Program = Folders.Program();
        Start();
    }

    void Start() { App = TTodoAppHandler::Create(Host, Services.Services()); }
    // Closes the application object and starts a new one on the same files.
    void Restart()
    {
        // The old application object is destroyed before the new one starts, so the new one reads
        // only the files the old one left.
        App.reset();
        Start();
    }

    std::int32_t AddCategory(const QString& name, std::uint16_t imageIndex)
    {
        return App->Categories->Add(name, imageIndex).ID;
    }

    // The editor on the screen, as its execute function shows it.
    std::unique_ptr<TTdEditAuxDialog> Show(TLookupKind kind, std::int32_t defaultID = 1,
                                           const TCardinalDynArray& included = {},
                                           const TCardinalDynArray& excluded = {})
    {
        // Write errors reach the lambda and are collected in Errors; the test for a dialog without
        // this handler expects a message box instead.
        auto dialog = std::make_unique<TTdEditAuxDialog>(
            *App, kind, defaultID, included, excluded,
            [this](const std::exception& error) { Errors.push_back(QString::fromUtf8(error.what())); });
        dialog->show();
        QCoreApplication::processEvents();
        return dialog;
    }

    static TGlyphListBox& List(QWidget& dialog) { return Child<TGlyphListBox>(dialog, "FGlyphList"); }

    // The entries as "name", the current one marked "*".
    static QString Entries(QWidget& dialog)
    {
        const TGlyphListBox& list = List(dialog);
        QStringList entries;
        for (int row = 0; row < list.count(); ++row)
            entries << (row == list.currentRow() ? QStringLiteral("*") : QString()) + list.item(row)->text();
        return entries.join(QStringLiteral(", "));
    }

    // The enabled commands among Edit, Delete, Up and Down.
    static QString Commands(QWidget& dialog)
    {
        QStringList enabled;
        for (const char* name : {"CmdEdit", "CmdDelete", "CmdMoveUp", "CmdMoveDown"})
            if (Button(dialog, name).isEnabled())
                enabled << QString::fromLatin1(name + 3);
        return enabled.join(QLatin1Char(' '));
    }

    // Whether every entry shows its own item's picture and identifier, in the handler's order.
    static void ExpectEntriesFollowTheHandler(QWidget& dialog, const TAuxHandler& handler)
    {
        const TGlyphListBox& list = List(dialog);
        // ASSERT in a void helper ends only the helper, so the later checks are skipped when the
        // counts differ.
        ASSERT_EQ(list.count(), handler.Count());
        for (int row = 0; row < list.count(); ++row) {
            const TAux& item = handler.Items(row);
            EXPECT_EQ(list.item(row)->text(), item.Name) << row;
            // The row's user-role data holds the item's ID.
            EXPECT_EQ(list.item(row)->data(Qt::UserRole).toInt(), item.ID) << row;
            EXPECT_TRUE(SamePicture(list.GetGlyph(row), TreePicture(item.ImageIndex))) << item.Name;
        }
    }

    static void Click(QWidget& dialog, const char* button)
    {
        QTest::mouseClick(&Button(dialog, button), Qt::LeftButton);
    }

    static void DoubleClickRow(QWidget& dialog, int row)
    {
        TGlyphListBox& list = List(dialog);
        const QPoint point = list.visualRect(list.model()->index(row, 0)).center();
        // A single click before the double-click makes the row current first, in the order a real
        // double-click delivers its events.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, point);
    }

    // Categories and sort indexes as the table holds them, read by a fresh start.
    QString StoredCategories()
    {
        Restart();
        QStringList items;
        for (int i = 0; i < App->Categories->Count(); ++i) {
            const TAux& item = App->Categories->Items(i);
            // Each item is written as name:sort index:picture, for example "Garden:10:15".
            items << QStringLiteral("%1:%2:%3").arg(item.Name).arg(item.SortIndex).arg(item.ImageIndex);
        }
        return items.join(QStringLiteral(", "));
    }

    TTodo& AddTask(const QString& title, std::int32_t category)
    {
        // The task is added to the loaded live list, written to the live table and reindexed; the
        // returned reference lets tests see in-memory category changes.
        TTodo& task = *App->FTodos->List().AddNew();
        task.Title = title;
        task.CatID = category;
        App->FTodos->DbInsert(task, Live, true);
        App->FTodos->List().Reindex(task);
        return task;
    }

    void AddArchivedTask(const QString& title, std::int32_t category)
    {
        // An archived task is written to the archive table only and never enters the loaded list.
        TTodo task;
        task.Title = title;
        task.CatID = category;
        App->FTodos->DbInsert(task, Archive, true);
    }

    AppFolders Folders;
    FakeAppHost Host;
    FakeAppServices Services;
    std::unique_ptr<TTodoAppHandler> App;
    TCommonModule Images;
    MessageRecorder Messages;
    std::vector<QString> Errors;
};

TEST_F(LookupListDialog, OpensOnTheFirstItemAfterUnknownWithEveryPicture)
{
    const auto priorities = Show(TLookupKind::Priority);
    EXPECT_EQ(priorities->windowTitle(), QStringLiteral("Edit Priorities"));
    // The list opens on row 1, the first item after "-- unknown --", so Edit and MoveDown are
    // enabled but not MoveUp.
    EXPECT_EQ(Entries(*priorities), QStringLiteral("-- unknown --, *Low, Medium, High, Urgent"));
    EXPECT_EQ(Commands(*priorities), QStringLiteral("Edit MoveDown"));
    EXPECT_TRUE(Button(*priorities, "CmdAdd").isEnabled());
    EXPECT_EQ(priorities->focusWidget(), &List(*priorities));
    ExpectEntriesFollowTheHandler(*priorities, *App->Priorities);

    const auto categories = Show(TLookupKind::Category);
    EXPECT_EQ(categories->windowTitle(), QStringLiteral("Edit Categories"));
    // With only the unknown item present it stays current and every command but Add is disabled.
    EXPECT_EQ(Entries(*categories), QStringLiteral("*-- unknown --"));
    EXPECT_EQ(Commands(*categories), QString());
    EXPECT_TRUE(Button(*categories, "CmdAdd").isEnabled());

    const auto status = Show(TLookupKind::Status);
    EXPECT_EQ(status->windowTitle(), QStringLiteral("Edit Status"));
    ExpectEntriesFollowTheHandler(*status, *App->Status);
}

TEST_F(LookupListDialog, CommandsFollowTheCurrentEntryByMouseAndKeyboard)
{
    // "Someday" is added after the built-ins, as row 5.
    App->Priorities->Add(QStringLiteral("Someday"), 33);
    const auto dialog = Show(TLookupKind::Priority);
    TGlyphListBox& list = List(*dialog);
    struct Case {
        int row;
        const char* commands;
    };
    // "-- unknown --" stays put; the built-in priorities move but stay; only "Someday" can go.
    for (const Case c : {Case{0, ""}, Case{1, "Edit MoveDown"}, Case{2, "Edit MoveUp MoveDown"},
                         Case{4, "Edit MoveUp MoveDown"}, Case{5, "Edit Delete MoveUp"}}) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(c.row, 0)).center());
        EXPECT_EQ(list.currentRow(), c.row);
        EXPECT_EQ(Commands(*dialog), QLatin1String(c.commands)) << "row " << c.row;
    }
    // Home and Down change the current row by keyboard, and the commands follow it just as they do
    // for mouse clicks.
    QTest::keyClick(&list, Qt::Key_Home);
    EXPECT_EQ(Commands(*dialog), QString());
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(Commands(*dialog), QStringLiteral("Edit MoveDown"));
}

// The item dialog's opening state as "title|name|picture entry".
QString Opening(TAddAuxDialog& dialog)
{
    // A new item opens with an empty name, giving for example "Add new Category||0".
    return dialog.windowTitle() + QLatin1Char('|') + Child<QLineEdit>(dialog, "txtCategory").text() +
           QLatin1Char('|') + QString::number(Child<QComboBox>(dialog, "cmbGlyphs").currentIndex());
}

TEST_F(LookupListDialog, AddWritesTheItemAfterTheHighestSortIndexAndMakesItCurrent)
{
    // Errands is given sort index 9 so the test shows that Add continues after the highest sort
    // index (10), not after the item count.
    TAux& errands = App->Categories->Add(QStringLiteral("Errands"), 16);
    errands.SortIndex = 9;
    App->Categories->Update(errands);
    auto dialog = Show(TLookupKind::Category);

    {
        const ModalDriver<TAddAuxDialog> cancelled(AnswerItemDialog(QStringLiteral("Garden"), 5, false));
        Click(*dialog, "CmdAdd");
        ASSERT_TRUE(cancelled.Driven());
    }
    EXPECT_EQ(Entries(*dialog), QStringLiteral("-- unknown --, *Errands"));
    // A cancelled add lists nothing new and does not count as a change.
    EXPECT_FALSE(dialog->Changed());

    QString opening;
    {
        const ModalDriver<TAddAuxDialog> added([&](TAddAuxDialog& d) {
            opening = Opening(d);
            AnswerItemDialog(QStringLiteral("Garden"), 5)(d);
        });
        Click(*dialog, "CmdAdd");
        ASSERT_TRUE(added.Driven());
    }
    EXPECT_EQ(opening, QStringLiteral("Add new Category||0"));
    EXPECT_EQ(Entries(*dialog), QStringLiteral("-- unknown --, Errands, *Garden"));
    EXPECT_EQ(Commands(*dialog), QStringLiteral("Edit Delete MoveUp"));
    EXPECT_TRUE(dialog->Changed());

    // A name longer than the table holds is listed as it is stored.
    {
        // Seventy characters exceed LookupNameLength; the list shows the name as cut when stored.
        const ModalDriver<TAddAuxDialog> added(AnswerItemDialog(QString(70, QChar(u'x')), 0));
        Click(*dialog, "CmdAdd");
        ASSERT_TRUE(added.Driven());
    }
    EXPECT_EQ(List(*dialog).item(3)->text(), QString(LookupNameLength, QChar(u'x')));
    ExpectEntriesFollowTheHandler(*dialog, *App->Categories);
    EXPECT_TRUE(Errors.empty());

    // The dialog is destroyed before StoredCategories restarts the application object it refers
    // to.
    dialog.reset();
    EXPECT_EQ(StoredCategories(), QStringLiteral("-- unknown --:1:0, Errands:9:16, Garden:10:15, ") +
                                      QString(LookupNameLength, QChar(u'x')) + QStringLiteral(":11:0"));
}

TEST_F(LookupListDialog, EditRenamesAndRepicturesTheItemInPlace)
{
    AddCategory(QStringLiteral("Home"), 8);
    AddCategory(QStringLiteral("Work"), 9);
    auto dialog = Show(TLookupKind::Category);

    QString opening;
    {
        const ModalDriver<TAddAuxDialog> edited([&](TAddAuxDialog& d) {
            opening = Opening(d);
            AnswerItemDialog(QStringLiteral("House"), 6)(d);
        });
        Click(*dialog, "CmdEdit");
        ASSERT_TRUE(edited.Driven());
    }
    // Home's picture 8 opens as entry 3; choosing entry 6 stores picture 16.
    EXPECT_EQ(opening, QStringLiteral("Edit Category|Home|3"));
    EXPECT_EQ(Entries(*dialog), QStringLiteral("-- unknown --, *House, Work"));
    ExpectEntriesFollowTheHandler(*dialog, *App->Categories);
    EXPECT_TRUE(dialog->Changed());

    // A double-click edits the entry under the mouse; Cancel keeps it.
    {
        const ModalDriver<TAddAuxDialog> cancelled([&](TAddAuxDialog& d) {
            opening = Opening(d);
            AnswerItemDialog(QStringLiteral("Office"), 7, false)(d);
        });
        DoubleClickRow(*dialog, 2);
        ASSERT_TRUE(cancelled.Driven());
    }
    EXPECT_EQ(opening, QStringLiteral("Edit Category|Work|4"));
    EXPECT_EQ(Entries(*dialog), QStringLiteral("-- unknown --, House, *Work"));

    // "-- unknown --" is never edited.
    {
        const ModalDriver<TAddAuxDialog> none([](TAddAuxDialog& d) { d.reject(); });
        DoubleClickRow(*dialog, 0);
        // Events are processed so any queued opening of the item dialog would happen before the
        // driver is checked.
        QCoreApplication::processEvents();
        EXPECT_FALSE(none.Driven());
    }

    dialog.reset();
    EXPECT_EQ(StoredCategories(), QStringLiteral("-- unknown --:1:0, House:2:16, Work:3:9"));
}

TEST_F(LookupListDialog, MovesReorderTheTableAndSurviveARestart)
{
    AddCategory(QStringLiteral("Home"), 8);
    AddCategory(QStringLiteral("Work"), 9);
    AddCategory(QStringLiteral("Garden"), 15);
    auto dialog = Show(TLookupKind::Category);
    TGlyphListBox& list = List(*dialog);

    list.setCurrentRow(3);
    Click(*dialog, "CmdMoveUp");
    // Each move swaps the current item with its neighbour and keeps it current.
    EXPECT_EQ(Entries(*dialog), QStringLiteral("-- unknown --, Home, *Garden, Work"));
    Click(*dialog, "CmdMoveUp");
    EXPECT_EQ(Entries(*dialog), QStringLiteral("-- unknown --, *Garden, Home, Work"));
    EXPECT_EQ(Commands(*dialog), QStringLiteral("Edit Delete MoveDown")) << "nothing goes above unknown";
    // Moving up from row 1 changes nothing, since the unknown item always stays first.
    Click(*dialog, "CmdMoveUp");
    EXPECT_EQ(Entries(*dialog), QStringLiteral("-- unknown --, *Garden, Home, Work"));

    list.setCurrentRow(2);
    Click(*dialog, "CmdMoveDown");
    EXPECT_EQ(Entries(*dialog), QStringLiteral("-- unknown --, Garden, Work, *Home"));
    EXPECT_EQ(Commands(*dialog), QStringLiteral("Edit Delete MoveUp"));
    ExpectEntriesFollowTheHandler(*dialog, *App->Categories);
    EXPECT_TRUE(dialog->Changed());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    dialog.reset();
    // The stored sort indexes are rewritten to follow the new order, 2 to 4.
    EXPECT_EQ(StoredCategories(), QStringLiteral("-- unknown --:1:0, Garden:2:15, Work:3:9, Home:4:8"));
}

TEST_F(LookupListDialog, DeleteMovesLiveAndArchivedTasksToUnknownAndForgetsTheItem)
{
    AddCategory(QStringLiteral("Home"), 8);
    const std::int32_t work = AddCategory(QStringLiteral("Work"), 9);
    const std::int32_t garden = AddCategory(QStringLiteral("Garden"), 15);
    AddCategory(QStringLiteral("Errands"), 16);
    // The ID must be 4 because the filter lists below name it by number.
    ASSERT_EQ(garden, 4);
    TTodo& weeding = AddTask(QStringLiteral("weed the beds"), garden);
    TTodo& taxes = AddTask(QStringLiteral("file taxes"), work);
    AddArchivedTask(QStringLiteral("plant bulbs"), garden);
    // The recorded message box answers Yes to the delete question.
    Messages.Answers = {QMessageBox::Yes};

    std::int32_t defaultID = garden;
    TCardinalDynArray included{2, 4, 7};
    TCardinalDynArray excluded{4};
    QString afterDelete;
    const ModalDriver<TTdEditAuxDialog> user([&](TTdEditAuxDialog& d) {
        List(d).setCurrentRow(3);
        Click(d, "CmdDelete");
        afterDelete = Entries(d);
        ExpectEntriesFollowTheHandler(d, *App->Categories);
        Click(d, "CmdClose");
    });
    // The execute function returns true because the delete changed the table.
    EXPECT_TRUE(ExecuteTdEditAuxDialog(*App, TLookupKind::Category, defaultID, included, excluded));
    ASSERT_TRUE(user.Driven());
    EXPECT_FALSE(user.CursorWhileUp());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    EXPECT_THAT(Messages.Messages, ElementsAre(QStringLiteral(
                                       "Message|warning|Do you want to delete \"Garden\"? The To-Do items using this "
                                       "Category will be set to the \"unknown\" Category.")));
    EXPECT_EQ(Messages.Buttons.at(0), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(afterDelete, QStringLiteral("-- unknown --, Home, Work, *Errands"));
    // Garden was the default and is replaced by the unknown item's ID 1; it also leaves both
    // filter lists.
    EXPECT_EQ(defaultID, 1);
    EXPECT_THAT(included, ElementsAre(2u, 7u));
    EXPECT_THAT(excluded, IsEmpty());
    // The live task in memory is moved to the unknown item, while the task in another category
    // keeps its own.
    EXPECT_EQ(weeding.CatID, 1);
    EXPECT_EQ(taxes.CatID, work);

    // Both task tables and the lookup table, read back.
    Restart();
    EXPECT_EQ(App->Categories->FindByID(garden), nullptr);
    // Both the live and the archive view are read back from disk, so the archived task's
    // reassignment is checked too.
    for (const bool archived : {false, true}) {
        App->SwitchArchiveView(archived);
        for (const auto& task : App->FTodos->List().Tasks())
            EXPECT_EQ(task->CatID, task->Title == QLatin1String("file taxes") ? work : 1) << task->Title;
    }
}

TEST_F(LookupListDialog, DeleteTakesTheItemOutOfTheFilterListsAndTheDefaultOnly)
{
    for (const char* name : {"Home", "Work", "Garden", "Errands", "Sport", "Music"})
        AddCategory(QLatin1String(name), 0);
    struct Case {
        std::int32_t deleted;
        std::int32_t defaultID;
        TCardinalDynArray included, excluded;
        std::int32_t defaultAfter;
        TCardinalDynArray includedAfter, excludedAfter;
    };
    // IDs follow the order of adding: Home 2, Work 3, Garden 4, Errands 5, Sport 6, Music 7. Only
    // the deleted ID leaves the lists and the default; a default of another item stays, and ID 6
    // appears in no list, so the lists stay as they are.
    const Case cases[] = {
        {4, 4, {2, 4, 7}, {4}, 1, {2, 7}, {}},
        {5, 2, {5}, {}, 2, {}, {}},
        {6, 7, {2, 7}, {7}, 7, {2, 7}, {7}},
    };
    for (const Case& c : cases) {
        Messages.Answers = {QMessageBox::Yes};
        // Each case opens a new dialog on the table left by the case before.
        const auto dialog = Show(TLookupKind::Category, c.defaultID, c.included, c.excluded);
        List(*dialog).setCurrentRow(App->Categories->IndexOfID(c.deleted));
        Click(*dialog, "CmdDelete");
        EXPECT_EQ(App->Categories->FindByID(c.deleted), nullptr) << c.deleted;
        EXPECT_EQ(dialog->DefaultID(), c.defaultAfter) << c.deleted;
        EXPECT_EQ(dialog->IncludedIDs(), c.includedAfter) << c.deleted;
        EXPECT_EQ(dialog->ExcludedIDs(), c.excludedAfter) << c.deleted;
    }
    // Deleting the last entry makes the one before it current.
    Messages.Answers = {QMessageBox::Yes};
    const auto dialog = Show(TLookupKind::Category);
    // After the three cases the table holds the unknown item, Home, Work and Music, so Music is
    // deleted and Work becomes current.
    List(*dialog).setCurrentRow(List(*dialog).count() - 1);
    Click(*dialog, "CmdDelete");
    EXPECT_EQ(Entries(*dialog), QStringLiteral("-- unknown --, Home, *Work"));
}

TEST_F(LookupListDialog, AnswersOtherThanYesAndProtectedItemsDeleteNothing)
{
    const std::int32_t home = AddCategory(QStringLiteral("Home"), 8);
    TTodo& task = AddTask(QStringLiteral("clean up"), home);
    const auto dialog = Show(TLookupKind::Category, home, {std::uint32_t(home)});
    // No and Cancel each ask once and keep the item, the task's category, the default and the
    // filter list.
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Cancel}) {
        Messages.Answers = {answer};
        Click(*dialog, "CmdDelete");
        EXPECT_EQ(Entries(*dialog), QStringLiteral("-- unknown --, *Home"));
        EXPECT_NE(App->Categories->FindByID(home), nullptr);
        EXPECT_EQ(task.CatID, home);
        EXPECT_EQ(dialog->DefaultID(), home);
        EXPECT_EQ(dialog->IncludedIDs(), TCardinalDynArray{std::uint32_t(home)});
        EXPECT_FALSE(dialog->Changed());
    }
    EXPECT_EQ(Messages.Messages.size(), 2u);

    // The built-in priorities and statuses can be moved but never deleted.
    for (const TLookupKind kind : {TLookupKind::Priority, TLookupKind::Status}) {
        const auto builtIns = Show(kind);
        TGlyphListBox& list = List(*builtIns);
        // Delete is clicked on every row of the built-in tables, and no question is asked for any
        // of them.
        for (int row = 0; row < list.count(); ++row) {
            list.setCurrentRow(row);
            Click(*builtIns, "CmdDelete");
        }
        EXPECT_EQ(list.count(), App->LookupHandler(kind).Count());
        EXPECT_EQ(App->LookupHandler(kind).Count(), kind == TLookupKind::Priority ? 5 : 7);
    }
    EXPECT_EQ(Messages.Messages.size(), 2u) << "never asked";
}

TEST_F(LookupListDialog, ClosingWithoutAChangeLeavesTheCallersValues)
{
    AddCategory(QStringLiteral("Home"), 8);
    AddCategory(QStringLiteral("Work"), 9);
    // The dialog is closed by the Close button, by Escape, by the close box, and once after a
    // move.
    const std::pair<const char*, std::function<void(TTdEditAuxDialog&)>> closes[] = {
        {"Close", [](TTdEditAuxDialog& d) { Click(d, "CmdClose"); }},
        {"Escape", [](TTdEditAuxDialog& d) { QTest::keyClick(&List(d), Qt::Key_Escape); }},
        {"close box", [](TTdEditAuxDialog& d) { d.close(); }},
        {"a move, then Close",
         [](TTdEditAuxDialog& d) {
             Click(d, "CmdMoveDown");
             Click(d, "CmdClose");
         }},
    };
    for (const auto& [name, close] : closes) {
        std::int32_t defaultID = 3;
        TCardinalDynArray included{2, 3};
        TCardinalDynArray excluded{3};
        const ModalDriver<TTdEditAuxDialog> user(close);
        const bool changed = ExecuteTdEditAuxDialog(*App, TLookupKind::Category, defaultID, included, excluded);
        ASSERT_TRUE(user.Driven()) << name;
        // Only the move counts as a change; in no case is the caller's default or filter list
        // altered.
        EXPECT_EQ(changed, std::string(name) == "a move, then Close") << name;
        EXPECT_EQ(defaultID, 3) << name;
        EXPECT_EQ(included, (TCardinalDynArray{2, 3})) << name;
        EXPECT_EQ(excluded, TCardinalDynArray{3}) << name;
    }
}

TEST_F(LookupListDialog, AFailedWriteReachesTheErrorHandlerAndChangesNothing)
{
    AddCategory(QStringLiteral("Home"), 8);
    const std::int32_t work = AddCategory(QStringLiteral("Work"), 9);
    const auto dialog = Show(TLookupKind::Category);
    List(*dialog).setCurrentRow(2);
    // Dropping the table makes every later write fail.
    App->FNexusDb->Exec(QStringLiteral("DROP TABLE Categories"));

    {
        const ModalDriver<TAddAuxDialog> added(AnswerItemDialog(QStringLiteral("Garden"), 5));
        Click(*dialog, "CmdAdd");
        ASSERT_TRUE(added.Driven());
    }
    Click(*dialog, "CmdMoveUp");
    {
        const ModalDriver<TAddAuxDialog> edited(AnswerItemDialog(QStringLiteral("Office"), 7));
        Click(*dialog, "CmdEdit");
        ASSERT_TRUE(edited.Driven());
    }
    Messages.Answers = {QMessageBox::Yes};
    Click(*dialog, "CmdDelete");

    // Each of the four failed commands reports once, and the list, the handler and Changed stay as
    // they were before.
    EXPECT_EQ(Errors.size(), 4u) << "add, move, edit and delete";
    EXPECT_EQ(Entries(*dialog), QStringLiteral("-- unknown --, Home, *Work"));
    ExpectEntriesFollowTheHandler(*dialog, *App->Categories);
    EXPECT_EQ(App->Categories->FindByID(work)->Name, QStringLiteral("Work"));
    EXPECT_FALSE(dialog->Changed());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Without an error handler the error is shown in a box.
    TTdEditAuxDialog bare(*App, TLookupKind::Category, 1, {}, {});
    bare.show();
    List(bare).setCurrentRow(2);
    Click(bare, "CmdMoveUp");
    ASSERT_FALSE(Messages.Messages.empty());
    EXPECT_TRUE(Messages.Messages.back().startsWith(QLatin1String("Application Error|error|")))
        << Messages.Messages.back();
}

TEST_F(LookupListDialog, HelpOpensContextSevenByButtonAndKey)
{
    HelpRecorder help;
    // The type editor also opens help context 7.
    const auto dialog = Show(TLookupKind::Type);
    Click(*dialog, "CmdHelp");
    QTest::keyClick(&List(*dialog), Qt::Key_F1);
    EXPECT_EQ(help.Contexts, (std::vector<int>{7, 7}));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(LookupListDialog, IsAFixedWindowWithItsControlsInPlaceAndWhole)
{
    for (const auto& [name, image] : {std::pair{"Home", 8}, {"Work", 9}, {"Garden", 32}, {"Travel", 23}})
        AddCategory(QLatin1String(name), std::uint16_t(image));
    const auto dialog = Show(TLookupKind::Category);
    EXPECT_EQ(dialog->size(), QSize(367, 368));
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // The list box has a fixed position and size inside the fixed 367 by 368 window.
    EXPECT_EQ(List(*dialog).geometry(), QRect(16, 40, 249, 280));
    EXPECT_EQ(Child<QLabel>(*dialog, "lblHeader").text(), QStringLiteral("Select an item:"));
    EXPECT_EQ(Child<QLabel>(*dialog, "lblHeader").pos(), QPoint(16, 21));

    struct Control {
        const char* name;
        QPoint topLeft;
        const char* caption;
        const char* hint;
        bool glyph;
    };
    // The move buttons show only a picture and no caption; Edit, Close and Help show only a
    // caption.
    const Control controls[] = {
        {"CmdAdd", {282, 52}, "&Add", "Click here to add a new item", true},
        {"CmdEdit", {282, 82}, "&Edit", "Click here to edit the selected item", false},
        {"CmdDelete", {282, 112}, "&Delete", "Click here to delete the selected item", true},
        {"CmdMoveUp", {282, 142}, "", "Click here to move the selected item up", true},
        {"CmdMoveDown", {282, 175}, "", "Click here to move the selected item down", true},
        {"CmdClose", {16, 327}, "&Close", "", false},
        {"CmdHelp", {88, 327}, "&Help", "", false},
    };
    for (const Control& c : controls) {
        const QPushButton& button = Button(*dialog, c.name);
        EXPECT_EQ(button.pos(), c.topLeft) << c.name;
        EXPECT_EQ(button.text(), QLatin1String(c.caption)) << c.name;
        EXPECT_EQ(button.toolTip(), QLatin1String(c.hint)) << c.name;
        EXPECT_EQ(!button.icon().isNull(), c.glyph) << c.name;
        // No button is the default, so Return in the list presses no button.
        EXPECT_FALSE(button.isDefault()) << c.name;
        EXPECT_LE(button.geometry().right(), dialog->width()) << c.name;
    }
    // The list comes last in the tab order, after all seven buttons.
    EXPECT_EQ(TabOrder(Button(*dialog, "CmdAdd")),
              QStringLiteral("CmdAdd CmdEdit CmdDelete CmdMoveUp CmdMoveDown CmdClose CmdHelp FGlyphList"));

    EXPECT_THAT(LayoutFaults::Of(*dialog), testing::IsEmpty());
}

} // namespace

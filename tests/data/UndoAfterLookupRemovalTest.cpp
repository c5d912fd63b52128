// A deleted task brought back by undo after a lookup item it used was
// removed: it comes back with the "-- unknown --" item, as the listed tasks
// moved to it.
#include "data/LookupKind.h"
#include "data/TodoAppHandler.h"
#include "tests/data/AppHandlerTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(UndoAfterLookupRemoval, TheTaskComesBackWithTheUnknownItemOfEveryKind)
{
    // The table gives each lookup kind a name for the trace, so a failure reports which of the
    // five kinds broke.
    const struct {
        const char* Name;
        TLookupKind Kind;
    } cases[] = {
        {"category", TLookupKind::Category}, {"resource", TLookupKind::Resource}, {"type", TLookupKind::Type},
        {"priority", TLookupKind::Priority}, {"status", TLookupKind::Status},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each pass builds its own folders, host, services and app, so the item removed for one
        // kind is gone before the next kind starts.
        AppFolders folders;
        FakeAppHost host;
        host.Program = folders.Program();
        FakeAppServices services;
        const std::unique_ptr<TTodoAppHandler> app = TTodoAppHandler::Create(host, services.Services());
        TTodoHandler& todos = *app->FTodos;
        const int kind = static_cast<int>(c.Kind);
        // The new item's ID is used twice: the task points at it, and it is the item deleted
        // below.
        const std::int32_t item = app->LookupHandler(c.Kind).Add(QStringLiteral("Leaving"), 0).ID;

        TTodo& task = *todos.NewTodo();
        task.Title = QStringLiteral("Deleted first");
        // Only the field that matches this pass's kind is set, so the removal below touches
        // exactly the one reference under test.
        switch (c.Kind) {
        case TLookupKind::Category: task.CatID = item; break;
        case TLookupKind::Resource: task.ResID = item; break;
        case TLookupKind::Type: task.TypID = item; break;
        case TLookupKind::Priority: task.PriorityID = item; break;
        case TLookupKind::Status: task.StatusID = item; break;
        }
        // The task is stored in the live table before it is deleted. Its ID is read only after the
        // insert, and that ID finds the row again at the end.
        todos.DbInsert(task, QLatin1String(TodoTable::Live), true);
        const std::int32_t id = task.ID;
        todos.DeleteTask(task);
        // The item is removed while the task sits only on the undo stack. This is the case the
        // test covers.
        ASSERT_TRUE(app->DeleteLookupItem(c.Kind, item));

        const TTodo* const restored = todos.PopUndo();
        ASSERT_NE(restored, nullptr);
        EXPECT_EQ(LookupFieldOfKind(*restored, kind), UnknownLookupID);
        // A second handler on the same database loads every row from storage. The check therefore
        // sees what undo wrote, not just the object that PopUndo returned.
        TTodoHandler stored(*app->FNexusDb);
        stored.LoadAll();
        const TTodo* const row = stored.List().FindByID(id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(LookupFieldOfKind(*row, kind), UnknownLookupID);
    }
}

} // namespace

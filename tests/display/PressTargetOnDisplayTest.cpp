// A press acts on the task that was under the pointer when the button went
// down, whatever the press itself stores: a title being edited or notes
// being typed whose new text sorts the rows anew. The rows stay as the user
// saw them until the button is up, and every mouse road takes its task from
// the press.

#include "library/ui/ShellOpen.h"
#include "tests/display/MainFormOnDisplay.h"
#include "tests/support/EditorTitleCatcher.h"
#include "tests/support/QStringPrinter.h"

#include <QFile>

#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace {

const QString Alpha = QStringLiteral("Alpha task");
const QString Bravo = QStringLiteral("Bravo task");
const QString Golf = QStringLiteral("Golf task");
// Typed for Alpha: both sort it below every other row of its page.
const QString TypedTitle = QStringLiteral("Zulu task");
const QString TypedNotes = QStringLiteral("zulu notes");

// What the user sees of a task, as the database holds it.
using TTaskState = std::tuple<QString, QString, std::int32_t, std::int32_t, std::int32_t, bool, TDateTime>;

class PressTargetOnDisplayTest : public MainFormOnDisplayTest {
protected:
    // A desktop whose double-click time leaves a slow build room for the
    // work one event does before the next comes.
    PressTargetOnDisplayTest() { QApplication::setDoubleClickInterval(1000); }
    ~PressTargetOnDisplayTest() override
    {
        QApplication::setDoubleClickInterval(m_doubleClickInterval);
        ShellOpenPlatform::setUrlOpener({});
    }

    // Open tasks of the Home category beside the fixture's, each with notes
    // that sort it as its title does and a link to a file of its own.
    static void InsertLetterTasks()
    {
        TNexusDbHandler db(DocumentsFolder);
        TTodoHandler todos(db);
        todos.LoadAll();
        const QString charlie = QStringLiteral("Charlie task");
        const QString delta = QStringLiteral("Delta task");
        for (const QString& title : {Alpha, Bravo, charlie, delta, Golf}) {
            TTodo* const task = todos.NewTodo();
            task->Title = title;
            task->Notes = title.section(u' ', 0, 0).toLower() + QStringLiteral(" notes");
            task->Association = LinkOf(title);
            QFile link(task->Association);
            link.open(QIODevice::WriteOnly);
            task->CatID = FixtureID::Home;
            task->StatusID = TodoStatus::Open;
            task->Created = task->Changed = Clock::Now() - 10.0;
            task->SortIndex = todos.List().Count();
            todos.DbInsert(*task, QLatin1String(TodoTable::Live), true);
        }
    }
    static QString LinkOf(const QString& title)
    {
        return DocumentsFolder + title.section(u' ', 0, 0) + QStringLiteral(".txt");
    }

    // The Home page of the category grouping, sorted by titles or by notes.
    void Start(int sortColumn)
    {
        StartShown(
            [sortColumn](TTdAppOptions& o) {
                o.QuickFilterMode = GroupMode::Category;
                o.ExtraAllTab = false;
                o.HideZeroTabs = false;
                o.ViewTemplates = false;
                o.SortElement1 = static_cast<std::int8_t>(sortColumn);
                o.SortAsc1 = true;
                o.ConfirmDelete = true;
                o.DisplayDone = o.DisplayDTDue = o.DisplayFlagged = o.DisplayImageAssociation = true;
            },
            false, InsertLetterTasks);
        const int home = TabOf(FixtureID::Home);
        ASSERT_GE(home, 0);
        Form->Tabs()->setCurrentIndex(home);
        ASSERT_TRUE(Cell(Bravo, TodoColumn::Title).isValid());
    }

    std::map<std::int32_t, TTaskState> StoredStates() const
    {
        std::map<std::int32_t, TTaskState> states;
        const std::unique_ptr<TTodoHandler> todos = StoredTasks();
        for (const auto& todo : todos->List().Tasks())
            states[todo->ID] = {todo->Title,    todo->Notes.toString(), todo->ParentID, todo->CatID,
                                todo->StatusID, todo->RedFlag,          todo->Changed};
        return states;
    }

private:
    const int m_doubleClickInterval = QApplication::doubleClickInterval();
};

// A mouse road to Bravo's row, and what it does to Bravo.
struct TRoad {
    const char* Name;
    std::function<void()> Press;
    // The title the task editor shows, when the road opens it.
    std::optional<QString> EditorTitle;
    std::function<void(const TTodo* bravo)> ExpectOnBravo;
    // A task besides Bravo that the road may change.
    QString AlsoChanged = {};
};

} // namespace

TEST_F(PressTargetOnDisplayTest, APressActsOnTheTaskUnderThePointerWhenTheButtonWentDown)
{
    std::vector<QString> questions;
    const TScopedMessageBoxFunction yes([&](const TMessageRequest& request) {
        questions.push_back(request.Text);
        return QMessageBox::Yes;
    });
    std::vector<QUrl> opened;
    ShellOpenPlatform::setUrlOpener([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    std::int32_t golfID = 0;
    const auto unchangedBravo = [](const TTodo* bravo) {
        ASSERT_NE(bravo, nullptr);
        EXPECT_FALSE(bravo->RedFlag);
        EXPECT_EQ(bravo->StatusID, TodoStatus::Open);
    };
    const std::vector<TRoad> roads = {
        {"double click on the red flag cell", [&] { DoubleClickAt(CellCenter(Bravo, TodoColumn::RedFlag)); },
         std::nullopt,
         [](const TTodo* bravo) {
             ASSERT_NE(bravo, nullptr);
             EXPECT_TRUE(bravo->RedFlag);
         }},
        {"double click on the due cell", [&] { DoubleClickAt(CellCenter(Bravo, TodoColumn::Due)); }, Bravo,
         unchangedBravo},
        {"double click on the title cell", [&] { DoubleClickAt(CellCenter(Bravo, TodoColumn::Title)); }, Bravo,
         unchangedBravo},
        {"double click on the link cell", [&] { DoubleClickAt(CellCenter(Bravo, TodoColumn::Link)); }, std::nullopt,
         [&](const TTodo* bravo) {
             unchangedBravo(bravo);
             ASSERT_EQ(opened.size(), 1u);
             EXPECT_EQ(opened.front(), QUrl::fromLocalFile(LinkOf(Bravo)));
         }},
        {"double click on the done box", [&] { DoubleClickAt(DoneBoxCenter(Bravo)); }, std::nullopt,
         [](const TTodo* bravo) {
             ASSERT_NE(bravo, nullptr);
             EXPECT_EQ(bravo->StatusID, TodoStatus::OK);
         }},
        {"drag with Ctrl onto a row",
         [&] {
             DragOnRows(CellCenter(Bravo, TodoColumn::Due), CellCenter(Golf, TodoColumn::Due), Qt::ControlModifier);
         },
         std::nullopt,
         [&](const TTodo* bravo) {
             ASSERT_NE(bravo, nullptr);
             EXPECT_EQ(bravo->ParentID, golfID);
         },
         Golf},
        {"drag with Ctrl onto a tab page",
         [&] { DragOnRows(CellCenter(Bravo, TodoColumn::Due), TabCenter(FixtureID::Work), Qt::ControlModifier); },
         std::nullopt,
         [](const TTodo* bravo) {
             ASSERT_NE(bravo, nullptr);
             EXPECT_EQ(bravo->CatID, FixtureID::Work);
         }},
        {"drag without Ctrl onto a row",
         [&] { DragOnRows(CellCenter(Bravo, TodoColumn::Due), CellCenter(Golf, TodoColumn::Due), {}); },
         std::nullopt, unchangedBravo},
        {"right click and Delete Task from the context menu",
         [&] {
             const QPoint at = CellCenter(Bravo, TodoColumn::Due);
             QTest::mousePress(Tree().viewport(), Qt::RightButton, {}, at);
             QTest::qWait(20);
             QTest::mouseRelease(Tree().viewport(), Qt::RightButton, {}, at);
             QTest::qWait(20);
             QContextMenuEvent request(QContextMenuEvent::Mouse, at, Tree().viewport()->mapToGlobal(at));
             QApplication::sendEvent(Tree().viewport(), &request);
             QMenu* const menu = OpenPopup();
             ASSERT_NE(menu, nullptr);
             QTest::qWait(20);
             ClickMenuItem(*menu, Action("acDeleteTodo"));
         },
         std::nullopt,
         [&](const TTodo* bravo) {
             EXPECT_EQ(bravo, nullptr);
             ASSERT_EQ(questions.size(), 1u);
             EXPECT_TRUE(questions.front().contains(Bravo)) << questions.front().toStdString();
         }},
    };
    for (const TTyping typing : {TTyping::Title, TTyping::Notes}) {
        for (const TRoad& road : roads) {
            SCOPED_TRACE(std::string(NameOf(typing)) + ", " + road.Name);
            questions.clear();
            opened.clear();
            Start(typing == TTyping::Title ? TodoColumn::Title : TodoColumn::Notes);
            const std::int32_t alphaID = Task(Alpha)->ID;
            const std::int32_t bravoID = Task(Bravo)->ID;
            golfID = Task(Golf)->ID;
            const std::int32_t alsoID = road.AlsoChanged.isEmpty() ? 0 : Task(road.AlsoChanged)->ID;
            const auto before = StoredStates();

            if (typing == TTyping::Title) {
                StartTyping(Alpha, TTyping::Title, TypedTitle);
            } else {
                Form->FocusTodoByID(Task(Alpha));
                QTest::mouseClick(Notes().viewport(), Qt::LeftButton, {}, QPoint(5, 5));
                ASSERT_TRUE(Notes().hasFocus());
                QTest::keyClick(&Notes(), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(&Notes(), TypedNotes);
            }
            // The rows as the user sees them while typing: Bravo is where it was.
            ASSERT_TRUE(Cell(Bravo, TodoColumn::Title).isValid());

            const std::optional<QString> editorTitle = TitleInEditorOpenedBy(road.Press);
            WaitPastDoubleClick();

            EXPECT_EQ(editorTitle, road.EditorTitle);
            const auto after = StoredStates();
            const auto bravo = after.find(bravoID);
            if (bravo == after.end()) {
                road.ExpectOnBravo(nullptr);
            } else {
                const std::unique_ptr<TTodo> stored = Stored(bravoID);
                road.ExpectOnBravo(stored.get());
                EXPECT_EQ(std::get<0>(bravo->second), Bravo);
            }
            // The typing reached the task it was typed for, and nothing else changed.
            const std::unique_ptr<TTodo> alpha = Stored(alphaID);
            if (typing == TTyping::Title) {
                EXPECT_EQ(alpha->Title, TypedTitle);
            } else {
                EXPECT_EQ(alpha->Notes.toString(), TypedNotes);
            }
            EXPECT_EQ(alpha->RedFlag, false);
            EXPECT_EQ(alpha->ParentID, 0);
            EXPECT_EQ(alpha->CatID, FixtureID::Home);
            for (const auto& [id, state] : before) {
                if (id == alphaID || id == bravoID || id == alsoID)
                    continue;
                SCOPED_TRACE(std::get<0>(state).toStdString());
                ASSERT_TRUE(after.count(id));
                EXPECT_EQ(after.at(id), state);
            }
            Form.reset();
        }
    }
}

#include "library/ui/ShellOpen.h"
#include "tests/mainwindow/StartedMainForm.h"
#include "tests/support/QStringPrinter.h"

#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

class MainFormMouseTest : public StartedMainFormTest {
protected:
    MainFormMouseTest()
    {
        ShellOpenPlatform::setUrlOpener([this](const QUrl& url) {
            Opened.push_back(url);
            return true;
        });
        ShellOpenPlatform::setBeeper([] {});
    }
    ~MainFormMouseTest() override
    {
        ShellOpenPlatform::setUrlOpener({});
        ShellOpenPlatform::setBeeper({});
    }

    // Starts with every flag column and the link column shown; the add and
    // edit commands are enabled so their triggers can be seen.
    void Start(const std::function<void(TTdAppOptions&)>& change = {})
    {
        StartShown([&](TTdAppOptions& o) {
            o.DisplayFlagged = o.DisplayGreenFlag = o.DisplayBlueFlag = o.DisplayImageAssociation = true;
            if (change)
                change(o);
        });
        Action("acEditTodo")->setEnabled(true);
        Action("acAddTodo")->setEnabled(true);
    }

    // Press, release, the double click and its release, as the desktop sends them.
    void DoubleClick(QPoint at)
    {
        QWidget* const viewport = Tree().viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
        QTest::qWait(20);
    }
    void DoubleClick(const QString& title, int column)
    {
        const QModelIndex cell = Cell(title, column);
        ASSERT_TRUE(cell.isValid());
        Tree().scrollTo(cell);
        DoubleClick(Tree().visualRect(cell).center());
    }
    QPoint BelowTheRows() const { return {Tree().viewport()->width() / 2, Tree().viewport()->height() - 4}; }

    std::vector<QUrl> Opened;
};

} // namespace

TEST_F(MainFormMouseTest, ADoubleClickTogglesAFlagOpensTheLinkOrRunsTheEditOrAddCommand)
{
    Start();
    const ModalDialogAnswerer answerer;
    QSignalSpy edits(Action("acEditTodo"), &QAction::triggered);
    // Every task editor that opened and was not for an edit was for an add.
    const auto adds = [&] { return answerer.Rejected() - static_cast<int>(edits.count()); };
    TTodo* const milk = Task(QStringLiteral("Buy milk"));
    TTodo* const figures = Task(QStringLiteral("Collect figures"));
    TTodo* const report = Task(QStringLiteral("Write report"));
    const TDateTime untouched = milk->Changed;

    DoubleClick(milk->Title, TodoColumn::GreenFlag);
    EXPECT_TRUE(milk->GreenFlag);
    EXPECT_EQ(milk->Changed, Clock::Now());
    DoubleClick(figures->Title, TodoColumn::RedFlag);
    EXPECT_FALSE(figures->RedFlag);
    DoubleClick(milk->Title, TodoColumn::BlueFlag);
    EXPECT_TRUE(milk->BlueFlag);
    EXPECT_EQ(answerer.Rejected(), 0);

    // A link opens; no link, nothing. Only a file that exists reaches the desktop.
    QTemporaryDir reports;
    const QString q4 = reports.filePath(QStringLiteral("q4.pdf"));
    ASSERT_TRUE(QFile(q4).open(QIODevice::WriteOnly));
    report->Association = q4;
    DoubleClick(milk->Title, TodoColumn::Link);
    DoubleClick(report->Title, TodoColumn::Link);
    EXPECT_THAT(Opened, ElementsAre(QUrl::fromLocalFile(q4)));

    // Any other cell edits the task of the row clicked; below the rows adds one.
    DoubleClick(report->Title, TodoColumn::Title);
    EXPECT_EQ(edits.count(), 1);
    EXPECT_EQ(Tree().FirstSelectedTodo(), report);
    DoubleClick(milk->Title, TodoColumn::Category);
    EXPECT_EQ(edits.count(), 2);
    DoubleClick(BelowTheRows());
    EXPECT_EQ(adds(), 1);
    EXPECT_EQ(edits.count(), 2);

    // Other buttons do nothing on a double click.
    const QPoint green = Tree().visualRect(Cell(milk->Title, TodoColumn::GreenFlag)).center();
    for (const Qt::MouseButton button : {Qt::MiddleButton, Qt::RightButton}) {
        QTest::mouseDClick(Tree().viewport(), button, {}, green);
        QTest::mouseRelease(Tree().viewport(), button, {}, green);
    }
    QTest::qWait(20);
    EXPECT_TRUE(milk->GreenFlag);

    // In the archive view a flag stays as it is.
    Action("acViewArchived")->setChecked(true);
    DoubleClick(milk->Title, TodoColumn::GreenFlag);
    EXPECT_TRUE(milk->GreenFlag);
    Action("acViewArchived")->setChecked(false);

    const std::int32_t milkID = milk->ID;
    const std::int32_t figuresID = figures->ID;
    const std::unique_ptr<TTodo> storedMilk = StoredTask(milkID);
    EXPECT_TRUE(storedMilk->GreenFlag);
    EXPECT_TRUE(storedMilk->BlueFlag);
    EXPECT_NE(storedMilk->Changed, untouched);
    EXPECT_FALSE(StoredTask(figuresID)->RedFlag);
}

TEST_F(MainFormMouseTest, AFlagTheFilterAsksForTakesTheRowAwayWhenCleared)
{
    Start([](TTdAppOptions& o) {
        o.FilterOn = true;
        o.FilterFlagMode = TdFilterMode::Set; // only "Collect figures" has the red flag
    });
    // Its parent is hidden with it otherwise; the view of a child alone.
    TTodo* const figures = Task(QStringLiteral("Collect figures"));
    figures->ParentID = 0;
    Form->BuildTabs();
    Tree().SelectTodo(figures);
    ASSERT_TRUE(Tree().IsShown(Cell(figures->Title, 0)));

    DoubleClick(figures->Title, TodoColumn::RedFlag);

    EXPECT_FALSE(figures->RedFlag);
    EXPECT_FALSE(Tree().IsShown(Cell(figures->Title, 0)));
    EXPECT_EQ(Tree().FirstSelectedTodo(), nullptr);
    EXPECT_EQ(Notes().toPlainText(), QString());
    EXPECT_EQ(Form->StatusText(1), QStringLiteral("Tasks: 0/4"));
}

TEST_F(MainFormMouseTest, AFlagThatCannotBeStoredIsReportedAndStaysAsItWas)
{
    Start();
    TTodo* const milk = Task(QStringLiteral("Buy milk"));
    // A link longer than its column is refused by the write.
    milk->Association = QString(300, QLatin1Char('x'));

    DoubleClick(milk->Title, TodoColumn::GreenFlag);

    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, QStringLiteral("Application Error"));
    EXPECT_FALSE(milk->GreenFlag);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainFormMouseTest, EnterEditsTheFocusedTaskUnlessATitleIsBeingEdited)
{
    Start();
    const ModalDialogAnswerer answerer; // the task editor opens on Enter
    QSignalSpy edits(Action("acEditTodo"), &QAction::triggered);
    Tree().SelectTodo(Task(QStringLiteral("Call plumber")));
    QTest::keyClick(&Tree(), Qt::Key_Return);
    // The editor was open in between: the window and its tree take the focus back.
    QApplication::setActiveWindow(Tree().window());
    Tree().setFocus();
    Tree().SelectTodo(Task(QStringLiteral("Call plumber")));
    QTest::keyClick(&Tree(), Qt::Key_Enter);
    EXPECT_EQ(edits.count(), 2);

    // The title editor takes its own Enter.
    Model().SetTitleEditable(true);
    const QModelIndex title = Cell(QStringLiteral("Call plumber"), TodoColumn::Title);
    Tree().setCurrentIndex(title);
    Tree().edit(title);
    auto* const editor = Tree().viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(edits.count(), 2);
}

TEST_F(MainFormMouseTest, TheHotRowFollowsThePointerAndGoesWithARebuild)
{
    Start();
    const QRect plumber = Tree().visualRect(Cell(QStringLiteral("Call plumber"), TodoColumn::Title));
    QMouseEvent move(QEvent::MouseMove, plumber.center(), Tree().viewport()->mapToGlobal(plumber.center()),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Tree().viewport(), &move);
    EXPECT_EQ(Tree().HotTodo(), Task(QStringLiteral("Call plumber")));

    Form->BuildTabs();
    EXPECT_EQ(Tree().HotTodo(), nullptr);
}

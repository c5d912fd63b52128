/*
 * Tests that the main window's look follows the application options. Each case starts from the
 * options the application held at start, changes some of them, hands them to the window the way
 * the options dialog does on OK, and then checks the toolbar, splitter, notes pane, column header,
 * menus or tab pages. Helpers read the toolbar's widget names, the splitter shares and the header
 * captions, and draw the header into an image so that header styles can be compared pixel by
 * pixel.
 */
#include "mainwindow/TaskTabBar.h"
#include "tests/mainwindow/StartedMainForm.h"
#include "tests/support/QStringPrinter.h"

#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

class MainFormOptionsTest : public StartedMainFormTest {
protected:
    QToolBar& ToolBar() const { return *Form->findChild<QToolBar*>(QStringLiteral("ToolBar")); }
    QHeaderView& Header() const { return *Tree().header(); }

    std::vector<QString> ToolButtons() const
    {
        std::vector<QString> names;
        // The names come from the widgets the toolbar made for its actions, not from the actions
        // themselves.
        for (QAction* const action : ToolBar().actions())
            names.push_back(ToolBar().widgetForAction(action)->objectName());
        return names;
    }
    QToolButton& FirstToolButton() const
    {
        return *qobject_cast<QToolButton*>(ToolBar().widgetForAction(ToolBar().actions().first()));
    }
    // The tree's share of the splitter in percent.
    int TreePercent() const
    {
        const QList<int> sizes = Form->findChild<QSplitter*>(QStringLiteral("RzSplitter"))->sizes();
        // For example, sizes of 650 and 350 give round(65.0), which is 65.
        return qRound(100.0 * sizes[0] / (sizes[0] + sizes[1]));
    }
    QString Caption(int column) const { return Model().headerData(column, Qt::Horizontal).toString(); }
    std::vector<QString> TabCaptions() const
    {
        std::vector<QString> captions;
        for (int i = 0; i < Form->Tabs()->count(); ++i)
            captions.push_back(Form->Tabs()->tabText(i));
        return captions;
    }

    // Hands the window the options as the options dialog does on OK.
    void Apply(const TTdAppOptions& options)
    {
        // The order follows the dialog: the options are stored, the window applies them, and the
        // tabs are rebuilt. The wait then lets queued events run, so sizes and visibility are
        // settled before the checks.
        Form->TodoApp()->SetOptions(options);
        Form->ApplyOptions();
        Form->BuildTabs();
        QTest::qWait(20);
    }

    // The column header drawn into an image.
    QImage HeaderImage() const
    {
        QImage image(Header().size(), QImage::Format_ARGB32);
        // The white fill makes areas the header leaves unpainted equal in every image, so only
        // painted differences count.
        image.fill(Qt::white);
        Header().render(&image);
        return image;
    }
};

} // namespace

TEST_F(MainFormOptionsTest, TheWindowFollowsTheOptions)
{
    StartShown();
    TTdAppOptions defaults;
    // Every case copies these defaults, so the changes made by one case do not carry into the
    // next.
    Form->TodoApp()->GetOptions(defaults);

    struct Case {
        const char* Name;
        std::function<void(TTdAppOptions&)> Set;
        std::function<void()> Check;
    };
    const Case cases[] = {
        {"the default toolbar with captions", {},
         [&] {
             EXPECT_THAT(ToolButtons(), ElementsAre("btnAddTodo", "btnDeleteTask", "btnPrint", "btnSort",
                                                    "btnToggleFilter", "btnEditOptions"));
             EXPECT_TRUE(ToolBar().isVisible());
             // With captions under the icons the bar is 46 pixels high; without them it is 36, and
             // each button is 10 pixels smaller in height.
             EXPECT_EQ(ToolBar().height(), 46);
             EXPECT_EQ(FirstToolButton().size(), QSize(71, 44));
             EXPECT_EQ(FirstToolButton().toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
             // No underlined letter: Alt with a letter opens the menus.
             EXPECT_EQ(FirstToolButton().text(), QStringLiteral("Add Task..."));
             EXPECT_TRUE(FirstToolButton().autoRaise());
         }},
        {"buttons in slot order, a code listed twice at its later slot",
         [](TTdAppOptions& o) { o.ToolBarButtons = {9, 12, 0, 9, 18, 8}; },
         [&] { EXPECT_THAT(ToolButtons(), ElementsAre("btnByNone", "btnFind", "btnExit")); }},
        {"all slots empty", [](TTdAppOptions& o) { o.ToolBarButtons = {}; },
         [&] {
             EXPECT_TRUE(ToolButtons().empty());
             EXPECT_TRUE(ToolBar().isVisible());
         }},
        {"no captions, raised buttons",
         [](TTdAppOptions& o) {
             o.ButtonText = false;
             o.FlatButtons = false;
         },
         [&] {
             EXPECT_EQ(ToolBar().height(), 36);
             EXPECT_EQ(FirstToolButton().size(), QSize(61, 34));
             EXPECT_EQ(FirstToolButton().toolButtonStyle(), Qt::ToolButtonIconOnly);
             EXPECT_FALSE(FirstToolButton().autoRaise());
         }},
        {"no toolbar", [](TTdAppOptions& o) { o.ShowToolbar = false; },
         [&] { EXPECT_FALSE(ToolBar().isVisible()); }},
        {"the notes pane with the full share asked for",
         [](TTdAppOptions& o) { o.SplitterPercent = 100; },
         [&] {
             EXPECT_TRUE(Notes().isVisible());
             // A request for the whole share leaves the tree at about 80 percent, so the notes
             // pane still shows.
             EXPECT_NEAR(TreePercent(), 80, 1);
         }},
        {"the notes pane at 65 percent", [](TTdAppOptions& o) { o.SplitterPercent = 65; },
         [&] { EXPECT_NEAR(TreePercent(), 65, 1); }},
        {"notes switched off hide the pane", [](TTdAppOptions& o) { o.UseNotes = false; },
         [&] {
             EXPECT_FALSE(Notes().isVisible());
             // With notes switched off the splitter gives the tree its whole height.
             EXPECT_EQ(TreePercent(), 100);
         }},
        {"the notes pane's colour and font",
         [](TTdAppOptions& o) {
             // In these colour values red is the low byte, so 0x00FFFF is yellow and 0x0000FF is
             // red.
             o.NotesBkColor = 0x00FFFF; // yellow
             o.NotesFont = {QStringLiteral("DejaVu Serif"), 12, true, false, false, false, 0x0000FF};
         },
         [&] {
             EXPECT_EQ(Notes().palette().color(QPalette::Base), QColor(Qt::yellow));
             EXPECT_EQ(Notes().palette().color(QPalette::Text), QColor(Qt::red));
             EXPECT_EQ(Notes().font().family(), QStringLiteral("DejaVu Serif"));
             EXPECT_EQ(Notes().font().pointSize(), 12);
             EXPECT_TRUE(Notes().font().bold());
         }},
        {"the header font sets the header height",
         [](TTdAppOptions& o) {
             o.ColHeaderFont.Size = 12;
             o.ColHeaderFont.Bold = true;
         },
         [&] {
             // A 12 point bold header font makes the header 22 pixels high.
             EXPECT_EQ(Header().height(), 22);
             EXPECT_TRUE(Header().font().bold());
         }},
        {"short captions for columns that show only a picture",
         [](TTdAppOptions& o) {
             o.ShortColumnNames = true;
             o.DisplayTextCategory = false;
             o.DisplayImagePriority = true;
         },
         [&] {
             EXPECT_EQ(Caption(TodoColumn::Category), QStringLiteral("C"));
             EXPECT_EQ(Caption(TodoColumn::Priority), QStringLiteral("Priority")); // its text shows too
             EXPECT_EQ(Caption(TodoColumn::RedFlag), QStringLiteral("RF"));
         }},
        {"the done column hidden, the title never",
         [](TTdAppOptions& o) {
             o.DisplayDone = false;
             o.ShowSortMarkers = false;
         },
         [&] {
             // Hiding the done column leaves the title column shown, and the sort marker goes away
             // with its own option.
             EXPECT_TRUE(Header().isSectionHidden(TodoColumn::Done));
             EXPECT_FALSE(Header().isSectionHidden(TodoColumn::Title));
             EXPECT_FALSE(Header().isSortIndicatorShown());
         }},
        {"the filter and template actions",
         [](TTdAppOptions& o) {
             o.FilterOn = true;
             o.ViewTemplates = true;
         },
         [&] {
             EXPECT_TRUE(Action("acFilterOnOff")->isChecked());
             // When the filter is on, the action's icon text and tooltip change as well as its
             // checked state.
             EXPECT_EQ(Action("acFilterOnOff")->iconText(), QStringLiteral("Filter is ON"));
             EXPECT_EQ(Action("acFilterOnOff")->toolTip(), QStringLiteral("Click to deactivate filter"));
             EXPECT_TRUE(Action("acViewTemplates")->isChecked());
         }},
        {"XP menus with shadows", {},
         [&] {
             for (const QMenu* const menu : Form->menuBar()->findChildren<QMenu*>()) {
                 // The XP menu style is applied as a style sheet on each menu, and shadows are on
                 // when the drop shadow hint is absent.
                 EXPECT_FALSE(menu->styleSheet().isEmpty()) << menu->title().toStdString();
                 EXPECT_FALSE(menu->windowFlags() & Qt::NoDropShadowWindowHint);
             }
         }},
        {"standard menus without shadows",
         [](TTdAppOptions& o) {
             o.MenuXPStyle = false;
             o.MenuShadows = false;
         },
         [&] {
             for (const QMenu* const menu : Form->findChildren<QMenu*>()) {
                 EXPECT_TRUE(menu->styleSheet().isEmpty()) << menu->title().toStdString();
                 EXPECT_TRUE(menu->windowFlags() & Qt::NoDropShadowWindowHint);
             }
         }},
        {"tab pages on top, without pictures or counts",
         [](TTdAppOptions& o) {
             o.QuickFilterMode = GroupMode::Category;
             o.TabPosition = 0;
             o.UseImagesOnTabs = false;
             o.ShowNumbersOnTabs = false;
         },
         [&] {
             EXPECT_THAT(TabCaptions(), ElementsAre("Home", "Work"));
             EXPECT_TRUE(Form->Tabs()->tabIcon(0).isNull());
             // Tab position 0 puts the tab bar above the tree; with the default position it sits
             // below.
             EXPECT_LT(Form->Tabs()->mapTo(Form.get(), QPoint()).y(), Tree().mapTo(Form.get(), QPoint()).y());
         }},
        {"tab pages below, with pictures and counts",
         [](TTdAppOptions& o) { o.QuickFilterMode = GroupMode::Category; },
         [&] {
             EXPECT_THAT(TabCaptions(), ElementsAre("Home (2)", "Work (2)"));
             EXPECT_FALSE(Form->Tabs()->tabIcon(0).isNull());
             EXPECT_GT(Form->Tabs()->mapTo(Form.get(), QPoint()).y(), Tree().mapTo(Form.get(), QPoint()).y());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTdAppOptions options = defaults;
        if (c.Set)
            c.Set(options);
        Apply(options);
        c.Check();
    }
}

TEST_F(MainFormOptionsTest, EachHeaderStyleHasItsOwnLookAndHotTrackingItsOwnSwitch)
{
    StartShown();
    TTdAppOptions options;
    Form->TodoApp()->GetOptions(options);
    std::vector<QImage> looks;
    // All four header styles are drawn, from 0 to 3, with every other option left as it was.
    for (std::uint8_t style = 0; style <= 3; ++style) {
        options.HeaderStyle = style;
        Apply(options);
        looks.push_back(HeaderImage());
    }
    // Every pair of styles must produce different images, so no two styles look alike.
    for (std::size_t i = 0; i < looks.size(); ++i)
        for (std::size_t j = i + 1; j < looks.size(); ++j)
            EXPECT_NE(looks[i], looks[j]) << "styles " << i << " and " << j;

    // Hot tracking is on by default, which the hover attribute shows.
    EXPECT_TRUE(Header().testAttribute(Qt::WA_Hover));
    options.HeaderHotTrack = false;
    Apply(options);
    EXPECT_FALSE(Header().testAttribute(Qt::WA_Hover));
    // With hot tracking off, the header also has no hover rule in its style sheet.
    EXPECT_FALSE(Header().styleSheet().contains(QStringLiteral(":hover")));
}

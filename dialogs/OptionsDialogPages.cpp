// Builds the six pages of the options dialog; loading, saving and the rules
// live in OptionsDialog.cpp.
#include "dialogs/OptionsDialog.h"

#include "dialogs/LookupItemDialog.h"
#include "dialogs/OptionsDialogSampleTree.h"
#include "dialogs/OptionsDialogWidgets.h"
#include "library/ui/CommonModule.h"
#include "library/ui/GlyphListBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Where the Toolbar page puts its controls, in page pixels.
constexpr QRect ToolbarGroupPlace(8, 8, 554, 372);
// The toolbar columns fit inside the frame, whose right edge is 562: the available list spans 40
// to 240, the select arrows 253 to 289, the selected list 302 to 502 and the move arrows 512 to
// 548. Both lists are 200 by 180 with their top at 98.
constexpr QPoint ShowToolbarPlace(24, 36);
constexpr QPoint AllButtonsPlace(40, 98);
constexpr QPoint SelButtonsPlace(302, 98);
constexpr QSize ButtonListSize(200, 180);
constexpr QSize ArrowButtonSize(36, 26);
constexpr int SelectButtonsLeft = 253;
constexpr int MoveButtonsLeft = 512;
constexpr int FirstArrowTop = 150;
constexpr int SecondArrowTop = 186;
constexpr int ListLabelTop = 80;
constexpr int ToolbarBoxesLeft = 40;
// The three check boxes below the lists start at 298, which is 20 pixels under the lists' bottom
// edge (98 + 180 = 278). They step down 22 pixels each, giving tops of 298, 320 and 342.
constexpr int FirstToolbarBoxTop = 298;
constexpr int ToolbarBoxStep = 22;

constexpr int BrowseButtonWidth = 26;
constexpr QSize NotesSampleSize(140, 40);
// This is the least height of each row on the Fields page. Its grids have no vertical spacing, so
// this height sets the row pitch unless a box is taller.
constexpr int FieldRowHeight = 19;

// Each helper below creates one widget and gives it name as its object name. The page itself is
// created with no parent.
QWidget* MakePage(const char* name)
{
    auto* const page = new QWidget;
    page->setObjectName(QLatin1String(name));
    return page;
}

QGroupBox* MakeGroup(const char* name, const QString& caption, QWidget* parent)
{
    auto* const group = new QGroupBox(caption, parent);
    group->setObjectName(QLatin1String(name));
    return group;
}

QLabel* MakeLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* const label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    // Captions such as "<None> Tasks:" are plain text, not markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* MakeButton(const char* name, const QString& text, QWidget* parent)
{
    auto* const button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QPushButton* MakeBrowseButton(const char* name, QWidget* parent)
{
    // A narrow ".." button with a fixed width of 26 and a tooltip. The three folder and file
    // pickers on the General and Defaults pages use it.
    QPushButton* const button = MakeButton(name, QStringLiteral(".."), parent);
    button->setToolTip(QStringLiteral("Select a file"));
    button->setFixedWidth(BrowseButtonWidth);
    return button;
}

QPushButton* MakeArrowButton(const char* name, QStyle::StandardPixmap arrow, QWidget* parent, int left, int top)
{
    // The button is icon-only and placed by absolute geometry, ArrowButtonSize at (left, top). The
    // icon is the standard arrow of the parent's style, so parent must not be null.
    QPushButton* const button = MakeButton(name, QString(), parent);
    button->setIcon(parent->style()->standardIcon(arrow));
    button->setGeometry(QRect(QPoint(left, top), ArrowButtonSize));
    return button;
}

QLineEdit* MakeEdit(const char* name, QWidget* parent)
{
    auto* const edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

QComboBox* MakeList(const char* name, QWidget* parent)
{
    auto* const list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    return list;
}

} // namespace

QCheckBox* TTdOptionDialog::MakeCheck(const char* name, const QString& text, QWidget* parent)
{
    auto* const box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    // Each box is registered under its name so Box can find it later. A second box with the same
    // name replaces the first in the hash, and only the later one stays reachable.
    m_boxes.insert(QLatin1String(name), box);
    return box;
}

QCheckBox* TTdOptionDialog::MakeFixedCheck(const char* name, const QString& text, QWidget* parent)
{
    // Going through MakeCheck means a fixed box is still registered and can be read through Box.
    QCheckBox* const box = MakeCheck(name, text, parent);
    box->setChecked(true);
    box->setEnabled(false);
    return box;
}

QCheckBox* TTdOptionDialog::Box(const char* name) const
{
    // An unknown name throws std::logic_error naming the box, instead of returning null. A
    // misspelt name therefore fails at the lookup, not at a later dereference.
    QCheckBox* const box = m_boxes.value(QLatin1String(name));
    if (!box)
        throw std::logic_error(std::string("no check box ") + name);
    return box;
}

QPushButton* TTdOptionDialog::MakeFontButton(const char* name, QWidget* parent)
{
    QPushButton* const button = MakeButton(name, QStringLiteral("Font..."), parent);
    // The font and colour buttons take their icons from LookupTreeImage. Connecting the click is
    // left to the caller.
    button->setIcon(LookupTreeImage(TreeImage::FontButton));
    return button;
}

QPushButton* TTdOptionDialog::MakeColorButton(const char* name, QWidget* parent)
{
    QPushButton* const button = MakeButton(name, QStringLiteral("Color..."), parent);
    button->setIcon(LookupTreeImage(TreeImage::ColorButton));
    return button;
}

QWidget* TTdOptionDialog::MakeGeneralPage()
{
    // Four groups sit in a grid. Application and Confirmations share row 0, while Database and
    // Notes each span both columns below them. Row 3 is empty and stretching, which keeps the
    // groups at the top, and the two columns share the width 3 to 2.
    QWidget* const page = MakePage("tsGeneral");

    QGroupBox* const gbApplication = MakeGroup("gbApplication", QStringLiteral("Application"), page);
    auto* const application = new QVBoxLayout(gbApplication);
    application->setSpacing(3);
    application->addWidget(MakeCheck("chkUseSystemTray", QStringLiteral("Use system tray"), gbApplication));
    application->addWidget(MakeCheck("chkMinimizeOnStart", QStringLiteral("Minimize on start"), gbApplication));
    application->addWidget(
        MakeCheck("chkAutoStart", QStringLiteral("Start automatically when I log in"), gbApplication));
    application->addWidget(MakeCheck("chkTrayClickRestores", QStringLiteral("Restore on single tray icon click"),
                                     gbApplication));
    application->addWidget(MakeCheck("chkMenuXPStyle", QStringLiteral("XP style menus"), gbApplication));
    application->addWidget(MakeCheck("chkMenuShadows", QStringLiteral("Menu shadows"), gbApplication));
    application->addWidget(MakeCheck("chkAlwaysCapitalizeFirst",
                                     QStringLiteral("Always capitalize first letter in Title and Notes fields"),
                                     gbApplication));
    // The stretch holds the boxes at the top of the group when the group grows taller than its
    // contents.
    application->addStretch();

    QGroupBox* const gbConfirmations = MakeGroup("gbConfirmations", QStringLiteral("Confirmations"), page);
    auto* const confirmations = new QVBoxLayout(gbConfirmations);
    confirmations->setSpacing(3);
    confirmations->addWidget(MakeCheck("chkConfirmExit", QStringLiteral("Confirm \"Exit\""), gbConfirmations));
    confirmations->addWidget(
        MakeCheck("chkConfirmDelete", QStringLiteral("Confirm \"Delete Task\""), gbConfirmations));
    confirmations->addWidget(
        MakeCheck("chkConfirmArchive", QStringLiteral("Confirm \"Archive Tasks\""), gbConfirmations));
    confirmations->addWidget(
        MakeCheck("chkConfirmUndoDelete", QStringLiteral("Confirm \"Undo Delete Task\""), gbConfirmations));
    confirmations->addWidget(
        MakeCheck("chkConfirmRestore", QStringLiteral("Confirm \"Restore Task\""), gbConfirmations));
    confirmations->addStretch();

    QGroupBox* const GroupBox1 = MakeGroup("GroupBox1", QStringLiteral("Database"), page);
    // The Database group is a three-column grid: captions in column 0, edits and the default path
    // in column 1, and browse buttons in column 2. The two check boxes span all three columns.
    auto* const database = new QGridLayout(GroupBox1);
    database->setVerticalSpacing(5);
    database->addWidget(MakeCheck("chkSpecialDbLocation", QStringLiteral("Custom database folder"), GroupBox1), 0,
                        0, 1, 3);
    QLabel* const lblDbFolder = MakeLabel("lblDbFolder", QStringLiteral("Database folder:"), GroupBox1);
    txtDatabaseFolder = MakeEdit("txtDatabaseFolder", GroupBox1);
    lblDbFolder->setBuddy(txtDatabaseFolder);
    CmdSelDatabaseFolder = MakeBrowseButton("CmdSelDatabaseFolder", GroupBox1);
    database->addWidget(lblDbFolder, 1, 0);
    database->addWidget(txtDatabaseFolder, 1, 1);
    database->addWidget(CmdSelDatabaseFolder, 1, 2);
    database->addWidget(MakeLabel("lblDefFolder", QStringLiteral("Default:"), GroupBox1), 2, 0);
    lblTheDefFolder = new TPathLabel(QStringLiteral("lblTheDefFolder"), GroupBox1);
    database->addWidget(lblTheDefFolder, 2, 1, 1, 2);
    database->addWidget(MakeCheck("chkAutoBackup", QStringLiteral("Auto backup"), GroupBox1), 3, 0, 1, 3);
    QLabel* const lblBackupFolder = MakeLabel("lblBackupFolder", QStringLiteral("Backup folder:"), GroupBox1);
    txtBackupFolder = MakeEdit("txtBackupFolder", GroupBox1);
    lblBackupFolder->setBuddy(txtBackupFolder);
    CmdSelBackupFolder = MakeBrowseButton("CmdSelBackupFolder", GroupBox1);
    database->addWidget(lblBackupFolder, 4, 0);
    database->addWidget(txtBackupFolder, 4, 1);
    database->addWidget(CmdSelBackupFolder, 4, 2);
    // Only the column of the edits stretches, so the captions and the browse buttons keep their
    // natural width.
    database->setColumnStretch(1, 1);

    QGroupBox* const gbNotes = MakeGroup("gbNotes", QStringLiteral("Notes"), page);
    auto* const notes = new QHBoxLayout(gbNotes);
    notes->addWidget(MakeCheck("chkShowNotesInMemo", QStringLiteral("Show notes in separate area"), gbNotes));
    notes->addStretch();
    // The sample is a sunken, framed label of a fixed 140 by 40. autoFillBackground makes it paint
    // its palette's window colour behind the text, so a colour set on its palette shows.
    pnlNotes = MakeLabel("pnlNotes", QStringLiteral("Sample"), gbNotes);
    pnlNotes->setFrameShape(QFrame::StyledPanel);
    pnlNotes->setFrameShadow(QFrame::Sunken);
    pnlNotes->setAlignment(Qt::AlignCenter);
    pnlNotes->setAutoFillBackground(true);
    pnlNotes->setFixedSize(NotesSampleSize);
    notes->addWidget(pnlNotes);
    CmdSelNotesFont = MakeFontButton("CmdSelNotesFont", gbNotes);
    CmdSelNotesColor = MakeColorButton("CmdSelNotesColor", gbNotes);
    notes->addWidget(CmdSelNotesFont);
    notes->addWidget(CmdSelNotesColor);

    // The page's own layout is made last, once every group exists with the page as its parent.
    auto* const grid = new QGridLayout(page);
    grid->addWidget(gbApplication, 0, 0);
    grid->addWidget(gbConfirmations, 0, 1);
    grid->addWidget(GroupBox1, 1, 0, 1, 2);
    grid->addWidget(gbNotes, 2, 0, 1, 2);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    return page;
}

QWidget* TTdOptionDialog::MakeToolbarPage()
{
    // This page has no layout, unlike the others. Every control has a fixed place in page pixels,
    // so resizing the dialog moves none of them.
    QWidget* const page = MakePage("tsToolbar");
    QGroupBox* const gbToolbar = MakeGroup("gbToolbar", QStringLiteral("Settings"), page);
    gbToolbar->setGeometry(ToolbarGroupPlace);
    // The controls stand on the page at page positions, over the frame
    // made before them.
    QCheckBox* const chkShowToolbar = MakeCheck("chkShowToolbar", QStringLiteral("Show toolbar"), page);
    chkShowToolbar->move(ShowToolbarPlace);

    lblAllButtons = MakeLabel("lblAllButtons", QStringLiteral("Available buttons:"), page);
    // Each list's label sits at the list's left edge at height 80, 18 pixels above the lists' top
    // of 98.
    lblAllButtons->move(AllButtonsPlace.x(), ListLabelTop);
    lblSelButtons = MakeLabel("lblSelButtons", QStringLiteral("Selected buttons:"), page);
    lblSelButtons->move(SelButtonsPlace.x(), ListLabelTop);

    FAllButtons = new TGlyphListBox(page);
    FAllButtons->setObjectName(QStringLiteral("FAllButtons"));
    FAllButtons->setGeometry(QRect(AllButtonsPlace, ButtonListSize));
    FSelButtons = new TGlyphListBox(page);
    FSelButtons->setObjectName(QStringLiteral("FSelButtons"));
    FSelButtons->setGeometry(QRect(SelButtonsPlace, ButtonListSize));
    lblAllButtons->setBuddy(FAllButtons);
    lblSelButtons->setBuddy(FSelButtons);

    // The right and left arrows sit between the two lists, and the up and down arrows sit right of
    // the selected list. Each pair is at tops 150 and 186, 36 pixels apart for buttons 26 high.
    CmdSelect = MakeArrowButton("CmdSelect", QStyle::SP_ArrowRight, page, SelectButtonsLeft, FirstArrowTop);
    CmdDeSelect = MakeArrowButton("CmdDeSelect", QStyle::SP_ArrowLeft, page, SelectButtonsLeft, SecondArrowTop);
    CmdMoveUp = MakeArrowButton("CmdMoveUp", QStyle::SP_ArrowUp, page, MoveButtonsLeft, FirstArrowTop);
    CmdMoveDown = MakeArrowButton("CmdMoveDown", QStyle::SP_ArrowDown, page, MoveButtonsLeft, SecondArrowTop);

    // These are the names and captions of the three boxes under the lists. The loop places them 22
    // pixels apart from a top of 298.
    const std::pair<const char*, const char*> boxes[] = {
        {"chkFlatButtons", "Flat buttons"},
        {"chkButtonText", "Button text"},
        {"chkShowToolTips", "Show tool tips"},
    };
    int top = FirstToolbarBoxTop;
    for (const auto& [name, text] : boxes) {
        QCheckBox* const box = MakeCheck(name, QLatin1String(text), page);
        box->move(ToolbarBoxesLeft, top);
        // With no layout to size it, a moved box keeps its initial size. adjustSize fits each box
        // to its caption.
        box->adjustSize();
        top += ToolbarBoxStep;
    }
    // These three controls were only moved, so they are sized to their text here, as the lower
    // boxes were in the loop.
    for (QWidget* const control : {static_cast<QWidget*>(chkShowToolbar), static_cast<QWidget*>(lblAllButtons),
                                   static_cast<QWidget*>(lblSelButtons)})
        control->adjustSize();

    // The tab order follows the screen: the show box, the available list, the two select arrows,
    // the selected list, the two move arrows, then the three lower boxes. Box throws if any of
    // those names was not registered above.
    QWidget::setTabOrder(chkShowToolbar, FAllButtons);
    QWidget::setTabOrder(FAllButtons, CmdSelect);
    QWidget::setTabOrder(CmdSelect, CmdDeSelect);
    QWidget::setTabOrder(CmdDeSelect, FSelButtons);
    QWidget::setTabOrder(FSelButtons, CmdMoveUp);
    QWidget::setTabOrder(CmdMoveUp, CmdMoveDown);
    QWidget::setTabOrder(CmdMoveDown, Box("chkFlatButtons"));
    QWidget::setTabOrder(Box("chkFlatButtons"), Box("chkButtonText"));
    QWidget::setTabOrder(Box("chkButtonText"), Box("chkShowToolTips"));
    return page;
}

QWidget* TTdOptionDialog::MakeTabFilterPage()
{
    // The filter group takes the wider left column, 3 to 1 against the position group. The
    // settings group sits under it, and row 2 stretches to keep everything at the top.
    QWidget* const page = MakePage("tsTabFilter");
    rbTabFilter = new TOptionsRadioGroup(
        QStringLiteral("rbTabFilter"), QStringLiteral("Tab Filter"),
        {QStringLiteral("None"), QStringLiteral("Status"), QStringLiteral("Priority"), QStringLiteral("Category"),
         QStringLiteral("Resource"), QStringLiteral("Type"), QStringLiteral("Time By Days"),
         QStringLiteral("Time By Weekdays"), QStringLiteral("Time By Weeks"), QStringLiteral("Time By Months"),
         QStringLiteral("Time By Years")},
        2, page);
    rbTabPosition = new TOptionsRadioGroup(QStringLiteral("rbTabPosition"), QStringLiteral("Tab Position"),
                                           {QStringLiteral("Top"), QStringLiteral("Bottom")}, 1, page);

    QGroupBox* const gbTabSettings = MakeGroup("gbTabSettings", QStringLiteral("Settings"), page);
    auto* const settings = new QVBoxLayout(gbTabSettings);
    settings->setSpacing(3);
    settings->addWidget(MakeCheck("chkMultiTabLines", QStringLiteral("Multi lines"), gbTabSettings));
    settings->addWidget(MakeCheck("chkTabHotTrack", QStringLiteral("Hot track"), gbTabSettings));
    settings->addWidget(MakeCheck("chkShowNumbers", QStringLiteral("Show number of Tasks"), gbTabSettings));
    settings->addWidget(MakeCheck("chkHideZeroTabs", QStringLiteral("Hide tabs with 0 Tasks"), gbTabSettings));
    settings->addWidget(MakeCheck("chkUseImagesOnTabs", QStringLiteral("Show images"), gbTabSettings));
    settings->addWidget(MakeCheck("chkExtraAllTab", QStringLiteral("Extra tab page with all"), gbTabSettings));

    auto* const grid = new QGridLayout(page);
    grid->addWidget(rbTabFilter, 0, 0);
    grid->addWidget(rbTabPosition, 0, 1);
    grid->addWidget(gbTabSettings, 1, 0);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);
    return page;
}

QWidget* TTdOptionDialog::MakeFieldsPage()
{
    QWidget* const page = MakePage("tsFields");
    QGroupBox* const gbUsed = MakeGroup("gbUsed", QStringLiteral("Use for tasks"), page);
    QGroupBox* const gbDisplayed = MakeGroup("gbDisplayed", QStringLiteral("Display in main window list"), page);
    auto* const used = new QGridLayout(gbUsed);
    auto* const displayed = new QGridLayout(gbDisplayed);
    // Narrow gaps: the display group's widest row has three boxes, and a wider
    // gap would squeeze "Percent completed" below its caption's width.
    for (QGridLayout* const grid : {used, displayed}) {
        // Rows touch vertically. The minimum row height set in addBoxes supplies the pitch.
        grid->setVerticalSpacing(0);
        grid->setHorizontalSpacing(4);
    }

    // One row per field: its boxes in both groups, fixed boxes marked.
    struct TBoxDef {
        const char* Name;
        const char* Text;
        bool Fixed = false;
    };
    // Use and Display hold one field's boxes for each group, one grid column per box. The Use side
    // has one or two boxes and the Display side one to three.
    struct TFieldRow {
        std::vector<TBoxDef> Use;
        std::vector<TBoxDef> Display;
    };
    // The table has twenty-two rows. A row's index here is its grid row in both groups, so each
    // field's boxes line up across the two groups. The due-date row is the only one with two Use
    // boxes, and the Title row is the only one fixed on both sides.
    const TFieldRow rows[] = {
        {{{"chkUseID", "ID", true}}, {{"chkDisplayID", "ID"}}},
        {{{"chkUseHeader", "Title", true}}, {{"chkDisplayHeader", "Title", true}}},
        {{{"chkUseDone", "OK", true}}, {{"chkDisplayDone", "OK (checkbox)"}}},
        {{{"chkUseRedFlag", "Red flag"}}, {{"chkDisplayRedFlag", "Red flag"}}},
        {{{"chkUseGreenFlag", "Green flag"}}, {{"chkDisplayGreenFlag", "Green flag"}}},
        {{{"chkUseBlueFlag", "Blue flag"}}, {{"chkDisplayBlueFlag", "Blue flag"}}},
        {{{"chkUseNotes", "Notes"}}, {{"chkDisplayNotes", "Notes"}}},
        {{{"chkUsePriority", "Priority"}},
         {{"chkDisplayPriority", "Priority"},
          {"chkDisplayTextPriority", "Text"},
          {"chkDisplayImagePriority", "Image"}}},
        {{{"chkUseStatus", "Status", true}},
         {{"chkDisplayStatus", "Status"}, {"chkDisplayTextStatus", "Text"}, {"chkDisplayImageStatus", "Image"}}},
        {{{"chkUseType", "Type"}},
         {{"chkDisplayType", "Type"}, {"chkDisplayTextType", "Text"}, {"chkDisplayImageType", "Image"}}},
        {{{"chkUseCategory", "Category"}},
         {{"chkDisplayCategory", "Category"},
          {"chkDisplayTextCategory", "Text"},
          {"chkDisplayImageCategory", "Image"}}},
        {{{"chkUseResource", "Resource"}}, {{"chkDisplayResource", "Resource"}}},
        {{{"chkUsePercent", "Percent completed"}}, {{"chkDisplayPercent", "Percent completed"}}},
        {{{"chkUseDateTimeCreated", "Date-time created", true}},
         {{"chkDisplayDateTimeCreated", "Date created"}, {"chkDisplayDateTimeCreatedTime", "Time created"}}},
        {{{"chkUseDateTimeChanged", "Date-time changed", true}},
         {{"chkDisplayDateTimeChanged", "Date changed"}, {"chkDisplayDateTimeChangedTime", "Time changed"}}},
        {{{"chkUseDateTimeDue", "Date due"}, {"chkUseDateTimeDueTime", "Time due"}},
         {{"chkDisplayDateTimeDue", "Date due"}, {"chkDisplayDateTimeDueTime", "Time due"}}},
        {{{"chkUseDateTimeCompleted", "Date-time completed", true}},
         {{"chkDisplayDateTimeCompleted", "Date completed"}, {"chkDisplayDateTimeCompletedTime", "Time completed"}}},
        {{{"chkUseDaysGone", "Days Gone", true}}, {{"chkDisplayDaysGone", "Days Gone"}}},
        {{{"chkUseDaysLeft", "Days Left", true}}, {{"chkDisplayDaysLeft", "Days Left"}}},
        {{{"chkUseAssociation", "Link"}}, {{"chkDisplayImageAssociation", "Link (image)"}}},
        {{{"chkUseDateTimeReminder", "Reminder"}}, {{"chkDisplayImageDateTimeReminder", "Reminder"}}},
        {{{"chkUseRecurring", "Recurring", true}}, {{"chkDisplayRecurring", "Recurring (image)"}}},
    };
    // Builds one field's boxes in one group, left to right from column 0, and chooses
    // MakeFixedCheck or MakeCheck by Fixed. It also gives that grid row a minimum height of 19
    // pixels.
    const auto addBoxes = [this](QGridLayout& grid, QGroupBox& group, int row, const std::vector<TBoxDef>& boxes) {
        grid.setRowMinimumHeight(row, FieldRowHeight);
        for (int column = 0; column < int(boxes.size()); ++column) {
            const TBoxDef& def = boxes[column];
            QCheckBox* const box = def.Fixed ? MakeFixedCheck(def.Name, QLatin1String(def.Text), &group)
                                             : MakeCheck(def.Name, QLatin1String(def.Text), &group);
            grid.addWidget(box, row, column);
        }
    };
    // Both groups get row r at the same time, so a field's Use boxes and Display boxes share the
    // same row number.
    for (int row = 0; row < int(std::size(rows)); ++row) {
        addBoxes(*used, *gbUsed, row, rows[row].Use);
        addBoxes(*displayed, *gbDisplayed, row, rows[row].Display);
    }
    for (QGridLayout* const grid : {used, displayed}) {
        // A stretch row and column past the last used ones take up the spare space. That is row 22
        // in both grids, and column 2 in the Use grid and column 3 in the Display grid. This keeps
        // the boxes packed at the top left.
        grid->setRowStretch(grid->rowCount(), 1);
        grid->setColumnStretch(grid->columnCount(), 1);
    }

    auto* const columns = new QHBoxLayout(page);
    columns->addWidget(gbUsed);
    // Only the Display group grows with the page; the Use group keeps its natural width.
    columns->addWidget(gbDisplayed, 1);
    return page;
}

QWidget* TTdOptionDialog::MakeListPage()
{
    // The fonts-and-colours rows sit beside the sample tree in row 0, Header and Grid lines are in
    // row 1, and Miscellaneous spans both columns in row 2. Row 3 stretches.
    QWidget* const page = MakePage("tsList");

    // The doubled ampersand shows as a single "&" in the group title instead of marking a
    // mnemonic.
    QGroupBox* const gbFontsColors = MakeGroup("gbFontsColors", QStringLiteral("Fonts && Colors"), page);
    auto* const looks = new QGridLayout(gbFontsColors);
    looks->setVerticalSpacing(2);
    // One row of the fonts-and-colours grid: caption in column 0, font button in column 1, colour
    // button in column 2.
    struct TLookRow {
        const char* Label;
        const char* Text;
        const char* FontButton; // null: the row has no font of its own
        const char* ColorButton;
    };
    const TLookRow lookRows[] = {
        {"lblCompletedTasks", "Completed Tasks:", "CmdSelCompletedFont", "CmdSelCompletedColor"},
        {"lblOverDueTasks", "Overdue Tasks:", "CmdSelOverDueFont", "CmdSelOverDueColor"},
        {"lblUrgentTasks", "Urgent Tasks:", "CmdSelUrgentFont", "CmdSelUrgentColor"},
        {"lblHighTasks", "High Tasks:", "CmdSelHighFont", "CmdSelHighColor"},
        {"lblMediumTasks", "Medium Tasks:", "CmdSelMediumFont", "CmdSelMediumColor"},
        {"lblLowTasks", "Low Tasks:", "CmdSelLowFont", "CmdSelLowColor"},
        {"lblNoneTasks", "<None> Tasks:", "CmdSelNoneFont", "CmdSelNoneColor"},
        {"lblSelectedTasks", "Selected Tasks:", nullptr, "CmdSelSelectedColor"},
    };
    // fonts has seven entries and colors eight, and both are indexed by the row number. The font
    // list lines up only because the one row without a font button, Selected Tasks, is the last
    // row.
    TTdFontSettings TTdAppOptions::* const fonts[] = {
        &TTdAppOptions::CompletedFont, &TTdAppOptions::OverDueFont, &TTdAppOptions::UrgentFont,
        &TTdAppOptions::HighFont,      &TTdAppOptions::MediumFont,  &TTdAppOptions::LowFont,
        &TTdAppOptions::NoneFont,
    };
    TColor TTdAppOptions::* const colors[] = {
        &TTdAppOptions::CompletedBkColor, &TTdAppOptions::OverDueBkColor, &TTdAppOptions::UrgentBkColor,
        &TTdAppOptions::HighBkColor,      &TTdAppOptions::MediumBkColor,  &TTdAppOptions::LowBkColor,
        &TTdAppOptions::NoneBkColor,      &TTdAppOptions::SelectedBkColor,
    };
    // The loop indexes lookRows, fonts and colors by row, and reads fonts only when the row has a
    // font button. It relies on TOptionsSampleTree::RowCount being no more than the eight rows of
    // lookRows and colors.
    for (int row = 0; row < TOptionsSampleTree::RowCount; ++row) {
        const TLookRow& look = lookRows[row];
        looks->addWidget(MakeLabel(look.Label, QLatin1String(look.Text), gbFontsColors), row, 0);
        if (look.FontButton) {
            QPushButton* const font = MakeFontButton(look.FontButton, gbFontsColors);
            // Each button captures its own member pointer, so one PickRowFont serves every row.
            // For example, the Completed row's font button calls
            // PickRowFont(&TTdAppOptions::CompletedFont).
            connect(font, &QPushButton::clicked, this, [this, field = fonts[row]] { PickRowFont(field); });
            looks->addWidget(font, row, 1);
        }
        QPushButton* const color = MakeColorButton(look.ColorButton, gbFontsColors);
        // Colour buttons work the same way. The last row's button calls
        // PickRowColor(&TTdAppOptions::SelectedBkColor).
        connect(color, &QPushButton::clicked, this, [this, field = colors[row]] { PickRowColor(field); });
        looks->addWidget(color, row, 2);
    }

    auto* const pnlSample = new QFrame(page);
    pnlSample->setObjectName(QStringLiteral("pnlSample"));
    auto* const sample = new QVBoxLayout(pnlSample);
    // A top margin of 6 with none at the sides keeps the tree flush with the frame.
    sample->setContentsMargins(0, 6, 0, 0);
    // The tree gets a getter, not a copy. The lambda returns a reference to FOptions, so whatever
    // the tree reads through it is the dialog's current copy, including changes the font and
    // colour buttons make. The lambda holds this.
    VTree = new TOptionsSampleTree([this]() -> const TTdAppOptions& { return FOptions; }, pnlSample);
    VTree->setObjectName(QStringLiteral("VTree"));
    sample->addWidget(VTree);

    QGroupBox* const gbGridLines = MakeGroup("gbGridLines", QStringLiteral("Grid lines"), page);
    auto* const gridLines = new QVBoxLayout(gbGridLines);
    gridLines->setSpacing(3);
    gridLines->addWidget(MakeCheck("chkShowHorzGridLines", QStringLiteral("Horisontal"), gbGridLines));
    gridLines->addWidget(MakeCheck("chkShowVertGridLines", QStringLiteral("Vertical"), gbGridLines));
    gridLines->addWidget(MakeCheck("chkDottedGrid", QStringLiteral("Dotted"), gbGridLines));
    QPushButton* const CmdSelGridColor = MakeColorButton("CmdSelGridColor", gbGridLines);
    // The grid-colour and header-font buttons are kept in locals, not members, so their clicks are
    // connected here where the pointers exist.
    connect(CmdSelGridColor, &QPushButton::clicked, this, &TTdOptionDialog::CmdSelGridColorClick);
    gridLines->addWidget(CmdSelGridColor, 0, Qt::AlignLeft);
    gridLines->addStretch();

    QGroupBox* const gbHeader = MakeGroup("gbHeader", QStringLiteral("Header"), page);
    auto* const headerLayout = new QGridLayout(gbHeader);
    headerLayout->setVerticalSpacing(3);
    QLabel* const lblHeaderStyle = MakeLabel("lblHeaderStyle", QStringLiteral("Style:"), gbHeader);
    cmbHeaderStyle = MakeList("cmbHeaderStyle", gbHeader);
    cmbHeaderStyle->addItems({QStringLiteral("Thick buttons"), QStringLiteral("Flat buttons"),
                              QStringLiteral("Plates"), QStringLiteral("XP style  ")});
    lblHeaderStyle->setBuddy(cmbHeaderStyle);
    QPushButton* const CmdSelColHeaderFont = MakeFontButton("CmdSelColHeaderFont", gbHeader);
    connect(CmdSelColHeaderFont, &QPushButton::clicked, this, &TTdOptionDialog::CmdSelColHeaderFontClick);
    headerLayout->addWidget(lblHeaderStyle, 0, 0);
    headerLayout->addWidget(cmbHeaderStyle, 0, 1);
    headerLayout->addWidget(CmdSelColHeaderFont, 0, 2);
    headerLayout->addWidget(MakeCheck("chkHeaderHotTrack", QStringLiteral("Hot track"), gbHeader), 1, 0, 1, 3);
    headerLayout->addWidget(MakeCheck("chkShowSortMarkers", QStringLiteral("Show sort markers"), gbHeader), 2, 0, 1,
                            3);
    headerLayout->addWidget(MakeCheck("chkHeaderClickSortSaved",
                                      QStringLiteral("Sorting by header click saved as sort option"), gbHeader),
                            3, 0, 1, 3);
    // Column 3, past the font button, takes the spare width so the combo box and the button keep
    // their natural widths.
    headerLayout->setColumnStretch(3, 1);

    QGroupBox* const gbMisc = MakeGroup("gbMisc", QStringLiteral("Miscellaneous"), page);
    auto* const misc = new QGridLayout(gbMisc);
    misc->setVerticalSpacing(3);
    misc->addWidget(MakeCheck("chkAutoFitColumns", QStringLiteral("Autofit columns"), gbMisc), 0, 0);
    misc->addWidget(MakeCheck("chkShowNotesAsHint", QStringLiteral("Show notes as hint"), gbMisc), 1, 0);
    misc->addWidget(MakeCheck("chkShortColumnNames", QStringLiteral("Short column captions"), gbMisc), 2, 0);
    misc->addWidget(
        MakeCheck("chkInitialExpandHiers", QStringLiteral("Initially expand all subitems"), gbMisc), 0, 1);
    misc->addWidget(
        MakeCheck("chkAutoFullExpandHier", QStringLiteral("Expanding a parent expands all subitems"), gbMisc), 1, 1);

    auto* const grid = new QGridLayout(page);
    grid->addWidget(gbFontsColors, 0, 0);
    grid->addWidget(pnlSample, 0, 1);
    grid->addWidget(gbHeader, 1, 0);
    grid->addWidget(gbGridLines, 1, 1);
    grid->addWidget(gbMisc, 2, 0, 1, 2);
    grid->setRowStretch(3, 1);
    return page;
}

QWidget* TTdOptionDialog::MakeDefaultsPage()
{
    // The Defaults and Reminder groups fill the left side. Due date and flags stack at the right
    // through a nested layout, and Reminder spans both columns below them.
    QWidget* const page = MakePage("tsDefaults");

    QGroupBox* const gbDefaults = MakeGroup("gbDefaults", QStringLiteral("Defaults"), page);
    auto* const defaults = new QFormLayout(gbDefaults);
    // Makes one lookup combo box at least 170 pixels wide and adds it with its caption as a form
    // row. The label is fetched back through labelForField to set its buddy; it is the label just
    // made, since labelForField returns the row's label widget.
    const auto addLookup = [&](const char* name, const char* label, const char* text) {
        QComboBox* const list = MakeList(name, gbDefaults);
        list->setMinimumWidth(170);
        defaults->addRow(MakeLabel(label, QLatin1String(text), gbDefaults), list);
        qobject_cast<QLabel*>(defaults->labelForField(list))->setBuddy(list);
        return list;
    };
    cmbDefaultStatus = addLookup("cmbDefaultStatus", "lblDefaultStatus", "Status:");
    cmbDefaultPriority = addLookup("cmbDefaultPriority", "lblDefaultPriority", "Priority:");
    cmbDefaultType = addLookup("cmbDefaultType", "lblDefaultType", "Type:");
    cmbDefaultCategory = addLookup("cmbDefaultCategory", "lblDefaultCategory", "Category:");
    cmbDefaultResource = addLookup("cmbDefaultResource", "lblDefaultResource", "Resource:");

    QGroupBox* const gbDueDate = MakeGroup("gbDueDate", QStringLiteral("Default due date"), page);
    auto* const dueDate = new QFormLayout(gbDueDate);
    txtDefaultDueDateDelta = new TUpDownEdit(QStringLiteral("txtDefaultDueDateDelta"), 1, 100, gbDueDate);
    dueDate->addRow(MakeLabel("lblDefaultDueDateDelta", QStringLiteral("Date delta:"), gbDueDate),
                    txtDefaultDueDateDelta);
    cmbDefaultDueHour = MakeList("cmbDefaultDueHour", gbDueDate);
    // The items run 0 to 23 in order, so an item's index equals its hour.
    for (int hour = 0; hour < 24; ++hour)
        cmbDefaultDueHour->addItem(QString::number(hour));
    dueDate->addRow(MakeLabel("lblDefaultDueHour", QStringLiteral("Hour:"), gbDueDate), cmbDefaultDueHour);

    QGroupBox* const gbFlags = MakeGroup("gbFlags", QStringLiteral("Default flags"), page);
    auto* const flags = new QVBoxLayout(gbFlags);
    flags->setSpacing(3);
    flags->addWidget(MakeCheck("chkDefaultRedFlag", QStringLiteral("Red Flag"), gbFlags));
    flags->addWidget(MakeCheck("chkDefaultGreenFlag", QStringLiteral("Green Flag"), gbFlags));
    flags->addWidget(MakeCheck("chkDefaultBlueFlag", QStringLiteral("Blue Flag"), gbFlags));

    QGroupBox* const gbReminder = MakeGroup("gbReminder", QStringLiteral("Default reminder values"), page);
    auto* const reminder = new QGridLayout(gbReminder);
    reminder->setVerticalSpacing(6);
    txtReminderDateDelta = new TUpDownEdit(QStringLiteral("txtReminderDateDelta"), 1, 100, gbReminder);
    reminder->addWidget(MakeLabel("lblReminderDateDelta", QStringLiteral("Date delta:"), gbReminder), 0, 0);
    reminder->addWidget(txtReminderDateDelta, 0, 1, Qt::AlignLeft);

    // The three reminder-type boxes share one zero-margin panel so they sit together as a row in a
    // single grid cell next to their caption.
    auto* const pnlReminderType = new QWidget(gbReminder);
    pnlReminderType->setObjectName(QStringLiteral("pnlReminderType"));
    auto* const types = new QHBoxLayout(pnlReminderType);
    types->setContentsMargins(0, 0, 0, 0);
    types->addWidget(MakeCheck("chkReminderBeep", QStringLiteral("Beep"), pnlReminderType));
    types->addWidget(MakeCheck("chkReminderSound", QStringLiteral("Sound"), pnlReminderType));
    types->addWidget(MakeCheck("chkReminderSpeech", QStringLiteral("Speech"), pnlReminderType));
    types->addStretch();
    reminder->addWidget(MakeLabel("lblReminderType", QStringLiteral("Type:"), gbReminder), 1, 0);
    reminder->addWidget(pnlReminderType, 1, 1);

    // The path edit and its browse button share one nested row, which fills grid cell (2, 1)
    // beside the caption.
    auto* const path = new QHBoxLayout;
    txtDefaultReminderPath = MakeEdit("txtDefaultReminderPath", gbReminder);
    CmdSelectDefaultReminderPath = MakeBrowseButton("CmdSelectDefaultReminderPath", gbReminder);
    path->addWidget(txtDefaultReminderPath);
    path->addWidget(CmdSelectDefaultReminderPath);
    QLabel* const lblPath =
        MakeLabel("lblDefaultReminderPath", QStringLiteral("Activated file for sound:"), gbReminder);
    lblPath->setBuddy(txtDefaultReminderPath);
    reminder->addWidget(lblPath, 2, 0);
    reminder->addLayout(path, 2, 1);

    // The days, hours and minutes edits each have a unit label after them, with 8 pixels between
    // the groups. The trailing stretch keeps them to the left.
    auto* const repeat = new QHBoxLayout;
    txtDays = new TUpDownEdit(QStringLiteral("txtDays"), 0, 100, gbReminder);
    txtHours = new TUpDownEdit(QStringLiteral("txtHours"), 0, 23, gbReminder);
    txtMinutes = new TUpDownEdit(QStringLiteral("txtMinutes"), 0, 59, gbReminder);
    repeat->addWidget(txtDays);
    repeat->addWidget(MakeLabel("lblDays", QStringLiteral("days"), gbReminder));
    repeat->addSpacing(8);
    repeat->addWidget(txtHours);
    repeat->addWidget(MakeLabel("lblHours", QStringLiteral("hours"), gbReminder));
    repeat->addSpacing(8);
    repeat->addWidget(txtMinutes);
    repeat->addWidget(MakeLabel("lblMinutes", QStringLiteral("minutes"), gbReminder));
    repeat->addStretch();
    reminder->addWidget(MakeLabel("lblNextReminder", QStringLiteral("Next reminder in:"), gbReminder), 3, 0);
    reminder->addLayout(repeat, 3, 1);
    // Column 1 takes the spare width, so the captions in column 0 keep their natural width.
    reminder->setColumnStretch(1, 1);

    auto* const right = new QVBoxLayout;
    right->addWidget(gbDueDate);
    right->addWidget(gbFlags);
    // Row 2 is empty and stretching, which keeps the groups at the top of the page.
    auto* const grid = new QGridLayout(page);
    grid->addWidget(gbDefaults, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->addWidget(gbReminder, 1, 0, 1, 2);
    grid->setRowStretch(2, 1);
    return page;
}

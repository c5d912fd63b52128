/*
 * Builds the task editor's widgets in code at fixed pixel positions inside a fixed-size window,
 * names each one, and wires their signals to the dialog's handlers. The constructor runs a set
 * order: it sets the font, builds the four pages and the button panel, widens the date and time
 * fields and shifts their row neighbours, lays out the panels, sets the title font and connects
 * handlers last. showEvent runs FormShow once, before the first showing. eventFilter turns the
 * focus leaving the title or the notes into their exit handlers. ExecuteEditTodoDialog builds the
 * dialog under a wait cursor and then runs it modally.
 */
#include "dialogs/EditTodoDialog.h"

#include "data/AppOptions.h"
#include "data/TodoAppHandler.h"
#include "data/TodoHandler.h"
#include "dialogs/EditTodoWidgets.h"
#include "library/ui/DateTimeFieldWidth.h"
#include "library/ui/DialogKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <initializer_list>
#include <memory>

namespace {

// Height in pixels of the bottom strip that holds OK, Cancel and Help; LayoutPanels gives the
// pages the rest, 461 - 44 = 417 at the designed height.
constexpr int ButtonPanelHeight = 44;
// Margin on every side of the page control inside Panel1, so it is 609 - 10 = 599 wide and 417 -
// 10 = 407 high.
constexpr int PanelBorder = 5;

// Sets the object name and hands back the same pointer, so a widget can be made and named in one
// expression; the name is read as Latin-1.
template <typename Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Plain text keeps a caption containing markup characters from being read as rich text. adjustSize
// sizes the label from the current font, which is why the constructor sets the dialog font before
// any page is built.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int left, int top)
{
    auto* const label = Named(new QLabel(text, parent), name);
    label->setTextFormat(Qt::PlainText);
    label->adjustSize();
    label->move(left, top);
    return label;
}

// Designed sizes are a floor: a wider font widens the box rather than clip its caption.
template <typename Button>
Button* MakeCheckable(QWidget* parent, const char* name, const QString& text, int left, int top, int width = 0,
                      int height = 0)
{
    // Width and height of 0, the defaults, mean the natural size. A box designed at 66x25 whose
    // size hint is 80x19 becomes 80x25.
    auto* const button = Named(new Button(text, parent), name);
    const QSize natural = button->sizeHint();
    button->setGeometry(left, top, std::max(width, natural.width()), std::max(height, natural.height()));
    return button;
}

// Fixed at 100x22 with 16-pixel icons; visibleItems caps how many rows the drop-down shows before
// it scrolls.
QComboBox* MakeLookupCombo(QWidget* parent, const char* name, int left, int top, int visibleItems)
{
    auto* const combo = Named(new QComboBox(parent), name);
    combo->setGeometry(left, top, 100, 22);
    combo->setIconSize(QSize(16, 16));
    combo->setMaxVisibleItems(visibleItems);
    return combo;
}

// Whole numbers of at most three digits, always within their range; the
// designed width is a floor, so that three digits show whole beside the arrows.
QSpinBox* MakeNumericEdit(QWidget* parent, const char* name, int left, int top, int minimum)
{
    auto* const edit = Named(new QSpinBox(parent), name);
    // The range is set before the value, so for a minimum of 1 setValue(0) is clamped to 1: the
    // frequency fields start at 1 and the fields with minimum 0 start at 0.
    edit->setRange(minimum, 999);
    edit->setValue(0);
    edit->setAlignment(Qt::AlignRight);
    // The size hint is read after setRange, so it already allows for three digits.
    edit->setGeometry(left, top, std::max(41, edit->sizeHint().width()), 21);
    return edit;
}

// A 21x21 square tool button carrying the given tool tip.
QToolButton* MakeSmallButton(QWidget* parent, const char* name, int left, int top, const QString& hint)
{
    auto* const button = Named(new QToolButton(parent), name);
    button->setGeometry(left, top, 21, 21);
    button->setToolTip(hint);
    return button;
}

// The ".." button that opens a file chooser.
QToolButton* MakeBrowseButton(QWidget* parent, const char* name, int left, int top)
{
    auto* const button = MakeSmallButton(parent, name, left, top, QStringLiteral("Select a file"));
    button->setText(QStringLiteral(".."));
    // A 16-pixel size replaces the dialog's 8-point size for this button only, so the two dots
    // stand out.
    QFont bold = button->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    button->setFont(bold);
    return button;
}

QToolButton* MakeGlyphButton(QWidget* parent, const char* name, int left, int top, const QString& hint,
                             QStyle::StandardPixmap glyph)
{
    auto* const button = MakeSmallButton(parent, name, left, top, hint);
    // The icon comes from the parent's style, so parent must not be null here.
    button->setIcon(parent->style()->standardIcon(glyph));
    button->setIconSize(QSize(14, 14));
    return button;
}

// A 497x2 sunken horizontal line that separates the recurrence rows in the "Due dates" box.
QFrame* MakeBevel(QWidget* parent, const char* name, int left, int top)
{
    auto* const bevel = Named(new QFrame(parent), name);
    bevel->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    bevel->setGeometry(left, top, 497, 2);
    return bevel;
}

// Every button sits at y 6 in Panel2 and is 65x25; the lefts 16, 88 and 160 leave a 7-pixel gap
// between buttons.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, int left)
{
    auto* const button = Named(new QPushButton(text, parent), name);
    button->setGeometry(left, 6, 65, 25);
    return button;
}

// The hour-glass while the dialog is being built; the modal loop itself
// runs with the normal cursor.
class WaitCursor {
public:
    // RAII: the destructor restores the cursor on every way out of the scope, exceptions included.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Copying is deleted, so one override can never be restored twice.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

// No parent window. The task and the app handler are held by reference, so both must outlive the
// dialog.
TEditTodoDialog::TEditTodoDialog(TTodo& ATodo, TTodoAppHandler& AAppHandler, bool AEditable, bool AIsNew)
    : QDialog(nullptr), FAppHandler(AAppHandler), FTodo(ATodo), FEditable(AEditable), FIsNew(AIsNew)
{
    FollowDesktopReturnKey(*this);
    setObjectName(QStringLiteral("EditTodoDialog"));
    setWindowTitle(QStringLiteral("Edit Task"));
    // Drops the "?" context-help button from the title bar.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The layout is drawn in pixels for a narrow 8-point face; an Arial-sized
    // one keeps every caption clear of the control beside it.
    QFont designFont = font();
    // The first installed family of the list wins; the face already in use is the last fallback.
    designFont.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), designFont.family()});
    designFont.setPointSize(8);
    setFont(designFont);
    // The window cannot be dragged to another size, but resize events still reach resizeEvent and
    // LayoutPanels.
    setFixedSize(DesignedWidth, DesignedHeight);

    Panel1 = Named(new QWidget(this), "Panel1");
    PageControl = Named(new QTabWidget(Panel1), "PageControl");
    // The tab pages start without a parent; addTab reparents them to the tab widget, which then
    // owns and deletes them.
    tsGeneral = Named(new QWidget, "tsGeneral");
    tsRecurring = Named(new QWidget, "tsRecurring");
    tsReminder = Named(new QWidget, "tsReminder");
    tsAssociation = Named(new QWidget, "tsAssociation");
    PageControl->addTab(tsGeneral, QStringLiteral("General"));
    PageControl->addTab(tsRecurring, QStringLiteral("Recurring"));
    PageControl->addTab(tsReminder, QStringLiteral("Reminder"));
    PageControl->addTab(tsAssociation, QStringLiteral("Link"));
    // The pages must exist before FitDateFields, which moves controls on three of them.
    BuildGeneralPage(tsGeneral);
    BuildRecurringPage(tsRecurring);
    BuildReminderPage(tsReminder);
    BuildLinkPage(tsAssociation);
    BuildButtons();
    FitDateFields();
    LayoutPanels();

    // The title font: the size last chosen, and the up-down buttons counting from it.
    SetTitleFontSize(NearestTitleFontSize(Options().HeaderFieldSize));
    btnUpDown->SetPosition(txtHeader->font().pointSize());
    FUpDownPosition = btnUpDown->Position();

    // Connecting last keeps construction from running handlers: the first addItem on cmbPercent
    // makes index 0 current and emits currentIndexChanged, but no slot is connected yet.
    ConnectHandlers();
}

// The child widgets are deleted through the QObject parent chain.
TEditTodoDialog::~TEditTodoDialog() = default;

void TEditTodoDialog::BuildGeneralPage(QWidget* page)
{
    // An untitled group box with four caption/value pairs; captions sit at 16 and 272, their
    // values 64 pixels to the right, and the values start empty.
    pnlInfo = Named(new QGroupBox(page), "pnlInfo");
    pnlInfo->setGeometry(24, 6, 553, 58);
    lblCreated = MakeLabel(pnlInfo, "lblCreated", QStringLiteral("Created:"), 16, 20);
    lblTheCreated = MakeLabel(pnlInfo, "lblTheCreated", QString(), 80, 20);
    lblChanged = MakeLabel(pnlInfo, "lblChanged", QStringLiteral("Changed:"), 16, 40);
    lblTheChanged = MakeLabel(pnlInfo, "lblTheChanged", QString(), 80, 40);
    lblRecurring = MakeLabel(pnlInfo, "lblRecurring", QStringLiteral("Recurring:"), 272, 20);
    lblTheRecurring = MakeLabel(pnlInfo, "lblTheRecurring", QString(), 336, 20);
    lblCompletedDate = MakeLabel(pnlInfo, "lblCompletedDate", QStringLiteral("Completed:"), 272, 40);
    lblTheCompleted = MakeLabel(pnlInfo, "lblTheCompleted", QString(), 336, 40);

    lblHeader = MakeLabel(page, "lblHeader", QStringLiteral("Title:"), 24, 72);
    txtHeader = Named(new QLineEdit(page), "txtHeader");
    // The edit refuses text longer than the stored title length.
    txtHeader->setMaxLength(TodoTextLength::Title);
    txtHeader->setGeometry(24, 88, 534, 21);
    btnUpDown = Named(new TUpDownButtons(8, 24, 2, page), "btnUpDown");
    // Placed at 560, just right of the title field's edge at 24 + 534 = 558.
    btnUpDown->setGeometry(560, 86, 17, 25);
    btnUpDown->setToolTip(QStringLiteral("Increase/decrease font size"));

    lblNotes = MakeLabel(page, "lblNotes", QStringLiteral("Notes:"), 24, 136);
    meNotes = Named(new TLimitedMemo(page), "meNotes");
    meNotes->setGeometry(24, 152, 553, 57);
    // A scroll bar that is always shown keeps the text width from changing once the notes outgrow
    // the box.
    meNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves the focus instead of inserting a tab character.
    meNotes->setTabChangesFocus(true);

    lblStatus = MakeLabel(page, "lblStatus", QStringLiteral("Status:"), 24, 223);
    cmbStatus = MakeLookupCombo(page, "cmbStatus", 24, 240, 8);
    lblPriority = MakeLabel(page, "lblPriority", QStringLiteral("Priority:"), 136, 224);
    cmbPriority = MakeLookupCombo(page, "cmbPriority", 136, 240, 8);
    lblType = MakeLabel(page, "lblType", QStringLiteral("Type:"), 248, 224);
    cmbType = MakeLookupCombo(page, "cmbType", 248, 240, 16);
    lblCategory = MakeLabel(page, "lblCategory", QStringLiteral("Category:"), 363, 224);
    cmbCategory = MakeLookupCombo(page, "cmbCategory", 363, 240, 16);
    lblResource = MakeLabel(page, "lblResource", QStringLiteral("Resource:"), 477, 224);
    cmbResource = MakeLookupCombo(page, "cmbResource", 477, 240, 16);

    chkUseDueDate = MakeCheckable<QCheckBox>(page, "chkUseDueDate", QStringLiteral("Set due date/time"), 24, 290,
                                             106, 17);
    lblDateDue = MakeLabel(page, "lblDateDue", QStringLiteral("Date due:"), 136, 272);
    txtDueDate = Named(new TDatePicker(page), "txtDueDate");
    txtDueDate->setGeometry(136, 288, 100, 21);
    lblTimeDue = MakeLabel(page, "lblTimeDue", QStringLiteral("Time due:"), 248, 272);
    txtDueTime = Named(new TTimePicker(page), "txtDueTime");
    txtDueTime->setGeometry(248, 288, 100, 21);
    lblPercent = MakeLabel(page, "lblPercent", QStringLiteral("Percent completed:"), 363, 272);
    cmbPercent = Named(new QComboBox(page), "cmbPercent");
    cmbPercent->setGeometry(363, 288, 57, 21);
    cmbPercent->setMaxVisibleItems(10);
    // Twenty-one items, 0 to 100 in steps of 5, so item index i stands for i * 5 percent: index 7
    // is 35.
    for (int percent = 0; percent <= 100; percent += 5)
        cmbPercent->addItem(QString::number(percent));

    chkRedFlag = MakeCheckable<QCheckBox>(page, "chkRedFlag", QStringLiteral("Red Flag"), 24, 336, 66, 25);
    imgRedFlag = MakeLabel(page, "imgRedFlag", QString(), 96, 336);
    chkGreenFlag = MakeCheckable<QCheckBox>(page, "chkGreenFlag", QStringLiteral("Green Flag"), 136, 336, 75, 25);
    imgGreenFlag = MakeLabel(page, "imgGreenFlag", QString(), 217, 336);
    chkBlueFlag = MakeCheckable<QCheckBox>(page, "chkBlueFlag", QStringLiteral("Blue Flag"), 248, 336, 66, 25);
    imgBlueFlag = MakeLabel(page, "imgBlueFlag", QString(), 320, 336);
    // The flag images are made with empty text, then given a fixed 25x25 square with the picture
    // centred.
    for (QLabel* image : {imgRedFlag, imgGreenFlag, imgBlueFlag}) {
        image->resize(25, 25);
        image->setAlignment(Qt::AlignCenter);
    }
}

void TEditTodoDialog::BuildRecurringPage(QWidget* page)
{
    // Made first but placed below the Settings box (y 120 against 16).
    rgDeadline = Named(new QGroupBox(QStringLiteral("Due dates"), page), "rgDeadline");
    rgDeadline->setGeometry(24, 120, 545, 257);
    rbEveryXDays = MakeCheckable<QRadioButton>(rgDeadline, "rbEveryXDays", QStringLiteral("Daily"), 16, 18);
    lblDayFreq1 = MakeLabel(rgDeadline, "lblDayFreq1", QStringLiteral("Every"), 112, 25);
    lblDayFreq2 = MakeLabel(rgDeadline, "lblDayFreq2", QStringLiteral("day(s)"), 200, 26);
    Bevel1 = MakeBevel(rgDeadline, "Bevel1", 16, 52);

    rbEveryXWeeks = MakeCheckable<QRadioButton>(rgDeadline, "rbEveryXWeeks", QStringLiteral("Weekly"), 16, 58);
    lblWeekFreq1 = MakeLabel(rgDeadline, "lblWeekFreq1", QStringLiteral("Every"), 112, 66);
    lblWeekFreq2 = MakeLabel(rgDeadline, "lblWeekFreq2", QStringLiteral("week(s)"), 200, 65);
    // The first four weekdays fill row y 90; Friday to Sunday take row y 112 in the first three
    // columns, so Friday sits under Monday.
    static const char* const weekdayNames[7] = {"chkMonday", "chkTuesday",  "chkWednesday", "chkThursday",
                                                "chkFriday", "chkSaturday", "chkSunday"};
    static constexpr int weekdayLefts[7] = {112, 205, 298, 392, 112, 205, 298};
    for (int day = 0; day < 7; ++day) {
        // Days 1 to 7 of the English locale run Monday to Sunday, so the captions stay English
        // whatever the user's locale.
        const QString caption = QLocale(QLocale::English).dayName(day + 1);
        chkWeekdays[day] = MakeCheckable<QCheckBox>(rgDeadline, weekdayNames[day], caption, weekdayLefts[day],
                                                    day < 4 ? 90 : 112);
    }
    Bevel2 = MakeBevel(rgDeadline, "Bevel2", 16, 136);

    rbEveryXMonths = MakeCheckable<QRadioButton>(rgDeadline, "rbEveryXMonths", QStringLiteral("Monthly"), 16, 152);
    lblMonthFreq1 = MakeLabel(rgDeadline, "lblMonthFreq1", QStringLiteral("Every"), 112, 157);
    lblMonthFreq2 = MakeLabel(rgDeadline, "lblMonthFreq2", QStringLiteral("month(s)"), 201, 156);
    // Column lefts for the day grid: ten columns in steps of 39, plus an eleventh at 504 that only
    // day 31 uses.
    static constexpr int dayLefts[11] = {112, 151, 190, 229, 268, 307, 346, 385, 424, 464, 504};
    for (int day = 1; day <= 31; ++day) {
        // Named copies the name at once, while name still lives, so constData does not outlive its
        // buffer.
        const QByteArray name = "chk" + QByteArray::number(day);
        // Days 1-10 go on row 0, 11-20 on row 1, 21-31 on row 2. Day 25: row 2, column 4, at (268,
        // 232). Day 31: (31 - 1) / 10 is 3, capped to row 2, column 10, at (504, 232).
        const int row = std::min((day - 1) / 10, 2);
        const int column = day == 31 ? 10 : (day - 1) % 10;
        chkDays[day - 1] = MakeCheckable<QCheckBox>(rgDeadline, name.constData(), QString::number(day),
                                                    dayLefts[column], 184 + 24 * row, 33, 17);
    }
    // Made last, so they come last in the box's tab order.
    txtDayFreq = MakeNumericEdit(rgDeadline, "txtDayFreq", 152, 24, 1);
    txtWeekFreq = MakeNumericEdit(rgDeadline, "txtWeekFreq", 152, 64, 1);
    txtMonthFreq = MakeNumericEdit(rgDeadline, "txtMonthFreq", 152, 152, 1);

    gbSettings = Named(new QGroupBox(QStringLiteral("Settings"), page), "gbSettings");
    gbSettings->setGeometry(24, 16, 545, 97);
    lblRecurFirstDate = MakeLabel(gbSettings, "lblRecurFirstDate", QStringLiteral("First date:"), 24, 24);
    txtRecurFirstDate = Named(new TDatePicker(gbSettings), "txtRecurFirstDate");
    txtRecurFirstDate->setGeometry(80, 20, 90, 21);
    lblRecurLastDate = MakeLabel(gbSettings, "lblRecurLastDate", QStringLiteral("Last date:"), 192, 24);
    txtRecurLastDate = Named(new TDatePicker(gbSettings), "txtRecurLastDate");
    txtRecurLastDate->setGeometry(248, 20, 90, 21);
    lblShowFreq1 = MakeLabel(gbSettings, "lblShowFreq1", QStringLiteral("Show"), 24, 52);
    // Minimum 0, so zero days before the due date can be entered.
    txtShowFreq = MakeNumericEdit(gbSettings, "txtShowFreq", 80, 48, 0);
    // The reminder days follow a finished number (Enter, leaving the field,
    // an arrow step), never the half-typed one: typing 10 passes through 1.
    txtShowFreq->setKeyboardTracking(false);
    lblShowFreq2 = MakeLabel(gbSettings, "lblShowFreq2", QStringLiteral("day(s) before due date"), 128, 52);
    chkOnlyOne = MakeCheckable<QCheckBox>(gbSettings, "chkOnlyOne",
                                          QStringLiteral("Show next only when previous task is completed"), 248, 50);
}

void TEditTodoDialog::BuildReminderPage(QWidget* page)
{
    chkUseReminder = MakeCheckable<QCheckBox>(page, "chkUseReminder", QStringLiteral("Use reminder"), 24, 24);
    gbReminderType = Named(new QGroupBox(QStringLiteral("Reminder Type"), page), "gbReminderType");
    gbReminderType->setGeometry(24, 72, 297, 57);
    chkReminderBeep = MakeCheckable<QCheckBox>(gbReminderType, "chkReminderBeep", QStringLiteral("Beep"), 16, 24);
    chkReminderSound = MakeCheckable<QCheckBox>(gbReminderType, "chkReminderSound", QStringLiteral("Sound"), 104, 24);
    chkReminderSpeech =
        MakeCheckable<QCheckBox>(gbReminderType, "chkReminderSpeech", QStringLiteral("Speech"), 192, 24);
    // The Test button sits beside the reminder type box, level with its check boxes.
    CmdTestReminder = Named(new QPushButton(QStringLiteral("Test"), page), "CmdTestReminder");
    CmdTestReminder->setGeometry(328, 91, 73, 25);

    lblReminderPath =
        MakeLabel(page, "lblReminderPath", QStringLiteral("Activated file for sound reminder:"), 24, 144);
    txtReminderPath = Named(new QLineEdit(page), "txtReminderPath");
    txtReminderPath->setGeometry(24, 160, 460, 21);
    // The path edit refuses text longer than the stored sound path length.
    txtReminderPath->setMaxLength(TodoTextLength::ReminderSoundPath);
    CmdSelReminderPath = MakeBrowseButton(page, "CmdSelReminderPath", 489, 160);
    CmdPlay = MakeGlyphButton(page, "CmdPlay", 516, 160, QStringLiteral("Open the file"), QStyle::SP_MediaPlay);

    lblReminderDate = MakeLabel(page, "lblReminderDate", QStringLiteral("Reminder date:"), 24, 192);
    txtReminderDate = Named(new TDatePicker(page), "txtReminderDate");
    txtReminderDate->setGeometry(24, 208, 90, 21);
    lblReminderTime = MakeLabel(page, "lblReminderTime", QStringLiteral("Time:"), 120, 192);
    txtReminderTime = Named(new TTimePicker(page), "txtReminderTime");
    txtReminderTime->setGeometry(120, 208, 90, 21);
    lblTemplate1 = MakeLabel(page, "lblTemplate1", QStringLiteral("Show reminder "), 232, 208);
    txtTemplateReminder = MakeNumericEdit(page, "txtTemplateReminder", 312, 205, 0);
    lblTemplate2 = MakeLabel(page, "lblTemplate2", QStringLiteral("days before due date"), 368, 208);
    // Only the two captions are hidden here; txtTemplateReminder between them is left as built.
    lblTemplate1->hide();
    lblTemplate2->hide();
    lblReminderGiven = MakeLabel(page, "lblReminderGiven", QString(), 24, 240);
}

void TEditTodoDialog::BuildLinkPage(QWidget* page)
{
    lblAssociation = MakeLabel(page, "lblAssociation", QStringLiteral("Activated file:"), 16, 24);
    txtAssociation = Named(new QLineEdit(page), "txtAssociation");
    txtAssociation->setGeometry(16, 40, 460, 21);
    txtAssociation->setMaxLength(TodoTextLength::Association);
    CmdSelAssociation = MakeBrowseButton(page, "CmdSelAssociation", 480, 40);
    // The folder button sits one pixel higher (y 39) than its neighbours at y 40.
    CmdSelectFolder =
        MakeGlyphButton(page, "CmdSelectFolder", 507, 39, QStringLiteral("Select a folder"), QStyle::SP_DirOpenIcon);
    CmdRun = MakeGlyphButton(page, "CmdRun", 534, 40, QStringLiteral("Open the file"), QStyle::SP_MediaPlay);
}

// Each date and time field as wide as its locale's longest text; the
// controls right of it on its row move over by what it grew.
void TEditTodoDialog::FitDateFields()
{
    // Each field is widened by DateTimeFieldWidth::Fit, and every listed control moves right by
    // the growth it reports. Because the due time is fitted after the due date, the percent label
    // and combo move by both growths: 14 and then 6 pixels puts them 20 pixels right.
    const auto fit = [](QDateTimeEdit* field, std::initializer_list<QWidget*> rightOfIt) {
        const int growth = DateTimeFieldWidth::Fit(*field);
        for (QWidget* control : rightOfIt)
            control->move(control->x() + growth, control->y());
    };
    fit(txtDueDate, {lblTimeDue, txtDueTime, lblPercent, cmbPercent});
    fit(txtDueTime, {lblPercent, cmbPercent});
    fit(txtRecurFirstDate, {lblRecurLastDate, txtRecurLastDate});
    // Fitted for width alone; nothing on its row lies to its right.
    fit(txtRecurLastDate, {});
    fit(txtReminderDate, {lblReminderTime, txtReminderTime});
    fit(txtReminderTime, {});
}

void TEditTodoDialog::BuildButtons()
{
    Panel2 = Named(new QWidget(this), "Panel2");
    CmdOK = MakeButton(Panel2, "CmdOK", QStringLiteral("OK"), 16);
    // The default button is pressed by Enter anywhere in the dialog.
    CmdOK->setDefault(true);
    CmdCancel = MakeButton(Panel2, "CmdCancel", QStringLiteral("Cancel"), 88);
    // The ampersand gives Alt+H as the mnemonic.
    CmdHelp = MakeButton(Panel2, "CmdHelp", QStringLiteral("&Help"), 160);
}

void TEditTodoDialog::ConnectHandlers()
{
    connect(CmdOK, &QPushButton::clicked, this, &TEditTodoDialog::CmdOKClick);
    // Cancel goes through the dialog's own reject override, like Escape and the close box.
    connect(CmdCancel, &QPushButton::clicked, this, &TEditTodoDialog::reject);
    connect(CmdHelp, &QPushButton::clicked, this, &TEditTodoDialog::CmdHelpClick);
    // The shortcut belongs to the dialog, so the platform's help key works while the dialog has
    // focus and is freed with it.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            &TEditTodoDialog::CmdHelpClick);

    // textChanged fires for text set in code as well as typed text, so filling these edits also
    // calls ChangeDone.
    for (QLineEdit* edit : {txtHeader, txtReminderPath, txtAssociation})
        connect(edit, &QLineEdit::textChanged, this, &TEditTodoDialog::ChangeDone);
    // Clicks only: the boxes set by loading or by a refusal run no rules.
    connect(chkUseReminder, &QCheckBox::clicked, this, &TEditTodoDialog::chkUseReminderClick);
    for (QCheckBox* box : {chkReminderBeep, chkReminderSound, chkReminderSpeech})
        connect(box, &QCheckBox::clicked, this, &TEditTodoDialog::ReminderTypeClick);
    // toggled fires for the button turned off and for the one turned on, so switching between two
    // kinds calls ChangeDone twice.
    for (QRadioButton* button : {rbEveryXDays, rbEveryXWeeks, rbEveryXMonths})
        connect(button, &QRadioButton::toggled, this, &TEditTodoDialog::ChangeDone);
    // currentIndexChanged fires for indexes set in code as well as for the user's choice.
    connect(cmbStatus, &QComboBox::currentIndexChanged, this, &TEditTodoDialog::cmbStatusChange);
    connect(cmbPercent, &QComboBox::currentIndexChanged, this, &TEditTodoDialog::cmbPercentChange);
    // toggled rather than clicked, so setting the box in code also runs chkUseDueDateClick, unlike
    // the reminder boxes above.
    connect(chkUseDueDate, &QCheckBox::toggled, this, &TEditTodoDialog::chkUseDueDateClick);
    // With keyboard tracking off (set on the Recurring page), valueChanged comes only for a
    // finished number.
    connect(txtShowFreq, &QSpinBox::valueChanged, this, &TEditTodoDialog::txtShowFreqChange);
    connect(btnUpDown, &TUpDownButtons::Click, this, &TEditTodoDialog::btnUpDownClick);
    // The dialog's eventFilter now sees the focus events of the title and the notes before those
    // widgets do.
    txtHeader->installEventFilter(this);
    meNotes->installEventFilter(this);
    // contentsChange reports where the notes changed and how many characters were removed and
    // added.
    connect(meNotes->document(), &QTextDocument::contentsChange, this, &TEditTodoDialog::meNotesContentsChange);

    connect(CmdSelReminderPath, &QToolButton::clicked, this, &TEditTodoDialog::CmdSelReminderPathClick);
    connect(CmdPlay, &QToolButton::clicked, this, &TEditTodoDialog::CmdPlayClick);
    connect(CmdTestReminder, &QPushButton::clicked, this, &TEditTodoDialog::CmdTestReminderClick);
    connect(CmdSelAssociation, &QToolButton::clicked, this, &TEditTodoDialog::CmdSelAssociationClick);
    connect(CmdSelectFolder, &QToolButton::clicked, this, &TEditTodoDialog::CmdSelectFolderClick);
    connect(CmdRun, &QToolButton::clicked, this, &TEditTodoDialog::CmdRunClick);
}

// The page control fills the window above the bottom button panel, inside a
// small border; both follow the window's height when the layout shrinks it.
void TEditTodoDialog::LayoutPanels()
{
    // At the designed 609x461 the pages get 609x417 and Panel2 the strip from y 417 down.
    const int pagesHeight = height() - ButtonPanelHeight;
    Panel1->setGeometry(0, 0, width(), pagesHeight);
    PageControl->setGeometry(PanelBorder, PanelBorder, width() - 2 * PanelBorder, pagesHeight - 2 * PanelBorder);
    Panel2->setGeometry(0, pagesHeight, width(), ButtonPanelHeight);
}

void TEditTodoDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The base handler runs first, then the panels are fitted to the new size.
    LayoutPanels();
}

void TEditTodoDialog::showEvent(QShowEvent* event)
{
    // The layout changes work on the designed positions, so they run once.
    if (!FShown) {
        FShown = true;
        // FormShow runs before the base handler, so its changes are in place before the window
        // first appears.
        FormShow();
    }
    QDialog::showEvent(event);
}

bool TEditTodoDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Only focus changes are handled; every other event goes straight to the base filter.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // A pop-up menu or another window taking the focus and giving it
        // back neither leaves nor enters the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            if (event->type() == QEvent::FocusIn) {
                // Entering the notes clears the flag, so a capital is only put on a first
                // character typed during this visit.
                if (watched == meNotes)
                    FNotesStartTyped = false;
            } else if (watched == txtHeader) {
                txtHeaderExit();
            } else if (watched == meNotes) {
                meNotesExit();
            }
        }
    }
    // Handling never stops the event here; whether the field gets it is left to QDialog's filter.
    return QDialog::eventFilter(watched, event);
}

void TEditTodoDialog::SetTitleFontSize(int size)
{
    QFont titleFont = txtHeader->font();
    titleFont.setPointSize(size);
    txtHeader->setFont(titleFont);
    // The width stays as laid out; the height is at least 21 and grows with the font's size hint,
    // so a 24-point title gets a taller field.
    txtHeader->resize(txtHeader->width(), std::max(21, txtHeader->sizeHint().height()));
}

TTdAppOptions& TEditTodoDialog::Options() const
{
    // Options is reached through the app handler's FOptions pointer on each call.
    return FAppHandler.FOptions->Options;
}

bool ExecuteEditTodoDialog(TTodo& Todo, TTodoAppHandler& AppHandler, bool Editable, bool IsNew)
{
    // The unique_ptr deletes the dialog, and with it every child widget, when the function
    // returns.
    std::unique_ptr<TEditTodoDialog> dialog;
    {
        // The inner scope restores the cursor once construction ends, so the modal loop runs with
        // the normal cursor.
        const WaitCursor waiting;
        dialog = std::make_unique<TEditTodoDialog>(Todo, AppHandler, Editable, IsNew);
    }
    // Only OK, which ends the loop as Accepted, gives true; closing the dialog in any other way
    // gives false.
    return dialog->exec() == QDialog::Accepted;
}

/*
 * Builds the six-page Edit Options dialog on a copy of the application options, lets the user
 * change it, and turns the controls back into options when the user presses OK. The constructor
 * builds the pages and the OK/Cancel/Help strip and wires the signals. On first show, FormShow
 * loads the copy into the controls, largely through the field tables below. After that, any rule
 * box, list or radio change runs UpdateStatus through ChangeDone, which ticks, unticks and enables
 * dependent controls; the FShown flag keeps those changes from starting the pass again.
 * ExecuteTdOptionDialog runs the dialog; on OK, done first checks FormCloseQuery, then GetOptions
 * builds the result from FOptions (which the font and colour pickers edit directly) and from the
 * controls.
 */
#include "dialogs/OptionsDialog.h"

#include "data/AuxHandler.h"
#include "data/TodoAppHandler.h"
#include "data/TodoList.h"
#include "dialogs/LookupCombo.h"
#include "dialogs/LookupItemDialog.h"
#include "dialogs/OptionsDialogChoosers.h"
#include "dialogs/OptionsDialogPurge.h"
#include "dialogs/OptionsDialogSampleTree.h"
#include "dialogs/OptionsDialogToolbar.h"
#include "dialogs/OptionsDialogWidgets.h"
#include "library/core/Folders.h"
#include "library/ui/ColorConvert.h"
#include "library/ui/ColorDialog.h"
#include "library/ui/CommonModule.h"
#include "library/ui/DialogKeys.h"
#include "library/ui/GFont.h"
#include "library/ui/GlyphListBox.h"
#include "library/ui/HelpContext.h"
#include "library/ui/ListBoxHelpers.h"
#include "library/ui/SpeechVoice.h"
#include "library/ui/WaitCursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

namespace {

constexpr int MinutesPerHour = 60;
// 1440 minutes: used with MinutesPerHour to split the repeat interval into days, hours and minutes
// and to join them again.
constexpr int MinutesPerDay = 24 * MinutesPerHour;

// The bottom strip, in client pixels.
constexpr QRect PageControlPlace(6, 6, 570, 533);
// OK, Cancel and Help share this size; the constructor places them right to left from the dialog's
// right edge.
constexpr QSize StripButtonSize(75, 25);
// The page control ends at 6 + 533 = 539, so the strip starts 7 pixels below it.
constexpr int StripTop = 546;
// Horizontal space between neighbouring strip buttons.
constexpr int StripButtonGap = 6;
// Space between the Help button and the dialog's right edge.
constexpr int StripRightMargin = 7;

// The check boxes that stand for one Boolean field each, loaded when the
// dialog is shown and written back on OK.
struct TBoxField {
    // The object name that Box() looks up.
    const char* Box;
    // Read by FormShow to tick the box and written by GetOptions from the box, so one row here
    // covers both loading and storing.
    bool TTdAppOptions::*Field;
};
// Any box listed here has its value loaded and stored without further code; a box that is not
// listed has to be handled by hand in FormShow and GetOptions.
const TBoxField BoundBoxes[] = {
    // General
    {"chkUseSystemTray", &TTdAppOptions::UseSystemTray},
    {"chkMinimizeOnStart", &TTdAppOptions::MinimizeOnStart},
    {"chkAutoStart", &TTdAppOptions::AutoStart},
    {"chkTrayClickRestores", &TTdAppOptions::TrayClickRestores},
    {"chkMenuXPStyle", &TTdAppOptions::MenuXPStyle},
    {"chkMenuShadows", &TTdAppOptions::MenuShadows},
    {"chkAlwaysCapitalizeFirst", &TTdAppOptions::AlwaysCapitalizeFirst},
    {"chkSpecialDbLocation", &TTdAppOptions::SpecialDbLocation},
    {"chkAutoBackup", &TTdAppOptions::AutoBackup},
    {"chkConfirmExit", &TTdAppOptions::ConfirmExit},
    {"chkConfirmDelete", &TTdAppOptions::ConfirmDelete},
    {"chkConfirmArchive", &TTdAppOptions::ConfirmArchive},
    {"chkConfirmUndoDelete", &TTdAppOptions::ConfirmUndoDelete},
    {"chkConfirmRestore", &TTdAppOptions::ConfirmRestore},
    {"chkShowNotesInMemo", &TTdAppOptions::ShowNotesInMemo},
    // Toolbar
    {"chkShowToolbar", &TTdAppOptions::ShowToolbar},
    {"chkFlatButtons", &TTdAppOptions::FlatButtons},
    {"chkButtonText", &TTdAppOptions::ButtonText},
    {"chkShowToolTips", &TTdAppOptions::ShowToolTips},
    // Tab Filter
    {"chkMultiTabLines", &TTdAppOptions::MultiTabLines},
    {"chkTabHotTrack", &TTdAppOptions::TabHotTrack},
    {"chkShowNumbers", &TTdAppOptions::ShowNumbersOnTabs},
    {"chkHideZeroTabs", &TTdAppOptions::HideZeroTabs},
    {"chkUseImagesOnTabs", &TTdAppOptions::UseImagesOnTabs},
    {"chkExtraAllTab", &TTdAppOptions::ExtraAllTab},
    // Fields: the task fields in use
    {"chkUseNotes", &TTdAppOptions::UseNotes},
    {"chkUsePriority", &TTdAppOptions::UsePriority},
    {"chkUseType", &TTdAppOptions::UseType},
    {"chkUseCategory", &TTdAppOptions::UseCategory},
    {"chkUseResource", &TTdAppOptions::UseResource},
    {"chkUsePercent", &TTdAppOptions::UsePercent},
    {"chkUseDateTimeDue", &TTdAppOptions::UseDTDue},
    {"chkUseDateTimeDueTime", &TTdAppOptions::UseDTDueTime},
    {"chkUseDateTimeReminder", &TTdAppOptions::UseDTReminder},
    {"chkUseAssociation", &TTdAppOptions::UseAssociation},
    {"chkUseRedFlag", &TTdAppOptions::UseFlagged},
    {"chkUseGreenFlag", &TTdAppOptions::UseGreenFlag},
    {"chkUseBlueFlag", &TTdAppOptions::UseBlueFlag},
    // Fields: the list's columns
    {"chkDisplayDone", &TTdAppOptions::DisplayDone},
    {"chkDisplayID", &TTdAppOptions::DisplayID},
    {"chkDisplayNotes", &TTdAppOptions::DisplayNotes},
    {"chkDisplayPriority", &TTdAppOptions::DisplayPriority},
    {"chkDisplayStatus", &TTdAppOptions::DisplayStatus},
    {"chkDisplayType", &TTdAppOptions::DisplayType},
    {"chkDisplayCategory", &TTdAppOptions::DisplayCategory},
    {"chkDisplayResource", &TTdAppOptions::DisplayResource},
    {"chkDisplayPercent", &TTdAppOptions::DisplayPercent},
    {"chkDisplayDateTimeCreated", &TTdAppOptions::DisplayDTCreated},
    {"chkDisplayDateTimeCreatedTime", &TTdAppOptions::DisplayDTCreatedTime},
    {"chkDisplayDateTimeChanged", &TTdAppOptions::DisplayDTChanged},
    {"chkDisplayDateTimeChangedTime", &TTdAppOptions::DisplayDTChangedTime},
    {"chkDisplayDateTimeDue", &TTdAppOptions::DisplayDTDue},
    {"chkDisplayDateTimeDueTime", &TTdAppOptions::DisplayDTDueTime},
    {"chkDisplayDateTimeCompleted", &TTdAppOptions::DisplayDTCompleted},
    {"chkDisplayDateTimeCompletedTime", &TTdAppOptions::DisplayDTCompletedTime},
    {"chkDisplayImageDateTimeReminder", &TTdAppOptions::DisplayImageDTReminder},
    {"chkDisplayImageAssociation", &TTdAppOptions::DisplayImageAssociation},
    {"chkDisplayImagePriority", &TTdAppOptions::DisplayImagePriority},
    {"chkDisplayImageStatus", &TTdAppOptions::DisplayImageStatus},
    {"chkDisplayImageType", &TTdAppOptions::DisplayImageType},
    {"chkDisplayImageCategory", &TTdAppOptions::DisplayImageCategory},
    {"chkDisplayTextPriority", &TTdAppOptions::DisplayTextPriority},
    {"chkDisplayTextStatus", &TTdAppOptions::DisplayTextStatus},
    {"chkDisplayTextType", &TTdAppOptions::DisplayTextType},
    {"chkDisplayTextCategory", &TTdAppOptions::DisplayTextCategory},
    {"chkDisplayRedFlag", &TTdAppOptions::DisplayFlagged},
    {"chkDisplayGreenFlag", &TTdAppOptions::DisplayGreenFlag},
    {"chkDisplayBlueFlag", &TTdAppOptions::DisplayBlueFlag},
    {"chkDisplayDaysGone", &TTdAppOptions::DisplayDaysGone},
    {"chkDisplayDaysLeft", &TTdAppOptions::DisplayDaysLeft},
    {"chkDisplayRecurring", &TTdAppOptions::DisplayRecurring},
    // List
    {"chkShowHorzGridLines", &TTdAppOptions::ShowHorzGridLines},
    {"chkShowVertGridLines", &TTdAppOptions::ShowVertGridLines},
    {"chkDottedGrid", &TTdAppOptions::DottedGrid},
    {"chkHeaderHotTrack", &TTdAppOptions::HeaderHotTrack},
    {"chkShowSortMarkers", &TTdAppOptions::ShowSortMarkers},
    {"chkHeaderClickSortSaved", &TTdAppOptions::HeaderClickSortSaved},
    {"chkAutoFitColumns", &TTdAppOptions::AutoFitColumns},
    {"chkShowNotesAsHint", &TTdAppOptions::ShowNotesAsHint},
    {"chkShortColumnNames", &TTdAppOptions::ShortColumnNames},
    {"chkInitialExpandHiers", &TTdAppOptions::InitialExpandHiers},
    {"chkAutoFullExpandHier", &TTdAppOptions::AutoFullExpandHier},
    // Defaults
    {"chkDefaultRedFlag", &TTdAppOptions::DefaultRedFlag},
    {"chkDefaultGreenFlag", &TTdAppOptions::DefaultGreenFlag},
    {"chkDefaultBlueFlag", &TTdAppOptions::DefaultBlueFlag},
};

// A field that is not in use has no column: its use box unticks these
// boxes, which stay disabled until the field is in use again.
struct TUseRule {
    // The box that switches a task field on or off.
    const char* Use;
    // Boxes that are unticked and disabled while Use is off, and enabled again when it is ticked.
    std::vector<const char*> Boxes;
};
// Applied on every UpdateStatus pass. For example, unticking the due date box also unticks and
// disables the due time box, both due columns and the days-left column.
const TUseRule UseRules[] = {
    {"chkUseRedFlag", {"chkDisplayRedFlag"}},
    {"chkUseGreenFlag", {"chkDisplayGreenFlag"}},
    {"chkUseBlueFlag", {"chkDisplayBlueFlag"}},
    {"chkUseNotes", {"chkDisplayNotes"}},
    {"chkUsePriority", {"chkDisplayPriority"}},
    {"chkUseType", {"chkDisplayType"}},
    {"chkUsePercent", {"chkDisplayPercent"}},
    {"chkUseDateTimeCreated", {"chkDisplayDateTimeCreated", "chkDisplayDateTimeCreatedTime"}},
    {"chkUseDateTimeChanged", {"chkDisplayDateTimeChanged", "chkDisplayDateTimeChangedTime"}},
    {"chkUseDateTimeDue",
     {"chkUseDateTimeDueTime", "chkDisplayDateTimeDue", "chkDisplayDateTimeDueTime", "chkDisplayDaysLeft"}},
    {"chkUseDateTimeCompleted", {"chkDisplayDateTimeCompleted", "chkDisplayDateTimeCompletedTime"}},
    {"chkUseAssociation", {"chkDisplayImageAssociation"}},
    {"chkUseDateTimeReminder", {"chkDisplayImageDateTimeReminder"}},
    {"chkUseCategory", {"chkDisplayCategory"}},
    {"chkUseResource", {"chkDisplayResource"}},
};

// A lookup column shows the item's name, its picture or both.
struct TLookupColumnRule {
    // The field's use box.
    const char* Use;
    // The box that shows the field's column.
    const char* Display;
    // Shows the item's name in the column.
    const char* Text;
    // Shows the item's picture in the column.
    const char* Image;
};
// UpdateFieldsPage enables Text and Image only while both Use and Display are ticked.
const TLookupColumnRule LookupColumnRules[] = {
    {"chkUsePriority", "chkDisplayPriority", "chkDisplayTextPriority", "chkDisplayImagePriority"},
    {"chkUseType", "chkDisplayType", "chkDisplayTextType", "chkDisplayImageType"},
    {"chkUseStatus", "chkDisplayStatus", "chkDisplayTextStatus", "chkDisplayImageStatus"},
    {"chkUseCategory", "chkDisplayCategory", "chkDisplayTextCategory", "chkDisplayImageCategory"},
};

// A time goes with the date of its column.
struct TTimeColumnRule {
    // The date field's use box.
    const char* Use;
    // The box that shows the date column.
    const char* Date;
    // Adds the time to that date column; enabled only while Use and Date are both ticked.
    const char* Time;
};
// Applied after UseRules, so a field that is not in use already has its Date box unticked and its
// Time box disabled.
const TTimeColumnRule TimeColumnRules[] = {
    {"chkUseDateTimeCreated", "chkDisplayDateTimeCreated", "chkDisplayDateTimeCreatedTime"},
    {"chkUseDateTimeChanged", "chkDisplayDateTimeChanged", "chkDisplayDateTimeChangedTime"},
    {"chkUseDateTimeDue", "chkDisplayDateTimeDue", "chkDisplayDateTimeDueTime"},
    {"chkUseDateTimeCompleted", "chkDisplayDateTimeCompleted", "chkDisplayDateTimeCompletedTime"},
};

// The display boxes whose clicks change nothing else on the page.
const char* const QuietFieldBoxes[] = {"chkDisplayRedFlag", "chkDisplayGreenFlag", "chkDisplayBlueFlag",
                                       "chkDisplayDaysGone", "chkDisplayDaysLeft"};

// The other boxes whose clicks run the page rules.
const char* const RuleBoxes[] = {"chkShowNotesInMemo",   "chkShowToolbar",       "chkHeaderHotTrack",
                                 "chkShowSortMarkers",   "chkHeaderClickSortSaved", "chkShowHorzGridLines",
                                 "chkShowVertGridLines", "chkDottedGrid"};

// The use box a grouping of the list needs; null when it needs none.
const char* GroupingUseBox(int mode)
{
    // Every due-date grouping depends on the due date field; any other mode, None included, is
    // allowed whatever boxes are ticked.
    switch (mode) {
    case GroupMode::Priority: return "chkUsePriority";
    case GroupMode::Category: return "chkUseCategory";
    case GroupMode::Resource: return "chkUseResource";
    case GroupMode::Type: return "chkUseType";
    case GroupMode::DueDay:
    case GroupMode::DueWeekday:
    case GroupMode::DueWeek:
    case GroupMode::DueMonth:
    case GroupMode::DueYear: return "chkUseDateTimeDue";
    default: return nullptr;
    }
}

// A folder as the options keep it: ending in a separator. An empty text
// names no folder, so the fallback stands in for it.
QString FolderOfText(const QString& text, const QString& fallback)
{
    // For example, an empty database folder falls back to the documents folder.
    if (text.isEmpty())
        return fallback;
    return text.endsWith(QLatin1Char('/')) ? text : text + QLatin1Char('/');
}

// Fills a default-item combo from a lookup handler and passes the handler's position for id as the
// item to choose.
void FillLookupList(QComboBox& list, const TAuxHandler& handler, std::int32_t id)
{
    // LookupTreeImage supplies the pictures shown next to the items.
    FillComboEx(handler, list, handler.IndexOfID(id), LookupTreeImage);
}

// The identifier of the chosen item; the stored one when nothing is chosen.
std::int32_t ChosenLookupID(const QComboBox& list, std::int32_t stored)
{
    // Each combo item keeps its identifier under ItemCodeRole. An index of -1 means nothing is
    // chosen, and the stored identifier is kept.
    return list.currentIndex() < 0 ? stored : list.currentData(GVcl::ItemCodeRole).toInt();
}

// The chosen position; the stored value when nothing is chosen.
template <typename T>
T ChosenPosition(int position, T stored)
{
    // Turns -1, meaning nothing chosen, into the stored value; for example, 2 becomes T(2).
    return position < 0 ? stored : static_cast<T>(position);
}

// Makes one fixed-size button of the bottom strip at the given left edge.
QPushButton* MakeStripButton(const char* name, const QString& text, QWidget* parent, int left)
{
    // The dialog is the parent, so the button is deleted with it.
    auto* const button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    // Every strip button shares StripTop and StripButtonSize; only the left edge differs.
    button->setGeometry(QRect(QPoint(left, StripTop), StripButtonSize));
    return button;
}

} // namespace

// Has no parent widget, so the dialog is a top-level window. Options is copied into FOptions, and
// the caller's options stay untouched until GetOptions is called.
TTdOptionDialog::TTdOptionDialog(const TTdAppOptions& Options, TTodoAppHandler& AppHandler, int PageIndex)
    : QDialog(nullptr), FOptions(Options), FAppHandler(AppHandler), FPageIndex(PageIndex)
{
    FollowDesktopReturnKey(*this);
    setWindowTitle(QStringLiteral("Edit Options"));
    // Removes the title bar's context-help button; the Help button and F1 give help instead.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The pages keep their designed size whatever the desktop's font, so the
    // dialog brings a compact font whose texts fit them.
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    // The strip positions below are worked out from this width.
    setFixedSize(ClientSize);

    // The tab order here must match tsToolbar, tsFields and tsDefaults and the order of
    // PageHelpContexts, because all of them are used as tab indices.
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setGeometry(PageControlPlace);
    PageControl->addTab(MakeGeneralPage(), QStringLiteral("General"));
    PageControl->addTab(MakeToolbarPage(), QStringLiteral("Toolbar"));
    PageControl->addTab(MakeTabFilterPage(), QStringLiteral("Tab Filter"));
    PageControl->addTab(MakeFieldsPage(), QStringLiteral("Fields"));
    PageControl->addTab(MakeListPage(), QStringLiteral("List"));
    PageControl->addTab(MakeDefaultsPage(), QStringLiteral("Defaults"));

    // With a client width W, Help starts at W - 7 - 75 = W - 82, Cancel at W - 163, and OK at W -
    // 244.
    const int helpLeft = ClientSize.width() - StripRightMargin - StripButtonSize.width();
    const int cancelLeft = helpLeft - StripButtonGap - StripButtonSize.width();
    CmdOK = MakeStripButton("CmdOK", QStringLiteral("OK"), this, cancelLeft - StripButtonGap - StripButtonSize.width());
    CmdCancel = MakeStripButton("CmdCancel", QStringLiteral("Cancel"), this, cancelLeft);
    CmdHelp = MakeStripButton("CmdHelp", QStringLiteral("&Help"), this, helpLeft);
    // Return in a control that does not use it presses OK.
    CmdOK->setDefault(true);
    connect(CmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Help always opens the help of the current page.
    connect(CmdHelp, &QPushButton::clicked, this, &TTdOptionDialog::CmdHelpClick);
    // F1 asks for the page of the control that has the focus, or the dialog's own page.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, [this] {
        // When the focus is on a strip button or nowhere, the dialog's own help context is used.
        const QWidget* const focus = QApplication::focusWidget();
        const bool onPage = focus && PageControl->currentWidget()->isAncestorOf(focus);
        ShowHelpContext(onPage ? PageHelpContexts[PageControl->currentIndex()] : HelpContext);
    });

    // The toolbar buttons' pictures.
    if (const TCommonModule* const images = TCommonModule::Instance())
        for (const TToolbarButtonEntry& entry : ToolbarButtonCatalogue)
            FGlyphs[entry.Code - 1] = images->SmallImages.Icon(entry.Image);

    // Goes through ChangeDone, so a toggle that happens while loading or inside a rule pass does
    // not start another pass.
    const auto runRules = [this] { ChangeDone(); };
    // Every box on the Fields page is wired, apart from the quiet display boxes that no rule
    // reads.
    for (QCheckBox* const box : PageControl->widget(tsFields)->findChildren<QCheckBox*>())
        if (std::none_of(std::begin(QuietFieldBoxes), std::end(QuietFieldBoxes),
                         [&](const char* name) { return box->objectName() == QLatin1String(name); }))
            connect(box, &QCheckBox::toggled, this, runRules);
    // These boxes enable other controls or change the sample tree, so they need a rule pass as
    // well.
    for (const char* const name : RuleBoxes)
        connect(Box(name), &QCheckBox::toggled, this, runRules);
    // A change of current row enables or disables Select, Deselect, Move Up and Move Down.
    connect(FAllButtons, &QListWidget::currentRowChanged, this, runRules);
    connect(FSelButtons, &QListWidget::currentRowChanged, this, runRules);
    // The tray, database location and backup boxes have their own handlers; the first two also
    // change other controls before the pass.
    connect(Box("chkUseSystemTray"), &QCheckBox::toggled, this, &TTdOptionDialog::chkUseSystemTrayClick);
    connect(Box("chkSpecialDbLocation"), &QCheckBox::toggled, this, &TTdOptionDialog::chkSpecialDbLocationClick);
    connect(Box("chkAutoBackup"), &QCheckBox::toggled, this, &TTdOptionDialog::chkAutoBackupClick);
    connect(rbTabPosition, &TOptionsRadioGroup::Changed, this, &TTdOptionDialog::rbTabPositionClick);
    // Shows the chosen header style on the sample tree as soon as it changes.
    connect(cmbHeaderStyle, &QComboBox::currentIndexChanged, this, &TTdOptionDialog::cmbHeaderStyleChange);
    // Remembers the page that is open, so the caller can reopen the dialog on it.
    connect(PageControl, &QTabWidget::currentChanged, this, &TTdOptionDialog::PageControlChange);

    connect(CmdSelNotesFont, &QPushButton::clicked, this, &TTdOptionDialog::CmdSelNotesBoxFontClick);
    connect(CmdSelNotesColor, &QPushButton::clicked, this, &TTdOptionDialog::CmdSelNotesBoxColorClick);
    connect(CmdSelDatabaseFolder, &QPushButton::clicked, this, &TTdOptionDialog::CmdSelDatabaseFolderClick);
    connect(CmdSelBackupFolder, &QPushButton::clicked, this, &TTdOptionDialog::CmdSelBackupFolderClick);
    connect(CmdSelectDefaultReminderPath, &QPushButton::clicked, this,
            &TTdOptionDialog::CmdSelectDefaultReminderPathClick);
    connect(CmdSelect, &QPushButton::clicked, this, &TTdOptionDialog::CmdSelectClick);
    connect(CmdDeSelect, &QPushButton::clicked, this, &TTdOptionDialog::CmdDeSelectClick);
    connect(CmdMoveUp, &QPushButton::clicked, this, &TTdOptionDialog::CmdMoveUpClick);
    connect(CmdMoveDown, &QPushButton::clicked, this, &TTdOptionDialog::CmdMoveDownClick);

    // The filter is installed on the application, so every key event passes through eventFilter,
    // which ignores keys meant for other windows.
    qApp->installEventFilter(this);
}

void TTdOptionDialog::showEvent(QShowEvent* event)
{
    // Loads only on the first show; a later show, such as after a restore, keeps what the user has
    // changed.
    if (!FLoaded) {
        FLoaded = true;
        // Runs before the base showEvent, so the controls are filled before the dialog appears.
        FormShow();
    }
    QDialog::showEvent(event);
}

void TTdOptionDialog::FormShow()
{
    const TTdAppOptions& o = FOptions;
    // Shows the default folder that an empty or switched-off database folder stands for.
    lblTheDefFolder->SetPath(DocumentsFolder);

    // setChecked may fire toggled; the rules run on the loaded values at the end, through
    // UpdateStatus.
    for (const TBoxField& bound : BoundBoxes)
        Box(bound.Box)->setChecked(o.*bound.Field);
    // Adds the time of the last backup to the box text only; GetOptions reads the box's tick, not
    // its text.
    if (!o.LastBackup.isEmpty()) {
        QCheckBox* const chkAutoBackup = Box("chkAutoBackup");
        chkAutoBackup->setText(chkAutoBackup->text() + QStringLiteral(" (last backup: ") + o.LastBackup +
                               QLatin1Char(')'));
    }
    txtDatabaseFolder->setText(o.DatabaseFolder);
    txtBackupFolder->setText(o.BackupFolder);

    // Each combo chooses the stored default identifier of its lookup list.
    FillLookupList(*cmbDefaultCategory, *FAppHandler.Categories, o.DefaultCategoryIndex);
    FillLookupList(*cmbDefaultResource, *FAppHandler.Resources, o.DefaultResourceIndex);
    FillLookupList(*cmbDefaultStatus, *FAppHandler.Status, o.DefaultStatus);
    FillLookupList(*cmbDefaultPriority, *FAppHandler.Priorities, o.DefaultPriority);
    FillLookupList(*cmbDefaultType, *FAppHandler.Types, o.DefaultType);

    txtReminderDateDelta->setValue(o.DefaultReminderDateDelta);
    Box("chkReminderBeep")->setChecked(TTodo::ReminderHasBeep(o.DefaultReminderType));
    Box("chkReminderSound")->setChecked(TTodo::ReminderHasSound(o.DefaultReminderType));
    Box("chkReminderSpeech")->setChecked(TTodo::ReminderHasSpeech(o.DefaultReminderType));
    txtDefaultReminderPath->setText(o.DefaultReminderSoundPath);

    // For example, 1505 minutes gives 1 day (1440), then 65 / 60 = 1 hour, leaving 5 minutes;
    // GetOptions joins them into 1505 again.
    const int minutes = o.DefaultRepeatReminderInMins;
    const int days = minutes / MinutesPerDay;
    const int hours = (minutes - days * MinutesPerDay) / MinutesPerHour;
    txtDays->setValue(days);
    txtHours->setValue(hours);
    txtMinutes->setValue(minutes - days * MinutesPerDay - hours * MinutesPerHour);

    txtDefaultDueDateDelta->setValue(o.DefaultDueDateDelta);
    // The item index is taken to be the hour.
    cmbDefaultDueHour->setCurrentIndex(o.DefaultDueHour);
    cmbHeaderStyle->setCurrentIndex(o.HeaderStyle);
    ShowNotesSample();

    // The sample tree starts with the stored header style, header font and grid colour.
    VTree->SetHeaderStyle(o.HeaderStyle);
    VTree->SetHeaderFont(o.ColHeaderFont);
    VTree->SetGridColor(o.GridColor);

    // Without a voice the speech box keeps the tick the stored reminder gives.
    Box("chkReminderSpeech")->setEnabled(SapiVoice() != nullptr);

    // Reading the index back keeps FPageIndex equal to the page actually shown, in case the stored
    // index names no tab.
    PageControl->setCurrentIndex(FPageIndex);
    FPageIndex = PageControl->currentIndex();
    VTree->FitColumns();

    // Must run after the wiring in the constructor; moving the entries changes current rows, and
    // those changes are handled by ChangeDone.
    LoadToolbarLists();
    rbTabFilter->SetItemIndex(o.QuickFilterMode);
    rbTabPosition->SetItemIndex(o.TabPosition);

    // Set before UpdateStatus, which makes the loaded ticks obey the rules, for example by
    // unticking the column boxes of a field that is not in use.
    FShown = true;
    UpdateStatus();
}

void TTdOptionDialog::LoadToolbarLists()
{
    // The available list starts with the whole catalogue, in catalogue order, with each entry's
    // code as its item code.
    for (const TToolbarButtonEntry& entry : ToolbarButtonCatalogue)
        GVcl::ListAddItem(*FAllButtons, QLatin1String(entry.Caption), entry.Code, FGlyphs[entry.Code - 1]);
    // The stored buttons in stored order; a code stored twice, or no code
    // of the catalogue, finds no entry left to move.
    for (const std::int32_t code : FOptions.ToolBarButtons) {
        // A 0 marks an empty toolbar slot; GetOptions fills unused slots with 0.
        if (code == 0)
            continue;
        // Making the row current lets MoveToolbarEntry move it to the end of the chosen list,
        // which keeps the stored order.
        for (int row = 0; row < FAllButtons->count(); ++row) {
            if (GVcl::ListItemCode(*FAllButtons, row).toInt() == code) {
                FAllButtons->setCurrentRow(row);
                MoveToolbarEntry(*FAllButtons, *FSelButtons);
                break;
            }
        }
    }
    // Starts both lists on their first entry, so the toolbar buttons have something to act on.
    GVcl::ListSelectFirst(*FAllButtons);
    GVcl::ListSelectFirst(*FSelButtons);
}

TTdAppOptions TTdOptionDialog::GetOptions() const
{
    // Starting from the copy keeps the picked fonts and colours, and any field that no control
    // shows.
    TTdAppOptions o = FOptions;
    for (const TBoxField& bound : BoundBoxes)
        o.*bound.Field = Box(bound.Box)->isChecked();

    // The database folder is worked out first, because an empty backup folder falls back to it.
    o.DatabaseFolder = FolderOfText(txtDatabaseFolder->text(), DocumentsFolder);
    o.BackupFolder = FolderOfText(txtBackupFolder->text(), o.DatabaseFolder);

    // A header style or due hour of -1 (nothing chosen) keeps the stored value.
    o.HeaderStyle = ChosenPosition(cmbHeaderStyle->currentIndex(), o.HeaderStyle);
    o.GridColor = VTree->GridColor();

    // An empty combo keeps the stored default identifier.
    o.DefaultStatus = ChosenLookupID(*cmbDefaultStatus, o.DefaultStatus);
    o.DefaultPriority = ChosenLookupID(*cmbDefaultPriority, o.DefaultPriority);
    o.DefaultType = ChosenLookupID(*cmbDefaultType, o.DefaultType);
    o.DefaultCategoryIndex = ChosenLookupID(*cmbDefaultCategory, o.DefaultCategoryIndex);
    o.DefaultResourceIndex = ChosenLookupID(*cmbDefaultResource, o.DefaultResourceIndex);
    o.DefaultDueDateDelta = txtDefaultDueDateDelta->value();
    o.DefaultReminderDateDelta = txtReminderDateDelta->value();
    o.DefaultDueHour = ChosenPosition(cmbDefaultDueHour->currentIndex(), o.DefaultDueHour);
    // A disabled speech box still counts: the reminder keeps its speech for
    // a machine that has a voice.
    o.DefaultReminderType = TTodo::ReminderTypeFromFlags(Box("chkReminderBeep")->isChecked(),
                                                         Box("chkReminderSound")->isChecked(),
                                                         Box("chkReminderSpeech")->isChecked());
    // The inverse of the split in FormShow: 1 day, 1 hour and 5 minutes give 1440 + 60 + 5 = 1505.
    o.DefaultRepeatReminderInMins =
        txtDays->value() * MinutesPerDay + txtHours->value() * MinutesPerHour + txtMinutes->value();
    o.DefaultReminderSoundPath = txtDefaultReminderPath->text();

    // Runs after every box has been read, so it sees the new set of fields in use.
    PurgeSwitchedOffFields(o, *FAppHandler.FTodos);

    // Clears every slot first, so a button that was taken off leaves no code behind.
    o.ToolBarButtons.fill(0);
    // With no chosen buttons the toolbar is switched off, even if its box is ticked.
    o.ShowToolbar = FSelButtons->count() > 0 && Box("chkShowToolbar")->isChecked();
    // Only the first ToolBarButtonCount chosen buttons are stored; any further rows are dropped.
    for (int row = 0; row < std::min<int>(FSelButtons->count(), ToolBarButtonCount); ++row)
        o.ToolBarButtons[row] = GVcl::ListItemCode(*FSelButtons, row).toInt();

    const auto grouping = ChosenPosition(rbTabFilter->ItemIndex(), o.QuickFilterMode);
    // EmptyGroupedLookupFilter is called only when the grouping really changed; keeping the same
    // mode leaves the filter as it was.
    if (grouping != o.QuickFilterMode) {
        o.QuickFilterMode = grouping;
        EmptyGroupedLookupFilter(o);
    }
    o.TabPosition = ChosenPosition(rbTabPosition->ItemIndex(), o.TabPosition);
    return o;
}

void TTdOptionDialog::UpdateStatus()
{
    // Cleared for the whole pass, so the ticks and unticks made below do not call UpdateStatus
    // again through ChangeDone.
    FShown = false;

    // Minimize on start and restore on tray click only apply with a tray icon.
    const bool tray = Box("chkUseSystemTray")->isChecked();
    Box("chkMinimizeOnStart")->setEnabled(tray);
    Box("chkTrayClickRestores")->setEnabled(tray);
    // The folder edit and its button can be used only while their boxes are ticked.
    const bool special = Box("chkSpecialDbLocation")->isChecked();
    txtDatabaseFolder->setEnabled(special);
    CmdSelDatabaseFolder->setEnabled(special);
    const bool backup = Box("chkAutoBackup")->isChecked();
    txtBackupFolder->setEnabled(backup);
    CmdSelBackupFolder->setEnabled(backup);
    // The notes font and colour can be changed only while notes are shown in the memo.
    const bool notes = Box("chkShowNotesInMemo")->isChecked();
    CmdSelNotesFont->setEnabled(notes);
    CmdSelNotesColor->setEnabled(notes);

    // Makes the column boxes agree with the fields in use.
    UpdateFieldsPage();
    // Then drops a grouping whose field is no longer in use.
    UpdateTabFilter();

    // The sample tree follows the grid and header boxes at once.
    VTree->SetGridLines(Box("chkShowHorzGridLines")->isChecked(), Box("chkShowVertGridLines")->isChecked(),
                        Box("chkDottedGrid")->isChecked());
    VTree->SetHeaderHotTrack(Box("chkHeaderHotTrack")->isChecked());
    VTree->SetShowSortMarkers(Box("chkShowSortMarkers")->isChecked());

    UpdateToolbarPage();
    FShown = true;
}

void TTdOptionDialog::UpdateFieldsPage()
{
    // A field that is not in use loses the columns listed for it, and they stay disabled.
    for (const TUseRule& rule : UseRules) {
        const bool inUse = Box(rule.Use)->isChecked();
        for (const char* const name : rule.Boxes) {
            QCheckBox* const box = Box(name);
            if (!inUse)
                box->setChecked(false);
            box->setEnabled(inUse);
        }
    }
    // Runs after the use rules, so the display box of a field that is switched off is already
    // unticked here.
    for (const TLookupColumnRule& rule : LookupColumnRules) {
        const bool shown = Box(rule.Use)->isChecked() && Box(rule.Display)->isChecked();
        QCheckBox* const text = Box(rule.Text);
        QCheckBox* const image = Box(rule.Image);
        text->setEnabled(shown);
        image->setEnabled(shown);
        // A lookup column shows at least the item's name.
        if (Box(rule.Display)->isChecked() && !text->isChecked() && !image->isChecked())
            text->setChecked(true);
    }
    // The time box is only enabled or disabled here; its tick is left as it is.
    for (const TTimeColumnRule& rule : TimeColumnRules)
        Box(rule.Time)->setEnabled(Box(rule.Use)->isChecked() && Box(rule.Date)->isChecked());
}

void TTdOptionDialog::UpdateTabFilter()
{
    // A mode with no use box is always allowed.
    const auto allowed = [this](int mode) {
        const char* const use = GroupingUseBox(mode);
        return !use || Box(use)->isChecked();
    };
    // -1, meaning no choice, is left alone; a grouping whose field was switched off falls back to
    // None.
    const int mode = rbTabFilter->ItemIndex();
    if (mode >= 0 && !allowed(mode))
        rbTabFilter->SetItemIndex(GroupMode::None);
    // A choice's position is taken as its grouping mode.
    for (int choice = 0; choice < rbTabFilter->Count(); ++choice)
        rbTabFilter->Choice(choice)->setEnabled(allowed(choice));
}

void TTdOptionDialog::UpdateToolbarPage()
{
    // A hidden toolbar disables its lists and boxes.
    const bool shown = Box("chkShowToolbar")->isChecked();
    for (QWidget* const control : std::initializer_list<QWidget*>{
             lblAllButtons, lblSelButtons, FAllButtons, FSelButtons, Box("chkFlatButtons"), Box("chkButtonText"),
             Box("chkShowToolTips")})
        control->setEnabled(shown);
    // With no current rows, the ListHasSelection checks below disable Select and Deselect.
    if (!shown) {
        FAllButtons->setCurrentRow(-1);
        FSelButtons->setCurrentRow(-1);
    }
    // Each toolbar button is enabled only while the toolbar is shown and its list allows the move.
    CmdSelect->setEnabled(shown && GVcl::ListHasSelection(*FAllButtons));
    CmdDeSelect->setEnabled(shown && GVcl::ListHasSelection(*FSelButtons));
    CmdMoveUp->setEnabled(shown && GVcl::ListCanMoveUp(*FSelButtons));
    CmdMoveDown->setEnabled(shown && GVcl::ListCanMoveDown(*FSelButtons));
}

void TTdOptionDialog::ChangeDone()
{
    // Ignores changes made while loading or during a rule pass.
    if (FShown)
        UpdateStatus();
}

void TTdOptionDialog::chkUseSystemTrayClick()
{
    // Does nothing while loading or during a rule pass.
    if (!FShown)
        return;
    // Starting hidden needs the tray icon to come back from.
    if (!Box("chkUseSystemTray")->isChecked())
        Box("chkMinimizeOnStart")->setChecked(false);
    // Runs the rules afterwards, so Minimize on start is disabled as well.
    UpdateStatus();
}

void TTdOptionDialog::chkSpecialDbLocationClick()
{
    if (!FShown)
        return;
    // Holds the flag down while the folder text is reset, then runs one pass.
    FShown = false;
    if (!Box("chkSpecialDbLocation")->isChecked())
        txtDatabaseFolder->setText(DocumentsFolder);
    FShown = true;
    UpdateStatus();
}

void TTdOptionDialog::chkAutoBackupClick()
{
    ChangeDone();
}

void TTdOptionDialog::rbTabPositionClick()
{
    ChangeDone();
}

void TTdOptionDialog::cmbHeaderStyleChange()
{
    // During loading the style is set on the sample tree directly by FormShow.
    if (FShown)
        VTree->SetHeaderStyle(cmbHeaderStyle->currentIndex());
}

void TTdOptionDialog::PageControlChange()
{
    // ExecuteTdOptionDialog passes this to the caller through LastPageIndex, but only on OK.
    FPageIndex = PageControl->currentIndex();
}

void TTdOptionDialog::CmdHelpClick()
{
    ShowHelpContext(PageHelpContexts[PageControl->currentIndex()]);
}

// Edits the dialog's copy in place; the change is kept only if the user presses OK. The sample
// tree redraws its rows only when a font was picked.
void TTdOptionDialog::PickRowFont(TTdFontSettings TTdAppOptions::*font)
{
    if (GFont::PickFont(FOptions.*font))
        VTree->RowLooksChanged();
}

// The same as PickRowFont, for a row colour.
void TTdOptionDialog::PickRowColor(TColor TTdAppOptions::*color)
{
    if (GVcl::ExecuteColorDialog(FOptions.*color))
        VTree->RowLooksChanged();
}

// The notes box sample is refreshed only when a font was picked.
void TTdOptionDialog::CmdSelNotesBoxFontClick()
{
    if (GFont::PickFont(FOptions.NotesFont))
        ShowNotesSample();
}

void TTdOptionDialog::CmdSelNotesBoxColorClick()
{
    if (GVcl::ExecuteColorDialog(FOptions.NotesBkColor))
        ShowNotesSample();
}

// Shows the stored notes font on the notes sample and fills its background with the notes colour
// through BgrToQColor.
void TTdOptionDialog::ShowNotesSample()
{
    GFont::SetFontProps(*pnlNotes, FOptions.NotesFont);
    QPalette palette = pnlNotes->palette();
    palette.setColor(QPalette::Window, BgrToQColor(FOptions.NotesBkColor));
    pnlNotes->setPalette(palette);
}

// A new header font goes straight onto the sample tree.
void TTdOptionDialog::CmdSelColHeaderFontClick()
{
    if (GFont::PickFont(FOptions.ColHeaderFont))
        VTree->SetHeaderFont(FOptions.ColHeaderFont);
}

// GetOptions reads the grid colour back from the sample tree, not from FOptions.
void TTdOptionDialog::CmdSelGridColorClick()
{
    if (GVcl::ExecuteColorDialog(FOptions.GridColor))
        VTree->SetGridColor(FOptions.GridColor);
}

void TTdOptionDialog::CmdSelectDefaultReminderPathClick()
{
    // The file chooser starts from the current path; no result, for example after a cancel, leaves
    // the text as it is.
    const std::optional<QString> file = OptionsDialogChoosers().ChooseFile(this, txtDefaultReminderPath->text(),
                                                                            QStringLiteral("All files (*)"));
    if (file)
        txtDefaultReminderPath->setText(*file);
}

void TTdOptionDialog::CmdSelBackupFolderClick()
{
    ChooseFolder(QStringLiteral("Select a backup folder"), *txtBackupFolder);
}

void TTdOptionDialog::CmdSelDatabaseFolderClick()
{
    ChooseFolder(QStringLiteral("Select a database folder"), *txtDatabaseFolder);
}

void TTdOptionDialog::ChooseFolder(const QString& prompt, QLineEdit& edit)
{
    // No folder, or an empty one, leaves the edit as it is; passing the folder as its own fallback
    // only adds the trailing separator.
    const std::optional<QString> folder = OptionsDialogChoosers().ChooseFolder(this, prompt, edit.text());
    if (folder && !folder->isEmpty())
        edit.setText(FolderOfText(*folder, *folder));
}

void TTdOptionDialog::MoveToolbarEntry(TGlyphListBox& from, TGlyphListBox& to)
{
    // Does nothing without a current row.
    const int position = from.currentRow();
    if (position < 0)
        return;
    GVcl::ListMoveSelected(from, to);
    // Keeps a nearby row current: moving the last of 5 rows leaves 4, and row min(4, 3) = 3
    // becomes current. The moved entry is made current at the end of the other list.
    GVcl::ListSelectItem(from, std::min(position, from.count() - 1));
    GVcl::ListSelectLast(to);
}

// The rule pass afterwards brings the enabled state of the four list buttons up to date.
void TTdOptionDialog::CmdSelectClick()
{
    MoveToolbarEntry(*FAllButtons, *FSelButtons);
    UpdateStatus();
}

void TTdOptionDialog::CmdDeSelectClick()
{
    MoveToolbarEntry(*FSelButtons, *FAllButtons);
    UpdateStatus();
}

void TTdOptionDialog::CmdMoveUpClick()
{
    // Moves the current chosen entry one place toward the front of the toolbar.
    GVcl::ListMoveUp(*FSelButtons);
    UpdateStatus();
}

void TTdOptionDialog::CmdMoveDownClick()
{
    // Moves the current chosen entry one place toward the end of the toolbar.
    GVcl::ListMoveDown(*FSelButtons);
    UpdateStatus();
}

// Equal deltas pass. A due delta of 3 with a reminder delta of 1 is kept; 1 with 2 shows the
// message, opens the Defaults page and puts the focus on the due delta.
bool TTdOptionDialog::FormCloseQuery()
{
    // A reminder after the due date would come too late to be of use.
    if (txtDefaultDueDateDelta->value() >= txtReminderDateDelta->value())
        return true;
    OptionsDialogChoosers().ShowMessage(this,
                                        QStringLiteral("Due date delta must be greater than reminder date delta"));
    PageControl->setCurrentIndex(tsDefaults);
    txtDefaultDueDateDelta->setFocus();
    return false;
}

// accept(), reached through OK or Return, also ends here with Accepted, so the check covers every
// way of keeping the options.
void TTdOptionDialog::done(int result)
{
    // Only what is kept is checked: Cancel, Escape and the close box always back out.
    if (result != Accepted || FormCloseQuery())
        QDialog::done(result);
}

bool TTdOptionDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A key first reaches the focused control (or the window when no control
    // has the focus); its later trips to the parents are not new keys.
    if (event->type() == QEvent::KeyPress) {
        // For example, a key typed in a line edit is seen first for the edit; if the edit leaves
        // it, it comes back here for each parent, and those visits are skipped.
        QWidget* const focus = QApplication::focusWidget();
        QWidget* const first = focus ? focus : QApplication::activeWindow();
        // Keys for other windows, such as a font or colour dialog opened over this one, are
        // ignored.
        if (watched == first && first && first->window() == this)
            FormKeyDown(static_cast<const QKeyEvent&>(*event));
    }
    // Never consumes the key, so the focused control still receives it.
    return QDialog::eventFilter(watched, event);
}

void TTdOptionDialog::FormKeyDown(const QKeyEvent& event)
{
    // The shortcuts only work on the Toolbar page.
    if (PageControl->currentIndex() != tsToolbar)
        return;
    // Compares only Control, Shift and Alt, so other modifier flags do not matter; Ctrl+Shift+A
    // does nothing.
    const Qt::KeyboardModifiers held =
        event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (held != Qt::ControlModifier)
        return;
    // Ctrl+A selects and Ctrl+D deselects, each only while its button is enabled.
    if (event.key() == Qt::Key_A && CmdSelect->isEnabled())
        CmdSelectClick();
    else if (event.key() == Qt::Key_D && CmdDeSelect->isEnabled())
        CmdDeSelectClick();
}

bool ExecuteTdOptionDialog(TTdAppOptions& Options, TTodoAppHandler& AppHandler, int& PageIndex)
{
    // Owns the dialog, which is deleted together with its child controls when the function
    // returns.
    std::unique_ptr<TTdOptionDialog> dialog;
    {
        // The wait cursor is shown only while the dialog is being built, not during exec.
        const TWaitCursor waiting; // only while the dialog is built
        dialog = std::make_unique<TTdOptionDialog>(Options, AppHandler, PageIndex);
    }
    // Cancel leaves both Options and PageIndex as they were.
    if (dialog->exec() != QDialog::Accepted)
        return false;
    // On OK the options and the last page open are handed back to the caller.
    Options = dialog->GetOptions();
    PageIndex = dialog->LastPageIndex();
    return true;
}

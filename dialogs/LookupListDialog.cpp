/*
 * Lets the user add, edit, delete and reorder the items of one lookup table, shown in a glyph list
 * whose rows follow the handler's item order. Each command writes through the handler first and
 * updates the list only afterwards. The command runs inside Guarded, so a thrown error skips the
 * remaining steps and goes to OnError or an error box. The dialog keeps its own copies of the
 * default identifier and the included and excluded identifier lists, and drops a deleted item's
 * identifier from them. ExecuteTdEditAuxDialog hands these copies back only when some command
 * succeeded. Row 0 is treated as the unknown entry: it is never edited or moved, and nothing moves
 * above it.
 */
#include "dialogs/LookupListDialog.h"

#include "data/AuxHandler.h"
#include "data/TodoAppHandler.h"
#include "dialogs/LookupItemDialog.h"
#include "library/ui/DialogKeys.h"
#include "library/ui/MessageBoxes.h"
#include "library/ui/WaitCursor.h"
#include "library/ui/CommonModule.h"
#include "library/ui/GlyphListBox.h"
#include "library/ui/HelpContext.h"
#include "library/ui/ListBoxHelpers.h"

#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Command pictures come from the common module's SmallImages, giving a null icon while
// TCommonModule::Instance returns null.
QIcon CommandGlyph(int commandImage)
{
    const TCommonModule* const images = TCommonModule::Instance();
    return images ? images->SmallImages.Icon(commandImage) : QIcon();
}

QPushButton* MakeButton(const QString& text, const QString& name, QWidget* parent, const QRect& place,
                        const QString& hint = {})
{
    auto* const button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setToolTip(hint);
    // No button is the default: one that took the default with the focus would keep it.
    button->setAutoDefault(false);
    return button;
}

// The side column sits at x 282 with 75 by 25 buttons; only the top differs, from 52 for Add down
// to 175 for Move Down.
QRect SideButtonPlace(int top)
{
    return {282, top, 75, 25};
}

// The Close and Help buttons share the bottom row at y 327.
QRect BottomButtonPlace(int left)
{
    return {left, 327, 65, 25};
}

} // namespace

// FAuxHandler is the handler AppHandler gives for Kind, so its writes reach the application's data
// directly. The identifier lists are copied and edited here until the dialog hands them back.
TTdEditAuxDialog::TTdEditAuxDialog(TTodoAppHandler& AppHandler, TLookupKind Kind, std::int32_t DefaultID,
                                   const TCardinalDynArray& IncludedIDs, const TCardinalDynArray& ExcludedIDs,
                                   TLookupErrorHandler OnError, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      FAppHandler(AppHandler), FAuxHandler(AppHandler.LookupHandler(Kind)), FDefaultID(DefaultID),
      FIncludedIDs(IncludedIDs), FExcludedIDs(ExcludedIDs), FOnError(std::move(OnError))
{
    FollowDesktopReturnKey(*this);
    setObjectName(QStringLiteral("TdEditAuxDialog"));
    setWindowTitle(QStringLiteral("Edit ") + FAuxHandler.TableName);
    QFont designFont = font();
    designFont.setPointSize(8);
    setFont(designFont);
    setFixedSize(367, 368);

    lblHeader = new QLabel(QStringLiteral("Select an item:"), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    lblHeader->adjustSize();
    lblHeader->move(16, 21);

    CmdAdd = MakeButton(QStringLiteral("&Add"), QStringLiteral("CmdAdd"), this, SideButtonPlace(52),
                        QStringLiteral("Click here to add a new item"));
    CmdEdit = MakeButton(QStringLiteral("&Edit"), QStringLiteral("CmdEdit"), this, SideButtonPlace(82),
                         QStringLiteral("Click here to edit the selected item"));
    CmdDelete = MakeButton(QStringLiteral("&Delete"), QStringLiteral("CmdDelete"), this, SideButtonPlace(112),
                           QStringLiteral("Click here to delete the selected item"));
    // The move buttons carry no text, only the style's arrow icons, so their tooltips are the only
    // text they have.
    CmdMoveUp = MakeButton({}, QStringLiteral("CmdMoveUp"), this, SideButtonPlace(142),
                           QStringLiteral("Click here to move the selected item up"));
    CmdMoveDown = MakeButton({}, QStringLiteral("CmdMoveDown"), this, SideButtonPlace(175),
                             QStringLiteral("Click here to move the selected item down"));
    CmdClose = MakeButton(QStringLiteral("&Close"), QStringLiteral("CmdClose"), this, BottomButtonPlace(16));
    CmdHelp = MakeButton(QStringLiteral("&Help"), QStringLiteral("CmdHelp"), this, BottomButtonPlace(88));
    CmdAdd->setIcon(CommandGlyph(CommandImage::AddTask));
    CmdDelete->setIcon(CommandGlyph(CommandImage::DeleteTask));
    CmdMoveUp->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    CmdMoveDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));

    FGlyphList = new TGlyphListBox(this);
    FGlyphList->setObjectName(QStringLiteral("FGlyphList"));
    FGlyphList->setGeometry(16, 40, 249, 280);

    setTabOrder(CmdAdd, CmdEdit);
    setTabOrder(CmdEdit, CmdDelete);
    setTabOrder(CmdDelete, CmdMoveUp);
    setTabOrder(CmdMoveUp, CmdMoveDown);
    setTabOrder(CmdMoveDown, CmdClose);
    setTabOrder(CmdClose, CmdHelp);
    // The list comes last in the tab order, although FormShow gives it the focus first.
    setTabOrder(CmdHelp, FGlyphList);

    // The current entry changes by mouse and by keyboard alike.
    connect(FGlyphList, &QListWidget::currentRowChanged, this, &TTdEditAuxDialog::UpdateStatus);
    // Edit does nothing where its button is disabled, so a double-click on
    // "-- unknown --" edits nothing either.
    connect(FGlyphList, &QListWidget::itemDoubleClicked, this, &TTdEditAuxDialog::CmdEditClick);
    connect(CmdAdd, &QPushButton::clicked, this, &TTdEditAuxDialog::CmdAddClick);
    connect(CmdEdit, &QPushButton::clicked, this, &TTdEditAuxDialog::CmdEditClick);
    connect(CmdDelete, &QPushButton::clicked, this, &TTdEditAuxDialog::CmdDeleteClick);
    connect(CmdMoveUp, &QPushButton::clicked, this, &TTdEditAuxDialog::CmdMoveUpClick);
    connect(CmdMoveDown, &QPushButton::clicked, this, &TTdEditAuxDialog::CmdMoveDownClick);
    connect(CmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(CmdHelp, &QPushButton::clicked, this, &TTdEditAuxDialog::CmdHelpClick);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            &TTdEditAuxDialog::CmdHelpClick);
}

// FormShow clears FShowing, so the list is filled only on the first show and is not filled a
// second time.
void TTdEditAuxDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (FShowing)
        FormShow();
}

void TTdEditAuxDialog::FormShow()
{
    // The list is filled in handler order, with each entry's code holding the item's ID.
    // MoveCurrent relies on this, passing list rows to Exchange as handler positions.
    for (int position = 0; position < FAuxHandler.Count(); ++position) {
        const TAux& item = FAuxHandler.Items(position);
        GVcl::ListAddItem(*FGlyphList, item.Name, item.ID, LookupTreeImage(item.ImageIndex));
    }
    // The first item after "-- unknown --", when there is one.
    if (FGlyphList->count() >= 2)
        GVcl::ListSelectItem(*FGlyphList, 1);
    else
        GVcl::ListSelectFirst(*FGlyphList);
    FGlyphList->setFocus();
    // Filling the list fires currentRowChanged, but UpdateStatus ignores it while FShowing is set.
    // Clearing the flag first lets the call below set the buttons once the list is complete.
    FShowing = false;
    UpdateStatus();
}

// Finds the item by the ID stored in the current entry and returns null when no entry is selected
// or no item has that ID.
const TAux* TTdEditAuxDialog::CurrentItem() const
{
    if (!GVcl::ListHasSelection(*FGlyphList))
        return nullptr;
    return FAuxHandler.FindByID(GVcl::ListItemCode(*FGlyphList, FGlyphList->currentRow()).toInt());
}

// Row 0 is never editable, whatever item it holds.
bool TTdEditAuxDialog::CanEdit() const
{
    return GVcl::ListHasSelection(*FGlyphList) && FGlyphList->currentRow() != 0;
}

// Items with IDs up to ProtectedMaxID stay. For example, with ProtectedMaxID 5 the item with ID 6
// can be deleted but the one with ID 5 cannot.
bool TTdEditAuxDialog::CanDelete() const
{
    const TAux* const item = CurrentItem();
    return item && item->ID > FAuxHandler.ProtectedMaxID;
}

bool TTdEditAuxDialog::CanMoveUp() const
{
    // Nothing moves above "-- unknown --".
    return GVcl::ListCanMoveUp(*FGlyphList) && FGlyphList->currentRow() >= 2;
}

// Row 1 can move down when it is not the last row; row 0 never moves.
bool TTdEditAuxDialog::CanMoveDown() const
{
    return GVcl::ListCanMoveDown(*FGlyphList) && FGlyphList->currentRow() != 0;
}

// Add stays enabled, while every other button follows the current row.
void TTdEditAuxDialog::UpdateStatus()
{
    if (FShowing)
        return;
    CmdAdd->setEnabled(true);
    CmdEdit->setEnabled(CanEdit());
    CmdDelete->setEnabled(CanDelete());
    CmdMoveUp->setEnabled(CanMoveUp());
    CmdMoveDown->setEnabled(CanMoveDown());
}

// A new item starts with an empty name and image index 0, and ID -1 makes the name check count
// every item.
void TTdEditAuxDialog::CmdAddClick()
{
    QString name;
    int imageIndex = 0;
    if (!ExecuteAddAuxDialog(FAuxHandler, true, -1, name, imageIndex, this))
        return;
    Guarded([&] {
        // Written first, listed after: a failed write leaves the list as it was.
        const TAux& item = FAuxHandler.Add(name, static_cast<std::uint16_t>(imageIndex));
        GVcl::ListAddItem(*FGlyphList, item.Name, item.ID, LookupTreeImage(item.ImageIndex));
        // The new item goes to the end of both the handler and the list and becomes the current
        // entry.
        GVcl::ListSelectLast(*FGlyphList);
        FChanged = true;
    });
    // UpdateStatus runs even when the write failed, so the buttons match whatever the list now
    // shows.
    UpdateStatus();
}

void TTdEditAuxDialog::CmdEditClick()
{
    const TAux* const current = CurrentItem();
    if (!current || !CanEdit())
        return;
    // The item dialog opens with the item's present name and picture and writes nothing itself.
    QString name = current->Name;
    int imageIndex = current->ImageIndex;
    if (!ExecuteAddAuxDialog(FAuxHandler, false, current->ID, name, imageIndex, this))
        return;
    Guarded([&] {
        // The item in the list changes only once its row is written.
        TAux edited = *current;
        edited.Name = name;
        edited.ImageIndex = static_cast<std::uint16_t>(imageIndex);
        FAuxHandler.Update(edited);
        // current points into the handler, so edited is a separate copy; the handler's own item is
        // overwritten only after Update returns without throwing.
        TAux& item = *FAuxHandler.FindByID(edited.ID);
        item = edited;

        // The current row is still the edited one, so its text and picture are refreshed in place.
        const int row = FGlyphList->currentRow();
        FGlyphList->item(row)->setText(item.Name);
        FGlyphList->SetGlyph(row, LookupTreeImage(item.ImageIndex));
        FChanged = true;
    });
    UpdateStatus();
}

void TTdEditAuxDialog::CmdDeleteClick()
{
    const TAux* const current = CurrentItem();
    if (!current || !CanDelete())
        return;
    const QString& itemName = FAuxHandler.ItemName;
    const QString question = QStringLiteral("Do you want to delete \"") + current->Name +
                             QStringLiteral("\"? The To-Do items using this ") + itemName +
                             QStringLiteral(" will be set to the \"unknown\" ") + itemName + QLatin1Char('.');
    // Only Yes deletes; No, Cancel and closing the box all leave everything unchanged.
    if (ShowMessageBox({this, QStringLiteral("Message"), question, QMessageBox::Warning,
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel}) != QMessageBox::Yes)
        return;

    // The ID is kept by value so that the steps after the deletion do not read through current.
    const std::int32_t oldID = current->ID;
    Guarded([&] {
        const TWaitCursor waiting;
        // Row, live and archived tasks in one transaction; false for a protected item.
        if (!FAppHandler.DeleteLookupItem(FAuxHandler.Kind, oldID))
            return;
        // The IDs are cast to match the list element type. For example, deleting ID 7 removes 7
        // from both lists wherever it occurs.
        std::erase(FIncludedIDs, static_cast<std::uint32_t>(oldID));
        std::erase(FExcludedIDs, static_cast<std::uint32_t>(oldID));
        // A default that pointed at the deleted item falls back to the unknown item.
        if (FDefaultID == oldID)
            FDefaultID = UnknownLookupID;
        // The entry leaves the list only after DeleteLookupItem reported success.
        GVcl::ListDeleteCurrent(*FGlyphList);
        FChanged = true;
    });
    UpdateStatus();
}

// The checks repeat what the enabled state shows, so a click can never move row 0 or move anything
// above it.
void TTdEditAuxDialog::CmdMoveUpClick()
{
    if (CanMoveUp())
        MoveCurrent(-1);
}

void TTdEditAuxDialog::CmdMoveDownClick()
{
    if (CanMoveDown())
        MoveCurrent(+1);
}

// Because list rows and handler positions match, row 3 with step -1 exchanges handler positions 3
// and 2 and then moves the entry up one row.
void TTdEditAuxDialog::MoveCurrent(int step)
{
    Guarded([&] {
        const TWaitCursor waiting;
        const int row = FGlyphList->currentRow();
        // Both rows are written before the entries swap; a failure swaps nothing.
        FAuxHandler.Exchange(row, row + step);
        if (step < 0)
            FGlyphList->MoveItemUp();
        else
            FGlyphList->MoveItemDown();
        FChanged = true;
    });
    UpdateStatus();
}

void TTdEditAuxDialog::CmdHelpClick()
{
    ShowHelpContext(HelpContext);
}

// Only std::exception is caught. When OnError is set it receives the error and no box is shown.
// Steps after the throw are skipped, so FChanged keeps its earlier value.
void TTdEditAuxDialog::Guarded(const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::exception& error) {
        if (FOnError) {
            FOnError(error);
            return;
        }
        ShowErrorBox(this, QStringLiteral("Application Error"), QString::fromUtf8(error.what()));
    }
}

// The table has already been written by the time the dialog closes. The result only tells whether
// the caller's DefaultID and identifier lists were replaced by the dialog's copies.
bool ExecuteTdEditAuxDialog(TTodoAppHandler& AppHandler, TLookupKind Kind, std::int32_t& DefaultID,
                            TCardinalDynArray& IncludedIDs, TCardinalDynArray& ExcludedIDs,
                            const TLookupErrorHandler& OnError, QWidget* parent)
{
    std::unique_ptr<TTdEditAuxDialog> dialog;
    {
        const TWaitCursor waiting;
        dialog = std::make_unique<TTdEditAuxDialog>(AppHandler, Kind, DefaultID, IncludedIDs, ExcludedIDs, OnError,
                                                    parent);
    }
    // Close rejects the dialog, so the exec result says nothing about changes; Changed decides
    // instead.
    dialog->exec();
    if (!dialog->Changed())
        return false;
    DefaultID = dialog->DefaultID();
    IncludedIDs = dialog->IncludedIDs();
    ExcludedIDs = dialog->ExcludedIDs();
    return true;
}

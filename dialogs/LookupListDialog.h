#pragma once

#include "data/AppOptions.h"
#include "data/LookupKind.h"

#include <QDialog>

#include <cstdint>
#include <exception>
#include <functional>

class QLabel;
class QPushButton;
struct TAux;
class TAuxHandler;
class TGlyphListBox;
class TTodoAppHandler;

// Hands an error that ended a command to the application's error handler;
// the dialog stays open.
using TLookupErrorHandler = std::function<void(const std::exception&)>;

// The modal dialog in which the user keeps one of the five lookup lists:
// add, rename or re-picture, delete and reorder its items. Every change is
// written when it is made, and Close undoes nothing.
//
// "-- unknown --" stays first and cannot be edited, moved or deleted; the
// built-in items up to ProtectedMaxID can be renamed and moved but not
// deleted. Deleting an item moves its live and archived tasks to
// "-- unknown --"; the dialog's copies of the kind's default identifier and
// filter lists forget it too, for the caller to store.
class TTdEditAuxDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int HelpContext = 7;

    // Without an error handler a failed command is reported in a message box.
    TTdEditAuxDialog(TTodoAppHandler& AppHandler, TLookupKind Kind, std::int32_t DefaultID,
                     const TCardinalDynArray& IncludedIDs, const TCardinalDynArray& ExcludedIDs,
                     TLookupErrorHandler OnError = {}, QWidget* parent = nullptr);

    // Whether anything was added, edited, deleted or moved.
    bool Changed() const { return FChanged; }
    std::int32_t DefaultID() const { return FDefaultID; }
    const TCardinalDynArray& IncludedIDs() const { return FIncludedIDs; }
    const TCardinalDynArray& ExcludedIDs() const { return FExcludedIDs; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void UpdateStatus();
    void CmdAddClick();
    void CmdEditClick();
    void CmdDeleteClick();
    void CmdMoveUpClick();
    void CmdMoveDownClick();
    void CmdHelpClick();

    // The item of the current entry, or null.
    const TAux* CurrentItem() const;
    bool CanEdit() const;
    bool CanDelete() const;
    bool CanMoveUp() const;
    bool CanMoveDown() const;
    void MoveCurrent(int step);
    // Runs a command; an error goes to the error handler instead of the event loop.
    void Guarded(const std::function<void()>& command);

    bool FShowing = true;
    TGlyphListBox* FGlyphList = nullptr;
    TTodoAppHandler& FAppHandler;
    TAuxHandler& FAuxHandler;
    bool FChanged = false;
    std::int32_t FDefaultID;
    TCardinalDynArray FIncludedIDs;
    TCardinalDynArray FExcludedIDs;
    TLookupErrorHandler FOnError;

    QLabel* lblHeader = nullptr;
    QPushButton* CmdAdd = nullptr;
    QPushButton* CmdEdit = nullptr;
    QPushButton* CmdDelete = nullptr;
    QPushButton* CmdMoveUp = nullptr;
    QPushButton* CmdMoveDown = nullptr;
    QPushButton* CmdClose = nullptr;
    QPushButton* CmdHelp = nullptr;
};

// Runs the editor on the lookup list of Kind. The result is whether anything
// changed; only then DefaultID, IncludedIDs and ExcludedIDs take the
// dialog's copies, which no longer name a deleted item.
bool ExecuteTdEditAuxDialog(TTodoAppHandler& AppHandler, TLookupKind Kind, std::int32_t& DefaultID,
                            TCardinalDynArray& IncludedIDs, TCardinalDynArray& ExcludedIDs,
                            const TLookupErrorHandler& OnError = {}, QWidget* parent = nullptr);

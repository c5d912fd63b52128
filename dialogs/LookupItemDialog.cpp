/*
 * Provides the modal dialog in which one lookup item is named and given a picture, plus the helper
 * that runs it. The constructor builds every widget at fixed pixel positions and fills the picture
 * box from glyphImages. The first show loads the name and the picture into the controls. OK checks
 * the name against the handler and stores the results, and ExecuteAddAuxDialog copies them back to
 * the caller only after an accept.
 */
#include "dialogs/LookupItemDialog.h"

#include "data/AuxHandler.h"
#include "data/LookupKind.h"
#include "library/ui/CommonModule.h"
#include "library/ui/DialogKeys.h"
#include "library/ui/HelpContext.h"
#include "library/ui/ListBoxHelpers.h"
#include "library/ui/MessageBoxes.h"
#include "library/ui/WaitCursor.h"
#include "library/ui/WidgetHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace {

// The tree image of each offered entry, entry 0 first.
constexpr std::array<int, TAddAuxDialog::GlyphCount> glyphImages = {
    0,                                                          //
    6,  7,  8,  9,                                              //
    15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,                 //
    31, 32, 33, 34, 35, 36,                                     //
    50, 51, 52, 53,                                             //
    35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48,     //
    1,  2,  3,  4,  5,                                          //
    26, 29, 49, 30, 28, 27,                                     //
};


// Sizes the label to its text before placing it, so only its top-left corner is fixed; the parent
// owns it.
QLabel* MakeLabel(const QString& text, const QString& name, QWidget* parent, int left, int top)
{
    auto* const label = new QLabel(text, parent);
    label->setObjectName(name);
    label->adjustSize();
    label->move(left, top);
    return label;
}

// All three buttons share one row at y 80 and one 65 by 25 size; only the left edge differs.
QPushButton* MakeButton(const QString& text, const QString& name, QWidget* parent, int left)
{
    auto* const button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(left, 80, 65, 25);
    return button;
}

} // namespace

// Reads the picture from the common module's VTreeImages, giving a null icon while
// TCommonModule::Instance returns null.
QIcon LookupTreeImage(int imageIndex)
{
    const TCommonModule* const images = TCommonModule::Instance();
    return images ? images->VTreeImages.Icon(imageIndex) : QIcon();
}

TAddAuxDialog::TAddAuxDialog(const TAuxHandler& AuxHandler, bool IsNew, std::int32_t ItemID, const QString& Name,
                             int ImageIndex, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), FAuxHandler(AuxHandler),
      FIsNew(IsNew), FItemID(ItemID), FName(Name), FImageIndex(ImageIndex)
{
    FollowDesktopReturnKey(*this);
    setObjectName(QStringLiteral("AddAuxDialog"));
    setWindowTitle((IsNew ? QStringLiteral("Add new ") : QStringLiteral("Edit ")) + AuxHandler.ItemName);
    QFont designFont = font();
    designFont.setPointSize(8);
    setFont(designFont);

    lblImage = MakeLabel(QStringLiteral("Image:"), QStringLiteral("lblImage"), this, 16, 15);

    cmbGlyphs = new QComboBox(this);
    cmbGlyphs->setObjectName(QStringLiteral("cmbGlyphs"));
    cmbGlyphs->setIconSize(QSize(16, 16));
    // Each entry shows its entry number and holds its tree image index as data, which FormShow
    // searches for and CmdOKClick reads back.
    for (int entry = 0; entry < GlyphCount; ++entry)
        cmbGlyphs->addItem(LookupTreeImage(glyphImages[entry]), QString::number(entry), glyphImages[entry]);
    // The picture box keeps its designed width unless the font needs more
    // for a picture and a two-digit number; then the name moves right.
    const int glyphsWidth = std::max(57, cmbGlyphs->sizeHint().width());
    // For example, a size hint of 70 makes the shift 13, so the dialog becomes 318 wide and the
    // text box and its label start at 93.
    const int shift = glyphsWidth - 57;
    cmbGlyphs->setGeometry(16, 34, glyphsWidth, 22);
    setFixedSize(305 + shift, 121);

    txtCategory = new QLineEdit(this);
    txtCategory->setObjectName(QStringLiteral("txtCategory"));
    txtCategory->setGeometry(80 + shift, 35, 185, 21);
    lblText = MakeLabel(QStringLiteral("Text:"), QStringLiteral("lblText"), this, 80 + shift, 15);

    CmdOK = MakeButton(QStringLiteral("OK"), QStringLiteral("CmdOK"), this, 16);
    CmdCancel = MakeButton(QStringLiteral("Cancel"), QStringLiteral("CmdCancel"), this, 88);
    CmdHelp = MakeButton(QStringLiteral("&Help"), QStringLiteral("CmdHelp"), this, 160);
    CmdOK->setDefault(true);

    // The focus runs from the picture to the text and then along the buttons from left to right.
    setTabOrder(cmbGlyphs, txtCategory);
    setTabOrder(txtCategory, CmdOK);
    setTabOrder(CmdOK, CmdCancel);
    setTabOrder(CmdCancel, CmdHelp);

    connect(CmdOK, &QPushButton::clicked, this, &TAddAuxDialog::CmdOKClick);
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(CmdHelp, &QPushButton::clicked, this, &TAddAuxDialog::CmdHelpClick);
    // The help key does the same as the Help button.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            &TAddAuxDialog::CmdHelpClick);
}

// FShown lets FormShow run on the first show only, so a later show does not overwrite what the
// user has typed.
void TAddAuxDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}

void TAddAuxDialog::FormShow()
{
    // An image that is not offered (old data may hold one) selects nothing.
    cmbGlyphs->setCurrentIndex(cmbGlyphs->findData(FImageIndex, GVcl::ItemCodeRole));
    txtCategory->setText(FName);
    GVcl::SafeSetFocus(txtCategory);
}

void TAddAuxDialog::CmdOKClick()
{
    // Taken as typed: no trimming, and an empty name passes when no item has one.
    const QString name = txtCategory->text();
    // The clash check uses the name as FitLookupName returns it, while the name handed back stays
    // the typed one.
    const QString stored = FitLookupName(name);
    // When editing, the item's own row is excluded, so keeping its current name is not a clash;
    // when adding, every item counts.
    const bool taken = FIsNew ? FAuxHandler.NameExists(stored) : FAuxHandler.NameExistsExcept(stored, FItemID);
    if (taken) {
        ShowMessageBox({this, QStringLiteral("Message"), FAuxHandler.ItemName + QStringLiteral(" already exists"),
                        QMessageBox::Warning, QMessageBox::Ok});
        // Returning without accepting leaves the dialog open so the user can change the name.
        return;
    }
    FName = name;
    // The image index changes only when an offered picture is selected.
    if (GVcl::ListHasItemIndex(*cmbGlyphs))
        FImageIndex = cmbGlyphs->currentData(GVcl::ItemCodeRole).toInt();
    accept();
}

void TAddAuxDialog::CmdHelpClick()
{
    ShowHelpContext(HelpContext);
}

// The wait cursor covers only construction; its scope ends before exec shows the dialog.
bool ExecuteAddAuxDialog(const TAuxHandler& AuxHandler, bool IsNew, std::int32_t ItemID, QString& Name,
                         int& ImageIndex, QWidget* parent)
{
    std::unique_ptr<TAddAuxDialog> dialog;
    {
        const TWaitCursor waiting;
        dialog = std::make_unique<TAddAuxDialog>(AuxHandler, IsNew, ItemID, Name, ImageIndex, parent);
    }
    // Cancel leaves Name and ImageIndex exactly as the caller passed them.
    if (dialog->exec() != QDialog::Accepted)
        return false;
    Name = dialog->Name();
    ImageIndex = dialog->ImageIndex();
    return true;
}

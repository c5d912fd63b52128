/*
 * Tests the dialog that adds or edits one lookup item (a name and a picture) for categories and
 * priorities. It checks the picture box's fixed list of entries, the opening state, the refusal of
 * duplicate names and the picture handed back. It also covers the modal execute function, help and
 * the fixed layout. Each test builds the dialog through Show on a fresh temporary database, then
 * drives its controls by object name. MessageRecorder captures warnings and ModalDriver answers
 * the modal run.
 */
#include "dialogs/LookupItemDialog.h"

#include "data/AuxHandler.h"
#include "data/NexusDbHandler.h"
#include "tests/dialogs/LookupDialogTestSupport.h"
#include "tests/support/LayoutFaults.h"
#include "tests/support/QStringPrinter.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A categories table with "Home" (picture 8) and "Work" (picture 9), and the
// built-in priorities, in a fresh database.
class LookupItemDialog : public testing::Test {
protected:
    // Both handlers load their tables before the two categories are added, and the new items' IDs
    // are kept for the edit cases.
    LookupItemDialog()
    {
        Categories.Load();
        Priorities.Load();
        Home = Categories.Add(QStringLiteral("Home"), 8).ID;
        Work = Categories.Add(QStringLiteral("Work"), 9).ID;
    }

    // The dialog on the screen, as the editor opens it.
    std::unique_ptr<TAddAuxDialog> Show(const TAuxHandler& handler, bool isNew, std::int32_t id,
                                        const QString& name, int imageIndex)
    {
        // The dialog receives the handler, whether it adds or edits, the item's ID, and its
        // current name and picture, as the editor passes them.
        auto dialog = std::make_unique<TAddAuxDialog>(handler, isNew, id, name, imageIndex);
        dialog->show();
        // Pending show events are handled here, so the tests read focus and geometry as a user
        // would see them.
        QCoreApplication::processEvents();
        return dialog;
    }

    static QComboBox& Glyphs(QWidget& dialog) { return Child<QComboBox>(dialog, "cmbGlyphs"); }
    static QLineEdit& Text(QWidget& dialog) { return Child<QLineEdit>(dialog, "txtCategory"); }

    TCommonModule Images;
    MessageRecorder Messages;
    // Members are built in declaration order, so the folder exists before the database opens in it
    // and the handlers are built on that database; destruction runs in reverse.
    QTemporaryDir Dir;
    TNexusDbHandler Db{Dir.path()};
    TAuxHandler Categories{Db, TLookupKind::Category};
    TPriorityHandler Priorities{Db};
    std::int32_t Home = 0;
    std::int32_t Work = 0;
};

TEST_F(LookupItemDialog, OffersFiftyOnePicturesNumberedInTheirFixedOrder)
{
    // Pictures 35 and 36 twice; 10 to 14 and 54 to 57 never.
    const int expected[] = {0,  6,  7,  8,  9,  15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 31,
                            32, 33, 34, 35, 36, 50, 51, 52, 53, 35, 36, 37, 38, 39, 40, 41, 42,
                            43, 44, 45, 46, 47, 48, 1,  2,  3,  4,  5,  26, 29, 49, 30, 28, 27};
    const auto dialog = Show(Categories, true, -1, {}, 0);
    QComboBox& glyphs = Glyphs(*dialog);
    // Each entry's text is its position, 0 to 50, while its data holds the picture index; for
    // example entry 26 holds picture 35, which entry 20 also holds.
    ASSERT_EQ(glyphs.count(), 51);
    for (int entry = 0; entry < 51; ++entry) {
        EXPECT_EQ(glyphs.itemText(entry), QString::number(entry));
        EXPECT_EQ(glyphs.itemData(entry).toInt(), expected[entry]) << "entry " << entry;
        // The icon must match the shared tree picture with the same index, not merely exist.
        EXPECT_TRUE(SamePicture(glyphs.itemIcon(entry), TreePicture(expected[entry]))) << "entry " << entry;
    }
}

TEST_F(LookupItemDialog, OpensWithTitleNameAndTheFirstEntryOfThePicture)
{
    struct Case {
        const char* name;
        const TAuxHandler& handler;
        bool isNew;
        QString itemName;
        int imageIndex;
        QString title;
        int entry;
    };
    // The entry is the first one holding the picture: picture 30 is at entry 48, and picture 35
    // selects entry 20 rather than 26; a picture not offered leaves no entry selected (-1).
    const Case cases[] = {
        {"adding", Categories, true, {}, 0, "Add new Category", 0},
        {"status OK picture", Priorities, false, "Low", 30, "Edit Priority", 48},
        {"offered twice", Priorities, false, "Low", 35, "Edit Priority", 20},
        {"priority picture", Priorities, false, "Low", 1, "Edit Priority", 40},
        {"reminder picture, not offered", Categories, false, "Home", 12, "Edit Category", -1},
        {"link picture, not offered", Categories, false, "Home", 57, "Edit Category", -1},
    };
    for (const Case& c : cases) {
        // Edits pass ID 2 and new items pass -1.
        const auto dialog = Show(c.handler, c.isNew, c.isNew ? -1 : 2, c.itemName, c.imageIndex);
        EXPECT_EQ(dialog->windowTitle(), c.title) << c.name;
        EXPECT_EQ(Text(*dialog).text(), c.itemName) << c.name;
        EXPECT_EQ(Glyphs(*dialog).currentIndex(), c.entry) << c.name;
        // In every case the name field has focus on opening.
        EXPECT_EQ(dialog->focusWidget(), &Text(*dialog)) << c.name;
    }
}

TEST_F(LookupItemDialog, RefusesANameAnotherItemHasIgnoringCase)
{
    // A name that fills the column: a longer one that starts with it would be cut into it.
    const QString full(LookupNameLength, QChar(u'x'));
    Categories.Add(full, 0);
    struct Case {
        const char* name;
        bool isNew;
        std::int32_t id;
        QString typed;
        bool accepted;
    };
    // The check ignores case and skips the edited item itself; a trailing blank counts as a
    // different name, and a too-long name is compared as cut to the column width.
    const Case cases[] = {
        {"unchanged name of the edited item", false, Home, "Home", true},
        {"edited item in other case", false, Home, "HOME", true},
        {"another item's name in other case", false, Work, "HOME", false},
        {"new item, existing name", true, -1, "home", false},
        {"trailing blank makes it new", true, -1, "home ", true},
        {"empty name, none empty yet", true, -1, "", true},
        {"cut to an existing name", true, -1, full + QStringLiteral("yz"), false},
        {"new name", true, -1, "Garden", true},
    };
    for (const Case& c : cases) {
        // Messages are cleared for each case, so a refusal is judged only by its own warning.
        Messages.Messages.clear();
        const auto dialog = Show(Categories, c.isNew, c.id, c.isNew ? QString() : Categories.GetNameByID(c.id), 8);
        Text(*dialog).setText(c.typed);
        QTest::mouseClick(&Button(*dialog, "CmdOK"), Qt::LeftButton);

        if (c.accepted) {
            EXPECT_TRUE(Messages.Messages.empty()) << c.name;
            EXPECT_EQ(dialog->result(), QDialog::Accepted) << c.name;
            EXPECT_FALSE(dialog->isVisible()) << c.name;
            // An accepted name is handed back exactly as typed: not trimmed and not cut.
            EXPECT_EQ(dialog->Name(), c.typed) << c.name << ": taken as typed";
        } else {
            EXPECT_EQ(Messages.Messages, std::vector<QString>{"Message|warning|Category already exists"}) << c.name;
            EXPECT_EQ(Messages.Buttons.back(), QMessageBox::Ok);
            // A refused name keeps the dialog open with the typed text intact, so the user can
            // correct it.
            EXPECT_TRUE(dialog->isVisible()) << c.name << ": stays open";
            EXPECT_NE(dialog->result(), QDialog::Accepted) << c.name;
            EXPECT_EQ(Text(*dialog).text(), c.typed) << c.name << ": text as typed";
        }
    }
}

TEST_F(LookupItemDialog, HandsBackThePictureOfTheChosenEntryOrKeepsAnUnofferedOne)
{
    struct Case {
        const char* name;
        int imageIndex;
        int chosenEntry; // -1: left alone
        int result;
    };
    // Entry 48 gives picture 30 and entry 26 gives 35; an untouched box keeps picture 9, and
    // picture 57, which has no entry, is kept as it came.
    for (const Case c : {Case{"entry 48", 0, 48, 30}, Case{"entry 26", 0, 26, 35}, Case{"unchanged", 9, -1, 9},
                         Case{"not offered", 57, -1, 57}}) {
        const auto dialog = Show(Categories, false, Home, QStringLiteral("Home"), c.imageIndex);
        if (c.chosenEntry >= 0)
            Glyphs(*dialog).setCurrentIndex(c.chosenEntry);
        QTest::mouseClick(&Button(*dialog, "CmdOK"), Qt::LeftButton);
        ASSERT_EQ(dialog->result(), QDialog::Accepted) << c.name;
        EXPECT_EQ(dialog->ImageIndex(), c.result) << c.name;
    }
}

TEST_F(LookupItemDialog, ExecuteHandsBackOnOkOnlyAndLeavesTheHourGlassDown)
{
    struct Case {
        const char* name;
        std::function<void(TAddAuxDialog&)> answer;
        bool accepted;
        int imageIndex;
    };
    // AnswerItemDialog types the name and chooses entry 5, which holds picture 15; its false
    // argument answers Cancel instead of OK.
    const Case cases[] = {
        {"OK", AnswerItemDialog(QStringLiteral("Garden"), 5), true, 15},
        {"Cancel", AnswerItemDialog(QStringLiteral("Garden"), 5, false), false, 8},
        {"Escape",
         [](TAddAuxDialog& d) {
             Text(d).setText(QStringLiteral("Garden"));
             QTest::keyClick(&Text(d), Qt::Key_Escape);
         },
         false, 8},
        {"Enter",
         [](TAddAuxDialog& d) {
             Text(d).setText(QStringLiteral("Garden"));
             // Return accepts because OK is the default button, and the picture stays at 8 since
             // no entry was chosen.
             QTest::keyClick(&Text(d), Qt::Key_Return);
         },
         true, 8},
    };
    for (const Case& c : cases) {
        QString name = QStringLiteral("Home");
        int imageIndex = 8;
        // The driver is created before the call so it can answer the modal dialog once it is up.
        const ModalDriver<TAddAuxDialog> driver(c.answer);
        EXPECT_EQ(ExecuteAddAuxDialog(Categories, false, Home, name, imageIndex), c.accepted) << c.name;
        ASSERT_TRUE(driver.Driven()) << c.name;
        // No override cursor may be set while the dialog waits for the user, and none may be left
        // afterwards.
        EXPECT_FALSE(driver.CursorWhileUp()) << c.name;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.name;
        // Name and picture are written back only when the dialog is accepted.
        EXPECT_EQ(name, c.accepted ? QStringLiteral("Garden") : QStringLiteral("Home")) << c.name;
        EXPECT_EQ(imageIndex, c.imageIndex) << c.name;
    }
}

// Both the Help button and F1 in the name field open help context 7, and neither closes the
// dialog.
TEST_F(LookupItemDialog, HelpOpensContextSevenByButtonAndKey)
{
    HelpRecorder help;
    const auto dialog = Show(Categories, true, -1, {}, 0);
    QTest::mouseClick(&Button(*dialog, "CmdHelp"), Qt::LeftButton);
    QTest::keyClick(&Text(*dialog), Qt::Key_F1);
    EXPECT_EQ(help.Contexts, (std::vector<int>{7, 7}));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(LookupItemDialog, IsAFixedWindowWithItsControlsInPlaceAndWhole)
{
    const auto dialog = Show(Priorities, false, 2, QStringLiteral("Low"), 1);
    // The picture box widens only as far as the font needs, and the name moves with it.
    QComboBox& glyphs = Glyphs(*dialog);
    EXPECT_GE(glyphs.width(), glyphs.sizeHint().width()) << "picture and number fit";
    // shift is how far the picture box grew past its base width of 57; the dialog and the controls
    // to its right move by the same amount.
    const int shift = glyphs.width() - 57;
    EXPECT_GE(shift, 0);
    EXPECT_LE(shift, 16);
    EXPECT_EQ(dialog->size(), QSize(305 + shift, 121));
    // Equal minimum and maximum sizes make the window fixed.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowSystemMenuHint));

    struct Place {
        const char* name;
        QPoint topLeft;
    };
    for (const Place p : {Place{"lblImage", {16, 15}}, Place{"lblText", {80 + shift, 15}},
                          Place{"cmbGlyphs", {16, 34}}, Place{"txtCategory", {80 + shift, 35}},
                          Place{"CmdOK", {16, 80}}, Place{"CmdCancel", {88, 80}}, Place{"CmdHelp", {160, 80}}}) {
        const QWidget& control = Child<QWidget>(*dialog, p.name);
        EXPECT_EQ(control.pos(), p.topLeft) << p.name;
        EXPECT_LE(control.geometry().right(), dialog->width()) << p.name;
    }
    EXPECT_EQ(Text(*dialog).width(), 185);
    EXPECT_EQ(Child<QLabel>(*dialog, "lblImage").text(), QStringLiteral("Image:"));
    EXPECT_EQ(Child<QLabel>(*dialog, "lblText").text(), QStringLiteral("Text:"));
    EXPECT_EQ(Button(*dialog, "CmdHelp").text(), QStringLiteral("&Help"));
    EXPECT_TRUE(Button(*dialog, "CmdOK").isDefault());
    // Tab order runs from the picture box through the name to the three buttons.
    EXPECT_EQ(TabOrder(glyphs), QStringLiteral("cmbGlyphs txtCategory CmdOK CmdCancel CmdHelp"));

    // LayoutFaults reports controls that overlap, are clipped or lie outside the window, and an
    // empty result means none do.
    EXPECT_THAT(LayoutFaults::Of(*dialog), testing::IsEmpty());
}

} // namespace

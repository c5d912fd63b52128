/*
 * Tests the font and colour helpers: GFont's setters and QFont conversion, PickFont and the colour
 * dialog answered by replaceable pickers, and FontPickDialog driven by simulated clicks and keys.
 * FixedColor and GFont::ScopedFontPicker install lambdas for as long as they live, so no real
 * picker blocks a test and each one can see what it was offered. Colours travel as std::int32_t
 * with red in the lowest byte, which several expected values below depend on. The last test
 * instead drives the real modal dialog from a zero-delay timer.
 */
#include "library/ui/ColorConvert.h"
#include "library/ui/ColorDialog.h"
#include "library/ui/FontPickDialog.h"
#include "library/ui/GFont.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Bold and strike-out set, italic and underline clear; colour 0x0000FF is pure red because red
// sits in the low byte.
const TFontSettings kSerif{"DejaVu Serif", 12, true, false, false, true, 0x0000FF};

// Answers every colour request with one colour and records what it was offered.
// An invalid answer stands for Cancel.
class FixedColor {
public:
    // A default-constructed, invalid answer makes the picker return std::nullopt, i.e. a cancelled
    // choice.
    explicit FixedColor(const QColor& answer = {})
        : m_picker([this, answer](const QColor& initial) -> std::optional<QColor> {
              // Records the colour the caller converted from its integer, so tests can check that
              // conversion too.
              offered = initial;
              return answer.isValid() ? std::optional<QColor>(answer) : std::nullopt;
          })
    {
    }

    std::optional<QColor> offered;

private:
    // Declared after offered, so offered is built before the lambda that writes it is installed.
    GVcl::ScopedColorPicker m_picker;
};

} // namespace

TEST(GFont, SetFontPropsSetsAndClearsEachStyle)
{
    QLabel label;
    // Italic and underline are set beforehand so the call must actively clear them, not just leave
    // them off.
    QFont start = label.font();
    start.setItalic(true);
    start.setUnderline(true);
    label.setFont(start);

    // Arguments after the label: name, size, colour, then bold, italic, underline, strike-out.
    GFont::SetFontProps(label, "DejaVu Sans Mono", 14, 0x00FF00, true, false, false, true);

    const QFont font = label.font();
    EXPECT_EQ(font.family(), "DejaVu Sans Mono");
    EXPECT_EQ(font.pointSize(), 14);
    EXPECT_TRUE(font.bold());
    EXPECT_FALSE(font.italic());
    EXPECT_FALSE(font.underline());
    EXPECT_TRUE(font.strikeOut());
    // The colour reaches all three text roles of the palette, not only WindowText.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        EXPECT_EQ(label.palette().color(QPalette::Active, role), QColor(0, 255, 0)) << role;

    // A damaged size from the settings leaves the size alone.
    GFont::SetFontProps(label, "", 0, 0, false, false, false, false);
    // The empty name keeps the family as well, while the false bold flag still clears bold.
    EXPECT_EQ(label.font().family(), "DejaVu Sans Mono");
    EXPECT_EQ(label.font().pointSize(), 14);
    EXPECT_FALSE(label.font().bold());
}

TEST(GFont, QFontRoundTripKeepsEveryValue)
{
    // The colour is passed separately because a QFont holds none; every other field must survive
    // the trip.
    EXPECT_EQ(GFont::FromQFont(GFont::ToQFont(kSerif), kSerif.Color), kSerif);
}

TEST(GFont, PickFontWritesAllSevenOnOkAndNothingOnCancel)
{
    std::optional<TFontSettings> answer;
    TFontSettings offered;
    // answer is captured by reference, so assigning it later changes what the same picker returns;
    // the dialog options are ignored.
    GFont::ScopedFontPicker picker([&](const TFontSettings& initial, QFontDialog::FontDialogOptions) {
        offered = initial;
        return answer;
    });

    QString name = "MS Sans Serif";
    int size = 8;
    bool bold = false, italic = true, underline = false, strikeOut = false;
    std::int32_t color = 0x123456;
    const TFontSettings before{name, size, bold, italic, underline, strikeOut, color};

    // With answer empty the pick counts as cancelled: false is returned and none of the seven
    // variables changes.
    EXPECT_FALSE(GFont::PickFont(name, size, bold, italic, underline, strikeOut, color));
    // The picker is offered exactly the seven incoming values.
    EXPECT_EQ(offered, before);
    EXPECT_EQ((TFontSettings{name, size, bold, italic, underline, strikeOut, color}), before);

    answer = kSerif;
    EXPECT_TRUE(GFont::PickFont(name, size, bold, italic, underline, strikeOut, color));
    EXPECT_EQ((TFontSettings{name, size, bold, italic, underline, strikeOut, color}), kSerif);
}

TEST(GVclColorDialog, WritesTheColourOnlyOnOk)
{
    // Red and blue bytes are both 0x80, so the offered colour is the same whichever byte order is
    // used.
    std::int32_t color = 0x80FF80;
    {
        FixedColor cancelled;
        EXPECT_FALSE(GVcl::ExecuteColorDialog(color));
        EXPECT_EQ(cancelled.offered, QColor(0x80, 0xFF, 0x80));
        EXPECT_EQ(color, 0x80FF80);
    }
    FixedColor chosen{QColor(255, 128, 0)};
    EXPECT_TRUE(GVcl::ExecuteColorDialog(color));
    // Orange (255, 128, 0) comes back as 0x0080FF: red in the low byte, green in the middle.
    EXPECT_EQ(color, 0x0080FF);
}

TEST(FontPickDialog, OkReturnsTheChosenFontWithItsColour)
{
    FontPickDialog dialog(kSerif, {});
    dialog.show();
    EXPECT_EQ(dialog.fontSettings(), kSerif);

    // Widgets are found by object name, so these names must match the ones the dialog gives its
    // children.
    auto* const chooser = dialog.findChild<QFontDialog*>("fontChooser");
    ASSERT_NE(chooser, nullptr);
    QFont other("DejaVu Sans", 10);
    other.setItalic(true);
    other.setUnderline(true);
    chooser->setCurrentFont(other);

    FixedColor blue{QColor(0, 0, 255)};
    QTest::mouseClick(dialog.findChild<QPushButton*>("colorButton"), Qt::LeftButton);
    // kSerif's 0x0000FF is offered to the colour picker as red.
    EXPECT_EQ(blue.offered, QColor(255, 0, 0));

    QTest::mouseClick(dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok),
                      Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Bold and strike-out come from the chooser's font, which has them off; 0xFF0000 is the blue
    // chosen.
    EXPECT_EQ(dialog.fontSettings(), (TFontSettings{"DejaVu Sans", 10, false, true, true, false, 0xFF0000}));
}

TEST(FontPickDialog, AFamilyLeftAsShownKeepsItsStoredNameInstalledOrNot)
{
    struct Choice {
        const char* name;
        // What the user does in the chooser, given the family it shows.
        std::function<void(QFontDialog&, const QString& shown)> act;
        // The family handed back, given the stored one.
        std::function<QString(const QString& stored)> family;
        int size;
    };
    const Choice choices[] = {
        {"nothing changed", [](QFontDialog&, const QString&) {}, [](const QString& stored) { return stored; }, 11},
        {"size changed", [](QFontDialog& chooser, const QString& shown) { chooser.setCurrentFont(QFont(shown, 14)); },
         [](const QString& stored) { return stored; }, 14},
        {"family changed",
         [](QFontDialog& chooser, const QString&) { chooser.setCurrentFont(QFont("Liberation Mono", 11)); },
         [](const QString&) { return QStringLiteral("Liberation Mono"); }, 11},
    };
    // The second is installed nowhere: the chooser shows a stand-in for it.
    for (const char* storedName : {"DejaVu Serif", "Vantrel Missing Serif"}) {
        for (const Choice& c : choices) {
            SCOPED_TRACE(std::string(storedName) + ", " + c.name);
            FontPickDialog dialog({storedName, 11, false, false, false, false, 0x0000FF}, {});
            dialog.show();
            auto* const chooser = dialog.findChild<QFontDialog*>("fontChooser");
            ASSERT_NE(chooser, nullptr);
            // act gets the family the chooser shows, which for an uninstalled name is a
            // substitute; "size changed" reuses it, yet the stored name must still come back.
            c.act(*chooser, chooser->currentFont().family());
            QTest::mouseClick(dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
            // Only a real family change replaces the stored name; otherwise it is returned even if
            // the chooser showed something else.
            EXPECT_EQ(dialog.fontSettings().Name, c.family(QLatin1String(storedName)));
            EXPECT_EQ(dialog.fontSettings().Size, c.size);
        }
    }
}

TEST(FontPickDialog, CancelledColourKeepsTheOldOne)
{
    // Not shown: clicking the colour button works without the dialog on screen.
    FontPickDialog dialog(kSerif, {});
    FixedColor cancelled;
    QTest::mouseClick(dialog.findChild<QPushButton*>("colorButton"), Qt::LeftButton);
    EXPECT_EQ(dialog.fontSettings().Color, kSerif.Color);
}

// Escape and Return answer the whole dialog from the chooser's fields and
// lists alike; the chooser never closes on its own inside it.
TEST(FontPickDialog, KeysInsideTheChooserCloseTheWholeDialog)
{
    // The family and style fields, first in the chooser, hand their focus to their lists.
    const struct Control {
        const char* name;
        std::function<QWidget*(const QList<QLineEdit*>& fields)> find;
    } controls[] = {
        {"family field", [](const QList<QLineEdit*>& fields) { return fields[0]; }},
        {"family list", [](const QList<QLineEdit*>& fields) { return fields[0]->focusProxy(); }},
        {"style list", [](const QList<QLineEdit*>& fields) { return fields[1]->focusProxy(); }},
    };
    // Three controls times two keys give six separate dialogs.
    for (const Control& control : controls) {
        for (const auto& [key, result] : {std::pair{Qt::Key_Escape, QDialog::Rejected},
                                          std::pair{Qt::Key_Return, QDialog::Accepted}}) {
            SCOPED_TRACE(testing::Message() << control.name << (key == Qt::Key_Return ? ", Return" : ", Escape"));
            FontPickDialog dialog(kSerif, {});
            dialog.show();
            auto* const chooser = dialog.findChild<QFontDialog*>("fontChooser");
            // Relies on the family field being the first QLineEdit and the style field the second.
            const QList<QLineEdit*> fields = chooser->findChildren<QLineEdit*>();
            ASSERT_GE(fields.size(), 2);
            QWidget* const target = control.find(fields);
            ASSERT_NE(target, nullptr);
            target->setFocus();
            QTest::keyClick(target, key);
            EXPECT_EQ(dialog.result(), result);
            EXPECT_FALSE(dialog.isVisible());
            // The chooser is still visible inside the dialog, so the key closed the outer dialog,
            // not the embedded chooser.
            EXPECT_TRUE(chooser->isVisibleTo(&dialog));
        }
    }
}

TEST(FontPickDialog, PickFontRunsTheRealDialogModally)
{
    FixedColor green{QColor(0, 255, 0)};
    // Drives the modal dialog once it runs; rejects anything else left open so
    // a failure ends the test instead of hanging it.
    bool driven = false;
    // Fires only once PickFont's modal loop processes events, by which time the dialog is the
    // active modal widget.
    QTimer::singleShot(0, [&] {
        auto* const dialog = qobject_cast<FontPickDialog*>(QApplication::activeModalWidget());
        if (dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton*>("colorButton"), Qt::LeftButton);
            dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
            driven = true;
        } else if (QWidget* const other = QApplication::activeModalWidget()) {
            other->close();
        }
    });

    TFontSettings font = kSerif;
    // No ScopedFontPicker is installed here, so this overload runs the real FontPickDialog.
    EXPECT_TRUE(GFont::PickFont(font));
    EXPECT_TRUE(driven);
    TFontSettings expected = kSerif;
    // Only the colour differs: the green picked by the FixedColor above.
    expected.Color = 0x00FF00;
    EXPECT_EQ(font, expected);
}

/*
 * Checks three GVcl helpers. EnableChildControl counts only a parent's direct child widgets, and
 * an index outside them changes nothing. SafeSetFocus ignores null, disabled and hidden widgets
 * and moves focus otherwise. GetAppFolder returns the executable's folder without a trailing
 * slash.
 */
#include "library/ui/AppFolder.h"
#include "library/ui/WidgetHelpers.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace GVcl;

TEST(WidgetHelpers, EnableChildControlCountsDirectChildWidgetsOnly)
{
    QWidget parent;
    // Index 1 must therefore select second rather than first, because non-widget children are not
    // counted.
    new QHBoxLayout(&parent); // a non-widget child ahead of the widgets
    auto* const first = new QPushButton(&parent);
    auto* const second = new QPushButton(&parent);
    auto* const grandchild = new QPushButton(second);

    EnableChildControl(parent, 1, false);
    EXPECT_TRUE(first->isEnabled());
    EXPECT_FALSE(second->isEnabled());

    // Indexes 2 and -1 fall outside the two direct widget children, so neither call may disable
    // first or reach the grandchild.
    for (const int outside : {2, -1}) {
        EnableChildControl(parent, outside, false);
        EXPECT_TRUE(first->isEnabled()) << outside;
        // isEnabledTo(second) checks the grandchild's own flag, since second is still disabled
        // here and would make isEnabled false anyway.
        EXPECT_TRUE(grandchild->isEnabledTo(second)) << outside;
    }

    EnableChildControl(parent, 1, true);
    EXPECT_TRUE(second->isEnabled());
}

TEST(WidgetHelpers, SafeSetFocusSkipsWidgetsThatCannotTakeIt)
{
    QWidget window;
    auto* const layout = new QHBoxLayout(&window);
    auto* const start = new QLineEdit(&window);
    auto* const disabled = new QLineEdit(&window);
    auto* const hidden = new QLineEdit(&window);
    auto* const target = new QLineEdit(&window);
    for (QWidget* const w : {static_cast<QWidget*>(start), static_cast<QWidget*>(disabled),
                             static_cast<QWidget*>(hidden), static_cast<QWidget*>(target)})
        layout->addWidget(w);
    disabled->setEnabled(false);
    hidden->hide();
    window.show();
    // Focus only takes hold in a shown, active window, so the window is shown and activated before
    // the starting focus is asserted.
    QApplication::setActiveWindow(&window);
    start->setFocus();
    ASSERT_TRUE(start->hasFocus());

    SafeSetFocus(nullptr);
    SafeSetFocus(disabled);
    SafeSetFocus(hidden);
    EXPECT_TRUE(start->hasFocus());

    SafeSetFocus(target);
    EXPECT_TRUE(target->hasFocus());
}

TEST(AppFolder, IsTheProgramsFolderWithoutTrailingSeparator)
{
    const QString folder = GetAppFolder();
    EXPECT_FALSE(folder.endsWith('/'));
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // The folder, one slash and the executable's file name must together name an existing file.
    EXPECT_TRUE(QFileInfo::exists(folder + '/' + program)) << folder.toStdString();
}

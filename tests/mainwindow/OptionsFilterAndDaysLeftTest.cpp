// The filter switch after the options dialog, and the Days Left cell of a
// task that has nothing to count down to.

#include "tests/mainwindow/StartedMainForm.h"
#include "tests/support/QStringPrinter.h"

namespace {

using OptionsFilterAndDaysLeftTest = StartedMainFormTest;

} // namespace

TEST_F(OptionsFilterAndDaysLeftTest, OptionsThatLeaveTheFilterEmptySwitchItOff)
{
    // Grouping by category empties the category filter when the options
    // dialog closes with OK; that filter was all there was.
    StartShown([](TTdAppOptions& o) {
        o.QuickFilterMode = GroupMode::Category;
        o.FilterOn = true;
        o.FilterCategoryIncl = {static_cast<std::uint32_t>(FixtureID::Home)};
    });
    QAction* const filterSwitch = Action("acFilterOnOff");
    ASSERT_TRUE(filterSwitch->isChecked());
    QTimer::singleShot(0, [] {
        if (auto* const dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });

    Action("acEditTodoOptions")->trigger();

    EXPECT_FALSE(Form->TodoApp()->FOptions->Options.FilterOn);
    EXPECT_FALSE(filterSwitch->isChecked());
    EXPECT_FALSE(filterSwitch->isEnabled());
    EXPECT_EQ(filterSwitch->text(), QStringLiteral("F&ilter is OFF"));
    EXPECT_EQ(Form->StatusText(2), QString());
    Form.reset();
    EXPECT_FALSE(ReadSettings().FilterOn);
}

TEST_F(OptionsFilterAndDaysLeftTest, DaysLeftShowsNothingWithoutADueDate)
{
    StartShown([](TTdAppOptions& o) { o.DisplayDaysLeft = true; });
    const auto daysLeft = [this](const char* title) {
        return Cell(QLatin1String(title), TodoColumn::DaysLeft).data().toString();
    };
    EXPECT_EQ(daysLeft("Write report"), QStringLiteral("0.3")); // due today at 18:00
    EXPECT_EQ(daysLeft("Call plumber"), QString());             // no due date
    Task(QStringLiteral("Write report"))->SetIsTemplate(true);
    EXPECT_EQ(daysLeft("Write report"), QString());
}

// The filter switch after the options dialog, and the Days Left cell of a
// task that has nothing to count down to.

#include "tests/mainwindow/StartedMainForm.h"
#include "tests/support/QStringPrinter.h"

#include <QAbstractButton>

namespace {

using OptionsFilterAndDaysLeftTest = StartedMainFormTest;

} // namespace

TEST_F(OptionsFilterAndDaysLeftTest, OptionsThatLeaveTheFilterEmptySwitchItOff)
{
    // Grouping turned to category empties the category filter when the
    // options dialog closes with OK; that filter was all there was. An OK
    // that leaves the grouping as it was keeps the filter.
    struct Case {
        const char* name;
        int storedGrouping;
        const char* chosen; // the grouping clicked in the dialog, or none
        bool filterOn;
    };
    const Case cases[] = {
        {"grouping turned to category", GroupMode::None, "rbTabFilter3", false},
        {"grouping by category left alone", GroupMode::Category, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartShown([&c](TTdAppOptions& o) {
            o.QuickFilterMode = c.storedGrouping;
            o.FilterOn = true;
            o.FilterCategoryIncl = {static_cast<std::uint32_t>(FixtureID::Home)};
        });
        QAction* const filterSwitch = Action("acFilterOnOff");
        ASSERT_TRUE(filterSwitch->isChecked());
        QTimer::singleShot(0, [&c] {
            if (auto* const dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                if (c.chosen)
                    dialog->findChild<QAbstractButton*>(QLatin1String(c.chosen))->click();
                dialog->accept();
            }
        });

        Action("acEditTodoOptions")->trigger();

        EXPECT_EQ(Form->TodoApp()->FOptions->Options.FilterOn, c.filterOn);
        EXPECT_EQ(filterSwitch->isChecked(), c.filterOn);
        EXPECT_EQ(filterSwitch->isEnabled(), c.filterOn);
        EXPECT_EQ(filterSwitch->text(), c.filterOn ? QStringLiteral("F&ilter is ON") : QStringLiteral("F&ilter is OFF"));
        EXPECT_EQ(Form->StatusText(2), c.filterOn ? QStringLiteral("Filter is ON") : QString());
        Form.reset();
        const TTdAppOptions stored = ReadSettings();
        EXPECT_EQ(stored.FilterOn, c.filterOn);
        EXPECT_EQ(stored.FilterCategoryIncl.empty(), !c.filterOn);
    }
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

TEST_F(OptionsFilterAndDaysLeftTest, DaysLeftAroundZeroShowsNoNegativeZero)
{
    StartShown([](TTdAppOptions& o) { o.DisplayDaysLeft = true; });
    const QDate today = Clock::Today().date();
    struct Case {
        const char* due;
        int dayOffset;
        QTime time;
        const char* shown;
    };
    // The clock stands at 10:00.
    const Case cases[] = {
        {"earlier today", 0, QTime(9, 0), "0.0"},
        {"a minute ago", 0, QTime(9, 59), "0.0"},
        {"now", 0, QTime(10, 0), "0.0"},
        {"in a minute", 0, QTime(10, 1), "0.0"},
        {"later today", 0, QTime(18, 0), "0.3"},
        {"an hour and a half ago", 0, QTime(8, 30), "-0.1"},
        {"yesterday evening", -1, QTime(22, 0), "-0.5"},
        {"yesterday", -1, QTime(10, 0), "-1.0"},
        {"tomorrow", 1, QTime(10, 0), "1.0"},
        {"tomorrow morning", 1, QTime(8, 0), "0.9"},
    };
    TTodo* const task = Task(QStringLiteral("Write report"));
    for (const Case& c : cases) {
        task->Due = TDateTime::fromDateTime(today.addDays(c.dayOffset), c.time);
        EXPECT_EQ(Cell(task->Title, TodoColumn::DaysLeft).data().toString(), QLatin1String(c.shown)) << c.due;
    }
}

#include "mainwindow/TaskTreeView.h"
#include "tests/mainwindow/MainFormFixture.h"

#include <array>
#include <vector>

#include <gtest/gtest.h>

namespace {

class MainFormStartFitTest : public testing::TestWithParam<bool>, protected MainFormFixture {};

} // namespace

// Every start fits the shown columns to their content, whether or not the
// columns follow their content later on.
TEST_P(MainFormStartFitTest, TheStartFitsTheColumnsWhateverTheOptionSays)
{
    WriteSettings([](TTdAppOptions& options) { options.AutoFitColumns = GetParam(); });
    WriteFixtureDatabase();
    TTaskTreeView& tree = *Start().Tree();
    ASSERT_EQ(Result, TTodoMainForm::TStartResult::Started);

    // Fitted columns keep their widths when fitted again.
    const std::array columns = {TodoColumn::Title, TodoColumn::Category, TodoColumn::Due};
    std::vector<int> atStart;
    for (const int column : columns)
        atStart.push_back(tree.columnWidth(column));
    tree.FitColumns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        EXPECT_EQ(atStart[i], tree.columnWidth(columns[i])) << "column " << columns[i];
}

INSTANTIATE_TEST_SUITE_P(AutoFitColumns, MainFormStartFitTest, testing::Bool());

/*
 * Tests the first-paint exit helpers: the environment variable asks for an exit only when its
 * value is exactly "1", and a callback set on a widget runs once, after the widget's first paint.
 */
#include "mainwindow/FirstPaintExit.h"
#include "tests/support/ScopedEnvironment.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <optional>

#include <gtest/gtest.h>

namespace {

class TCountingWidget : public QWidget {
public:
    int Paints = 0;

protected:
    // Counts paints without drawing anything, so the callback can record how many paints had
    // happened when it ran.
    void paintEvent(QPaintEvent*) override { ++Paints; }
};

} // namespace

TEST(FirstPaintExit, OnlyTheValueOneAsksForIt)
{
    const std::pair<std::optional<QByteArray>, bool> cases[] = {
        {std::nullopt, false}, {QByteArray("1"), true}, {QByteArray("0"), false},
        {QByteArray(""), false}, {QByteArray("yes"), false},
    };
    for (const auto& [value, expected] : cases) {
        const ScopedEnvironment variable(ExitAfterFirstPaintVariable, value ? QString::fromLatin1(*value) : QString());
        EXPECT_EQ(ExitAfterFirstPaintRequested(), expected) << (value ? value->constData() : "(unset)");
    }
}

TEST(FirstPaintExit, TheCallComesOnceAfterTheFirstPaintHasEnded)
{
    TCountingWidget widget;
    widget.resize(120, 80);
    std::vector<int> paintsSeen;
    CallAfterFirstPaint(widget, [&] { paintsSeen.push_back(widget.Paints); });

    // The widget is not shown yet, so no paint happens and processing events must not run the
    // callback.
    QCoreApplication::processEvents();
    EXPECT_TRUE(paintsSeen.empty()) << "nothing painted yet";

    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !paintsSeen.empty(); }));
    // A second, forced paint shows that the callback runs only once; the recorded 1 shows it ran
    // after the first paint ended.
    widget.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(paintsSeen, std::vector<int>{1});
}

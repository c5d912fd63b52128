#include "mainwindow/FirstPaintExit.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <optional>

#include <gtest/gtest.h>

namespace {

// Sets the variable (or removes it, for none) for one test.
class TScopedVariable {
public:
    explicit TScopedVariable(const std::optional<QByteArray>& value)
        : m_had(qEnvironmentVariableIsSet(ExitAfterFirstPaintVariable)),
          m_previous(qgetenv(ExitAfterFirstPaintVariable))
    {
        if (value)
            qputenv(ExitAfterFirstPaintVariable, *value);
        else
            qunsetenv(ExitAfterFirstPaintVariable);
    }
    ~TScopedVariable()
    {
        if (m_had)
            qputenv(ExitAfterFirstPaintVariable, m_previous);
        else
            qunsetenv(ExitAfterFirstPaintVariable);
    }
    TScopedVariable(const TScopedVariable&) = delete;
    TScopedVariable& operator=(const TScopedVariable&) = delete;

private:
    bool m_had;
    QByteArray m_previous;
};

class TCountingWidget : public QWidget {
public:
    int Paints = 0;

protected:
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
        const TScopedVariable variable(value);
        EXPECT_EQ(ExitAfterFirstPaintRequested(), expected) << (value ? value->constData() : "(unset)");
    }
}

TEST(FirstPaintExit, TheCallComesOnceAfterTheFirstPaintHasEnded)
{
    TCountingWidget widget;
    widget.resize(120, 80);
    std::vector<int> paintsSeen;
    CallAfterFirstPaint(widget, [&] { paintsSeen.push_back(widget.Paints); });

    QCoreApplication::processEvents();
    EXPECT_TRUE(paintsSeen.empty()) << "nothing painted yet";

    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !paintsSeen.empty(); }));
    widget.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(paintsSeen, std::vector<int>{1});
}

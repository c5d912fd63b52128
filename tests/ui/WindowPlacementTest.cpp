/*
 * Tests PlaceOnScreens and CentredOn against fixed available areas. A frame off every area moves
 * onto the nearest one and shrinks to fit it. A frame whose title bar can still be grabbed keeps
 * its place. CentredOn clips the size to the area before centring it, and an empty area list
 * leaves the frame unchanged. TitleBarReachable is the shared rule checked on every placed frame.
 */
#include "library/ui/WindowPlacement.h"

#include <QList>
#include <QRect>

#include <gtest/gtest.h>

#include <ostream>

// PrintTo sits in Qt's namespace so that gtest's argument-dependent lookup finds it for QRect and
// prints its place and size in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QRect& rect, std::ostream* os)
{
    *os << "(" << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height() << ")";
}
QT_END_NAMESPACE

namespace {

// Available areas: a main screen with a panel at its foot, one to its right,
// one to its left (negative places) and one above it.
const QRect Main(0, 0, 1920, 1040);
// Starts at x 1920, the main area's right edge, so the two areas touch.
const QRect Right(1920, 0, 1280, 1024);
// Spans x from -1680 up to 0, so it ends where Main begins.
const QRect Left(-1680, 0, 1680, 1050);
// Spans y from -1080 up to 0, directly above Main.
const QRect Above(0, -1080, 1920, 1080);

// The part of a frame the title is drawn in, and how much of it the user must be able to grab.
constexpr int TitleBar = 24;
constexpr int Grip = 100;

// True when one area holds the frame's whole 24-row top strip over at least 100 pixels; frame
// (-300,100,800,600) on Main leaves a strip from x 0 to 500, which passes.
bool TitleBarReachable(const QRect& frame, const QList<QRect>& areas)
{
    for (const QRect& area : areas) {
        const QRect shown = area.intersected(QRect(frame.left(), frame.top(), frame.width(), TitleBar));
        // Requiring the full height rejects a strip cut by an area's foot: a frame with its top at
        // 1030 on Main keeps only 10 of its 24 rows.
        if (shown.height() == TitleBar && shown.width() >= Grip)
            return true;
    }
    return false;
}

TEST(WindowPlacement, AWindowOffEveryScreenComesOntoTheNearestAndShrinksToIt)
{
    const QList<QRect> mainOnly{Main};
    const QList<QRect> sideBySide{Main, Right};
    // A frame that fits keeps its size and moves just far enough: right of Main, x becomes 1920 −
    // 800 = 1120; below it, y becomes 1040 − 600 = 440; beyond Right, x becomes 3200 − 800 = 2400.
    // A frame too large for its area becomes that area.
    const struct Case {
        const char* name;
        QRect frame;
        QList<QRect> areas;
        QRect expected;
    } cases[] = {
        {"left of every screen", {-900, 100, 800, 600}, mainOnly, {0, 100, 800, 600}},
        {"above every screen", {100, -700, 800, 600}, mainOnly, {100, 0, 800, 600}},
        {"left of and above (a monitor unplugged)", {-900, -700, 800, 600}, mainOnly, {0, 0, 800, 600}},
        {"right of every screen", {2500, 100, 800, 600}, mainOnly, {1120, 100, 800, 600}},
        {"below every screen", {100, 1500, 800, 600}, mainOnly, {100, 440, 800, 600}},
        {"below the panel, title bar under it", {100, 1030, 800, 600}, mainOnly, {100, 440, 800, 600}},
        {"larger than the screen", {0, 0, 3000, 2000}, mainOnly, {0, 0, 1920, 1040}},
        {"larger than the screen and off it", {-5000, 3000, 3000, 2000}, mainOnly, {0, 0, 1920, 1040}},
        {"larger than the screen and partly off it", {300, 200, 2000, 1100}, mainOnly, {0, 0, 1920, 1040}},
        {"two screens side by side, on the second", {2000, 100, 800, 600}, sideBySide, {2000, 100, 800, 600}},
        {"two screens side by side, spread over both", {1000, 0, 2000, 900}, sideBySide, {1000, 0, 2000, 900}},
        {"two screens side by side, nearer the second", {4000, 300, 800, 600}, sideBySide, {2400, 300, 800, 600}},
        {"two screens side by side, larger than the second", {2000, 100, 1400, 1100}, sideBySide,
         {1920, 0, 1280, 1024}},
        {"the second screen gone", {2000, 100, 800, 600}, mainOnly, {1120, 100, 800, 600}},
        {"a screen to the left, on it", {-1500, 100, 800, 600}, {Left, Main}, {-1500, 100, 800, 600}},
        {"the screen to the left gone", {-1500, 100, 800, 600}, mainOnly, {0, 100, 800, 600}},
        {"a screen above, on it", {100, -700, 800, 600}, {Main, Above}, {100, -700, 800, 600}},
        // Reachable by the title bar: the place the user chose stays.
        {"partly off to the left", {-300, 100, 800, 600}, mainOnly, {-300, 100, 800, 600}},
        {"partly below the foot", {100, 800, 800, 600}, mainOnly, {100, 800, 800, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect placed = PlaceOnScreens(c.frame, c.areas);
        EXPECT_EQ(placed, c.expected);
        // Every result must also pass TitleBarReachable, so each case checks the rule as well as
        // the exact rectangle.
        EXPECT_TRUE(TitleBarReachable(placed, c.areas));
    }
}

TEST(WindowPlacement, ACentredWindowShrinksToTheAreaFirst)
{
    // An area beside a panel on the left, and one on a screen left of the main one.
    const QRect besidePanel(48, 0, 1872, 1040);
    // Centring works in whole pixels after clipping: 800 by 600 on Main gives (1920 − 800)/2 = 560
    // and (1040 − 600)/2 = 220; beside the panel, x is 48 + 536 = 584; on Left, the height is
    // clipped to 1050 and x is -1680 + 440 = -1240.
    const struct Case {
        const char* name;
        QSize size;
        QRect area;
        QRect expected;
    } cases[] = {
        {"smaller than the area", {800, 600}, Main, {560, 220, 800, 600}},
        {"as large as the area", {1920, 1040}, Main, Main},
        {"wider than the area", {2400, 600}, Main, {0, 220, 1920, 600}},
        {"taller than the area (a larger scale factor)", {800, 1400}, Main, {560, 0, 800, 1040}},
        {"larger than the area both ways", {3840, 2080}, Main, Main},
        {"beside a panel", {800, 600}, besidePanel, {584, 220, 800, 600}},
        {"larger than the area beside a panel", {1920, 1080}, besidePanel, besidePanel},
        {"on a screen to the left", {800, 1200}, Left, {-1240, 0, 800, 1050}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CentredOn(c.size, c.area), c.expected);
    }
}

TEST(WindowPlacement, WithoutScreensNothingMoves)
{
    const QRect frame(-900, -700, 800, 600);
    // With no areas there is nothing to place the frame on, so even a frame off everything comes
    // back as given.
    EXPECT_EQ(PlaceOnScreens(frame, {}), frame);
}

} // namespace

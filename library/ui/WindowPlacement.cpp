#include "library/ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <tuple>

namespace {

// The strip at the top of a frame that the window manager draws the title in.
constexpr int TitleBarHeight = 24;
// How much of the title bar must show for the user to grab it.
constexpr int TitleBarGrip = 100;

QRect titleBarOf(const QRect& frame)
{
    return {frame.left(), frame.top(), frame.width(), std::min(TitleBarHeight, frame.height())};
}

// Whether the user can grab the window by a part of its title bar on area.
bool titleBarShowsOn(const QRect& frame, const QRect& area)
{
    const QRect titleBar = titleBarOf(frame);
    const QRect shown = area.intersected(titleBar);
    return shown.height() == titleBar.height() && shown.width() >= std::min(TitleBarGrip, titleBar.width());
}

// Whether every part of frame shows on one screen or another: a window the
// user has spread over two screens side by side keeps its size.
bool wholeOnScreens(const QRect& frame, const QList<QRect>& areas)
{
    QRegion off(frame);
    for (const QRect& area : areas)
        off -= area;
    return off.isEmpty();
}

// The gap between frame and area (squared), then the larger shared part first.
std::tuple<std::int64_t, std::int64_t> distanceBetween(const QRect& frame, const QRect& area)
{
    const std::int64_t dx = std::max({0, area.left() - frame.right(), frame.left() - area.right()});
    const std::int64_t dy = std::max({0, area.top() - frame.bottom(), frame.top() - area.bottom()});
    const QRect shared = area.intersected(frame);
    return {dx * dx + dy * dy, -std::int64_t{shared.width()} * shared.height()};
}

// Gives window, whose frame is now frame, the frame placed.
void placeFrame(QWidget& window, const QRect& frame, const QRect& placed)
{
    if (placed == frame)
        return;
    // The frame's edges stay as they are: what it loses comes off the inside.
    window.resize(window.size() - (frame.size() - placed.size()));
    window.move(placed.topLeft());
}

} // namespace

QRect PlaceOnScreens(const QRect& frame, const QList<QRect>& areas)
{
    if (areas.isEmpty())
        return frame;
    const auto showing =
        std::find_if(areas.begin(), areas.end(), [&frame](const QRect& area) { return titleBarShowsOn(frame, area); });
    const bool reachable = showing != areas.end();
    const auto nearer = [&frame](const QRect& a, const QRect& b) {
        return distanceBetween(frame, a) < distanceBetween(frame, b);
    };
    const QRect area = reachable ? *showing : *std::min_element(areas.begin(), areas.end(), nearer);
    const QSize size = frame.size().boundedTo(area.size());
    if (reachable && (size == frame.size() || wholeOnScreens(frame, areas)))
        return frame;
    const int left = std::clamp(frame.left(), area.left(), area.left() + area.width() - size.width());
    const int top = std::clamp(frame.top(), area.top(), area.top() + area.height() - size.height());
    return {QPoint(left, top), size};
}

void KeepOnScreens(QWidget& window)
{
    QList<QRect> areas;
    for (const QScreen* const screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    const QRect frame = window.frameGeometry();
    placeFrame(window, frame, PlaceOnScreens(frame, areas));
}

QRect CentredOn(const QSize& size, const QRect& area)
{
    const QSize fitting = size.boundedTo(area.size());
    return {area.topLeft() + QPoint((area.width() - fitting.width()) / 2, (area.height() - fitting.height()) / 2),
            fitting};
}

void CentreOnScreen(QWidget& window)
{
    const QScreen* const screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect frame = window.frameGeometry();
    placeFrame(window, frame, CentredOn(frame.size(), screen->availableGeometry()));
}

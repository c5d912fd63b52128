#pragma once

#include <QList>
#include <QRect>

class QWidget;

// Where a window goes so that the user can reach it. frame is the window
// with its frame; areas are the available areas of the screens (without
// panels). A window whose title bar shows on none of them moves onto the
// area nearest to it. A window larger than the area it shows on, or is
// moved onto, shrinks to that area, unless it lies wholly on the screens
// (spread over two side by side). A window the user can reach otherwise
// stays where it is, partly off a screen included. Without screens nothing
// changes.
QRect PlaceOnScreens(const QRect& frame, const QList<QRect>& areas);

// Moves and shrinks window by PlaceOnScreens over the screens attached now.
void KeepOnScreens(QWidget& window);

// A window of size, frame included, centred on area; a size kept from a
// screen with more room (or a smaller scale factor) shrinks to the area
// first, so no edge of the window is out of reach.
QRect CentredOn(const QSize& size, const QRect& area);

// Centres window on the primary screen's available area by CentredOn.
void CentreOnScreen(QWidget& window);

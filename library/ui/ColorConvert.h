#pragma once

#include <QColor>

#include <cstdint>

// Colours are stored and passed around as 0x00BBGGRR integers (red in the
// lowest byte); these two functions are the only place where such a number
// meets a QColor, at the edge of a widget, painter or dialog.

// The top byte is ignored, so a stray high byte never changes the colour.
QColor BgrToQColor(std::int32_t bgr);

// Alpha is dropped; an invalid colour gives black (0).
std::int32_t QColorToBgr(const QColor& color);

/*
 * Converts between 0x00BBGGRR integers and QColor by shifting bytes: red in bits 0 to 7, green 8
 * to 15, blue 16 to 23.
 */
#include "library/ui/ColorConvert.h"

QColor BgrToQColor(std::int32_t bgr)
{
    // Example: 0x00FF8000 gives red 0, green 128, blue 255.
    const auto bits = static_cast<std::uint32_t>(bgr);
    return QColor(static_cast<int>(bits & 0xFFu), static_cast<int>((bits >> 8) & 0xFFu),
                  static_cast<int>((bits >> 16) & 0xFFu));
}

std::int32_t QColorToBgr(const QColor& color)
{
    if (!color.isValid())
        return 0;
    const QColor rgb = color.toRgb();
    const auto bits = static_cast<std::uint32_t>(rgb.red()) | (static_cast<std::uint32_t>(rgb.green()) << 8)
                      | (static_cast<std::uint32_t>(rgb.blue()) << 16);
    return static_cast<std::int32_t>(bits);
}

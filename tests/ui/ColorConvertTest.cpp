/*
 * Checks BgrToQColor and QColorToBgr, which map a 24-bit integer with red in the low byte, green
 * in the middle and blue in the high byte to a QColor and back. A table of pairs is run both ways,
 * then edge cases show what is dropped.
 */
#include "library/ui/ColorConvert.h"

#include <gtest/gtest.h>

TEST(ColorConvert, RedSitsInTheLowestByte)
{
    struct Case {
        std::int32_t bgr;
        QColor color;
    };
    const Case cases[] = {
        {0x000000, QColor(0, 0, 0)},
        {0xFFFFFF, QColor(255, 255, 255)},
        {0x0000FF, QColor(255, 0, 0)},
        {0x00FF00, QColor(0, 255, 0)},
        {0xFF0000, QColor(0, 0, 255)},
        {0x80FF80, QColor(0x80, 0xFF, 0x80)},
        {0xFFFF80, QColor(0x80, 0xFF, 0xFF)},
        {0x123456, QColor(0x56, 0x34, 0x12)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BgrToQColor(c.bgr), c.color) << std::hex << c.bgr;
        EXPECT_EQ(QColorToBgr(c.color), c.bgr) << std::hex << c.bgr;
    }
}

TEST(ColorConvert, IgnoresWhatIsNotAColour)
{
    // A high byte (as some old settings carry) does not leak into the colour.
    EXPECT_EQ(BgrToQColor(static_cast<std::int32_t>(0x7F0000FF)), QColor(255, 0, 0));
    // -1 has every bit set, and with the high byte ignored it gives white.
    EXPECT_EQ(BgrToQColor(-1), QColor(255, 255, 255));
    // Alpha is dropped on the way back.
    EXPECT_EQ(QColorToBgr(QColor(255, 0, 0, 10)), 0x0000FF);
    // A colour built in HSV converts by its RGB value: hue 240 at full saturation and value is
    // pure blue, 0xFF0000.
    EXPECT_EQ(QColorToBgr(QColor::fromHsv(240, 255, 255)), 0xFF0000);
    // An invalid QColor gives 0.
    EXPECT_EQ(QColorToBgr(QColor()), 0);
}

/*
 * Sets the tool bar's item margin to zero and its frame to one pixel; every other metric comes
 * from the wrapped style.
 */
#include "mainwindow/ToolBarStyle.h"

int TToolBarStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ToolBarItemMargin: return 0;
    case PM_ToolBarFrameWidth: return 1;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

#pragma once

#include <QProxyStyle>

// The measures of the main window's tool bar: its buttons fill it but for
// one pixel above and below them. The style's own wider margins would cut
// the bottom of every button. (A style sheet would do the same but gives the
// buttons the application's font instead of the window's.)
class TToolBarStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};

#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

// Shows a window every key pressed in it before the focused control gets
// the key, and never takes the key away from that control.
class TKeyPreview : public QObject {
    Q_OBJECT
public:
    using TKeyHandler = std::function<void(const QKeyEvent&)>;

    // Watches the application's key events for window; the handler runs once
    // per key press, however far the key then travels up the window.
    TKeyPreview(QWidget& window, TKeyHandler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
    TKeyHandler m_handler;
};

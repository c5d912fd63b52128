#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

// Holds back work that would move the task tree's rows while the user is
// clicking them: from the press of a mouse button anywhere in the window
// until the button is up, no second click of a double click can come any
// more and no menu or window that the click opened is still up. Both clicks
// of a double click, and the release of a single one, so land on the task
// that was under the pointer at the press. Work asked for meanwhile runs in
// order once the hold ends.
//
// It also names the press the pointer is in, so that what a press leaves
// for its own release (a double click) goes no further: every press of a
// button anywhere, every loop that takes the pointer (a drag) and every
// window that takes it from this one (a modal window, a menu, another
// program's window) begins a new one.
class TPointerHold : public QObject {
    Q_OBJECT

public:
    explicit TPointerHold(QWidget& window);

    // A mouse button went down.
    void Press();
    // Runs work now, or when the hold ends.
    void RunWhenFree(std::function<void()> work);
    // Runs an event loop of its own, a drag for one, holding throughout: its
    // button's release may never reach the window.
    void RunHeld(const std::function<void()>& loop);
    bool IsHeld() const { return m_held; }
    // Changes whenever the pointer leaves the press it was in: a release
    // ends the press named before it only while the name is unchanged.
    std::uint64_t CurrentPress() const { return m_currentPress; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tryToEnd();
    bool inWindow(const QObject* object) const;
    bool takesThePointer(const QObject* watched, const QEvent& event) const;

    QWidget& m_window;
    bool m_held = false;
    // Loops run by RunHeld that have not returned yet.
    int m_loops = 0;
    // Started anew by every mouse button event while held.
    QTimer m_quiet;
    std::vector<std::function<void()>> m_waiting;
    std::uint64_t m_currentPress = 0;
};

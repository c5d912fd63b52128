#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

// Holds back work that would move the task tree's rows while the user is
// clicking them: from the press of a mouse button until the button is up,
// no second click of a double click can come any more and no window that
// the click opened is still up. Both clicks of a double click, and the
// release of a single one, so land on the task that was under the pointer
// at the press. Work asked for meanwhile runs in order once the hold ends.
class TPointerHold : public QObject {
    Q_OBJECT

public:
    explicit TPointerHold(QObject* parent = nullptr);

    // A mouse button went down.
    void Press();
    // Runs work now, or when the hold ends.
    void RunWhenFree(std::function<void()> work);
    bool IsHeld() const { return m_held; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tryToEnd();

    bool m_held = false;
    // Started anew by every mouse button event while held.
    QTimer m_quiet;
    std::vector<std::function<void()>> m_waiting;
};

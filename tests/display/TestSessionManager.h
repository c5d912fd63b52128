#pragma once

#include <QByteArray>

#include <functional>
#include <memory>

// A desktop session manager as small as a test needs: it speaks the X
// session management protocol to one program, which finds it through
// SESSION_MANAGER as a program of the desktop does, and asks it to save
// (a checkpoint, or the start of a logout) and to end (the logout itself).
// Every wait is bounded, so a program that never answers fails the test.
class TTestSessionManager {
public:
    // Listens, and names itself in SESSION_MANAGER for the programs started
    // while it lives.
    TTestSessionManager();
    ~TTestSessionManager();
    TTestSessionManager(const TTestSessionManager&) = delete;
    TTestSessionManager& operator=(const TTestSessionManager&) = delete;

    // Empty when it listens; else why not.
    const QByteArray& Error() const { return m_error; }

    // Waits until a program has connected and registered.
    bool WaitForClient(int timeoutMs = 30000);
    // Asks the program to save its data and state, then waits for its
    // answer: true when it says it saved. Without shutdown this is a
    // checkpoint, which the session manager then reports complete; with it,
    // the first half of a logout.
    bool Save(bool shutdown, int timeoutMs = 30000);
    // The logout that a save with shutdown began was cancelled: the login goes on.
    void CancelShutdown();
    // The end of the login: the program is to end.
    void Die();

    // What the protocol's callbacks record.
    struct TState;

private:
    // Answers the program until done() holds; false when the time ran out
    // or the program went away first.
    bool Serve(const std::function<bool()>& done, int timeoutMs);

    std::unique_ptr<TState> m_state;
    QByteArray m_error;
    QByteArray m_previousVariable;
    bool m_hadVariable = false;
};

#pragma once

#include <memory>

// Counts the bells rung on the X display, as a second client of the server
// that listens for them: what the user hears, whoever rang it.
class TBellListener {
public:
    TBellListener();
    ~TBellListener();
    TBellListener(const TBellListener&) = delete;
    TBellListener& operator=(const TBellListener&) = delete;

    // False when the server cannot tell its clients of a bell.
    bool IsListening() const;
    // The bells the server has reported since the listener started.
    int Rung();

private:
    struct TConnection;
    std::unique_ptr<TConnection> m_connection;
};

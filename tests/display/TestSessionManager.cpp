/*
 * Plays the session manager's side of the X session management protocol over ICE, for one program.
 * The constructor registers the protocol, listens, and names its listeners in SESSION_MANAGER. The
 * library calls NewClient when a program opens a session; the callbacks NewClient installs record
 * registration, save answers and a closed connection in the shared TState. Each request method
 * sends one message, flushes it, and pumps the connection through Serve until the matching flag is
 * set, the connection is lost, or the deadline passes. WaitForClient comes first: without a
 * client, Save returns false and the other requests do nothing.
 */
#include "tests/display/TestSessionManager.h"

#include <QDeadlineTimer>

#include <cstdlib>
#include <vector>

#include <poll.h>

// The protocol's headers define Bool, Status, True and False: they come last.
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

// Every callback gets a pointer to this as its SmPointer. Serve and the request methods read the
// flags that the callbacks set.
struct TTestSessionManager::TState {
    int ListenCount = 0;
    IceListenObj* Listeners = nullptr;
    IceConn Ice = nullptr;
    SmsConn Client = nullptr;
    bool Registered = false;
    bool SaveDone = false;
    bool SaveSucceeded = false;
    bool Lost = false;
};

namespace {

constexpr char Variable[] = "SESSION_MANAGER";

Bool AcceptEveryHost(char*)
{
    return True;
}

// The program going away is an answer a test looks at, not a reason to end
// the test process as the library would.
void KeepGoingOnLostConnection(IceConn) {}

// Frees whatever id the client offered and always replies with a fresh one, or with the fixed id
// if the library cannot generate one.
Status RegisterClient(SmsConn client, SmPointer data, char* previousId)
{
    std::free(previousId);
    char* const id = SmsGenerateClientID(client);
    char fallback[] = "1test-session";
    SmsRegisterClientReply(client, id ? id : fallback);
    std::free(id);
    static_cast<TTestSessionManager::TState*>(data)->Registered = true;
    return 1;
}

// Grants each interaction request at once, so a client that asks does not stall the save.
void InteractRequest(SmsConn client, SmPointer, int)
{
    SmsInteract(client);
}

void InteractDone(SmsConn, SmPointer, Bool) {}

// Save requests from the program are ignored: only the test starts saves.
void SaveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

// There are no other clients to wait for, so phase two may start at once.
void SaveYourselfPhase2Request(SmsConn client, SmPointer)
{
    SmsSaveYourselfPhase2(client);
}

// Save waits on SaveDone and returns SaveSucceeded as the client's answer.
void SaveYourselfDone(SmsConn, SmPointer data, Bool success)
{
    auto* const state = static_cast<TTestSessionManager::TState*>(data);
    state->SaveDone = true;
    state->SaveSucceeded = success;
}

// Setting Lost makes Serve stop waiting and return false.
void CloseConnection(SmsConn, SmPointer data, int count, char** reasons)
{
    SmFreeReasons(count, reasons);
    static_cast<TTestSessionManager::TState*>(data)->Lost = true;
}

// Properties are not kept. Each one is freed, and then the array that holds them.
void SetProperties(SmsConn, SmPointer, int count, SmProp** properties)
{
    for (int i = 0; i < count; ++i)
        SmFreeProperty(properties[i]);
    std::free(properties);
}

void DeleteProperties(SmsConn, SmPointer, int count, char** names)
{
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

void GetProperties(SmsConn client, SmPointer)
{
    SmsReturnProperties(client, 0, nullptr);
}

// Keeps only the most recent connection as Client. The mask declares every callback slot filled,
// and each slot gets the same TState.
Status NewClient(SmsConn client, SmPointer data, unsigned long* mask, SmsCallbacks* callbacks, char**)
{
    static_cast<TTestSessionManager::TState*>(data)->Client = client;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask |
            SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask |
            SmsGetPropertiesProcMask;
    callbacks->register_client = {RegisterClient, data};
    callbacks->interact_request = {InteractRequest, data};
    callbacks->interact_done = {InteractDone, data};
    callbacks->save_yourself_request = {SaveYourselfRequest, data};
    callbacks->save_yourself_phase2_request = {SaveYourselfPhase2Request, data};
    callbacks->save_yourself_done = {SaveYourselfDone, data};
    callbacks->close_connection = {CloseConnection, data};
    callbacks->set_properties = {SetProperties, data};
    callbacks->delete_properties = {DeleteProperties, data};
    callbacks->get_properties = {GetProperties, data};
    return 1;
}

} // namespace

TTestSessionManager::TTestSessionManager() : m_state(std::make_unique<TState>())
{
    IceSetIOErrorHandler(KeepGoingOnLostConnection);
    char error[256] = {};
    // On failure, m_error holds the library's message or a generic one, and SESSION_MANAGER is
    // left untouched.
    if (!SmsInitialize("Vantrel tests", "1", NewClient, m_state.get(), AcceptEveryHost, sizeof error, error) ||
        !IceListenForConnections(&m_state->ListenCount, &m_state->Listeners, sizeof error, error)) {
        m_error = error[0] ? QByteArray(error) : QByteArray("the session manager cannot listen");
        return;
    }
    // Any host is accepted, so a program connects without authentication data.
    for (int i = 0; i < m_state->ListenCount; ++i)
        IceSetHostBasedAuthProc(m_state->Listeners[i], AcceptEveryHost);
    // Kept so the destructor can restore the old value, or unset the variable if it was absent.
    m_hadVariable = qEnvironmentVariableIsSet(Variable);
    m_previousVariable = qgetenv(Variable);
    char* const address = IceComposeNetworkIdList(m_state->ListenCount, m_state->Listeners);
    qputenv(Variable, address);
    std::free(address);
}

// Tears down in order: the environment first, then the client, then its ICE connection, then the
// listeners, and finally the default IO error handler.
TTestSessionManager::~TTestSessionManager()
{
    if (m_hadVariable)
        qputenv(Variable, m_previousVariable);
    else
        qunsetenv(Variable);
    if (m_state->Client)
        SmsCleanUp(m_state->Client);
    if (m_state->Ice) {
        IceSetShutdownNegotiation(m_state->Ice, False);
        IceCloseConnection(m_state->Ice);
    }
    if (m_state->Listeners)
        IceFreeListenObjs(m_state->ListenCount, m_state->Listeners);
    IceSetIOErrorHandler(nullptr);
}

// If done() already holds, this returns true without polling. Otherwise each pass polls the
// listeners, and the connection once there is one, for no longer than the time that remains.
bool TTestSessionManager::Serve(const std::function<bool()>& done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (m_state->Lost || deadline.hasExpired())
            return false;
        std::vector<pollfd> watched;
        for (int i = 0; i < m_state->ListenCount; ++i)
            watched.push_back({IceGetListenConnectionNumber(m_state->Listeners[i]), POLLIN, 0});
        const bool connected = m_state->Ice != nullptr;
        if (connected)
            watched.push_back({IceConnectionNumber(m_state->Ice), POLLIN, 0});
        // A timeout or an interrupted poll goes back to the loop's check, where the deadline ends
        // the loop.
        if (::poll(watched.data(), watched.size(), int(deadline.remainingTime())) <= 0)
            continue;
        // Read only what is there: a read of the connection waits for a whole message.
        if (connected && watched.back().revents &&
            IceProcessMessages(m_state->Ice, nullptr, nullptr) != IceProcessMessagesSuccess)
            m_state->Lost = true;
        for (int i = 0; i < m_state->ListenCount; ++i) {
            // Once a connection exists, further pending connections are left unaccepted.
            if (m_state->Ice || !(watched[std::size_t(i)].revents & POLLIN))
                continue;
            IceAcceptStatus status{};
            m_state->Ice = IceAcceptConnection(m_state->Listeners[i], &status);
            if (status != IceAcceptSuccess)
                m_state->Ice = nullptr;
        }
    }
    return true;
}

bool TTestSessionManager::WaitForClient(int timeoutMs)
{
    return m_error.isEmpty() && Serve([this] { return m_state->Registered; }, timeoutMs);
}

// Save(false) sends a checkpoint, waits, then sends SaveComplete. Save(true) skips SaveComplete,
// leaving the client to wait for Die or CancelShutdown.
bool TTestSessionManager::Save(bool shutdown, int timeoutMs)
{
    if (!m_state->Client)
        return false;
    // Cleared so that a done message from an earlier save cannot end this wait at once.
    m_state->SaveDone = false;
    SmsSaveYourself(m_state->Client, SmSaveBoth, shutdown ? True : False, SmInteractStyleNone, False);
    // Flushed so the request leaves before Serve starts waiting for the answer.
    IceFlush(m_state->Ice);
    if (!Serve([this] { return m_state->SaveDone; }, timeoutMs))
        return false;
    if (!shutdown) {
        SmsSaveComplete(m_state->Client);
        IceFlush(m_state->Ice);
    }
    return m_state->SaveSucceeded;
}

void TTestSessionManager::CancelShutdown()
{
    if (!m_state->Client)
        return;
    SmsShutdownCancelled(m_state->Client);
    IceFlush(m_state->Ice);
}

void TTestSessionManager::Die()
{
    if (!m_state->Client)
        return;
    SmsDie(m_state->Client);
    IceFlush(m_state->Ice);
}

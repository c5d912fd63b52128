#pragma once

#include "library/ui/FileIcons.h"
#include "library/ui/IconFileReader.h"

#include <QCoreApplication>
#include <QThread>

#include <condition_variable>
#include <memory>
#include <mutex>

// Icon file readings that wait until the test lets them go, as a file share
// that stops answering would, and then read the file. A reading on the GUI
// thread would hang the test: it is noted and reads nothing instead.
class THeldIconFileReading {
public:
    THeldIconFileReading() = default;
    // Lets the readings go, so no thread waits past the test.
    ~THeldIconFileReading() { Release(); }
    THeldIconFileReading(const THeldIconFileReading&) = delete;
    THeldIconFileReading& operator=(const THeldIconFileReading&) = delete;

    // The reading function to give the program.
    TIconFileReader::TRead Read() const
    {
        return [state = m_state](const QString& fileName) {
            std::unique_lock lock(state->Mutex);
            if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
                state->ReadOnGuiThread = true;
                return QList<QImage>();
            }
            // Counted when the thread has ended, after all it does with the reading.
            thread_local const TThreadEnd end{state};
            ++state->Held;
            state->Released.wait(lock, [&state] { return state->IsReleased; });
            lock.unlock();
            return ReadIconFileImages(fileName);
        };
    }

    // Lets every held reading, and every later one, go on to the file.
    void Release()
    {
        {
            const std::lock_guard lock(m_state->Mutex);
            m_state->IsReleased = true;
        }
        m_state->Released.notify_all();
    }

    // Readings waiting or let go, away from the GUI thread.
    int Held() const { return Get(&TState::Held); }
    // Threads of those readings that have ended.
    int Ended() const { return Get(&TState::Ended); }
    bool ReadOnGuiThread() const { return Get(&TState::ReadOnGuiThread); }

private:
    struct TState {
        std::mutex Mutex;
        std::condition_variable Released;
        bool IsReleased = false;
        bool ReadOnGuiThread = false;
        int Held = 0;
        int Ended = 0;
    };
    struct TThreadEnd {
        std::shared_ptr<TState> State;
        ~TThreadEnd()
        {
            const std::lock_guard lock(State->Mutex);
            ++State->Ended;
        }
    };

    template <typename T>
    T Get(T TState::*field) const
    {
        const std::lock_guard lock(m_state->Mutex);
        return (*m_state).*field;
    }

    std::shared_ptr<TState> m_state = std::make_shared<TState>();
};

// read() of the whole process, taken over so that a test can hold the reads
// of one file where the program makes them. Nothing of Qt's is touched here:
// a read can be held while the program ends.
#include "tests/support/HeldIconFileReading.h"

#include <QFile>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

struct THeldIconFileReading::THold {
    dev_t Device = 0;
    ino_t Inode = 0;
    std::mutex Mutex;
    std::condition_variable Released;
    bool IsReleased = false;
    bool ReadOnMainThread = false;
    int Held = 0;
    int Ended = 0;
};

namespace {

using THold = THeldIconFileReading::THold;

// Never destroyed: a read still held when the program ends waits on them
// while the statics go.
std::mutex& HoldMutex()
{
    static auto* const mutex = new std::mutex;
    return *mutex;
}
std::shared_ptr<THold>& CurrentHold()
{
    static auto* const hold = new std::shared_ptr<THold>;
    return *hold;
}
// Spares every other read the look at its file while nothing is held.
std::atomic<bool> anyHeld{false};

std::shared_ptr<THold> HoldOf(int descriptor)
{
    std::shared_ptr<THold> hold;
    {
        const std::lock_guard lock(HoldMutex());
        hold = CurrentHold();
    }
    struct stat status {};
    if (!hold || ::fstat(descriptor, &status) != 0 || status.st_dev != hold->Device || status.st_ino != hold->Inode)
        return {};
    return hold;
}

// Counts the thread of a held read once it has ended, after all it did with the read.
struct TThreadEnd {
    std::shared_ptr<THold> Hold;
    ~TThreadEnd()
    {
        const std::lock_guard lock(Hold->Mutex);
        ++Hold->Ended;
    }
};

void WaitForRelease(const std::shared_ptr<THold>& hold)
{
    std::unique_lock lock(hold->Mutex);
    if (::gettid() == ::getpid()) {
        hold->ReadOnMainThread = true;
        return;
    }
    if (hold->IsReleased)
        return;
    thread_local const TThreadEnd end{hold};
    ++hold->Held;
    hold->Released.wait(lock, [&hold] { return hold->IsReleased; });
}

} // namespace

// AddressSanitizer's own read(), where it is linked in: its checks stay.
extern "C" ssize_t __interceptor_read(int descriptor, void* buffer, size_t count) __attribute__((weak));

extern "C" ssize_t read(int descriptor, void* buffer, size_t count)
{
    if (anyHeld.load(std::memory_order_acquire))
        if (const std::shared_ptr<THold> hold = HoldOf(descriptor))
            WaitForRelease(hold);
    if (__interceptor_read)
        return __interceptor_read(descriptor, buffer, count);
    return ::syscall(SYS_read, descriptor, buffer, count);
}

THeldIconFileReading::THeldIconFileReading(const QString& fileName) : m_hold(std::make_shared<THold>())
{
    struct stat status {};
    if (::stat(QFile::encodeName(fileName).constData(), &status) == 0) {
        m_hold->Device = status.st_dev;
        m_hold->Inode = status.st_ino;
    }
    const std::lock_guard lock(HoldMutex());
    CurrentHold() = m_hold;
    anyHeld = true;
}

THeldIconFileReading::~THeldIconFileReading()
{
    {
        const std::lock_guard lock(HoldMutex());
        CurrentHold().reset();
        anyHeld = false;
    }
    Release();
}

void THeldIconFileReading::Release()
{
    {
        const std::lock_guard lock(m_hold->Mutex);
        m_hold->IsReleased = true;
    }
    m_hold->Released.notify_all();
}

int THeldIconFileReading::Held() const
{
    const std::lock_guard lock(m_hold->Mutex);
    return m_hold->Held;
}

int THeldIconFileReading::Ended() const
{
    const std::lock_guard lock(m_hold->Mutex);
    return m_hold->Ended;
}

bool THeldIconFileReading::ReadOnGuiThread() const
{
    const std::lock_guard lock(m_hold->Mutex);
    return m_hold->ReadOnMainThread;
}

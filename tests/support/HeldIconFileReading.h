#pragma once

#include <QString>

#include <memory>

// Reads of one file that wait at read() itself until the test lets them go,
// as a file share that stops answering would: whatever the reading holds
// while it waits, it holds here too. Every read() of the process passes the
// file's check, so the test executables that use this take read() over.
// A read of the file on the main thread would hang the test: it is noted
// and goes through. One file is held at a time.
class THeldIconFileReading {
public:
    explicit THeldIconFileReading(const QString& fileName);
    // Lets the reads go, so no thread waits past the test.
    ~THeldIconFileReading();
    THeldIconFileReading(const THeldIconFileReading&) = delete;
    THeldIconFileReading& operator=(const THeldIconFileReading&) = delete;

    // Lets every held read of the file, and every later one, go on.
    void Release();

    // Reads of the file held away from the main thread, waiting or let go.
    int Held() const;
    // Threads of those reads that have ended.
    int Ended() const;
    bool ReadOnGuiThread() const;

    struct THold;

private:
    std::shared_ptr<THold> m_hold;
};

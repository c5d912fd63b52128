#pragma once

#include <pthread.h>

#include <cstddef>
#include <exception>
#include <functional>
#include <stdexcept>

// Runs work on a thread with a small stack and waits for it; an exception
// the work raises is raised again here. A walk that calls itself once per
// level of a task tree overflows such a stack within a few thousand levels,
// where the main thread's 8 MiB would hold out for tens of thousands: the
// fault shows as a crash at any depth a test builds, quickly and surely.
inline void RunOnSmallStack(const std::function<void()>& work, std::size_t stackBytes = 512 * 1024)
{
    struct TJob {
        const std::function<void()>& Work;
        std::exception_ptr Error;
    } job{work, nullptr};

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stackBytes);
    pthread_t thread;
    const int started = pthread_create(
        &thread, &attributes,
        [](void* argument) -> void* {
            auto& running = *static_cast<TJob*>(argument);
            try {
                running.Work();
            } catch (...) {
                running.Error = std::current_exception();
            }
            return nullptr;
        },
        &job);
    pthread_attr_destroy(&attributes);
    if (started != 0)
        throw std::runtime_error("RunOnSmallStack: no thread could be started");
    pthread_join(thread, nullptr);
    if (job.Error)
        std::rethrow_exception(job.Error);
}

#pragma once

#include "library/core/DateTime.h"

#include <functional>

// The one source of "now" for the program. Tests pin it; everything that
// asks for the current time goes through here.
namespace Clock {

TDateTime Now();
TDateTime Today();

using Source = std::function<TDateTime()>;
// Replaces the time source; an empty source restores the system clock.
void setSource(Source source);

// Pins the clock for the lifetime of the object and restores the previous source after.
class Pinned {
public:
    explicit Pinned(TDateTime now);
    ~Pinned();
    Pinned(const Pinned&) = delete;
    Pinned& operator=(const Pinned&) = delete;

    void set(TDateTime now) { m_now = now; }
    void advance(double days) { m_now = m_now + days; }

private:
    TDateTime m_now;
    Source m_previous;
};

} // namespace Clock

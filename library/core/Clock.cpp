/*
 * Holds one process-wide time source; Now uses the system clock while it is empty, and Pinned
 * substitutes its own value.
 */
#include "library/core/Clock.h"

namespace Clock {
namespace {

Source& currentSource()
{
    static Source source;
    return source;
}

} // namespace

TDateTime Now()
{
    const Source& source = currentSource();
    return source ? source() : TDateTime::fromDateTime(QDateTime::currentDateTime());
}

TDateTime Today()
{
    return Now().datePart();
}

void setSource(Source source)
{
    currentSource() = std::move(source);
}

Pinned::Pinned(TDateTime now) : m_now(now), m_previous(currentSource())
{
    // The lambda reads m_now live, so set and advance take effect at once.
    setSource([this] { return m_now; });
}

Pinned::~Pinned()
{
    setSource(std::move(m_previous));
}

} // namespace Clock

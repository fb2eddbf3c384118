#pragma once

#include <cstddef>

namespace zorvel::test
{
/** Counts heap allocations, mutex locks and file opens made by the current
    thread while an instance is alive. The test binary replaces malloc,
    operator new, pthread_mutex_lock, open and fopen to feed the counts. */
class ScopedRealtimeCheck
{
public:
    ScopedRealtimeCheck() noexcept;
    ~ScopedRealtimeCheck() noexcept;

    std::size_t allocations() const noexcept;
    std::size_t locks() const noexcept;
    std::size_t fileOpens() const noexcept;

private:
    std::size_t allocationsAtStart, locksAtStart, fileOpensAtStart;
};
} // namespace zorvel::test

#pragma once

#include <cstddef>

namespace zorvel::test
{
/** Counts heap allocations and mutex locks made by the current thread while
    an instance is alive. The test binary replaces malloc, operator new and
    pthread_mutex_lock to feed the counts. */
class ScopedRealtimeCheck
{
public:
    ScopedRealtimeCheck() noexcept;
    ~ScopedRealtimeCheck() noexcept;

    std::size_t allocations() const noexcept;
    std::size_t locks() const noexcept;

private:
    std::size_t allocationsAtStart, locksAtStart;
};
} // namespace zorvel::test

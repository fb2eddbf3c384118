#pragma once

#include <cstddef>

/** 1 in the realtime-sanitizer build, where every function marked ZORVEL_NONBLOCKING
    (processBlock and the engine's block) stops the program at its first allocation,
    lock or blocking call. */
#if defined(__has_feature)
 #if __has_feature(realtime_sanitizer)
  #define ZORVEL_REALTIME_SANITIZER 1
 #endif
#endif
#ifndef ZORVEL_REALTIME_SANITIZER
 #define ZORVEL_REALTIME_SANITIZER 0
#endif

/** 1 in builds whose sanitizer brings its own allocator and interceptors (address,
    thread, realtime): there the counting replacements of malloc, the mutex and the
    file functions stay out, and the counts stay at zero. */
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__) || ZORVEL_REALTIME_SANITIZER
 #define ZORVEL_SANITIZER_BUILD 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  #define ZORVEL_SANITIZER_BUILD 1
 #endif
#endif
#ifndef ZORVEL_SANITIZER_BUILD
 #define ZORVEL_SANITIZER_BUILD 0
#endif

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

/*
 * Replaces the C library's allocation, file-open and mutex-lock entry points for the whole test
 * binary. Each replacement adds to a counter if the calling thread is being watched, then forwards
 * to the real function. ScopedRealtimeCheck switches the watching on for its lifetime and reports
 * the counters' growth since its construction. All counters are thread-local, so a check sees its
 * own thread's calls and needs no locking. Sanitizer builds keep the counters but leave out the
 * replacements.
 */
#include "RealtimeGuard.h"

// In sanitizer builds the replacements stay out (the realtime sanitizer itself
// stops at the first allocation, lock or blocking call on the audio path).
#define ZORVEL_COUNT_REALTIME_VIOLATIONS (! ZORVEL_SANITIZER_BUILD)

#include <cstdlib>
#include <new>
#include <cstdarg>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>

#if ZORVEL_COUNT_REALTIME_VIOLATIONS
// glibc's own entry points, which the replacements below forward to.
extern "C" void* __libc_malloc (std::size_t);
extern "C" void* __libc_calloc (std::size_t, std::size_t);
extern "C" void* __libc_realloc (void*, std::size_t);
extern "C" void* __libc_memalign (std::size_t, std::size_t);
extern "C" void __libc_free (void*);

namespace
{
// A depth rather than a flag, so the end of an inner check does not switch off an outer one.
thread_local int watching = 0;
thread_local std::size_t allocationCount = 0;
thread_local std::size_t lockCount = 0;

using MutexLock = int (*) (pthread_mutex_t*);

// A function-local static, so a lock taken before this file's constants are initialised still
// finds the real function.
MutexLock realMutexLock() noexcept
{
    // RTLD_NEXT skips this binary's own definition; finding that one would make the replacement
    // call itself forever.
    static const auto real = reinterpret_cast<MutexLock> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
    return real;
}

// Resolved before any test runs, so that the look-up itself is never counted.
const MutexLock resolvedAtStart = realMutexLock();

thread_local std::size_t fileOpenCount = 0;

template <typename Function>
Function realFunction (const char* name) noexcept
{
    return reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
}

using Open = int (*) (const char*, int, ...);
using OpenAt = int (*) (int, const char*, int, ...);
using FOpen = FILE* (*) (const char*, const char*);

const Open realOpen = realFunction<Open> ("open");
const Open realOpen64 = realFunction<Open> ("open64");
const OpenAt realOpenAt = realFunction<OpenAt> ("openat");
const FOpen realFOpen = realFunction<FOpen> ("fopen");
const FOpen realFOpen64 = realFunction<FOpen> ("fopen64");

inline void noteFileOpen() noexcept
{
    if (watching > 0)
        ++fileOpenCount;
}

inline void noteAllocation() noexcept
{
    if (watching > 0)
        ++allocationCount;
}
} // namespace

extern "C"
{
// The allocators forward to glibc's internal names instead of using dlsym, which may allocate and
// would come straight back here.
void* malloc (std::size_t size) { noteAllocation(); return __libc_malloc (size); }
void* calloc (std::size_t n, std::size_t size) { noteAllocation(); return __libc_calloc (n, size); }
void* realloc (void* p, std::size_t size) { noteAllocation(); return __libc_realloc (p, size); }
// Frees pass through uncounted.
void free (void* p) { __libc_free (p); }

// Reports failure through its return value, as callers of this function expect, and not as a null
// result alone.
int posix_memalign (void** out, std::size_t alignment, std::size_t size)
{
    noteAllocation();
    *out = __libc_memalign (alignment, size);
    return *out != nullptr ? 0 : 12; // ENOMEM
}

void* aligned_alloc (std::size_t alignment, std::size_t size) { noteAllocation(); return __libc_memalign (alignment, size); }

int open (const char* path, int flags, ...)
{
    noteFileOpen();
    va_list args;
    va_start (args, flags);
    const auto mode = va_arg (args, int);
    va_end (args);
    return realOpen (path, flags, mode);
}

// Code built for 64-bit file offsets binds to this name, so both spellings have to be counted.
int open64 (const char* path, int flags, ...)
{
    noteFileOpen();
    va_list args;
    va_start (args, flags);
    const auto mode = va_arg (args, int);
    va_end (args);
    return realOpen64 (path, flags, mode);
}

int openat (int folder, const char* path, int flags, ...)
{
    noteFileOpen();
    va_list args;
    va_start (args, flags);
    const auto mode = va_arg (args, int);
    va_end (args);
    return realOpenAt (folder, path, flags, mode);
}

FILE* fopen (const char* path, const char* mode) { noteFileOpen(); return realFOpen (path, mode); }
FILE* fopen64 (const char* path, const char* mode) { noteFileOpen(); return realFOpen64 (path, mode); }

// Counts the attempt, whether or not the mutex is contended. Try-locks are not replaced and so do
// not count.
int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    if (watching > 0)
        ++lockCount;
    return realMutexLock() (mutex);
}
}

// Counted once, inside malloc. A size of 0 becomes 1, so that a null result can only mean failure.
void* operator new (std::size_t size)
{
    if (void* p = malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size) { return operator new (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return malloc (size == 0 ? 1 : size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return malloc (size == 0 ? 1 : size); }
// Every form of new above takes its memory from malloc, so every form of delete gives it back
// through free.
void operator delete (void* p) noexcept { free (p); }
void operator delete[] (void* p) noexcept { free (p); }
void operator delete (void* p, std::size_t) noexcept { free (p); }
void operator delete[] (void* p, std::size_t) noexcept { free (p); }

#else
namespace
{
// Nothing raises these counts in this branch; they let the class below compile unchanged and
// report zero.
thread_local int watching = 0;
thread_local std::size_t allocationCount = 0;
thread_local std::size_t lockCount = 0;
thread_local std::size_t fileOpenCount = 0;
} // namespace
#endif

namespace zorvel::test
{
// Remembers the counts instead of resetting them, so nested checks do not disturb each other: a
// start at 5 and a present count of 7 report 2.
ScopedRealtimeCheck::ScopedRealtimeCheck() noexcept
    : allocationsAtStart (allocationCount), locksAtStart (lockCount), fileOpensAtStart (fileOpenCount)
{
    ++watching;
}

// Has to run on the thread that constructed the check, since the depth it lowers belongs to the
// current thread.
ScopedRealtimeCheck::~ScopedRealtimeCheck() noexcept { --watching; }

std::size_t ScopedRealtimeCheck::allocations() const noexcept { return allocationCount - allocationsAtStart; }
std::size_t ScopedRealtimeCheck::locks() const noexcept { return lockCount - locksAtStart; }
std::size_t ScopedRealtimeCheck::fileOpens() const noexcept { return fileOpenCount - fileOpensAtStart; }
} // namespace zorvel::test

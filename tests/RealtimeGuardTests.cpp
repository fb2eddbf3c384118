#include "RealtimeGuard.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <memory>
#include <mutex>

// The audio-thread checks are only worth something if the guard notices what it looks for.
TEST (RealtimeGuard, NoticesAllocationsLocksAndFileOpens)
{
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "sanitizer builds keep their own allocator";
#endif
    const auto file = juce::File::createTempFile ("guard");
    file.replaceWithText ("x");
    std::mutex mutex;

    zorvel::test::ScopedRealtimeCheck check;
    EXPECT_EQ (check.allocations(), 0u);

    // Kept visible so that the compiler cannot drop the allocations.
    static void* volatile escape = nullptr;
    auto p = std::make_unique<int> (3);
    escape = p.get();
    juce::HeapBlock<float> block (64);
    escape = block.get();
    juce::ignoreUnused (escape);
    EXPECT_GE (check.allocations(), 2u);

    { std::lock_guard<std::mutex> lock (mutex); }
    { const juce::CriticalSection section; const juce::ScopedLock lock (section); }
    EXPECT_GE (check.locks(), 2u);

    { juce::FileInputStream in (file); EXPECT_TRUE (in.openedOk()); }
    EXPECT_GE (check.fileOpens(), 1u);
    file.deleteFile();
}

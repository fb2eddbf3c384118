#include "ProcessorTestRig.h"
#include "RealtimeGuard.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <memory>
#include <mutex>
#include <vector>

// The audio-thread checks are only worth something if the guard notices what it looks for.
TEST (RealtimeGuard, NoticesAllocationsLocksAndFileOpens)
{
#if ZORVEL_SANITIZER_BUILD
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

// In the realtime-sanitizer build the audio path watches itself: an allocation anywhere
// inside processBlock (here in the host's play head, which the block asks for the tempo)
// stops the program.
TEST (RealtimeGuard, TheRealtimeSanitizerStopsAnAllocationInsideProcessBlock)
{
#if ! ZORVEL_REALTIME_SANITIZER
    GTEST_SKIP() << "only the realtime-sanitizer build watches the audio path itself";
#else
    struct AllocatingHead final : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            static std::vector<int>* volatile escape = nullptr;
            escape = new std::vector<int> (64);
            return {};
        }
    };

    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_DEATH (
        {
            zorvel::test::ProcessorRig rig;
            AllocatingHead head;
            rig.processor.setPlayHead (&head);
            rig.run (512);
        },
        "RealtimeSanitizer");
#endif
}

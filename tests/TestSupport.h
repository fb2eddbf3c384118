#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdlib>
#include <functional>

namespace zorvel::test
{
/** Points HOME at a fresh empty folder for the life of the object, so that
    the instrument's per-user files land somewhere private. */
class ScopedTemporaryHome
{
public:
    ScopedTemporaryHome()
        : previous (juce::SystemStats::getEnvironmentVariable ("HOME", {})),
          folder (juce::File::createTempFile ("zorvel-home"))
    {
        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedTemporaryHome()
    {
        setenv ("HOME", previous.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    const juce::File& path() const noexcept { return folder; }

private:
    juce::String previous;
    juce::File folder;
};

/** How long the work takes, in milliseconds. */
inline double millisecondsFor (const std::function<void()>& work)
{
    const auto started = juce::Time::getMillisecondCounterHiRes();
    work();
    return juce::Time::getMillisecondCounterHiRes() - started;
}

/** Elements "e" nested `depth` deep around `inner`. */
inline juce::String nestedElements (int depth, const juce::String& inner = {})
{
    return juce::String::repeatedString ("<e>", depth) + inner + juce::String::repeatedString ("</e>", depth);
}

/** Runs the function on a thread with a small stack, the size some hosts give the threads
    they restore state on, so that deep recursion shows as a crash instead of hiding behind
    the main thread's 8 MiB. Returns false when it did not finish within the time. */
inline bool runOnSmallStack (std::function<void()> function, int timeoutMs = 60000, size_t stackBytes = 256 * 1024)
{
    struct Runner final : juce::Thread
    {
        Runner (std::function<void()> f, size_t stack) : juce::Thread ("small stack", stack), work (std::move (f)) {}
        void run() override
        {
            work();
            finished = true;
        }
        std::function<void()> work;
        std::atomic<bool> finished { false };
    };

    Runner runner (std::move (function), stackBytes);
    runner.startThread();
    runner.waitForThreadToExit (timeoutMs);
    return runner.finished;
}
} // namespace zorvel::test

/*
 * Checks that a failing jassert fails the running test when JUCE_DEBUG is set.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

TEST (Harness, AJuceAssertionFailsTheRunningTestInADebugBuild)
{
#if JUCE_DEBUG
    EXPECT_NONFATAL_FAILURE (jassertfalse, "JUCE Assertion failure");
#else
    GTEST_SKIP() << "assertions are compiled in debug builds only";
#endif
}

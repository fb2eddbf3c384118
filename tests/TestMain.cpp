#include "TestSupport.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <iostream>

namespace
{
/** In a debug build every JUCE assertion that fires (logged through the current logger)
    fails the test that was running; other log lines go to the error stream. */
class AssertionsFailTests final : public juce::Logger
{
    void logMessage (const juce::String& message) override
    {
        if (message.startsWith ("JUCE Assertion failure"))
            ADD_FAILURE() << message;
        else
            std::cerr << message << std::endl;
    }
};
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // No test ever writes into the real home folder.
    zorvel::test::ScopedTemporaryHome home;

    // The unit tests run without a display. Without DISPLAY the class library's window system
    // would try ":0", and attach to whatever X server runs there (the window tests' private
    // Xvfb, running beside this suite, takes :0 when it is free): when that server went away
    // mid-run, the whole suite died of an X I/O error. Name a display that cannot exist.
    setenv ("DISPLAY", ":65535", 1);
    juce::ScopedJuceInitialiser_GUI juce;

    AssertionsFailTests assertions;
    juce::Logger::setCurrentLogger (&assertions);
    const int result = RUN_ALL_TESTS();
    juce::Logger::setCurrentLogger (nullptr);
    return result;
}

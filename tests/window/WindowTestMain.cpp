// The window tests: real windows on an X server (run under Xvfb by the test command).
// JUCE installs a non-fatal X error handler only for applications; a test program
// installs its own, or the first X error (a window manager's atom the server does not
// know, say) ends the program.

#include "TestSupport.h"
#include "window/WindowTestSupport.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <X11/Xlib.h>

#include <iostream>
#include <set>

namespace
{
int reportXError (Display* display, XErrorEvent* event)
{
    // Reported once per kind: without a window manager the server refuses the same atoms again and again.
    static std::set<std::pair<int, int>> seen;
    if (! seen.insert ({ event->error_code, event->request_code }).second)
        return 0;

    char text[256] {};
    XGetErrorText (display, event->error_code, text, (int) sizeof (text));
    std::cerr << "X error (ignored): " << text << " request " << (int) event->request_code << std::endl;
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    for (int i = 1; i + 1 < argc; ++i)
        if (juce::String (argv[i]) == "--screenshots")
            zorvel::test::screenshotFolder() = juce::File (juce::String (argv[i + 1]));

    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
    {
        std::cerr << "No X display (run under xvfb-run): window tests skipped" << std::endl;
        return 77;
    }

    XSetErrorHandler (reportXError);

    zorvel::test::ScopedTemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}

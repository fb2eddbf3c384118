#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Showing components in real windows and reading back what the X server shows. */
namespace zorvel::test
{
/** Where the window tests save their screenshots (the build folder's, from the command line). */
inline juce::File& screenshotFolder()
{
    static juce::File folder;
    return folder;
}

/** Runs the message loop for a while, so windows map and paint. */
inline void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** The pixels of a top-level component's X window as the server holds them, or an invalid
    image when the window cannot be read. */
juce::Image grabWindow (juce::Component& topLevel);

/** What the screen shows in the area (clipped to the screen), windows above one another as
    they are stacked; invalid when the server cannot be read. */
juce::Image grabScreenArea (juce::Rectangle<int> area);

/** The size of the component's X window as the server reports it. */
juce::Point<int> windowSizeOnServer (juce::Component& topLevel);

/** Saves the image as PNG under the screenshot folder (nothing when none was given). */
void saveScreenshot (const juce::Image& image, const juce::String& name);
} // namespace zorvel::test

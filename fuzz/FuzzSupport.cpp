#include "FuzzSupport.h"

#include <cstdlib>

namespace zorvel::fuzz
{
ZorvelAudioProcessor& processor()
{
    static const bool homeReady = []
    {
        const auto home = juce::File::createTempFile ("zorvel-fuzz-home");
        home.createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        return true;
    }();
    (void) homeReady;

    static juce::ScopedJuceInitialiser_GUI juce;
    static ZorvelAudioProcessor instance;
    return instance;
}
} // namespace zorvel::fuzz

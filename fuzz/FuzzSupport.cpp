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

    // Both live until the process ends: tearing JUCE down from exit handlers is not worth the risk here.
    static auto* juce = new juce::ScopedJuceInitialiser_GUI();
    static auto* instance = new ZorvelAudioProcessor();
    (void) juce;
    return *instance;
}
} // namespace zorvel::fuzz

// zorvel-make-golden: renders the reference cases of the golden-render test and
// writes them to tests/golden/renders.
//
//   zorvel-make-golden SOURCE_DIR            every case
//   zorvel-make-golden SOURCE_DIR NAME...    only the named cases (a change that
//                                            alters some cases regenerates those)
//   zorvel-make-golden --list                the case names

#include "TestSupport.h"
#include "golden/GoldenRenders.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    zorvel::test::ScopedTemporaryHome home; // the user's own mode file and presets play no part

    const auto& cases = zorvel::golden::goldenCases();

    if (argc == 2 && juce::String (argv[1]) == "--list")
    {
        for (const auto& c : cases)
            std::cout << c.name << "\n";
        return 0;
    }

    if (argc < 2)
    {
        std::cerr << "usage: zorvel-make-golden SOURCE_DIR [CASE...] | --list" << std::endl;
        return 2;
    }

    const juce::File sourceRoot (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    juce::StringArray wanted;
    for (int i = 2; i < argc; ++i)
        wanted.add (argv[i]);

    for (const auto& name : wanted)
    {
        bool known = false;
        for (const auto& c : cases)
            known = known || c.name == name;
        if (! known)
        {
            std::cerr << "zorvel-make-golden: no case named " << name << std::endl;
            return 2;
        }
    }

    juce::int64 total = 0;
    for (const auto& c : cases)
    {
        if (! wanted.isEmpty() && ! wanted.contains (c.name))
            continue;

        const auto audio = zorvel::golden::renderCase (c);
        const auto bytes = zorvel::golden::encode (audio, c.request.sampleRate);
        const auto file = zorvel::golden::referenceFile (sourceRoot, c.name);
        file.getParentDirectory().createDirectory();
        if (! file.replaceWithData (bytes.getData(), bytes.getSize()))
        {
            std::cerr << "zorvel-make-golden: cannot write " << file.getFullPathName() << std::endl;
            return 1;
        }

        total += (juce::int64) bytes.getSize();
        std::cout << c.name << ": " << audio.getNumChannels() << " x " << audio.getNumSamples() << " frames, "
                  << bytes.getSize() << " bytes" << std::endl;
    }

    std::cout << "total " << total << " bytes" << std::endl;
    return 0;
}

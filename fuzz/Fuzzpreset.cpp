// Writes arbitrary bytes to a preset file of each level, loads it at that level,
// then saves the result and loads the saved file again.

#include "FuzzSupport.h"

namespace
{
struct Level
{
    const char* extension;
    bool catLevel, gameLevel;
};

constexpr Level levels[] = { { "zrvel", false, false }, { "wskl", true, false }, { "gyrb", true, true } };
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& p = zorvel::fuzz::processor();
    static const auto folder = ZorvelAudioProcessor::getZorvelPresetDirectory().getChildFile ("fuzz");
    folder.createDirectory();

    for (const auto& level : levels)
    {
        p.whiskelModeActive.store (level.catLevel);
        p.apvts.state.setProperty ("gyrabbleMode", level.gameLevel, nullptr);

        const auto input = folder.getChildFile ("input").withFileExtension (level.extension);
        input.replaceWithData (data, std::min<size_t> (size, 1u << 22));
        p.loadUserPreset (input);

        const auto saved = folder.getChildFile ("saved").withFileExtension (level.extension);
        saved.deleteFile();
        if (p.saveUserPreset (saved))
            p.loadUserPreset (saved);
    }
    return 0;
}

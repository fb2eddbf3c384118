// Feeds arbitrary bytes to the host state restore, then saves and restores the result again.

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& p = zorvel::fuzz::processor();
    p.setStateInformation (data, (int) std::min<size_t> (size, 1u << 24));

    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    p.setStateInformation (saved.getData(), (int) saved.getSize());
    return 0;
}

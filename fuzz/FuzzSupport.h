#pragma once

#include "engine/PluginProcessor.h"

namespace zorvel::fuzz
{
/** One processor for the whole run, built in a private home folder. */
ZorvelAudioProcessor& processor();
} // namespace zorvel::fuzz

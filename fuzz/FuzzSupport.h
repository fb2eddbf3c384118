#pragma once

#include "processor/PluginProcessor.h"

namespace zorvel::fuzz
{
/** One processor for the whole run, built in a private home folder. */
ZorvelAudioProcessor& processor();
} // namespace zorvel::fuzz

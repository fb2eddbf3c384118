#pragma once

#include "parameters/ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace zorvel
{
/** The host parameter of a table entry: float (with its range and skew), choice or bool, version 1. */
std::unique_ptr<juce::RangedAudioParameter> makeParameter (const ParameterInfo& info);

/** The 137 parameters in host order. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

/** The 19 shared division names and "1/64", as the LFO division parameters list them. */
juce::StringArray lfoDivisionChoiceNames();
} // namespace zorvel

#include "parameters/ParameterLayout.h"

#include <cmath>

namespace
{
juce::StringArray namesOf (const zorvel::ChoiceList& list)
{
    juce::StringArray names;
    for (int i = 0; i < list.size; ++i)
        names.add (list.names[i]);
    return names;
}

juce::NormalisableRange<float> rangeOf (const zorvel::ParameterInfo& info)
{
    const auto start = static_cast<float> (info.start);
    const auto end = static_cast<float> (info.end);

    if (info.step > 0.0)
        return { start, end, static_cast<float> (info.step), 1.0f, false };

    // Continuous ranges put their centre value at the middle of the travel.
    const auto centre = static_cast<float> (info.centre);
    const float skew = std::log (0.5f) / std::log ((centre - start) / (end - start));
    return { start, end, 0.0f, skew, false };
}
} // namespace

namespace zorvel
{
std::unique_ptr<juce::RangedAudioParameter> makeParameter (const ParameterInfo& info)
{
    const juce::ParameterID id { info.id, 1 };

    switch (info.kind)
    {
        case ParamKind::floating:
            return std::make_unique<juce::AudioParameterFloat> (id, info.name, rangeOf (info), static_cast<float> (info.defaultValue));
        case ParamKind::choice:
            return std::make_unique<juce::AudioParameterChoice> (id, info.name, namesOf (*info.choices), static_cast<int> (info.defaultValue));
        case ParamKind::boolean:
            break;
    }
    return std::make_unique<juce::AudioParameterBool> (id, info.name, info.defaultValue != 0.0);
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> parameters;
    parameters.reserve (parameterCount);

    for (int i = 0; i < parameterCount; ++i)
        parameters.push_back (makeParameter (parameterInfo (i)));

    return { parameters.begin(), parameters.end() };
}

juce::StringArray lfoDivisionChoiceNames()
{
    return namesOf (lfoDivisionNames);
}
} // namespace zorvel

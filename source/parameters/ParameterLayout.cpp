#include "parameters/ParameterLayout.h"

#include <algorithm>
#include <cmath>
#include <functional>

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

    // Continuous ranges put their centre value at the middle of the travel, with the skew
    // taken in single precision. The conversions themselves run in double precision: in
    // float, value -> normalised -> value moves about one value in twenty by a rounding
    // step, and again on the next trip, so a restored state would not save back the values
    // it was saved with. In double the trip returns every value it produced.
    const auto centre = static_cast<float> (info.centre);
    const float skew = std::log (0.5f) / std::log ((centre - start) / (end - start));
    const double exponent = static_cast<double> (skew);

    auto from0to1 = [exponent] (float rangeStart, float rangeEnd, float proportion)
    {
        double p = std::clamp (static_cast<double> (proportion), 0.0, 1.0);
        p = p > 0.0 ? std::pow (p, 1.0 / exponent) : 0.0;
        const double v = static_cast<double> (rangeStart) + (static_cast<double> (rangeEnd) - rangeStart) * p;
        return static_cast<float> (std::clamp (v, static_cast<double> (rangeStart), static_cast<double> (rangeEnd)));
    };

    // Clamped so that a value outside the range (or NaN) reads as an end of the travel.
    auto to0to1 = [exponent] (float rangeStart, float rangeEnd, float value)
    {
        const double p = (static_cast<double> (value) - rangeStart) / (static_cast<double> (rangeEnd) - rangeStart);
        const double clamped = p > 0.0 ? std::min (p, 1.0) : 0.0;
        return static_cast<float> (std::pow (clamped, exponent));
    };

    auto snap = [] (float rangeStart, float rangeEnd, float value)
    {
        return value > rangeStart ? std::min (value, rangeEnd) : rangeStart;
    };

    juce::NormalisableRange<float> range { start, end, from0to1, to0to1, snap };
    range.skew = skew; // what the range reports; the functions above do the converting
    return range;
}

/** Typed text as a number: text that is no number, "nan" among it, reads as 0 (as the class
    library reads any other non-number), and the result is held to the range, so a host
    never gets an out-of-range or non-finite value for what a user typed. */
std::function<float (const juce::String&)> valueFromText (float start, float end)
{
    return [start, end] (const juce::String& text)
    {
        const float v = text.getFloatValue();
        return std::isnan (v) ? juce::jlimit (start, end, 0.0f) : juce::jlimit (start, end, v);
    };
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
            return std::make_unique<juce::AudioParameterFloat> (
                id, info.name, rangeOf (info), static_cast<float> (info.defaultValue),
                juce::AudioParameterFloatAttributes().withValueFromStringFunction (
                    valueFromText (static_cast<float> (info.start), static_cast<float> (info.end))));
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

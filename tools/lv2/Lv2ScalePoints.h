#pragma once

#include <string>

/** The LV2 bundle's scale points, from the parameter table.

    JUCE 7.0.5's LV2 helper writes the lv2:scalePoint values of every choice and switch
    parameter as normalised values (0, 0.5, 1 for three choices) while the parameter's
    lv2:minimum and lv2:maximum, and the values the plug-in takes through patch:Set, are
    in its own units (0 to 2). A host that shows option names by value shows them at the
    wrong values. This rewrites each scale point's rdf:value to its position: the
    choice's index, or 0 and 1 for a switch. */
namespace zorvel::lv2
{
struct ScalePointRewrite
{
    bool ok = false;
    std::string text;  // the rewritten dsp.ttl
    std::string error; // why it could not be rewritten (the text is then empty)
    int parameters = 0; // parameters whose scale points were written
};

/** Rewrites the scale points of every choice and switch parameter of the table in the
    text of a dsp.ttl that the LV2 helper wrote. Refuses (ok false) when a parameter's
    description is missing or does not look as the helper writes it: a choice whose
    scale points do not carry the table's option names in order, or whose range is not
    0 to the last index. Running it on its own output changes nothing. */
ScalePointRewrite rewriteScalePoints (const std::string& dspTtl);

/** Reads BUNDLE/dsp.ttl, rewrites it and replaces it (through a temporary file in the
    bundle). Returns an empty string or the reason it failed. */
std::string rewriteBundleScalePoints (const std::string& bundleFolder, int& parameters);
} // namespace zorvel::lv2

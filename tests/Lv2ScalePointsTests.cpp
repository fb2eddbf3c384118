/*
 * Builds a Turtle description from the parameter table in the helper's format, runs it through
 * rewriteScalePoints and reads the scale-point values back out of the text. The helper gives a
 * range in option indices but scale points between 0 and 1; the rewrite has to turn the latter
 * into indices. One test checks the converted values and the text around them, the other damages
 * the description in one place at a time and expects a refusal with a matching reason.
 */
#include "Lv2ScalePoints.h"
#include "parameters/ParameterTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
using zorvel::ParamKind;

/** One parameter described the way JUCE 7.0.5's LV2 helper writes it: choices and switches
    with normalised scale-point values. */
std::string helperDescription (const zorvel::ParameterInfo& info)
{
    const bool choice = info.kind == ParamKind::choice;
    // A switch is written like a choice with the two options Off and On. A choice needs at least
    // two options, because the values below are divided by count - 1.
    const int count = choice ? info.choices->size : 2;
    std::string text = "plug:" + std::string (info.id) + "\n\ta lv2:Parameter ;\n\trdfs:label \"" + info.name
                     + "\" ;\n\trdfs:range atom:Float ;\n\tlv2:default 0 ;\n\tlv2:minimum 0 ;\n\tlv2:maximum "
                     + std::to_string (count - 1) + "\t ;\n\tlv2:portProperty lv2:enumeration " + (choice ? "" : ", lv2:toggled ")
                     + ";\n\tlv2:scalePoint ";
    for (int i = 0; i < count; ++i)
    {
        char value[32];
        // With eight options the second value is 1/7, which %g prints as 0.142857, while the
        // maximum above is 7.
        std::snprintf (value, sizeof (value), "%g", (double) i / (count - 1));
        text += std::string (i != 0 ? ", " : "") + "[\n\t\trdfs:label \"" + (choice ? info.choices->names[i] : i == 0 ? "Off" : "On")
              + "\" ;\n\t\trdf:value " + value + " ;\n\t]";
    }
    return text + " .\n\n";
}

/** A dsp.ttl with every parameter of the table, floats without scale points. */
std::string helperDspTtl()
{
    std::string text = "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n\n";
    for (int i = 0; i < zorvel::parameterCount; ++i)
    {
        const auto& info = zorvel::parameterInfo (i);
        if (info.kind == ParamKind::floating)
            text += "plug:" + std::string (info.id) + "\n\ta lv2:Parameter ;\n\tlv2:minimum 0 ;\n\tlv2:maximum 1 .\n\n";
        else
            text += helperDescription (info);
    }
    // The closing list mentions parameters without describing them, so the rewrite has to tell a
    // mention from a description.
    return text + "<https://brimvale.example/plugins/zorvel>\n\tpatch:writable\n\t\tplug:filterType ,\n\t\tplug:limiterMode .\n";
}

/** The rdf:value texts of one parameter's scale points, in order. */
std::vector<std::string> scalePointValues (const std::string& ttl, const char* id)
{
    std::vector<std::string> values;
    // The line breaks on both sides keep out the indented names in the closing list and longer ids
    // that begin with this one. An id that is not found gives an empty result.
    const auto begin = ttl.find ("\nplug:" + std::string (id) + "\n");
    const auto end = ttl.find (" .\n", begin);
    // Stops at the end of this parameter's description. "rdf:value " is 10 characters long, so the
    // text "rdf:value 0.142857 ;" yields "0.142857".
    for (auto at = ttl.find ("rdf:value ", begin); at != std::string::npos && at < end; at = ttl.find ("rdf:value ", at + 1))
        values.push_back (ttl.substr (at + 10, ttl.find (" ;", at) - at - 10));
    return values;
}
} // namespace

TEST (Lv2ScalePoints, ChoicesAndSwitchesGetTheirIndexAsValue)
{
    const auto original = helperDspTtl();
    // Makes sure the input really holds normalised values; otherwise the checks below could pass
    // without any conversion.
    ASSERT_EQ (scalePointValues (original, "filterType")[1], "0.142857");

    const auto rewrite = zorvel::lv2::rewriteScalePoints (original);
    ASSERT_TRUE (rewrite.ok) << rewrite.error;
    EXPECT_EQ (rewrite.parameters, 35 + 32);

    EXPECT_EQ (scalePointValues (rewrite.text, "filterType"), (std::vector<std::string> { "0", "1", "2", "3", "4", "5", "6", "7" }));
    EXPECT_EQ (scalePointValues (rewrite.text, "limiterMode"), (std::vector<std::string> { "0", "1", "2" }));
    // The last option is 1 in the helper's text whatever the count, so 29 shows that the index was
    // written. A switch's 0 and 1 are the same in both forms.
    EXPECT_EQ (scalePointValues (rewrite.text, "waveform").back(), "29");
    EXPECT_EQ (scalePointValues (rewrite.text, "delaySync"), (std::vector<std::string> { "0", "1" }));

    // Nothing else moves: the labels, the ranges, the lists at the end.
    EXPECT_NE (rewrite.text.find ("rdfs:label \"Vowel\" ;\n\t\trdf:value 7 ;"), std::string::npos);
    EXPECT_NE (rewrite.text.find ("\t\tplug:filterType ,\n\t\tplug:limiterMode .\n"), std::string::npos);

    // Its own output comes back unchanged.
    const auto again = zorvel::lv2::rewriteScalePoints (rewrite.text);
    ASSERT_TRUE (again.ok) << again.error;
    EXPECT_EQ (again.text, rewrite.text);
}

TEST (Lv2ScalePoints, ADescriptionThatDoesNotMatchTheTableIsRefused)
{
    struct Case { const char* what; std::string from, to; const char* reason; };
    // The long search text in the range case includes the first option's label, which ties the
    // edit to limiterMode rather than to another parameter with the same maximum. The last case
    // removes the third entry with its leading comma, leaving two scale points against a maximum
    // of 2.
    const Case cases[] = {
        { "an option renamed", "rdfs:label \"BP12\"", "rdfs:label \"Band\"", "filterType: scale point 1 is \"Band\"" },
        { "a parameter missing", "\nplug:reverbRoom\n", "\nplug:reverbRoomX\n", "reverbRoom: no description" },
        { "a range in other units", "lv2:maximum 2\t ;\n\tlv2:portProperty lv2:enumeration ;\n\tlv2:scalePoint [\n\t\trdfs:label \"Transparent\"",
          "lv2:maximum 1\t ;\n\tlv2:portProperty lv2:enumeration ;\n\tlv2:scalePoint [\n\t\trdfs:label \"Transparent\"", "limiterMode: its range" },
        { "an option short", ", [\n\t\trdfs:label \"Soft Clip\" ;\n\t\trdf:value 1 ;\n\t]", "", "limiterMode: 2 scale points" },
    };

    for (const auto& c : cases)
    {
        auto text = helperDspTtl();
        const auto at = text.find (c.from);
        // Without a match the description would stay intact and the case would test nothing.
        ASSERT_NE (at, std::string::npos) << c.what;
        text.replace (at, c.from.size(), c.to);

        const auto rewrite = zorvel::lv2::rewriteScalePoints (text);
        EXPECT_FALSE (rewrite.ok) << c.what;
        // A refusal returns no text at all, so a partly rewritten description cannot be taken for
        // a result.
        EXPECT_TRUE (rewrite.text.empty()) << c.what;
        // rfind from position 0 can match only at the very start, so the error must begin with the
        // reason; what follows is left open.
        EXPECT_EQ (rewrite.error.rfind (c.reason, 0), 0u) << c.what << ": " << rewrite.error;
    }
}

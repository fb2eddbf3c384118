/*
 * Replaces the scale point values in a bundle's dsp.ttl with whole-number positions, after
 * checking the text against the parameter table. The file is read whole, each non-floating
 * parameter is checked and its edits are queued as offsets into the unchanged text, and then all
 * edits are spliced in one pass. The first mismatch ends the run before anything is written, so
 * the bundle's file is replaced completely or left as it was.
 */
#include "Lv2ScalePoints.h"

#include "parameters/ParameterTable.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace zorvel::lv2
{
namespace
{
// A pending edit; position and length count bytes in the original text, so queuing one never
// shifts another.
struct Replacement
{
    std::size_t position, length;
    std::string text;
};

/** The number after `key` inside [from, to), or false when it is missing or not a number. */
bool numberAfter (const std::string& text, const std::string& key, std::size_t from, std::size_t to, double& value)
{
    // A key found at or past `to` belongs to a later description and counts as missing.
    const auto at = text.find (key, from);
    if (at == std::string::npos || at >= to)
        return false;
    const char* start = text.c_str() + at + key.size();
    char* end = nullptr;
    value = std::strtod (start, &end);
    return end != start;
}

/** Rewrites one parameter's description; returns an empty string or what is wrong with it. */
std::string rewriteParameter (const std::string& text, const ParameterInfo& info, std::vector<Replacement>& replacements)
{
    const std::string id = info.id;
    // The newlines on both sides make the match a whole line, so an id that is the beginning of a
    // longer id does not match it.
    const std::string header = "\nplug:" + id + "\n";
    const auto begin = text.find (header);
    if (begin == std::string::npos)
        return id + ": no description in dsp.ttl";
    if (text.find (header, begin + 1) != std::string::npos)
        return id + ": described twice";

    const auto end = text.find (" .\n", begin + header.size());
    if (end == std::string::npos)
        return id + ": its description does not end";

    const bool choice = info.kind == ParamKind::choice;
    // A switch has no choices list and counts as two values, 0 and 1.
    const int count = choice ? info.choices->size : 2;

    double minimum = 0.0, maximum = 0.0;
    if (! numberAfter (text, "lv2:minimum ", begin, end, minimum) || ! numberAfter (text, "lv2:maximum ", begin, end, maximum))
        return id + ": no lv2:minimum or lv2:maximum";
    // Exact comparison works because small whole numbers are exact in a double; three choices need
    // a maximum of 2.
    if (minimum != 0.0 || maximum != (double) (count - 1))
        return id + ": its range is " + std::to_string (minimum) + " to " + std::to_string (maximum) + ", not 0 to "
             + std::to_string (count - 1);

    const auto points = text.find ("lv2:scalePoint", begin);
    if (points == std::string::npos || points >= end)
        return id + ": no scale points";

    int index = 0;
    for (auto at = text.find ("rdfs:label \"", points); at != std::string::npos && at < end; at = text.find ("rdfs:label \"", at + 1))
    {
        const auto labelStart = at + 12;
        const auto labelEnd = text.find ('"', labelStart);
        // Searching from npos finds nothing, so a missing closing quote carries through to the
        // combined test below.
        const auto valueKey = text.find ("rdf:value ", labelEnd);
        const auto valueEnd = valueKey == std::string::npos ? valueKey : text.find (" ;", valueKey);
        if (labelEnd == std::string::npos || valueKey == std::string::npos || valueEnd == std::string::npos || valueEnd > end)
            return id + ": scale point " + std::to_string (index) + " has no rdf:value";
        // Must come before the names lookup, which would otherwise read past the table's list.
        if (index >= count)
            return id + ": more than " + std::to_string (count) + " scale points";

        const auto label = text.substr (labelStart, labelEnd - labelStart);
        if (choice && label != info.choices->names[index])
            return id + ": scale point " + std::to_string (index) + " is \"" + label + "\", the table says \""
                 + info.choices->names[index] + "\"";

        // Skips the 10 characters of the key. For the second of three choices, "rdf:value 0.5 ;"
        // queues the 3 characters "0.5" to become "1".
        const auto valueStart = valueKey + 10;
        replacements.push_back ({ valueStart, valueEnd - valueStart, std::to_string (index) });
        ++index;
    }

    // Only too few points can get here, since the loop returns on one too many.
    if (index != count)
        return id + ": " + std::to_string (index) + " scale points, the table has " + std::to_string (count) + " values";
    return {};
}
} // namespace

ScalePointRewrite rewriteScalePoints (const std::string& dspTtl)
{
    ScalePointRewrite result;
    std::vector<Replacement> replacements;

    for (int i = 0; i < parameterCount; ++i)
    {
        const auto& info = parameterInfo (i);
        if (info.kind == ParamKind::floating)
            continue;

        // Edits queued for earlier parameters are dropped with the local list, and the result's
        // text stays empty.
        if (auto problem = rewriteParameter (dspTtl, info, replacements); ! problem.empty())
        {
            result.error = problem;
            return result;
        }
        ++result.parameters;
    }

    // The table's order need not be the file's; the splice only moves forward, and an edit behind
    // `copied` would make the unsigned length wrap.
    std::sort (replacements.begin(), replacements.end(), [] (const auto& a, const auto& b) { return a.position < b.position; });
    std::size_t copied = 0;
    for (const auto& r : replacements)
    {
        result.text.append (dspTtl, copied, r.position - copied);
        result.text += r.text;
        copied = r.position + r.length;
    }
    // The rest after the last edit, or the whole text when there were no edits.
    result.text.append (dspTtl, copied, std::string::npos);
    result.ok = true;
    return result;
}

std::string rewriteBundleScalePoints (const std::string& bundleFolder, int& parameters)
{
    const auto path = bundleFolder + "/dsp.ttl";
    std::ifstream in (path, std::ios::binary);
    if (! in)
        return "cannot read " + path;
    std::ostringstream content;
    content << in.rdbuf();
    in.close();

    const auto rewrite = rewriteScalePoints (content.str());
    if (! rewrite.ok)
        return path + ": " + rewrite.error;

    // In the same folder, so the rename stays on one file system and swaps the file in one step;
    // the process id keeps simultaneous runs apart.
    const auto temporary = path + ".tmp" + std::to_string ((long) getpid());
    {
        std::ofstream out (temporary, std::ios::binary | std::ios::trunc);
        out << rewrite.text;
        // Closing flushes the buffer, so a late write failure such as a full disk shows in the
        // test below, before the original is replaced.
        out.close();
        if (! out)
        {
            std::remove (temporary.c_str());
            return "cannot write " + temporary;
        }
    }
    if (std::rename (temporary.c_str(), path.c_str()) != 0)
    {
        std::remove (temporary.c_str());
        return "cannot replace " + path;
    }
    // Set only on success; after an error the caller's count is unchanged.
    parameters = rewrite.parameters;
    return {};
}
} // namespace zorvel::lv2

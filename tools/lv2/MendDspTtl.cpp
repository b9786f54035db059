// Rewrites the parameter descriptions in the dsp.ttl that the framework's LV2 helper writes into
// the plug-in bundle, so that what an LV2 host reads matches what the wrapper does with it:
//
// - The wrapper reads every value a host sends in plain units (it calls convertTo0to1 on it), and
//   writes lv2:minimum and lv2:maximum in plain units, but it writes the scale points of choice and
//   on/off parameters normalised to 0..1. A host that offers those points sends 0.43 for the fourth
//   of eight choices, which the plug-in reads as the first. Each point's rdf:value becomes the plain
//   value of its position.
// - The wrapper advertises each parameter's table default, but the plug-in starts on factory preset
//   0 (with its level trim on "vol"), and the wrapper never answers a host's request for current
//   values. Each lv2:default becomes the plain value a new processor really holds.
// - Whole-number parameters get lv2:integer, so hosts offer only the values the plug-in keeps.
//
// Edits are made by position within each parameter's block and the values come from a new
// processor, never from the file, so a second run leaves the file as it is; the file is only
// written when its text changes. Any block that does not look as expected fails the build rather
// than leaving a half-mended bundle.
//
// Usage: borvinge-lv2-ttl <bundle folder>

#include "processor/PluginProcessor.h"

#include <juce_events/juce_events.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Shortest decimal text that reads back as the same float, so a host that sends an advertised
// value back hands the plug-in exactly the value it holds.
std::string floatText (float value)
{
    char text[64] {};
    const auto result = std::to_chars (text, text + sizeof (text), value);
    return std::string (text, result.ptr);
}

struct ParameterFacts
{
    std::string defaultText;
    bool isWholeNumber = false;
    // Plain value and the parameter's own text of each position, for choice and on/off parameters.
    std::vector<std::pair<std::string, std::string>> scalePoints;
};

std::map<std::string, ParameterFacts> describeParameters (BorvingeProcessor& processor)
{
    std::map<std::string, ParameterFacts> facts;
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        ParameterFacts entry;
        entry.defaultText = floatText (ranged->convertFrom0to1 (ranged->getValue()));
        entry.isWholeNumber = dynamic_cast<juce::AudioParameterInt*> (ranged) != nullptr;

        // The same condition and positions as the wrapper uses when it writes the points.
        const int numSteps = ranged->getNumSteps();
        if (ranged->isDiscrete() && numSteps >= 2 && numSteps < 1000)
        {
            for (int i = 0; i < numSteps; ++i)
            {
                const float normalised = static_cast<float> (i) / static_cast<float> (numSteps - 1);
                entry.scalePoints.emplace_back (floatText (ranged->convertFrom0to1 (normalised)),
                                                ranged->getText (normalised, 1024).toStdString());
            }
        }
        facts.emplace (ranged->getParameterID().toStdString(), std::move (entry));
    }
    return facts;
}

bool startsWith (const std::string& text, const std::string& prefix)
{
    return text.compare (0, prefix.size(), prefix) == 0;
}

bool endsWith (const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare (text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::vector<std::string> splitLines (const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type from = 0;
    while (from <= text.size())
    {
        const auto end = text.find ('\n', from);
        if (end == std::string::npos)
        {
            lines.push_back (text.substr (from));
            break;
        }
        lines.push_back (text.substr (from, end - from));
        from = end + 1;
    }
    return lines;
}

struct Failure
{
    std::string message;
};

// Mends one parameter block, lines[first] ("plug:<id>") to the line that closes it with " .".
// Returns the index just past the block.
size_t mendBlock (std::vector<std::string>& lines, size_t first, const std::string& id, const ParameterFacts& facts)
{
    size_t pointIndex = 0;
    bool sawDefault = false;
    bool hasPortProperty = false;
    const std::string labelPrefix = "\t\trdfs:label \"";
    const std::string valuePrefix = "\t\trdf:value ";

    for (size_t i = first + 1; i < lines.size(); ++i)
    {
        auto& line = lines[i];
        if (startsWith (line, "\tlv2:default "))
        {
            line = "\tlv2:default " + facts.defaultText + " ;";
            sawDefault = true;
        }
        else if (startsWith (line, "\tlv2:portProperty "))
        {
            hasPortProperty = true;
        }
        else if (startsWith (line, labelPrefix))
        {
            if (pointIndex >= facts.scalePoints.size())
                throw Failure { id + ": more scale points than the parameter has values" };
            const auto expected = labelPrefix + facts.scalePoints[pointIndex].second + "\" ;";
            if (line != expected)
                throw Failure { id + ": scale point " + std::to_string (pointIndex) + " is labelled '" + line
                                + "', the parameter calls it '" + facts.scalePoints[pointIndex].second + "'" };
        }
        else if (startsWith (line, valuePrefix))
        {
            if (pointIndex >= facts.scalePoints.size())
                throw Failure { id + ": more scale points than the parameter has values" };
            line = valuePrefix + facts.scalePoints[pointIndex].first + " ;";
            ++pointIndex;
        }

        if (endsWith (line, " ."))
        {
            if (! sawDefault)
                throw Failure { id + ": no lv2:default" };
            if (pointIndex != facts.scalePoints.size())
                throw Failure { id + ": " + std::to_string (pointIndex) + " scale points where the parameter has "
                                + std::to_string (facts.scalePoints.size()) };
            if (facts.isWholeNumber && ! hasPortProperty)
            {
                line.resize (line.size() - 2);
                line += " ;";
                lines.insert (lines.begin() + static_cast<std::ptrdiff_t> (i) + 1, "\tlv2:portProperty lv2:integer .");
                ++i;
            }
            return i + 1;
        }
    }
    throw Failure { id + ": the block never ends" };
}

std::string mend (const std::string& text, const std::map<std::string, ParameterFacts>& facts)
{
    auto lines = splitLines (text);
    std::set<std::string> mended;

    for (size_t i = 0; i + 1 < lines.size();)
    {
        if (startsWith (lines[i], "plug:") && lines[i + 1] == "\ta lv2:Parameter ;")
        {
            const auto id = lines[i].substr (5);
            const auto found = facts.find (id);
            if (found == facts.end())
                throw Failure { "the description names a parameter '" + id + "' that the processor lacks" };
            if (! mended.insert (id).second)
                throw Failure { "the description names '" + id + "' twice" };
            i = mendBlock (lines, i, id, found->second);
        }
        else
        {
            ++i;
        }
    }

    for (const auto& [id, unused] : facts)
        if (mended.count (id) == 0)
            throw Failure { "the description has no block for parameter '" + id + "'" };

    std::string result;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        result += lines[i];
        if (i + 1 < lines.size())
            result += '\n';
    }
    return result;
}

bool readFile (const std::string& path, std::string& text)
{
    std::ifstream in (path, std::ios::binary);
    if (! in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

bool writeFile (const std::string& path, const std::string& text)
{
    const auto temporary = path + ".tmp";
    {
        std::ofstream out (temporary, std::ios::binary | std::ios::trunc);
        if (! out)
            return false;
        out << text;
        if (! out.flush())
            return false;
    }
    return std::rename (temporary.c_str(), path.c_str()) == 0;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: borvinge-lv2-ttl <bundle folder>\n";
        return 2;
    }
    const std::string path = std::string (argv[1]) + "/dsp.ttl";

    std::string text;
    if (! readFile (path, text))
    {
        std::cerr << "borvinge-lv2-ttl: cannot read " << path << "\n";
        return 1;
    }

    const juce::ScopedJuceInitialiser_GUI framework;
    std::map<std::string, ParameterFacts> facts;
    {
        BorvingeProcessor processor;
        facts = describeParameters (processor);
    }

    try
    {
        const auto mended = mend (text, facts);
        if (mended != text && ! writeFile (path, mended))
        {
            std::cerr << "borvinge-lv2-ttl: cannot write " << path << "\n";
            return 1;
        }
    }
    catch (const Failure& failure)
    {
        std::cerr << "borvinge-lv2-ttl: " << path << ": " << failure.message << "\n";
        return 1;
    }
    return 0;
}

#include "engine/MathUtil.h"
#include "engine/ParamTable.h"
#include "processor/PluginProcessor.h"
#include "processor/ValueText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace borvinge;

namespace
{
const ParamDef& def (const char* id)
{
    const int i = paramIndex (id);
    EXPECT_GE (i, 0) << id;
    return paramDefs()[i];
}

// A string holding exactly these bytes, valid UTF-8 or not: the framework's (start, end)
// constructor copies them as they are.
juce::String rawBytes (const std::string& bytes)
{
    return juce::String (juce::CharPointer_UTF8 (bytes.data()), juce::CharPointer_UTF8 (bytes.data() + bytes.size()));
}

struct TextCase
{
    const char* id;
    float value;
    const char* text;
};
} // namespace

TEST (ValueText, FormatsEveryUnitAsShown)
{
    const TextCase cases[] = {
        { "ringhz", 60.0f, "60 Hz" },      { "ringhz", 61.53f, "61.53 Hz" },   { "ringhz", 999.9f, "999.9 Hz" },
        { "ringhz", 1000.0f, "1.0 kHz" },  { "ringhz", 1050.0f, "1.0 kHz" },   { "ringhz", 1200.0f, "1.2 kHz" },
        { "ringhz", 10.0f, "10 Hz" },      { "ringhz", 999.999f, "999.999 Hz" },
        // 1000 after the normalise round trip of the parameter: its Hz text would read "1000".
        { "ringhz", 999.99994f, "1.0 kHz" }, { "ringhz", 999.9996f, "1.0 kHz" }, { "glide", 0.002f, "2 ms" },        { "glide", 0.03f, "30 ms" },
        { "glide", 0.5f, "500 ms" },       { "react", 2.0f, "2 ms" },          { "react", 200.0f, "200 ms" },
        { "vol", -24.0f, "-24.0 dB" },     { "vol", 0.0f, "0.0 dB" },          { "vol", 12.0f, "+12.0 dB" },
        { "vol", 0.04f, "+0.0 dB" },       { "formant", -12.0f, "-12.0 st" },  { "formant", 0.0f, "0.0 st" },
        { "formant", 12.0f, "+12.0 st" },  { "spread", 0.0f, "0 c" },          { "spread", 50.0f, "50 c" },
        { "spread", 2.5f, "3 c" },         { "taltempo", 0.5f, "0.50x" },      { "taltempo", 1.0f, "1.00x" },
        { "taltempo", 2.0f, "2.00x" },     { "root", 24.0f, "C0" },            { "root", 48.0f, "C2" },
        { "root", 60.0f, "C3" },           { "root", 61.0f, "C#3" },           { "root", 84.0f, "C5" },
        { "oct", -2.0f, "-2" },            { "oct", -1.0f, "-1" },             { "oct", 0.0f, "0" },
        { "oct", 1.0f, "+1" },             { "oct", 2.0f, "+2" },              { "hits", 5.0f, "5" },
        { "bands", 40.0f, "40" },          { "gate", 0.85f, "83 %" },          { "swing", 0.3f, "50 %" },
        { "gate", 0.1f, "0 %" },           { "gate", 1.0f, "100 %" },          { "ekofb", 0.7f, "100 %" },
        { "swing", 0.0f, "0 %" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (formatValue (def (c.id), c.value), juce::String (c.text)) << c.id << " at " << c.value;
}

TEST (ValueText, NoteNamesAndHalvesAwayFromZero)
{
    EXPECT_EQ (noteName (59), "B2");
    EXPECT_EQ (noteName (60), "C3");
    EXPECT_EQ (noteName (0), "C-2");
    EXPECT_EQ (roundHalfAwayToInt (2.5f), 3);
    EXPECT_EQ (roundHalfAwayToInt (-2.5f), -3);
    EXPECT_EQ (roundHalfAwayToInt (0.5f), 1);
    EXPECT_EQ (roundHalfAwayToInt (1.49f), 1);
}

// What a host user types must land where the text said it was.
TEST (ValueText, TypedTextParsesBack)
{
    const TextCase cases[] = {
        { "glide", 0.03f, "30 ms" },     { "glide", 0.03f, "30" },        { "glide", 0.25f, "0.25 s" },
        { "ringhz", 1200.0f, "1.2 kHz" }, { "ringhz", 1200.0f, "1.2khz" }, { "ringhz", 61.53f, "61.53 Hz" },
        { "ringhz", 440.0f, "440" },      { "ringhz", 1200.0f, "5 kHz" },  { "ringhz", 10.0f, "-3 Hz" },
        { "root", 24.0f, "C0" },          { "root", 48.0f, "C2" },         { "root", 61.0f, "C#3" },
        { "root", 61.0f, "Db3" },         { "root", 60.0f, "60" },         { "root", 84.0f, "C9" },
        { "vol", 12.0f, "+12.0 dB" },     { "vol", -6.5f, "-6.5dB" },      { "vol", 3.0f, "+3" },
        { "formant", -7.0f, "-7.0 st" },  { "spread", 25.0f, "25 c" },     { "react", 15.0f, "15 ms" },
        { "react", 100.0f, "0.1 s" },     { "taltempo", 1.5f, "1.50x" },   { "taltempo", 0.75f, "0.75" },
        { "oct", 1.0f, "+1" },            { "oct", -2.0f, "-2" },          { "gate", 0.55f, "50 %" },
        { "swing", 0.3f, "50%" },         { "swing", 0.6f, "100 %" },      { "width", 0.3f, "30" },
        { "hits", 7.0f, "7" },
        // The interface is Swedish: a decimal comma reads like a point.
        { "ringhz", 1200.0f, "1,5 kHz" }, { "ringhz", 1100.0f, "1,1 kHz" }, { "vol", -1.5f, "-1,5 dB" },
        { "glide", 0.25f, "0,25 s" },     { "taltempo", 1.25f, "1,25x" },  { "formant", 0.5f, "+0,5 st" },
        { "gate", 0.5545f, "50,5 %" },    { "ringhz", 61.53f, "61,53" },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (parseValue (def (c.id), juce::String (c.text)), c.value, 1e-5f) << c.id << " from " << c.text;
}

TEST (ValueText, EveryShownTextParsesBackToItsValue)
{
    for (int i = 0; i < kNumParams; ++i)
    {
        const auto& row = paramDefs()[i];
        if (row.kind != Float && row.kind != Int)
            continue;
        for (float t : { 0.0f, 0.25f, 0.5f, 1.0f })
        {
            const float v = row.kind == Int ? roundHalfAway (row.min + t * (row.max - row.min))
                                            : row.min + t * (row.max - row.min);
            const auto text = formatValue (row, v);
            // The text is rounded for display; parsing it back must give the value the text names.
            EXPECT_EQ (formatValue (row, parseValue (row, text)), text) << row.id << " " << text;
        }
    }
}

TEST (ValueText, GarbageGivesTheDefault)
{
    for (const char* garbage : { "", "abc", "+", ".", "kHz", "H#3", "C", "C-" })
        for (const char* id : { "glide", "ringhz", "root", "vol", "gate", "hits" })
            EXPECT_EQ (parseValue (def (id), juce::String (garbage)), def (id).def) << id << " '" << garbage << "'";
}

// A host shows a parameter's text and lets the user type it back: whatever a parameter shows,
// typed into it, must show the same text again. Through the parameter objects, so the normalise
// round trips of the stored value are part of what is checked.
TEST (ValueText, EveryShownTextTypedBackShowsTheSameText)
{
    BorvingeProcessor proc;
    constexpr int kPoints = 2000;
    for (auto* param : proc.getParameters())
    {
        int mismatches = 0;
        for (int k = 0; k < kPoints; ++k)
        {
            param->setValueNotifyingHost (static_cast<float> (k) / (kPoints - 1));
            const auto shown = param->getCurrentValueAsText();
            param->setValueNotifyingHost (param->getValueForText (shown));
            const auto again = param->getCurrentValueAsText();
            if (again != shown && ++mismatches <= 3)
                ADD_FAILURE() << param->getName (64) << ": \"" << shown << "\" typed back shows \"" << again << "\"";
        }
        EXPECT_EQ (mismatches, 0) << param->getName (64);
    }
}

// Text from a host is not always valid UTF-8. A lead byte at the very end, with its continuation
// bytes missing, must not make the parser read past the string (the sanitizer build catches an
// overread); the result is a value of the row like any other.
TEST (ValueText, MalformedUtf8IsReadWithinItsBytes)
{
    for (const char* tail : { "\xC3", "\xE2", "\xE2\x82", "\xF0", "\xF0\x9F\x8E", "\xFF", "\x80" })
        for (const char* head : { "", "5", "1,5 k", "-12.0 dB ", "C#", "1234567", "12345678" })
        {
            const auto text = rawBytes (std::string (head) + tail);
            for (int i = 0; i < kNumParams; ++i)
            {
                const auto& row = paramDefs()[i];
                if (row.kind != Float && row.kind != Int)
                    continue;
                const float v = parseValue (row, text);
                EXPECT_TRUE (v >= row.min && v <= row.max) << row.id << " from " << head << " + bad byte";
            }
        }
    // The valid part still counts.
    EXPECT_NEAR (parseValue (def ("vol"), rawBytes ("-1,5 dB\xC3")), -1.5f, 1e-6f);
}

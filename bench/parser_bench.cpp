#include "engine/PhraseParser.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{
// A typed line of the usual length: 40 characters with marks, capitals and a number.
const char* const kLine = "Hej DU! dansa~ i natten, 128 slag? techno";

// Text of about `bytes` bytes made of realistic Swedish lines.
juce::String textOfSize (size_t bytes)
{
    const std::string lines[] = {
        "k\xc3\xa4rlek \xc3\xa4r en maskin, dansa tills solen g\xc3\xa5r upp! ",
        "Hej DU - vi spelar 128 slag i minuten~ ",
        "st\xc3\xa5lvinge \xc3\xb6ver staden. sjung med oss? ",
        "techno night house music forever* ",
    };
    std::string s;
    for (size_t i = 0; s.size() < bytes; ++i)
        s += lines[i % 4];
    s.resize (bytes);
    while (! s.empty() && (static_cast<unsigned char> (s.back()) & 0xc0) == 0x80)
        s.pop_back(); // do not end inside a character
    return juce::String::fromUTF8 (s.data(), static_cast<int> (s.size()));
}

void parseText (benchmark::State& state, const juce::String& text, bool english)
{
    auto phrase = std::make_unique<borvinge::Phrase>();
    borvinge::PhraseLabels labels;
    for (auto _ : state)
    {
        borvinge::parsePhrase (text, english, *phrase, &labels);
        benchmark::DoNotOptimize (phrase->wordCount);
    }
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * text.getNumBytesAsUTF8());
}

void BM_ParseLine (benchmark::State& state)
{
    parseText (state, juce::String::fromUTF8 (kLine), state.range (0) != 0);
}
BENCHMARK (BM_ParseLine)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

void BM_Parse100kB (benchmark::State& state)
{
    parseText (state, textOfSize (100 * 1024), state.range (0) != 0);
}
BENCHMARK (BM_Parse100kB)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

// The time per byte stays flat as the text grows: the parse is linear in the text's length.
void BM_ParseScaling (benchmark::State& state)
{
    parseText (state, textOfSize (static_cast<size_t> (state.range (0))), false);
    state.SetComplexityN (state.range (0));
}
BENCHMARK (BM_ParseScaling)->RangeMultiplier (4)->Range (16 << 10, 1 << 20)->Complexity (benchmark::oN)->Unit (benchmark::kMillisecond);
} // namespace

// The whole processor through the offline host: a preset's phrase played for 10 s of audio in
// 512-sample blocks with the host transport running and a chord held. The "x_realtime" counter
// is seconds of audio per second spent in processBlock (one core).

#include "OfflineHost.h"
#include "SyntheticVoice.h"

#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace
{
using borvinge::testkit::RenderOptions;

// Length of audio rendered by each runCase iteration; presetMedian renders 2 s per preset instead.
constexpr double kSeconds = 10.0;

using Settings = std::initializer_list<std::pair<const char*, float>>;

// Pairs are set in list order, so a later value for the same id replaces an earlier one.
void apply (BorvingeProcessor& p, Settings settings)
{
    for (const auto& [id, value] : settings)
        borvinge::testkit::setParam (p, id, value);
}

// Sets the amount of each named effect stage to zero, so the cases that start with this list
// measure the sound source rather than the effects chain.
const Settings kEffectsOff { { "drive", 0.0f }, { "ring", 0.0f }, { "crush", 0.0f }, { "tone", 0.0f }, { "korn", 0.0f },
                             { "ekomix", 0.0f }, { "rummix", 0.0f }, { "shimmer", 0.0f }, { "plat", 0.0f },
                             { "width", 0.0f } };

// Used without the audio input: source 2 with six choir voices at full mix, wide spread and full
// brightness and sharpness.
const Settings kHeaviestDirect { { "route", 0.0f }, { "source", 2.0f }, { "kor", 6.0f }, { "kormix", 1.0f },
                                 { "spread", 50.0f }, { "bright", 1.0f }, { "sharp", 1.0f } };

// The vocoder's heaviest case: input on, 40 bands, full sharpness, the same choir as
// kHeaviestDirect, plus band rhythm, filter LFO and sibilance.
const Settings kHeaviestVocoder { { "input", 1.0f }, { "bands", 40.0f }, { "sharp", 1.0f }, { "source", 2.0f },
                                  { "kor", 6.0f }, { "kormix", 1.0f }, { "spread", 50.0f }, { "flfo", 0.6f },
                                  { "bandrytm", 1.0f }, { "sibilans", 0.6f } };

// The light reference for the vocoder: 16 bands, source 0, no choir and no modulation.
const Settings kPlainVocoder { { "input", 1.0f }, { "bands", 16.0f }, { "source", 0.0f }, { "kor", 0.0f },
                               { "flfo", 0.0f }, { "bandrytm", 0.0f } };

// The same values as the effects bench's heaviest(), set here through the processor's parameters
// rather than a Params struct.
const Settings kHeaviestChain { { "drive", 0.4f }, { "ring", 0.5f }, { "crush", 0.3f }, { "tone", 4.0f },
                                { "tonemix", 0.8f }, { "korn", 1.0f }, { "ekomix", 0.5f }, { "ekofb", 0.6f },
                                { "plat", 0.7f }, { "rummix", 0.6f }, { "rumsize", 0.9f }, { "shimmer", 1.0f },
                                { "width", 0.6f } };

// 10 s of a sung vowel line for the audio input, at the rate it is played at.
const juce::AudioBuffer<float>& voiceInput (double rate)
{
    // A cache with one entry per rate, searched linearly, so each rate's 10 s voice is synthesised
    // once per process and reused by every iteration and every case.
    static std::vector<std::pair<double, juce::AudioBuffer<float>>> made;
    for (const auto& [r, buffer] : made)
        if (r == rate)
            return buffer;
    borvinge::testkit::SyntheticVoiceOptions o;
    o.sampleRate = rate;
    o.seconds = kSeconds;
    o.fundamentalHz = 165.0;
    o.vibratoSemitones = 0.4;
    o.vowelSeconds = 0.25;
    made.emplace_back (rate, borvinge::testkit::makeSyntheticVoice (o));
    return made.back().second;
}

// Every case renders in 512-sample blocks with the transport running at 124 BPM and four notes
// that all start at time 0.
RenderOptions playOptions (double rate, double seconds, bool withInput)
{
    RenderOptions o;
    o.sampleRate = rate;
    o.preparedBlockSize = 512;
    o.blockSize = 512;
    o.seconds = seconds;
    o.hostPresent = true;
    o.hostPlaying = true;
    o.hostBpm = 124.0;
    o.notes = { { 0.0, 48, true }, { 0.0, 55, true }, { 0.0, 58, true }, { 0.0, 63, true } };
    // Without input, o.input keeps its default value.
    if (withInput)
        o.input = &voiceInput (rate);
    return o;
}

void runCase (benchmark::State& state, std::initializer_list<Settings> settings, bool withInput, double rate)
{
    auto p = std::make_unique<BorvingeProcessor>();
    // Preset 0 is the base, and the lists are applied over it in order; preset0Complete passes no
    // list, so preset 0 plays with its own effects.
    p->loadPreset (0);
    for (const auto& s : settings)
        apply (*p, s);
    const auto options = playOptions (rate, kSeconds, withInput);

    // Totals are kept across iterations so the ratio uses all of them: two 10 s renders taking 0.5
    // s of CPU each give 20 / 1.0 = 20.
    double audio = 0.0, cpu = 0.0;
    float peak = 0.0f;
    for (auto _ : state)
    {
        const auto stats = borvinge::testkit::render (*p, options);
        audio += stats.audioSeconds;
        cpu += stats.cpuSeconds;
        peak = std::max (peak, stats.peak);
        // Any non-finite sample marks the run as failed.
        if (stats.nonFinite != 0)
            state.SkipWithError ("non-finite output");
    }
    // The ratio is 0 when no CPU time was recorded, which avoids dividing by zero.
    state.counters["x_realtime"] = cpu > 0.0 ? audio / cpu : 0.0;
    state.counters["peak"] = peak; // shows that the case is heard
}

void preset0Voice (benchmark::State& state) { runCase (state, { kEffectsOff }, false, 48000.0); }
void heaviestDirect (benchmark::State& state) { runCase (state, { kEffectsOff, kHeaviestDirect }, false, 48000.0); }
void plainVocoder16 (benchmark::State& state) { runCase (state, { kEffectsOff, kPlainVocoder }, true, 48000.0); }
void heaviestVocoder (benchmark::State& state) { runCase (state, { kEffectsOff, kHeaviestVocoder }, true, 48000.0); }
void preset0Complete (benchmark::State& state) { runCase (state, {}, false, 48000.0); }
void heaviestChainOverVocoder (benchmark::State& state)
{
    // The rate comes from the registered argument, 48000 or 192000.
    runCase (state, { kHeaviestVocoder, kHeaviestChain }, true, static_cast<double> (state.range (0)));
}

// Every factory preset as loaded, 2 s each; the counter is the median preset's ratio.
void presetMedian (benchmark::State& state)
{
    auto p = std::make_unique<BorvingeProcessor>();
    const int presets = p->getNumPrograms();
    const auto options = playOptions (48000.0, 2.0, false);
    std::vector<double> ratios;
    for (auto _ : state)
    {
        // Clearing at the top means ratios holds only the last pass over the presets.
        ratios.clear();
        for (int i = 0; i < presets; ++i)
        {
            p->loadPreset (i);
            ratios.push_back (borvinge::testkit::render (*p, options).realTimeRatio());
        }
    }
    // After sorting, index size / 2 is the median; for an even count it is the upper of the two
    // middle values. front() is the lowest ratio, so "slowest" names the costliest preset.
    std::sort (ratios.begin(), ratios.end());
    state.counters["x_realtime"] = ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
    state.counters["slowest"] = ratios.empty() ? 0.0 : ratios.front();
}
} // namespace

// Fixed iteration counts bound each case's running time; the heaviest cases render only once.
BENCHMARK (preset0Voice)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (heaviestDirect)->Unit (benchmark::kMillisecond)->Iterations (2);
BENCHMARK (plainVocoder16)->Unit (benchmark::kMillisecond)->Iterations (2);
BENCHMARK (heaviestVocoder)->Unit (benchmark::kMillisecond)->Iterations (1);
BENCHMARK (preset0Complete)->Unit (benchmark::kMillisecond)->Iterations (2);
BENCHMARK (heaviestChainOverVocoder)->Arg (48000)->Arg (192000)->Unit (benchmark::kMillisecond)->Iterations (1);
BENCHMARK (presetMedian)->Unit (benchmark::kMillisecond)->Iterations (1);

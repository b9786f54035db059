// The band vocoder and the input pitch tracker alone, at 48 kHz in 32-sample chunks. The
// "realtime" counter is seconds of audio rendered per second of processing.

#include "engine/Dsp.h"
#include "engine/Params.h"
#include "engine/vocoder/BandVocoder.h"
#include "engine/vocoder/PitchTracker.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
// One second of audio at 48 kHz: kLength is 48000 samples.
constexpr double kRate = 48000.0;
constexpr int kSeconds = 1;
constexpr int kLength = static_cast<int> (kRate) * kSeconds;

// A stand-in for a four-voice supersaw chord: five detuned naive sawtooths per voice.
std::vector<float> chordCarrier (double detuneSign)
{
    // Four chord roots, each played by five saws.
    const double roots[] = { 110.0, 130.81, 164.81, 196.0 };
    std::vector<float> out (kLength, 0.0f);
    for (const double root : roots)
        for (int o = 0; o < 5; ++o)
        {
            // Detuning in cents is (o - 2) * 6 * detuneSign, so the five saws sit at -12, -6, 0,
            // +6 and +12 cents. The left and right carriers use opposite signs.
            const double f = root * std::pow (2.0, detuneSign * (o - 2) * 6.0 / 1200.0);
            // A different start phase for each saw (0.137 * o * o) keeps their edges from lining
            // up.
            double phase = 0.137 * o * o;
            for (auto& v : out)
            {
                phase += f / kRate;
                // Wraps the phase into [0, 1).
                phase -= std::floor (phase);
                // Each naive saw spans [-0.19, 0.19), and the 20 saws are summed into out.
                v += static_cast<float> (0.38 * 0.5 * (2.0 * phase - 1.0));
            }
        }
    return out;
}

std::vector<float> speechLikeModulator()
{
    // Noise shaped by a slow on/off so the envelopes keep moving.
    std::vector<float> out (kLength);
    // A fixed seed makes the noise the same on every run.
    uint32_t seed = 77u;
    for (int i = 0; i < kLength; ++i)
    {
        // Alternates every 6000 samples (0.125 s at 48 kHz) between a loud level of 0.6 and a
        // quiet level of 0.05.
        const float syllable = (i / 6000) % 2 == 0 ? 0.6f : 0.05f;
        out[static_cast<size_t> (i)] = syllable * borvinge::whiteNoise (seed);
    }
    return out;
}

void vocoder (benchmark::State& state)
{
    const int bands = static_cast<int> (state.range (0));
    auto params = borvinge::defaultParams();
    params.bands = bands;
    // Full sharpness only in the 40-band case.
    params.sharp = bands >= 40 ? 1.0f : 0.5f;
    params.sibilans = 0.4f;
    params.bandrytm = 0.5f;

    const auto modulator = speechLikeModulator();
    const auto carrierLeft = chordCarrier (-1.0);
    const auto carrierRight = chordCarrier (1.0);
    std::vector<float> outLeft (kLength), outRight (kLength);

    borvinge::BandVocoder vocoder;
    vocoder.prepare (kRate);
    for (auto _ : state)
    {
        // 32-sample chunks. pos / 6000 is the same index that picks the modulator's loud or quiet
        // stretch at that point.
        for (int pos = 0; pos < kLength; pos += 32)
            vocoder.process (modulator.data() + pos, carrierLeft.data() + pos, carrierRight.data() + pos,
                             outLeft.data() + pos, outRight.data() + pos, 32, 1.0f, pos / 6000, params);
        // Keeps the compiler from discarding the output writes as unused.
        benchmark::DoNotOptimize (outLeft.data());
        benchmark::ClobberMemory();
    }
    // kIsRate divides the counter by elapsed time, giving seconds of audio per second of
    // processing.
    state.counters["realtime"] = benchmark::Counter (static_cast<double> (kSeconds) * state.iterations(),
                                                     benchmark::Counter::kIsRate);
}

void pitchTracker (benchmark::State& state)
{
    std::vector<float> input (kLength);
    for (int i = 0; i < kLength; ++i)
        input[static_cast<size_t> (i)] = 0.5f * static_cast<float> (std::sin (borvinge::kTwoPi * 210.0 * i / kRate));

    borvinge::PitchTracker tracker;
    tracker.prepare (kRate);
    for (auto _ : state)
    {
        for (int pos = 0; pos < kLength; pos += 32)
            tracker.feed (input.data() + pos, 32);
        benchmark::DoNotOptimize (tracker.detectedPitch);
    }
    state.counters["realtime"] = benchmark::Counter (static_cast<double> (kSeconds) * state.iterations(),
                                                     benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK (vocoder)->Arg (16)->Arg (40)->Unit (benchmark::kMillisecond);
BENCHMARK (pitchTracker)->Unit (benchmark::kMillisecond);

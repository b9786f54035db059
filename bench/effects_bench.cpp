// The effects chain alone over a synthetic voice-like signal, every effect on (the heaviest
// settings: the pipe horn, a dense grain cloud, echo, sheet metal, room with full shimmer).
// Reports how many times faster than real time the chain runs and how much memory its lines
// and buffers take at the rate.

#include "engine/Params.h"
#include "engine/fx/Effects.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
using namespace borvinge;

Params heaviest()
{
    auto p = defaultParams();
    p.drive = 0.4f;
    p.ring = 0.5f;
    p.crush = 0.3f;
    p.tone = 4;
    p.tonemix = 0.8f;
    p.korn = 1.0f;
    p.ekomix = 0.5f;
    p.ekofb = 0.6f;
    p.rummix = 0.6f;
    p.rumsize = 0.9f;
    p.shimmer = 1.0f;
    p.plat = 0.7f;
    p.width = 0.6f;
    return p;
}

size_t floats (const std::vector<float>& v) { return v.capacity() * sizeof (float); }

// The framework reverb's own lines: eight combs and four all-passes per channel, sized from its
// 44.1 kHz tunings (the right channel 23 samples longer).
size_t reverbBytes (double rate)
{
    const int tunings[] = { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617, 556, 441, 341, 225 };
    size_t samples = 0;
    for (int t : tunings)
        samples += static_cast<size_t> ((static_cast<int> (rate) * t) / 44100 + (static_cast<int> (rate) * (t + 23)) / 44100);
    return samples * sizeof (float);
}

size_t chainBytes (const Effects& fx)
{
    return sizeof (Effects) + floats (fx.grainCloud.ringLeft) + floats (fx.grainCloud.ringRight)
           + floats (fx.echo.lineLeft) + floats (fx.echo.lineRight) + floats (fx.shimmerVerb.reverbInLeft)
           + floats (fx.shimmerVerb.reverbInRight) + floats (fx.shimmerVerb.shimmerLeft)
           + floats (fx.shimmerVerb.shimmerRight) + floats (fx.shimmerVerb.octaveUp[0].buffer)
           + floats (fx.shimmerVerb.octaveUp[1].buffer) + floats (fx.limiter.delayLeft)
           + floats (fx.limiter.delayRight) + reverbBytes (fx.sampleRate);
}

void effectsChain (benchmark::State& state)
{
    const double rate = static_cast<double> (state.range (0));
    const int block = static_cast<int> (state.range (1));
    auto fx = std::make_unique<Effects>();
    fx->prepare (rate, block);
    const Params p = heaviest();

    // One second of signal, refilled from a clean copy each block so levels stay realistic.
    const size_t n = static_cast<size_t> (rate);
    std::vector<float> srcL (n), srcR (n);
    for (size_t i = 0; i < n; ++i)
    {
        const double t = static_cast<double> (i) / rate;
        srcL[i] = static_cast<float> (0.3 * std::sin (6.2831853 * 180.0 * t) + 0.1 * std::sin (6.2831853 * 1250.0 * t));
        srcR[i] = static_cast<float> (0.3 * std::sin (6.2831853 * 181.0 * t) + 0.1 * std::sin (6.2831853 * 2300.0 * t));
    }
    std::vector<float> l (static_cast<size_t> (block)), r (static_cast<size_t> (block));

    juce::ScopedNoDenormals noDenormals; // as in the audio callback
    size_t pos = 0;
    long long samples = 0;
    for (auto _ : state)
    {
        if (pos + static_cast<size_t> (block) > n)
            pos = 0;
        std::copy (srcL.begin() + static_cast<long> (pos), srcL.begin() + static_cast<long> (pos) + block, l.begin());
        std::copy (srcR.begin() + static_cast<long> (pos), srcR.begin() + static_cast<long> (pos) + block, r.begin());
        const auto meters = fx->process (l.data(), r.data(), block, p, 124.0);
        benchmark::DoNotOptimize (meters);
        pos += static_cast<size_t> (block);
        samples += block;
    }
    // Seconds of audio per second of processing: the factor faster than real time.
    state.counters["x_realtime"] = benchmark::Counter (static_cast<double> (samples) / rate, benchmark::Counter::kIsRate);
    state.counters["MiB"] = static_cast<double> (chainBytes (*fx)) / (1024.0 * 1024.0);
}
} // namespace

BENCHMARK (effectsChain)->Args ({ 48000, 512 })->Args ({ 192000, 512 })->Args ({ 48000, 64 })->Args ({ 44100, 2048 })->Unit (benchmark::kMicrosecond);

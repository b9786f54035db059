#pragma once

#include "engine/Dsp.h"
#include "engine/Params.h"
#include "engine/fx/Effects.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace fxtest
{
// A stereo signal held as two plain vectors.
struct Stereo
{
    std::vector<float> left, right;

    explicit Stereo (size_t n = 0, float value = 0.0f) : left (n, value), right (n, value) {}
    size_t size() const { return left.size(); }
};

inline constexpr double kTau = 6.283185307179586;

inline std::vector<float> sine (size_t n, double freqHz, double sampleRate, float amplitude,
                                double phase = 0.0)
{
    std::vector<float> out (n);
    for (size_t i = 0; i < n; ++i)
        out[i] = amplitude * static_cast<float> (std::sin (phase + kTau * freqHz * static_cast<double> (i) / sampleRate));
    return out;
}

// A voice-like test signal: two partials plus a little noise, different in each channel.
inline Stereo voiceLike (size_t n, double sampleRate, float amplitude = 0.4f, uint32_t seed = 1)
{
    Stereo s (n);
    uint32_t x = seed;
    for (size_t i = 0; i < n; ++i)
    {
        const double t = static_cast<double> (i) / sampleRate;
        const float noise = borvinge::uniform01 (x) - 0.5f;
        s.left[i] = amplitude * static_cast<float> (0.7 * std::sin (kTau * 220.0 * t) + 0.3 * std::sin (kTau * 1330.0 * t)) + 0.05f * noise;
        s.right[i] = amplitude * static_cast<float> (0.6 * std::sin (kTau * 330.0 * t + 0.4) + 0.3 * std::sin (kTau * 2100.0 * t)) - 0.04f * noise;
    }
    return s;
}

// Every effect of the chain off, unity gain: only the DC blocker and the limiter remain.
inline borvinge::Params dryParams()
{
    auto p = borvinge::defaultParams();
    p.drive = 0.0f;
    p.ring = 0.0f;
    p.crush = 0.0f;
    p.tone = 0;
    p.korn = 0.0f;
    p.ekomix = 0.0f;
    p.rummix = 0.0f;
    p.shimmer = 0.0f;
    p.plat = 0.0f;
    p.width = 0.0f;
    p.gain = 1.0f;
    return p;
}

// Every effect of the chain on at a moderate amount.
inline borvinge::Params busyParams()
{
    auto p = borvinge::defaultParams();
    p.drive = 0.3f;
    p.ring = 0.4f;
    p.ringhz = 90.0f;
    p.crush = 0.2f;
    p.tone = 4;
    p.tonemix = 0.6f;
    p.korn = 0.7f;
    p.ekomix = 0.4f;
    p.ekofb = 0.5f;
    p.rummix = 0.4f;
    p.rumsize = 0.7f;
    p.shimmer = 0.6f;
    p.plat = 0.5f;
    p.width = 0.5f;
    p.gain = 1.2f;
    return p;
}

// The chain is large (four 8192-sample combs and the reverb), so it lives on the heap.
inline std::unique_ptr<borvinge::Effects> makeEffects (double sampleRate, int blockSize)
{
    auto fx = std::make_unique<borvinge::Effects>();
    fx->prepare (sampleRate, blockSize);
    return fx;
}

// Runs `signal` through the chain in blocks of `blockSize`, in place. Returns the largest meter
// values seen.
inline borvinge::BlockMeters runChain (borvinge::Effects& fx, Stereo& signal, const borvinge::Params& p,
                                       int blockSize, double bpm = 120.0)
{
    borvinge::BlockMeters worst;
    for (size_t pos = 0; pos < signal.size(); pos += static_cast<size_t> (blockSize))
    {
        const int n = static_cast<int> (std::min (static_cast<size_t> (blockSize), signal.size() - pos));
        const auto m = fx.process (signal.left.data() + pos, signal.right.data() + pos, n, p, bpm);
        worst.outputPeak = std::max (worst.outputPeak, m.outputPeak);
        worst.limiterReduction = std::max (worst.limiterReduction, m.limiterReduction);
    }
    return worst;
}

inline float peakOf (const std::vector<float>& x, size_t from = 0, size_t to = SIZE_MAX)
{
    float peak = 0.0f;
    for (size_t i = from; i < std::min (to, x.size()); ++i)
        peak = std::max (peak, std::abs (x[i]));
    return peak;
}

inline double rmsOf (const std::vector<float>& x, size_t from, size_t to)
{
    double sum = 0.0;
    to = std::min (to, x.size());
    for (size_t i = from; i < to; ++i)
        sum += static_cast<double> (x[i]) * x[i];
    return to > from ? std::sqrt (sum / static_cast<double> (to - from)) : 0.0;
}

inline bool allFinite (const Stereo& s)
{
    for (size_t i = 0; i < s.size(); ++i)
        if (! std::isfinite (s.left[i]) || ! std::isfinite (s.right[i]))
            return false;
    return true;
}
} // namespace fxtest

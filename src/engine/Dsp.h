#pragma once

// Small signal-processing records shared by the voice, the vocoder and the effects. One copy of
// each rule: every user calls these instead of writing the formula again.

#include <cmath>
#include <cstdint>

namespace borvinge
{
constexpr double kTwoPi = 6.283185307179586476925286766559;
constexpr double kPi = 3.1415926535897932384626433832795;

// Every part of the engine runs at a rate inside this range. A device that reports no rate (or
// nonsense) runs as 48 kHz. Below the low end the framework's reverb would get delay lines of no
// samples; above the high end buffer sizes and step counts would run away.
constexpr double kMinSampleRate = 200.0;
constexpr double kMaxSampleRate = 768000.0;
constexpr double kDefaultSampleRate = 48000.0;

inline double usableSampleRate (double sampleRate) noexcept
{
    if (! std::isfinite (sampleRate) || sampleRate <= 0.0)
        return kDefaultSampleRate;
    return sampleRate < kMinSampleRate ? kMinSampleRate
                                       : (sampleRate > kMaxSampleRate ? kMaxSampleRate : sampleRate);
}

// White noise of one value per sample spreads its power up to half the rate, so at a higher rate
// less of it falls in any band of hertz. Scaled by this amplitude, full-scale noise has the same
// level per hertz at every rate as it has at 48 kHz (where the factor is exactly 1).
inline float noiseGainForRate (double sampleRate) noexcept
{
    return static_cast<float> (std::sqrt (usableSampleRate (sampleRate) / kDefaultSampleRate));
}

// The xorshift generator. Every user keeps its own state and seed.
inline uint32_t xorshiftNext (uint32_t& x) noexcept
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

// Uniform value in [0, 1).
inline float uniform01 (uint32_t& state) noexcept
{
    return static_cast<float> (xorshiftNext (state) >> 8) * (1.0f / 16777216.0f);
}

// White noise in [-1, 1).
inline float whiteNoise (uint32_t& state) noexcept { return uniform01 (state) * 2.0f - 1.0f; }

// Soft clipper: input limited to -3..3, then x(27 + x^2) / (27 + 9x^2); reaches +-1 at +-3.
inline float softClip (float x) noexcept
{
    x = x < -3.0f ? -3.0f : (x > 3.0f ? 3.0f : x);
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

// One-pole smoother: low-pass output s, high-pass output x - s.
struct OnePole
{
    float s = 0.0f;
    float c = 0.0f;

    // exp(-2 pi f / rate), in single precision like the rest of the signal path.
    static float coefficient (float freqHz, float sampleRate) noexcept
    {
        return std::exp (-static_cast<float> (kTwoPi) * freqHz / sampleRate);
    }
    void setFrequency (float freqHz, float sampleRate) noexcept { c = coefficient (freqHz, sampleRate); }
    float lowPass (float x) noexcept { return s = x + c * (s - x); }
    float highPass (float x) noexcept { return x - lowPass (x); }
    void reset() noexcept { s = 0.0f; }
};

// Band-pass biquad with a constant 0 dB peak (the cookbook's design), transposed direct form II
// without the b1 term (it is zero for this design).
struct BandPass
{
    float b0 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float z1 = 0.0f, z2 = 0.0f;

    // Changes only the coefficients; the states stay. Centre limited to 30 Hz .. 0.45 x rate,
    // Q to 0.3 .. 40.
    void design (double freqHz, double q, double sampleRate) noexcept
    {
        double f = freqHz < 30.0 ? 30.0 : freqHz;
        if (f > 0.45 * sampleRate)
            f = 0.45 * sampleRate;
        const double qq = q < 0.3 ? 0.3 : (q > 40.0 ? 40.0 : q);
        const double w = kTwoPi * f / sampleRate;
        const double alpha = std::sin (w) / (2.0 * qq);
        const double a0 = 1.0 + alpha;
        b0 = static_cast<float> (alpha / a0);
        b2 = static_cast<float> (-alpha / a0);
        a1 = static_cast<float> (-2.0 * std::cos (w) / a0);
        a2 = static_cast<float> ((1.0 - alpha) / a0);
    }

    float process (float x) noexcept
    {
        const float y = b0 * x + z1;
        z1 = z2 - a1 * y;
        z2 = b2 * x - a2 * y;
        return y;
    }

    void reset() noexcept { z1 = z2 = 0.0f; }
};

// Two-pole formant resonator with unity gain at 0 Hz once designed.
struct Resonator
{
    float gain = 1.0f, a1 = 0.0f, a2 = 0.0f;
    float y1 = 0.0f, y2 = 0.0f;

    float process (float x) noexcept
    {
        const float y = gain * x + a1 * y1 + a2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }

    void reset() noexcept { y1 = y2 = 0.0f; }
};

// Damped feedback comb on an 8192-sample line, read with linear interpolation.
struct Comb
{
    static constexpr int kLength = 8192;
    float line[kLength] = {};
    int write = 0;
    float delay = 1.0f;    // samples
    float feedback = 0.0f;
    float lp = 0.0f;

    float process (float input) noexcept
    {
        float pos = static_cast<float> (write) - delay;
        while (pos < 0.0f)
            pos += static_cast<float> (kLength);
        int i0 = static_cast<int> (pos);
        const float frac = pos - static_cast<float> (i0);
        i0 &= kLength - 1;
        const int i1 = (i0 + 1) & (kLength - 1);
        const float r = line[i0] + (line[i1] - line[i0]) * frac;
        lp = lp + (r - lp) * 0.45f;
        line[write] = softClip (lp * feedback + input);
        write = (write + 1) & (kLength - 1);
        return r;
    }

    void reset() noexcept
    {
        for (auto& v : line)
            v = 0.0f;
        write = 0;
        lp = 0.0f;
    }
};
} // namespace borvinge

/*
 * Test signal generators (sine, seeded noise, naive sawtooth) and measurements (RMS, dB,
 * Hann-windowed Goertzel amplitude, error in cents) from which the vocoder tests build their
 * inputs and checks. Each generator returns a new vector of the requested length, and each
 * measurement returns a double.
 */
#pragma once

// Test signals and measurements shared by the vocoder area's tests.

#include "engine/Dsp.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace borvinge::testing
{
// Sample i is amplitude times sin(phase + 2π·f·i/rate). It is computed in double from i directly
// and rounded to float once, so the phase does not drift over long signals.
inline std::vector<float> sine (double freqHz, double sampleRate, int numSamples, float amplitude,
                                double phase = 0.0)
{
    std::vector<float> out (static_cast<size_t> (numSamples));
    for (int i = 0; i < numSamples; ++i)
        out[static_cast<size_t> (i)] =
            amplitude * static_cast<float> (std::sin (phase + kTwoPi * freqHz * i / sampleRate));
    return out;
}

inline std::vector<float> noise (int numSamples, float amplitude, uint32_t seed)
{
    std::vector<float> out (static_cast<size_t> (numSamples));
    for (auto& v : out)
        v = amplitude * whiteNoise (seed);
    return out;
}

// Naive sawtooth, rich in harmonics; enough as a test carrier.
inline std::vector<float> saw (double freqHz, double sampleRate, int numSamples, float amplitude)
{
    std::vector<float> out (static_cast<size_t> (numSamples));
    double phase = 0.0;
    for (auto& v : out)
    {
        // Phase runs over [0, 1) and maps to -1..+1. At 100 Hz and 48 kHz it rises by 1/480 per
        // sample and is wrapped back by the floor.
        v = amplitude * static_cast<float> (2.0 * phase - 1.0);
        phase += freqHz / sampleRate;
        phase -= std::floor (phase);
    }
    return out;
}

inline double rms (const float* x, int numSamples)
{
    double sum = 0.0;
    for (int i = 0; i < numSamples; ++i)
        sum += static_cast<double> (x[i]) * x[i];
    // A count of zero returns 0 instead of dividing by zero.
    return numSamples > 0 ? std::sqrt (sum / numSamples) : 0.0;
}

inline double rms (const std::vector<float>& x, int from, int count) { return rms (x.data() + from, count); }

inline double toDb (double ratio) { return 20.0 * std::log10 (ratio); }

// Amplitude of the component at freqHz (Goertzel over the whole stretch, Hann window, corrected
// for the window's gain).
inline double amplitudeAt (const float* x, int numSamples, double freqHz, double sampleRate)
{
    const double w = kTwoPi * freqHz / sampleRate;
    const double coeff = 2.0 * std::cos (w);
    double s1 = 0.0, s2 = 0.0, windowSum = 0.0;
    for (int i = 0; i < numSamples; ++i)
    {
        const double hann = 0.5 - 0.5 * std::cos (kTwoPi * i / (numSamples - 1));
        windowSum += hann;
        const double s = x[i] * hann + coeff * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    // Dividing by the window sum instead of the count undoes the Hann window's loss of gain, so a
    // sine of amplitude A at freqHz reads close to A. A power that rounds below zero is floored at
    // 0 before the square root.
    return 2.0 * std::sqrt (power > 0.0 ? power : 0.0) / windowSum;
}

inline double cents (double measuredHz, double trueHz) { return 1200.0 * std::log2 (measuredHz / trueHz); }
} // namespace borvinge::testing

#pragma once

#include <cstdint>

namespace borvinge
{
// Finds the fundamental of the audio input for the vocoder's carrier. The input is reduced to a
// quarter of the sample rate (mean of four samples, the only anti-alias filtering) into a ring,
// and every 64 reduced samples the YIN method (difference function, cumulative mean
// normalisation, absolute threshold) runs over the most recent 730 of them. A peak follower of
// the input gates the analysis here and the vocoder's carrier in the engine.
//
// Audio thread only; nothing allocates.
struct PitchTracker
{
    static constexpr int kRingSize = 1024;       // reduced samples; a power of two
    static constexpr int kDecimation = 4;        // input samples per reduced sample
    static constexpr int kHopSize = 64;          // reduced samples between analyses
    static constexpr int kWindowSize = 730;      // reduced samples read by one analysis
    static constexpr int kSumLength = 400;       // terms of each difference sum
    static constexpr int kMaxLag = 329;          // largest lag of the difference function
    static constexpr float kGateLevel = 0.01f;   // peak below which nothing is voiced
    static constexpr float kThreshold = 0.15f;   // normalised difference that counts as a period
    static constexpr float kLowestVoicedHz = 50.0f;
    static constexpr float kHighestVoicedHz = 900.0f;

    float detectedPitch = 0.0f;      // Hz of the last found lag; kept through unvoiced analyses
    bool voiced = false;             // the last analysis found a pitch inside the voiced range
    float peakFollower = 0.0f;       // decaying peak of |input|
    float analysisRate = 12000.0f;   // Hz, sample rate / 4
    float ring[kRingSize] = {};
    int32_t writeIndex = 0;          // next ring position, 0..1023
    int32_t decimationCounter = 0;   // input samples summed so far for the next reduced one, minus one
    int32_t hopCounter = 0;          // reduced samples since the last analysis
    float decimationSum = 0.0f;

    // Stores the analysis rate for the device's rate and clears everything else.
    void prepare (double sampleRate) noexcept;

    // Back to the start state; the analysis rate stays.
    void reset() noexcept;

    // Takes the input samples in order; runs an analysis whenever one is due. A sample that is
    // not finite is taken as silence, so a single bad value cannot hold the gate open for good.
    void feed (const float* input, int numSamples) noexcept;

private:
    void analyse() noexcept;
};
} // namespace borvinge

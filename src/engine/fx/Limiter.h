#pragma once

#include <cstdint>
#include <vector>

namespace borvinge
{
// Look-ahead peak limiter with a soft knee. The gain follows the peaks entering the limiter while
// the signal itself is heard `delay` samples later, so the gain has already fallen when a peak
// arrives. The look-ahead is the latency the processor reports.
struct Limiter
{
    double sampleRate = 48000.0;
    std::vector<float> delayLeft, delayRight; // delay + 1 samples each
    int32_t writeIndex = 0;
    int32_t delay = 1;     // look-ahead in samples
    float envelope = 0.0f;
    float gain = 1.0f;
    float attack = 0.0f;
    float release = 0.0f;

    static constexpr float kCeiling = 0.71f;
    static constexpr float kKnee = 0.8f;
    static constexpr float kKneeRange = 0.18f;

    // Look-ahead in samples at a rate: 1.5 ms, nearest whole sample with halves away from zero,
    // at least 1.
    static int32_t lookAheadFor (double sampleRateHz) noexcept;

    // Allocates both delay lines and returns the limiter to unity gain with silent lines.
    void prepare (double sampleRateHz);

    // In place over one block; returns the block's largest gain reduction (1 - gain).
    float process (float* left, float* right, int numSamples) noexcept;

    static float softKnee (float y) noexcept;
};
} // namespace borvinge

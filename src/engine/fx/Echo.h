#pragma once

#include "engine/Dsp.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

namespace borvinge
{
// Ping-pong tempo echo ("EKO"): the mono sum enters the left line, and each line's filtered
// output feeds the other line, so the repeats alternate left, right, left.
struct Echo
{
    double sampleRate = 48000.0;
    std::vector<float> lineLeft, lineRight;
    int32_t writeIndex = 0;
    OnePole feedbackHighPass[2]; // element 0 filters the path into the left line, 1 the right
    OnePole feedbackLowPass[2];
    float wowPhase = 0.0f;       // radians, 0..kWowPeriod
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> time; // seconds

    // The wow is 0.0006 sin(w) + 0.000225 sin(2.7 w) seconds. Its phase wraps at 20 pi, where
    // both terms complete whole cycles (10 and 27), so the delay never jumps.
    static constexpr float kWowPeriod = static_cast<float> (10.0 * kTwoPi);
    static constexpr float kMinTimeSeconds = 0.01f;
    static constexpr float kMaxTimeSeconds = 3.5f;

    // Allocates both lines (four seconds plus a margin) and silences the echo.
    void prepare (double sampleRateHz);

    // Silences the echo without touching the line lengths: lines, write index, filter states and
    // wow to zero, the time jumps to its target with the glide length for the current rate.
    void reset() noexcept;

    // In place over one block when `mix` > 0.001; otherwise the echo is frozen. `bpm` is the
    // block's tempo, `beats` the echo time as a note value in beats.
    void process (float* left, float* right, int numSamples, float mix, float beats, float feedback,
                  double bpm) noexcept;

    // Starts a glide towards `seconds` unless that is already the target within float
    // tolerance.
    void setTargetTime (float seconds) noexcept;

    // Echo time in seconds for a tempo and a note value, limited to 0.01..3.5 s.
    static float timeSecondsFor (double bpm, float beats) noexcept;

    int32_t lineLength() const noexcept { return static_cast<int32_t> (lineLeft.size()); }
};
} // namespace borvinge

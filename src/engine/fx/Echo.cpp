#include "engine/fx/Echo.h"

#include "engine/fx/FxUtil.h"

#include <algorithm>

namespace borvinge
{
namespace
{
constexpr double kFeedbackHighPassHz = 340.0;
constexpr double kFeedbackLowPassHz = 2917.5;
constexpr double kWowHz = 0.55;
constexpr double kGlideSeconds = 0.25;
} // namespace

void Echo::prepare (double sampleRateHz)
{
    sampleRate = usableSampleRate (sampleRateHz);
    const auto length = static_cast<size_t> (static_cast<int32_t> (4.0 * sampleRate) + 8);
    lineLeft.assign (length, 0.0f);
    lineRight.assign (length, 0.0f);
    reset();
}

void Echo::reset() noexcept
{
    std::fill (lineLeft.begin(), lineLeft.end(), 0.0f);
    std::fill (lineRight.begin(), lineRight.end(), 0.0f);
    writeIndex = 0;
    for (int ch = 0; ch < 2; ++ch)
    {
        feedbackHighPass[ch].reset();
        feedbackLowPass[ch].reset();
    }
    wowPhase = 0.0f;
    time.reset (static_cast<int> (std::floor (kGlideSeconds * sampleRate)));
}

float Echo::timeSecondsFor (double bpm, float beats) noexcept
{
    const float t = static_cast<float> (60.0 / bpm) * beats;
    if (! (t >= kMinTimeSeconds)) // also a time that is not a number
        return kMinTimeSeconds;
    return t > kMaxTimeSeconds ? kMaxTimeSeconds : t;
}

void Echo::setTargetTime (float seconds) noexcept
{
    // The framework's own comparison here is exact, so a target that differs only by rounding
    // would restart the glide and bend the repeats for no audible reason.
    if (juce::approximatelyEqual (seconds, time.getTargetValue()))
        return;
    time.setTargetValue (seconds);
}

void Echo::process (float* left, float* right, int numSamples, float mix, float beats,
                    float feedback, double bpm) noexcept
{
    if (! (mix > 0.001f))
        return;

    const int32_t length = lineLength();
    if (length <= 0 || static_cast<int32_t> (lineRight.size()) != length)
        return;

    setTargetTime (timeSecondsFor (bpm, beats));
    const float fb = feedback > 0.0f ? (feedback < 0.7f ? feedback : 0.7f) : 0.0f;
    for (int ch = 0; ch < 2; ++ch)
    {
        feedbackHighPass[ch].setFrequency (kFeedbackHighPassHz, sampleRate);
        feedbackLowPass[ch].setFrequency (kFeedbackLowPassHz, sampleRate);
    }
    const float wowStep = static_cast<float> (kTwoPi * kWowHz / sampleRate);

    const auto feedbackPath = [fb, this] (float y, int path) noexcept
    {
        const float h = feedbackHighPass[path].highPass (y);
        const float g = feedbackLowPass[path].lowPass (h);
        return softClip (g * fb * 1.1f) / 1.1f;
    };

    for (int i = 0; i < numSamples; ++i)
    {
        // The mono send is the sum before this sample's repeat is added.
        const float send = (left[i] + right[i]) * 0.5f;

        wowPhase += wowStep;
        if (wowPhase > kWowPeriod)
            wowPhase -= kWowPeriod;
        const float wow = 0.0006f * std::sin (wowPhase) + 0.000225f * std::sin (2.7f * wowPhase);
        const float t = time.getNextValue();

        // Formed in double and wrapped both ways: a tiny negative position must not land on the
        // line's length, and a delay shorter than the wow (a glide up from zero) reads ahead.
        const double p = static_cast<double> (writeIndex)
                         - static_cast<double> (wow + t) * sampleRate;
        const auto pos = fx::wrapPosition (p, length);
        const auto j = static_cast<size_t> (pos.index);
        const auto k = static_cast<size_t> (pos.index + 1 < length ? pos.index + 1 : 0);
        const float yL = lineLeft[j] + (lineLeft[k] - lineLeft[j]) * pos.fraction;
        const float yR = lineRight[j] + (lineRight[k] - lineRight[j]) * pos.fraction;

        left[i] += yL * mix;
        right[i] += yR * mix;

        const float intoLeft = feedbackPath (yR, 0);
        const float intoRight = feedbackPath (yL, 1);
        lineLeft[static_cast<size_t> (writeIndex)] = send + intoLeft;
        lineRight[static_cast<size_t> (writeIndex)] = intoRight;

        if (++writeIndex >= length)
            writeIndex = 0;
    }
}
} // namespace borvinge

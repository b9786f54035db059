#include "engine/fx/Limiter.h"

#include "engine/fx/FxUtil.h"

#include <algorithm>
#include <cmath>

namespace borvinge
{
int32_t Limiter::lookAheadFor (double sampleRateHz) noexcept
{
    // std::round rounds halves away from zero; the rate is held in double precision here.
    const double d = std::round (usableSampleRate (sampleRateHz) * 0.0015);
    return std::max (1, static_cast<int32_t> (d));
}

void Limiter::prepare (double sampleRateHz)
{
    sampleRate = usableSampleRate (sampleRateHz);
    delay = lookAheadFor (sampleRate);
    delayLeft.assign (static_cast<size_t> (delay + 1), 0.0f);
    delayRight.assign (static_cast<size_t> (delay + 1), 0.0f);
    writeIndex = 0;
    envelope = 0.0f;
    gain = 1.0f;
    // The attack time in samples is formed from the double rate; the coefficient itself is
    // single precision like every other one.
    attack = std::exp (-1.0f / static_cast<float> (0.0012 * sampleRate));
    const float srf = static_cast<float> (sampleRate);
    release = std::exp (-1.0f / (0.16f * srf));
}

float Limiter::softKnee (float y) noexcept
{
    const float a = std::abs (y);
    if (! (a > kKnee))
        return y;
    const float shaped = kKnee + kKneeRange * std::tanh ((a - kKnee) / kKneeRange);
    return y < 0.0f ? -shaped : shaped;
}

float Limiter::process (float* left, float* right, int numSamples) noexcept
{
    const int32_t length = delay + 1;
    if (static_cast<int32_t> (delayLeft.size()) != length || static_cast<int32_t> (delayRight.size()) != length)
        return 0.0f;

    float reduction = 0.0f;
    for (int i = 0; i < numSamples; ++i)
    {
        const float peak = std::max (std::abs (left[i]), std::abs (right[i]));
        if (peak > envelope)
            envelope = peak;
        else
            envelope = peak * (1.0f - release) + envelope * release;

        const float target = envelope > kCeiling ? kCeiling / envelope : 1.0f;
        const float c = gain <= target ? release : attack;
        gain = target + (gain - target) * c;

        // Written before it is read: the sample leaving now entered `delay` samples ago.
        delayLeft[static_cast<size_t> (writeIndex)] = left[i];
        delayRight[static_cast<size_t> (writeIndex)] = right[i];
        int32_t read = writeIndex - delay;
        if (read < 0)
            read += length;
        if (++writeIndex >= length)
            writeIndex = 0;

        left[i] = softKnee (delayLeft[static_cast<size_t> (read)] * gain);
        right[i] = softKnee (delayRight[static_cast<size_t> (read)] * gain);
        reduction = std::max (reduction, 1.0f - gain);
    }
    return reduction;
}
} // namespace borvinge

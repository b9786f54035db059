/*
 * Keeps the last two seconds of both channels in circular rings and plays up to twelve
 * sine-windowed grains read back from them over the dry signal. For each sample, process first
 * writes the input into the rings, then counts down to the next grain, then sums the active
 * grains, so a grain can read the sample just written. startGrain takes a free slot and draws its
 * length, start, rate and pan from one random state, whose draw order fixes the pattern.
 */
#include "engine/fx/GrainCloud.h"

#include "engine/Dsp.h"
#include "engine/fx/FxUtil.h"

#include <algorithm>

namespace borvinge
{
void GrainCloud::prepare (double sampleRateHz)
{
    const double sr = usableSampleRate (sampleRateHz);
    sampleRate = static_cast<float> (sr);
    // Two seconds of samples, e.g. 96000 at 48 kHz.
    ringLength = static_cast<int32_t> (2.0 * sr);
    ringLeft.assign (static_cast<size_t> (ringLength), 0.0f);
    ringRight.assign (static_cast<size_t> (ringLength), 0.0f);
    writeIndex = 0;
    // A zero countdown makes the first sample after preparation start a grain.
    countdown = 0.0f;
    for (auto& g : grains)
        g.active = false;
}

void GrainCloud::clear() noexcept
{
    std::fill (ringLeft.begin(), ringLeft.end(), 0.0f);
    std::fill (ringRight.begin(), ringRight.end(), 0.0f);
    for (auto& g : grains)
        g.active = false;
}

void GrainCloud::startGrain (float k, float intervalSeconds, float reverseChance) noexcept
{
    // The draw order is part of the sound: the same seed always gives the same cloud.
    const float u1 = uniform01 (randomState);
    // The next grain is due 0.5 to 1.5 intervals later. At korn 1 the interval is 0.02 s, which is
    // 480 to 1440 samples at 48 kHz.
    countdown = (u1 + 0.5f) * intervalSeconds * sampleRate;

    Grain* g = nullptr;
    for (auto& candidate : grains)
        if (! candidate.active)
        {
            g = &candidate;
            break;
        }
    if (g == nullptr)
        return; // all busy: this grain is dropped, its interval still counts

    const float u2 = uniform01 (randomState);
    const float u3 = uniform01 (randomState);
    g->active = true;
    g->age = 0.0f;
    // Length is 50 to 200 ms. The start lies 50 ms plus up to 1.2 × korn seconds behind the write
    // head, so at korn 1 it is at most 1.25 s back, well inside the two-second ring.
    g->length = (0.05f + 0.15f * u2) * sampleRate;
    g->start = static_cast<float> (writeIndex) - (0.05f + 1.2f * k * u3) * sampleRate;

    bool octaveUp = false;
    // u4 is drawn only above 0.6, and u5 only when the grain is not an octave up, so crossing that
    // threshold shifts every later draw.
    if (k > 0.6f)
    {
        const float u4 = uniform01 (randomState);
        octaveUp = u4 < 0.3f;
    }
    if (octaveUp)
    {
        g->rate = 2.0f;
    }
    else
    {
        const float u5 = uniform01 (randomState);
        g->rate = u5 < reverseChance ? -1.0f : 1.0f;
    }

    const float u6 = uniform01 (randomState);
    // With the 1 - pan and 1 + pan weights in process, a grain at pan -0.8 weighs 1.8 on the left
    // and 0.2 on the right.
    g->pan = (2.0f * u6 - 1.0f) * 0.8f;
}

void GrainCloud::process (float* left, float* right, int numSamples, float korn,
                          bool& grainsActive) noexcept
{
    const bool on = korn > 0.001f;
    if (! on && ! grainsActive)
        return;

    // When the rings are not allocated, nothing is read or written, but the flag is still updated
    // so the fade-out rule stays in step.
    if (numSamples <= 0 || ringLength <= 0 || static_cast<int32_t> (ringLeft.size()) < ringLength
        || static_cast<int32_t> (ringRight.size()) < ringLength)
    {
        grainsActive = on;
        return;
    }

    // On a fade-out block korn is at most 0.001, so no grain is started, dry returns to about 1
    // and the remaining grains play out at a very low level.
    const float k = korn > 0.0f ? korn : 0.0f; // the fade-out block scales by its own amount
    // At korn 1, grains start every 0.02 s on average, with a 15 % chance of reversal, and the dry
    // signal is halved.
    const float intervalSeconds = 0.09f - 0.07f * k;
    const float reverseChance = 0.15f * k;
    const float dry = 1.0f - 0.5f * k;
    const float pi = static_cast<float> (kPi);

    for (int i = 0; i < numSamples; ++i)
    {
        ringLeft[static_cast<size_t> (writeIndex)] = left[i];
        ringRight[static_cast<size_t> (writeIndex)] = right[i];

        if (on)
        {
            countdown -= 1.0f;
            if (countdown <= 0.0f)
                startGrain (k, intervalSeconds, reverseChance);
        }

        float sumL = 0.0f, sumR = 0.0f;
        for (auto& g : grains)
        {
            if (! g.active)
                continue;
            // Half-sine window: zero at age 0, peaking halfway through the grain.
            const float window = std::sin (pi * g.age / g.length);
            // Formed in double so that a position a hair below zero cannot wrap onto the
            // ring's length and read past its end.
            const double p = static_cast<double> (g.rate) * static_cast<double> (g.age)
                             + static_cast<double> (g.start);
            // A reversed grain reads backwards from start. An octave-up grain advances two ring
            // samples per age step, so a 200 ms grain sweeps 400 ms of the ring.
            const size_t j = static_cast<size_t> (fx::wrapPosition (p, ringLength).index);
            sumL += ringLeft[j] * window * (1.0f - g.pan);
            sumR += ringRight[j] * window * (1.0f + g.pan);
            g.age += 1.0f;
            if (g.age >= g.length)
                g.active = false;
        }

        // The grain sum is scaled by 0.6 × korn on top of the reduced dry signal.
        left[i] = left[i] * dry + sumL * k * 0.6f;
        right[i] = right[i] * dry + sumR * k * 0.6f;

        if (++writeIndex >= ringLength)
            writeIndex = 0;
    }

    grainsActive = on;
}
} // namespace borvinge

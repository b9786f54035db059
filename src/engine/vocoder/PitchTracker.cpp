#include "engine/vocoder/PitchTracker.h"

#include <cmath>

namespace borvinge
{
void PitchTracker::prepare (double sampleRate) noexcept
{
    analysisRate = static_cast<float> (sampleRate) * 0.25f;
    reset();
}

void PitchTracker::reset() noexcept
{
    detectedPitch = 0.0f;
    voiced = false;
    peakFollower = 0.0f;
    for (auto& v : ring)
        v = 0.0f;
    writeIndex = 0;
    decimationCounter = 0;
    hopCounter = 0;
    decimationSum = 0.0f;
}

void PitchTracker::feed (const float* input, int numSamples) noexcept
{
    for (int n = 0; n < numSamples; ++n)
    {
        const float x = std::isfinite (input[n]) ? input[n] : 0.0f;
        decimationSum += x;
        const float decayed = peakFollower * 0.9995f;
        const float magnitude = std::abs (x);
        peakFollower = magnitude > decayed ? magnitude : decayed;

        if (decimationCounter < kDecimation - 1)
        {
            ++decimationCounter;
            continue;
        }

        ring[writeIndex] = decimationSum * 0.25f;
        decimationSum = 0.0f;
        decimationCounter = 0;
        writeIndex = (writeIndex + 1) & (kRingSize - 1);

        if (++hopCounter >= kHopSize)
        {
            hopCounter = 0;
            analyse();
        }
    }
}

void PitchTracker::analyse() noexcept
{
    if (peakFollower < kGateLevel)
    {
        voiced = false;
        return;
    }

    // The window, oldest first. The start is taken modulo the ring with a non-negative result:
    // right after preparation the write position is below the window length.
    float x[kWindowSize];
    const int start = (writeIndex - kWindowSize + kRingSize) & (kRingSize - 1);
    for (int i = 0; i < kWindowSize; ++i)
        x[i] = ring[(start + i) & (kRingSize - 1)];

    // Difference function d(tau) = sum over j of (x[j] - x[j + tau])^2. The loops run lag-inner so
    // the lags vectorise, while each lag still sums its terms in order of j.
    float d[kMaxLag + 1] = {};
    for (int j = 0; j < kSumLength; ++j)
    {
        const float xj = x[j];
        const float* shifted = x + j;
        for (int lag = 1; lag <= kMaxLag; ++lag)
        {
            const float diff = xj - shifted[lag];
            d[lag] += diff * diff;
        }
    }

    // Cumulative mean normalised difference.
    float c[kMaxLag + 1];
    c[0] = 1.0f;
    float runningSum = 0.0f;
    for (int lag = 1; lag <= kMaxLag; ++lag)
    {
        runningSum += d[lag];
        c[lag] = runningSum > 1e-9f ? d[lag] * static_cast<float> (lag) / runningSum : 1.0f;
    }

    // The shortest lag is set by the highest pitch worth finding at this rate. The test is written
    // so that a rate that is not a number also ends here.
    const float shortestLag = std::floor (analysisRate / kHighestVoicedHz);
    if (! (shortestLag <= static_cast<float> (kMaxLag - 1)))
    {
        voiced = false;
        return;
    }
    const int minLag = shortestLag < 2.0f ? 2 : static_cast<int> (shortestLag);

    int lag = minLag;
    while (lag < kMaxLag && ! (c[lag] < kThreshold))
        ++lag;
    if (lag >= kMaxLag)
    {
        voiced = false;
        return;
    }

    // Walk down to the bottom of the dip; this may end on the largest lag.
    while (lag < kMaxLag && c[lag + 1] < c[lag])
        ++lag;

    detectedPitch = analysisRate / static_cast<float> (lag);
    voiced = detectedPitch > kLowestVoicedHz && detectedPitch < kHighestVoicedHz;
}
} // namespace borvinge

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
    // the lags vectorise, while each lag still sums its terms in order of j; four terms are added
    // per pass so the running sums stay in registers.
    static_assert (kSumLength % 4 == 0, "the sums are taken four terms at a time");
    float d[kMaxLag + 1] = {};
    for (int j = 0; j < kSumLength; j += 4)
    {
        const float x0 = x[j], x1 = x[j + 1], x2 = x[j + 2], x3 = x[j + 3];
        const float* s0 = x + j;
        const float* s1 = s0 + 1;
        const float* s2 = s0 + 2;
        const float* s3 = s0 + 3;
        for (int lag = 1; lag <= kMaxLag; ++lag)
        {
            float sum = d[lag];
            const float e0 = x0 - s0[lag];
            sum += e0 * e0;
            const float e1 = x1 - s1[lag];
            sum += e1 * e1;
            const float e2 = x2 - s2[lag];
            sum += e2 * e2;
            const float e3 = x3 - s3[lag];
            sum += e3 * e3;
            d[lag] = sum;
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

#include "engine/vocoder/PitchTracker.h"

#include "Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace borvinge;
using namespace borvinge::testing;

namespace
{
// Feeds in chunks of 32 samples, the way the engine does.
void feedAll (PitchTracker& tracker, const std::vector<float>& input)
{
    const int total = static_cast<int> (input.size());
    for (int pos = 0; pos < total; pos += 32)
        tracker.feed (input.data() + pos, std::min (32, total - pos));
}

struct ToneCase
{
    double sampleRate;
    double freqHz;
    bool voiced;
    double toleranceCents;   // at least half a lag step at this pitch: the tracker does not interpolate
};

// Across the range at the three common rates, with the edges: 40 Hz is found but lies below the
// voiced range; 950 Hz at 48 kHz lands on the shortest lag (923 Hz), above it; 60 Hz at 96 kHz
// needs a longer lag than the tracker looks at.
const ToneCase kToneCases[] = {
    { 44100.0, 40.0, false, 4.0 },    { 44100.0, 55.0, true, 5.0 },    { 44100.0, 110.0, true, 9.0 },
    { 44100.0, 220.0, true, 18.0 },   { 44100.0, 440.0, true, 35.0 },  { 44100.0, 800.0, true, 63.0 },
    { 48000.0, 60.0, true, 1.0 },     { 48000.0, 200.0, true, 0.01 },  { 48000.0, 330.0, true, 24.0 },
    { 48000.0, 523.25, true, 38.0 },  { 48000.0, 880.0, true, 64.0 },  { 48000.0, 950.0, false, 67.0 },
    { 96000.0, 60.0, false, 0.0 },    { 96000.0, 80.0, true, 1.0 },    { 96000.0, 150.0, true, 1.0 },
    { 96000.0, 440.0, true, 16.0 },   { 96000.0, 850.0, true, 31.0 },
};
} // namespace

TEST (PitchTracker, FindsTonesAcrossItsRange)
{
    for (const auto& c : kToneCases)
    {
        SCOPED_TRACE (::testing::Message() << c.freqHz << " Hz at " << c.sampleRate << " Hz");
        PitchTracker tracker;
        tracker.prepare (c.sampleRate);
        feedAll (tracker, sine (c.freqHz, c.sampleRate, static_cast<int> (0.25 * c.sampleRate), 0.5f));

        EXPECT_EQ (tracker.voiced, c.voiced);
        if (c.toleranceCents > 0.0)
            EXPECT_NEAR (cents (tracker.detectedPitch, c.freqHz), 0.0, c.toleranceCents);
        else
            EXPECT_EQ (tracker.detectedPitch, 0.0f);   // no lag in range ever qualified
    }
}

TEST (PitchTracker, AnalysesEvery256InputSamples)
{
    // 200 Hz at 48 kHz sits on lag 60 exactly; the flag can only change on an analysis.
    PitchTracker tracker;
    tracker.prepare (48000.0);
    const auto tone = sine (200.0, 48000.0, 12000, 0.5f);

    int firstVoiced = -1;
    for (int i = 0; i < static_cast<int> (tone.size()) && firstVoiced < 0; ++i)
    {
        tracker.feed (&tone[static_cast<size_t> (i)], 1);
        if (tracker.voiced)
            firstVoiced = i;
    }

    ASSERT_GE (firstVoiced, 0);
    EXPECT_EQ ((firstVoiced + 1) % 256, 0);
    EXPECT_EQ (tracker.detectedPitch, 200.0f);
}

TEST (PitchTracker, FirstAnalysisAfterPreparationReadsTheClearedRing)
{
    // The first analysis comes when only 64 reduced samples are written: the window's older part
    // wraps round to the cleared end of the ring and must read as silence.
    PitchTracker tracker;
    tracker.prepare (48000.0);
    tracker.detectedPitch = 123.0f;
    tracker.prepare (48000.0);
    feedAll (tracker, sine (200.0, 48000.0, 256, 0.5f));

    EXPECT_EQ (tracker.writeIndex, 64);
    EXPECT_FALSE (tracker.voiced);
    EXPECT_EQ (tracker.detectedPitch, 0.0f);
}

TEST (PitchTracker, InputBelowTheGateHoldsTheLastPitch)
{
    struct Case
    {
        float amplitude;
        bool voiced;
        float pitchHz;
    };
    // 0.008 stays under the 0.01 gate, 0.02 passes it.
    const Case cases[] = { { 0.008f, false, 200.0f }, { 0.02f, true, 300.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.amplitude);
        PitchTracker tracker;
        tracker.prepare (48000.0);
        feedAll (tracker, sine (200.0, 48000.0, 12000, 0.5f));
        ASSERT_TRUE (tracker.voiced);

        feedAll (tracker, std::vector<float> (24000, 0.0f));   // the peak falls below the gate
        EXPECT_FALSE (tracker.voiced);
        EXPECT_EQ (tracker.detectedPitch, 200.0f);

        feedAll (tracker, sine (300.0, 48000.0, 24000, c.amplitude));
        EXPECT_EQ (tracker.voiced, c.voiced);
        EXPECT_NEAR (tracker.detectedPitch, c.pitchHz, 0.01f);
    }
}

TEST (PitchTracker, SilenceAndNoiseAreUnvoiced)
{
    PitchTracker tracker;
    tracker.prepare (48000.0);
    feedAll (tracker, std::vector<float> (48000, 0.0f));
    EXPECT_FALSE (tracker.voiced);
    EXPECT_EQ (tracker.detectedPitch, 0.0f);
    EXPECT_EQ (tracker.peakFollower, 0.0f);

    // Loud white noise passes the gate, but its normalised difference never dips below the
    // threshold; checked after every analysis.
    const auto hiss = noise (48128, 0.5f, 99u);   // a whole number of analyses
    for (size_t pos = 0; pos < hiss.size(); pos += 256)
    {
        tracker.feed (hiss.data() + pos, 256);
        ASSERT_FALSE (tracker.voiced) << "at sample " << pos;
    }
    EXPECT_GT (tracker.peakFollower, 0.01f);
}

TEST (PitchTracker, NonFiniteInputRecovers)
{
    PitchTracker tracker;
    tracker.prepare (48000.0);
    std::vector<float> bad (4096);
    for (size_t i = 0; i < bad.size(); ++i)
        bad[i] = i % 2 == 0 ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity();
    feedAll (tracker, bad);
    EXPECT_TRUE (std::isfinite (tracker.peakFollower));
    EXPECT_TRUE (std::isfinite (tracker.decimationSum));

    feedAll (tracker, sine (200.0, 48000.0, 12000, 0.5f));
    EXPECT_TRUE (tracker.voiced);
    EXPECT_EQ (tracker.detectedPitch, 200.0f);
    EXPECT_LE (tracker.peakFollower, 0.5f);
}

TEST (PitchTracker, UnusualRatesStayDefined)
{
    // Very low rates give a shortest lag of 2; very high ones leave no lag to search; a rate the
    // framework would never give must not reach an undefined conversion.
    const double rates[] = { 1000.0, 8000.0, 2.0e6, 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN() };
    for (const double rate : rates)
    {
        SCOPED_TRACE (rate);
        PitchTracker tracker;
        tracker.prepare (rate);
        feedAll (tracker, sine (100.0, std::isfinite (rate) && rate > 0.0 ? rate : 48000.0, 8192, 0.5f));
        EXPECT_TRUE (std::isfinite (tracker.detectedPitch));
        if (rate >= 2.0e6 || ! (rate > 0.0))
            EXPECT_FALSE (tracker.voiced);
    }
}

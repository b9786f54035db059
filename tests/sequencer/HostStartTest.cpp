#include "Rig.h"

#include <gtest/gtest.h>

using namespace seqtest;

TEST (HostStart, TripletStepsOnAWholeBeatSoundOncePerStep)
{
    // The host starts on a whole beat, which is a step boundary for triplet steps too: that step
    // sounds on the block's first sample, alone, and every later step once on its own sample.
    struct Case { int div; int stepsPerBeat; int64_t stepSamples; double beat; };
    const Case cases[] = {
        { 2, 3, 8000, 8.0 }, { 2, 3, 8000, 64.0 }, { 2, 3, 8000, 1000.0 },  // "1/8 T"
        { 3, 6, 4000, 8.0 }, { 3, 6, 4000, 64.0 }, { 3, 6, 4000, 1000.0 },  // "1/16 T"
        { 1, 4, 6000, 8.0 }, { 1, 4, 6000, 1000.0 },                        // "1/16" alongside
    };
    constexpr int kWords = 5;
    constexpr int kSteps = 9;
    for (const auto& c : cases)
    {
        Rig rig;
        rig.set ("rytm", 0);
        rig.set ("stammer", 0.0f);
        rig.set ("swing", 0.0f);
        rig.set ("div", static_cast<float> (c.div));
        rig.phrase (PhraseBuilder().words (kWords).get());
        rig.runFor (1000);
        rig.hostPlays (c.beat);
        rig.runFor (kSteps * c.stepSamples - c.stepSamples / 2);
        const auto t = rig.take();

        const int first = static_cast<int> (c.beat) * c.stepsPerBeat;
        ASSERT_EQ (t.size(), static_cast<size_t> (kSteps)) << "div " << c.div << " at beat " << c.beat;
        for (int i = 0; i < kSteps; ++i)
        {
            const auto& r = t[static_cast<size_t> (i)];
            EXPECT_EQ (r.sampleTime, 1000 + i * c.stepSamples) << "div " << c.div << " at beat " << c.beat << ", " << i;
            EXPECT_EQ (r.syllable, (first + i) % kWords) << "div " << c.div << " at beat " << c.beat << ", " << i;
            EXPECT_EQ (r.seed, (first + i) / kWords) << "div " << c.div << " at beat " << c.beat << ", " << i;
        }
        // The melody counts syllables: no extra one pushed it on.
        EXPECT_EQ (rig.engine().triggerCounter, kSteps) << "div " << c.div << " at beat " << c.beat;
    }
}

TEST (HostStart, SwungOddStepOnTheStartWaitsForItsSwing)
{
    // The host starts where an odd step would begin unswung: that step comes after its swing
    // delay and the even step before it stays silent, for triplet and even steps alike.
    struct Case { int div; double beat; int step; int64_t delaySamples; };
    const Case cases[] = {
        { 2, 9.0, 27, 1600 },  // "1/8 T": 0.4 x 1/3 / 2 beats
        { 3, 9.5, 57, 800 },   // "1/16 T": 0.4 x 1/6 / 2 beats
        { 1, 8.25, 33, 1200 }, // "1/16": 0.4 x 1/4 / 2 beats
    };
    for (const auto& c : cases)
    {
        Rig rig;
        rig.set ("rytm", 0);
        rig.set ("stammer", 0.0f);
        rig.set ("swing", 0.4f);
        rig.set ("div", static_cast<float> (c.div));
        rig.phrase (PhraseBuilder().words (5).get());
        rig.runFor (1000);
        rig.hostPlays (c.beat);
        rig.runFor (c.delaySamples + 100);
        const auto t = rig.take();
        ASSERT_EQ (t.size(), 1u) << "div " << c.div;
        EXPECT_EQ (t[0].sampleTime, 1000 + c.delaySamples) << "div " << c.div;
        EXPECT_EQ (t[0].syllable, c.step % 5) << "div " << c.div;
    }
}

#include "Rig.h"

#include <gtest/gtest.h>

using namespace seqtest;

TEST (ClockOrder, EventOnAStepSampleIsHandledBeforeTheStep)
{
    // Key-driven clock at 120 BPM in 1/16: step 1 falls on sample 6000. An all-notes-off on
    // exactly that sample stops the clock first, so step 1 never sounds.
    Rig rig;
    rig.phrase (PhraseBuilder().words (4).get());
    rig.run (512, { on (0, 60) });
    rig.runFor (6000 - 512 - 400);
    rig.run (512, { cc (static_cast<int> (6000 - rig.now), 123) });
    rig.runFor (12000);
    EXPECT_EQ (times (rig.take()), (std::vector<int64_t> { 0 }));

    // A key on a step's sample in Fras: the restart comes first, and step 0 sounds there once.
    Rig fras;
    fras.phrase (PhraseBuilder().words (4).get());
    fras.set ("play", 1);
    fras.run (512, { on (0, 60) });
    fras.runFor (6000 - 512 - 400);
    fras.run (512, { on (static_cast<int> (6000 - fras.now), 62) });
    const auto t = fras.take();
    EXPECT_EQ (times (t), (std::vector<int64_t> { 0, 6000 }));
    EXPECT_EQ (syllables (t), (std::vector<int> { 0, 0 }));
}

TEST (ClockOrder, NewPhraseOfTheSameSlotCountKeepsTheGroupLayoutToItsEnd)
{
    // Old phrase: a stretched first word, so its pattern is {0 for 2 steps, 1, 2}. The new phrase
    // has as many slots without the stretch; the old layout plays out the group (steps 2 and 3 at
    // 12000 and 18000, nothing at 6000) and the new one starts with the next group at 24000.
    Rig rig;
    rig.phrase (PhraseBuilder().word (1, { 1 }).words (2).get());
    rig.hostPlays (0.0);
    rig.run (512);
    rig.phrase (PhraseBuilder().words (3).get());
    rig.runFor (24000 - 512 - 100);
    const auto t = rig.take();
    EXPECT_EQ (times (t), (std::vector<int64_t> { 0, 12000, 18000 }));
    EXPECT_EQ (syllables (t), (std::vector<int> { 0, 1, 2 }));
    EXPECT_FLOAT_EQ (t[0].durationSeconds, 2 * 0.125f * 0.85f);
    rig.run (512);
    const auto next = rig.take();
    ASSERT_EQ (next.size(), 1u);
    EXPECT_EQ (next[0].sampleTime, 24000);
    EXPECT_EQ (next[0].syllable, 0);
    EXPECT_EQ (rig.engine().patternLength, 3);
}

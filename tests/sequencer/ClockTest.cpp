/*
 * Checks the sequencer clock through the Rig harness at 48 kHz, where a beat at 120 BPM is 24000
 * samples and a 1/16 step is 6000. Each test builds a fresh Rig, loads a phrase, sets parameters
 * by name, then drives the clock either from the host play head or with note-ons. It runs blocks
 * and takes the recorded triggers, comparing sample times, syllables, seeds and durations, and
 * reads engine fields such as stepIndex, bpm and the sixteenth counter.
 */
#include "Rig.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace seqtest;
using borvinge::TriggerRecord;

namespace
{
// Cuts the times down to at most `count` entries; with fewer records it returns them all, so a
// short run fails the comparison instead of reading past the end.
std::vector<int64_t> firstTimes (const std::vector<TriggerRecord>& records, size_t count)
{
    auto t = times (records);
    t.resize (std::min (count, t.size()));
    return t;
}
} // namespace

TEST (Clock, StepStartsForEveryDivisionAtTwoTempi)
{
    struct Case { double bpm; int div; std::vector<int64_t> starts; };
    // The div index runs 0..4 as 1/8, 1/16, 1/8 T, 1/16 T, 1/32. At 90 BPM a beat is 32000
    // samples, so a 1/8 T step is 10666.67 samples: 10666, then 21333.
    const Case cases[] = {
        { 120.0, 0, { 0, 12000, 24000, 36000 } },  // 1/8
        { 120.0, 1, { 0, 6000, 12000, 18000 } },   // 1/16
        { 120.0, 2, { 0, 8000, 16000, 24000 } },   // 1/8 T
        { 120.0, 3, { 0, 4000, 8000, 12000 } },    // 1/16 T
        { 120.0, 4, { 0, 3000, 6000, 9000 } },     // 1/32
        { 90.0, 0, { 0, 16000, 32000, 48000 } },
        { 90.0, 1, { 0, 8000, 16000, 24000 } },
        { 90.0, 2, { 0, 10666, 21333, 32000 } },   // thirds truncated to the sample
        { 90.0, 3, { 0, 5333, 10666, 16000 } },
        { 90.0, 4, { 0, 4000, 8000, 12000 } },
    };
    for (const auto& c : cases)
    {
        // A fresh rig for each case, so no clock or phrase state carries over between cases.
        Rig rig;
        rig.phrase (PhraseBuilder().words (4).get());
        rig.set ("div", static_cast<float> (c.div));
        rig.hostPlays (0.0, c.bpm);
        rig.runFor (50000);
        EXPECT_EQ (firstTimes (rig.take(), 4), c.starts) << c.bpm << " BPM, div " << c.div;
    }
}

TEST (Clock, KeyStartsThePhraseOnItsSample)
{
    // Standalone: no play head at all, so 120 BPM and nothing until a key.
    Rig rig;
    rig.phrase (PhraseBuilder().words (4).get());
    rig.runFor (2048);
    EXPECT_TRUE (rig.take().empty());
    EXPECT_FALSE (rig.engine().running);

    // The block starts at sample 2048, so a key at offset 100 starts step 0 on sample 2148, and
    // later steps follow every 6000 samples.
    rig.run (512, { on (100, 60) });
    rig.runFor (30000);
    const auto t = rig.take();
    EXPECT_EQ (firstTimes (t, 5), (std::vector<int64_t> { 2148, 8148, 14148, 20148, 26148 }));
    // The run reaches sample 32560, so six steps sound, and the four syllables wrap back to 0.
    EXPECT_EQ (syllables (t), (std::vector<int> { 0, 1, 2, 3, 0, 1 }));
    EXPECT_EQ (rig.engine().bpm, 120.0);
}

TEST (Clock, SwingDelaysOddSteps)
{
    Rig rig;
    rig.phrase (PhraseBuilder().words (4).get());
    rig.set ("swing", 0.6f);
    rig.hostPlays (0.0);
    // Only odd steps move: 6000 + 1800 = 7800 and 18000 + 1800 = 19800, while even steps keep
    // 12000 and 24000.
    rig.runFor (30000);
    // 0.6 x 0.25 / 2 = 0.075 beats = 1800 samples at 120 BPM.
    EXPECT_EQ (firstTimes (rig.take(), 5), (std::vector<int64_t> { 0, 7800, 12000, 19800, 24000 }));
}

TEST (Clock, DurationIsGateTimesStepSpan)
{
    struct Case { double bpm; float gate; int stretch; float seconds; };
    // A stretch of n spans n + 1 steps. For example 120 BPM, gate 0.1, stretch 3 gives 0.25 x 4 x
    // 0.5 s x 0.1 = 0.05 s, and at 90 BPM a beat is 2/3 s, giving 0.2833 s.
    const Case cases[] = {
        { 120.0, 0.85f, 1, 0.2125f },  // 0.25 beat x 2 steps x 0.5 s x 0.85
        { 120.0, 1.0f, 0, 0.125f },
        { 90.0, 0.85f, 1, 0.2833333f },
        { 120.0, 0.1f, 3, 0.05f },
    };
    for (const auto& c : cases)
    {
        Rig rig;
        rig.phrase (PhraseBuilder().word (1, { c.stretch }).get());
        rig.set ("gate", c.gate);
        rig.hostPlays (0.0, c.bpm);
        rig.run (512);
        const auto t = rig.take();
        ASSERT_EQ (t.size(), 1u);
        EXPECT_NEAR (t[0].durationSeconds, c.seconds, 1e-6f) << c.bpm << " " << c.gate;
        // A plain word carries pitch -1 and no reverse.
        EXPECT_EQ (t[0].pitch, -1.0f);
        EXPECT_FALSE (t[0].reverse);
    }
}

TEST (Clock, HostStartingAtBeatEightTriggersStep32AtOnce)
{
    Rig rig;
    rig.phrase (PhraseBuilder().words (5).get());
    rig.runFor (1000);
    // Beat 8 is sixteenth 32. The host starts at sample 1000, after the 1000 samples already run,
    // so step 32 sounds at once on that block's first sample.
    rig.hostPlays (8.0);
    rig.run (512);
    const auto t = rig.take();
    ASSERT_EQ (t.size(), 1u);
    EXPECT_EQ (t[0].sampleTime, 1000);
    EXPECT_EQ (rig.engine().stepIndex, 32);
    EXPECT_EQ (t[0].syllable, 2); // step 32 of a 5-step pattern: group 6, step 2
    EXPECT_EQ (t[0].seed, 6);
    EXPECT_TRUE (rig.engine().hostSynced);

    rig.runFor (6000);
    EXPECT_EQ (times (rig.take()), (std::vector<int64_t> { 1000 + 6000 }));
}

TEST (Clock, PreRollCountsStepsBelowZeroSilently)
{
    Rig rig;
    rig.phrase (PhraseBuilder().words (4).get());
    // At -1.3 beats the steps below zero are counted but not sounded: 1.3 x 24000 = 31200 samples
    // until step 0.
    rig.hostPlays (-1.3);
    rig.runFor (40000);
    // Beat 0 is reached 1.3 beats = 31200 samples in; nothing sounds before it.
    EXPECT_EQ (firstTimes (rig.take(), 2), (std::vector<int64_t> { 31200, 37200 }));
}

TEST (Clock, ResyncOnlyBeyondAFiftiethOfABeat)
{
    // 512 samples at 120 BPM are 0.02133 beats, the distance the clock moves on its own in one
    // block.
    const double blockBeats = 512.0 * 120.0 / 60.0 / 48000.0;
    struct Case { double jitter; bool resync; };
    // A position error of 0.045 beats is followed freely, while 0.055 forces a resync, which
    // sounds the current step again on the block's first sample 512.
    for (const auto& c : { Case { 0.045, false }, Case { -0.045, false }, Case { 0.055, true }, Case { -0.055, true } })
    {
        Rig rig;
        rig.phrase (PhraseBuilder().words (4).get());
        rig.hostPlays (0.1);
        rig.run (512); // step 0 (begun at beat 0) at once
        rig.hostPlays (0.1 + blockBeats + c.jitter);
        rig.run (512);
        const auto t = rig.take();
        EXPECT_EQ (t.size(), c.resync ? 2u : 1u) << c.jitter;
        if (c.resync && t.size() == 2)
            EXPECT_EQ (t[1].sampleTime, 512);
    }
}

TEST (Clock, HostLoopResynchronises)
{
    Rig rig;
    rig.phrase (PhraseBuilder().words (4).get());
    rig.hostPlays (0.0);
    // 47 blocks of 512 end at 24064, just past step 4 at 24000.
    rig.runFor (24064); // one beat and a bit: steps 0..4
    EXPECT_EQ (rig.take().size(), 5u);
    rig.hostPlays (0.0); // loop back to the start
    rig.run (512);
    const auto t = rig.take();
    ASSERT_EQ (t.size(), 1u);
    EXPECT_EQ (t[0].sampleTime, 24064);
    EXPECT_EQ (t[0].syllable, 0);
}

TEST (Clock, TempoIsClampedAndDefaults)
{
    struct Case { bool playHead; bool hasBpm; double bpm; double used; int64_t spacing; };
    // Host tempo is held to 30..300 BPM, and a missing or NaN tempo falls back to 120. Step
    // spacing is 96000 / 4 = 24000 at 30 BPM and 9600 / 4 = 2400 at 300 BPM.
    const Case cases[] = {
        { true, true, 20.0, 30.0, 24000 },
        { true, true, 400.0, 300.0, 2400 },
        { true, true, 30.0, 30.0, 24000 },
        { true, false, 0.0, 120.0, 6000 },
        { false, false, 0.0, 120.0, 6000 },
        { true, true, std::nan (""), 120.0, 6000 },
    };
    for (const auto& c : cases)
    {
        // The play head gives a tempo but does not play: the keys drive the clock at that tempo.
        Rig rig;
        rig.phrase (PhraseBuilder().words (4).get());
        rig.head.hasBpm = c.hasBpm;
        rig.head.bpm = c.bpm;
        rig.proc->setPlayHead (c.playHead ? &rig.head : nullptr);
        rig.run (512, { on (0, 60) });
        rig.runFor (2 * c.spacing);
        EXPECT_EQ (firstTimes (rig.take(), 2), (std::vector<int64_t> { 0, c.spacing })) << c.bpm;
        EXPECT_EQ (rig.engine().bpm, c.used) << c.bpm;
    }
}

TEST (Clock, PlayingWithoutPositionCountsAsStopped)
{
    Rig rig;
    rig.phrase (PhraseBuilder().words (4).get());
    rig.hostPlays (0.0);
    // A host that plays but gives no beat position is treated as stopped, so nothing sounds and
    // the clock stays unsynced.
    rig.head.hasPpq = false;
    rig.runFor (20000);
    EXPECT_TRUE (rig.take().empty());
    EXPECT_FALSE (rig.engine().hostSynced);
}

TEST (Clock, FragaSvarRaisesOddGroups)
{
    Rig rig;
    rig.phrase (PhraseBuilder().words (4).get());
    rig.set ("rytm", 5);
    rig.hostPlays (0.0);
    // 12 x 6000 - 100 ends just after step 11 at 66000, so exactly three groups of four steps
    // sound.
    rig.runFor (12 * 6000 - 100);
    const auto t = rig.take();
    ASSERT_EQ (t.size(), 12u);
    for (size_t i = 0; i < t.size(); ++i)
    {
        const int group = static_cast<int> (i / 4);
        // Groups 1 and 3 and so on are raised five semitones, and each step's seed is its group
        // number.
        EXPECT_EQ (t[i].offsetSemitones, group % 2 == 1 ? 5.0f : 0.0f) << i;
        EXPECT_EQ (t[i].seed, group) << i;
    }
}

TEST (Clock, BarsPatternRestsAfterThePhrase)
{
    Rig rig;
    rig.phrase (PhraseBuilder().words (3).get());
    rig.set ("bars", 1); // "1 takt" of 1/16: 16 steps, 3 sung
    rig.hostPlays (0.0);
    rig.runFor (32 * 6000);
    // One bar of 1/16 is 16 steps; only the first three sing, and the next group starts at step 16
    // = 96000.
    EXPECT_EQ (times (rig.take()), (std::vector<int64_t> { 0, 6000, 12000, 96000, 102000, 108000 }));
}

TEST (Clock, NewPhraseWithOtherSlotCountRebuildsAtTheNextStep)
{
    Rig rig;
    rig.phrase (PhraseBuilder().words (8).get());
    rig.hostPlays (0.0);
    rig.runFor (3 * 6000 - 100); // steps 0..2 of the 8-step pattern
    EXPECT_EQ (syllables (rig.take()), (std::vector<int> { 0, 1, 2 }));
    rig.phrase (PhraseBuilder().words (2).get());
    // The new two-step pattern is read at the running step index, so step 3 gives 3 mod 2 = 1 and
    // step 4 gives 0.
    rig.runFor (2 * 6000);
    // Steps 3 and 4 of the new 2-step pattern: syllables 1 and 0.
    EXPECT_EQ (syllables (rig.take()), (std::vector<int> { 1, 0 }));
}

TEST (Clock, ZeroSampleBlockHandsOverEventsOnly)
{
    Rig rig;
    rig.phrase (PhraseBuilder().words (4).get());
    rig.run (512);
    const double sixteenths = rig.engine().sixteenthPosition;
    const int64_t walked = rig.engine().walkStartSample;

    // A block of no samples still takes its notes in, so the keys are held and the clock runs, but
    // no step sounds and no position moves.
    rig.run (0, { on (0, 60), on (5, 64) });
    EXPECT_EQ (rig.engine().heldCount, 2);
    EXPECT_TRUE (rig.engine().running);
    EXPECT_TRUE (rig.take().empty());
    EXPECT_EQ (rig.engine().sixteenthPosition, sixteenths);
    EXPECT_EQ (rig.engine().walkStartSample, walked);
    EXPECT_EQ (rig.engine().beatPosition, 0.0);

    // The on-screen keyboard in a block without samples: its note still arrives.
    rig.proc->keyboardState.noteOn (1, 67, 1.0f);
    // The on-screen keyboard's note is merged even when the block has no samples, and it lands
    // third among the held notes.
    rig.run (0);
    EXPECT_EQ (rig.engine().heldCount, 3);
    EXPECT_EQ (rig.engine().heldNotes[2], 67);
}

TEST (Clock, SixteenthCounterFollowsTheTempo)
{
    Rig rig;
    rig.head.bpm = 90.0;
    rig.proc->setPlayHead (&rig.head);
    // 90 BPM is 1.5 beats, or 6 sixteenths, per second. The counter is 5 or 6 depending on whether
    // rounding leaves the position just below 6.0.
    rig.runFor (48000, 480); // one second at 90 BPM: 6 sixteenths
    EXPECT_NEAR (rig.engine().sixteenthPosition, 6.0, 1e-9);
    EXPECT_EQ (rig.engine().sixteenthCounter, 5 + (rig.engine().sixteenthPosition >= 6.0 ? 1 : 0));
    // It keeps counting through a new preparation.
    rig.proc->prepareToPlay (48000.0, 480);
    EXPECT_NEAR (rig.engine().sixteenthPosition, 6.0, 1e-9);
}

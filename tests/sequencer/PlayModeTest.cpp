/*
 * Drives the processor through Rig in each of the three play modes. It checks when syllables
 * start, which syllable each start carries, and what the engine keeps in its held-key list, run
 * flag, key cursor and voice-call counters. Each test builds its own Rig and loads a phrase, then
 * may set "play" and a host transport. It then feeds blocks with MIDI at block positions and reads
 * the collected starts with take(). Here a step lasts 6000 samples, a quarter of the 24000-sample
 * beat at 120 bpm and 48000 Hz, which gives the spacing of the expected times.
 */
#include "Rig.h"

#include <gtest/gtest.h>

using namespace seqtest;
using borvinge::TriggerRecord;

namespace
{
// The values are the plain values given to the "play" parameter; tests that never set it behave as
// takt.
enum Play { takt = 0, fras = 1, tangent = 2 };

// Copies only the first heldCount entries of the fixed heldNotes array, the part that holds keys,
// in press order as HeldKeysKeepTheirOrder shows.
std::vector<int> held (borvinge::Engine& e)
{
    return std::vector<int> (e.heldNotes.begin(), e.heldNotes.begin() + e.heldCount);
}
} // namespace

TEST (PlayModes, TaktWithoutHostStartsOnceStopsOnReleaseRestartsOnNextKey)
{
    Rig rig;
    rig.phrase (PhraseBuilder().words (4).get());

    // The key at sample 100 starts syllable 0 at once; with 7512 samples run in all, the step at
    // 6100 is the only other start and 12100 is still ahead.
    rig.run (512, { on (100, 60) });
    rig.runFor (7000);
    EXPECT_EQ (times (rig.take()), (std::vector<int64_t> { 100, 6100 }));

    // A second key of the chord does not restart the phrase.
    rig.run (512, { on (10, 64) });
    // The chord key lands at 7522 but the running clock keeps its grid, so the samples up to 13024
    // hold just the step at 12100, syllable 2.
    rig.runFor (5000);
    auto t = rig.take();
    ASSERT_EQ (t.size(), 1u);
    EXPECT_EQ (t[0].sampleTime, 12100);
    EXPECT_EQ (t[0].syllable, 2);

    // Releasing one of two held keys leaves the clock running; only the last key-up stops it, with
    // a single release call.
    rig.run (512, { off (0, 60) });
    EXPECT_TRUE (rig.engine().running);
    rig.run (512, { off (100, 64) });
    EXPECT_FALSE (rig.engine().running);
    EXPECT_EQ (rig.engine().voiceCalls.releaseTotal, 1);
    rig.runFor (20000);
    EXPECT_TRUE (rig.take().empty());
    // beatPosition back at 0 after the quiet samples means the next key starts the phrase from its
    // beginning, not where it stopped.
    EXPECT_EQ (rig.engine().beatPosition, 0.0);

    // The target sample is taken before the block runs because run() advances now by the block
    // length.
    const int64_t at = rig.now + 200;
    rig.run (512, { on (200, 62) });
    t = rig.take();
    ASSERT_EQ (t.size(), 1u);
    EXPECT_EQ (t[0].sampleTime, at);
    EXPECT_EQ (t[0].syllable, 0);
}

TEST (PlayModes, FrasRestartsAtEveryKeyAndIgnoresTheHost)
{
    Rig rig;
    rig.phrase (PhraseBuilder().words (4).get());
    // Fras ignores the host, so 10000 samples of host play bring no starts and hostSynced stays
    // false.
    rig.set ("play", fras);
    rig.hostPlays (0.0);
    rig.runFor (10000);
    EXPECT_TRUE (rig.take().empty());
    EXPECT_FALSE (rig.engine().hostSynced);

    // Each key restarts at syllable 0 on its own sample; the 7000 samples after the first key fit
    // the steps at first and first + 6000 before the second key cuts in.
    const int64_t first = rig.now + 100;
    rig.run (512, { on (100, 60) });
    rig.runFor (7000);
    const int64_t second = rig.now + 300;
    rig.run (512, { on (300, 64) });
    rig.runFor (6000);
    const auto t = rig.take();
    EXPECT_EQ (times (t), (std::vector<int64_t> { first, first + 6000, second, second + 6000 }));
    EXPECT_EQ (syllables (t), (std::vector<int> { 0, 1, 0, 1 }));
    // The key cursor is left at 0 by fras, since each key here restarts instead of stepping it.
    EXPECT_EQ (rig.engine().keyCursor, 0);
}

TEST (PlayModes, TangentPlaysTheNextSyllableAtTheKeyAndHoldsIt)
{
    Rig rig;
    rig.phrase (PhraseBuilder().word().rest().word().get()); // syllable, rest, syllable
    rig.set ("play", tangent);
    rig.hostPlays (0.0);
    rig.runFor (4096);
    EXPECT_TRUE (rig.take().empty());

    // Each key plays the next sounding slot and moves the cursor past it and any rest skipped: key
    // 60 takes slot 0 (cursor 1), key 62 passes the rest to slot 2 (cursor 3), key 64 wraps to
    // slot 0 (cursor 4). The starts are syllables 0, 1, 0 at 4096 + 10, 20 and 30.
    rig.run (512, { on (10, 60), on (20, 62), on (30, 64) });
    rig.runFor (30000); // no clock in between
    auto t = rig.take();
    EXPECT_EQ (syllables (t), (std::vector<int> { 0, 1, 0 }));
    EXPECT_EQ (times (t), (std::vector<int64_t> { 4106, 4116, 4126 }));
    for (size_t i = 0; i < t.size(); ++i)
    {
        // The pitch is the key number as a float (60, 62, 64); the negative duration goes with the
        // syllable being held until the keys let go, as the release checks below show.
        EXPECT_EQ (t[i].pitch, 60.0f + 2.0f * static_cast<float> (i));
        EXPECT_LT (t[i].durationSeconds, 0.0f);
        EXPECT_EQ (t[i].seed, 0);
        EXPECT_EQ (t[i].offsetSemitones, 0.0f);
    }

    // Letting go of some keys holds the syllable; the last key releases it.
    rig.run (512, { off (0, 64), off (1, 60) });
    EXPECT_EQ (rig.engine().voiceCalls.releaseTotal, 0);
    rig.run (512, { off (0, 62) });
    EXPECT_EQ (rig.engine().voiceCalls.releaseTotal, 1);

    // The cursor survives a new phrase.
    rig.phrase (PhraseBuilder().words (3).get());
    rig.run (512, { on (0, 65) });
    // The cursor is not reset by a phrase change; it indexes the new pattern modulo its length,
    // leaving 5 after this key.
    EXPECT_EQ (rig.engine().keyCursor, 5);
    EXPECT_EQ (syllables (rig.take()), (std::vector<int> { 1 })); // cursor 4 in 3 slots
}

TEST (PlayModes, TangentWithRestsOnlyPlaysNothing)
{
    Rig rig;
    rig.phrase (PhraseBuilder().rest (3).get());
    rig.set ("play", tangent);
    // With only rests, each key walks all three slots and finds nothing to sing, so two keys add 2
    // × 3 = 6 to the cursor and start nothing.
    rig.run (512, { on (0, 60), on (1, 61) });
    EXPECT_TRUE (rig.take().empty());
    EXPECT_EQ (rig.engine().keyCursor, 6);
}

TEST (PlayModes, SeventeenthKey)
{
    // Keys 40 to 55 fill the held list, whose capacity these cases show to be 16.
    std::vector<Midi> sixteen;
    for (int k = 0; k < 16; ++k)
        sixteen.push_back (on (k, 40 + k));

    {
        Rig rig;
        rig.phrase (PhraseBuilder().words (4).get());
        rig.set ("play", tangent);
        rig.run (512, sixteen);
        EXPECT_EQ (rig.take().size(), 16u);
        // The seventeenth key still sounds, at pitch 90 with the cursor at 16, slot 0 of four. It
        // is not stored: heldCount stays 16, the newest held key is still 55, and its note-off
        // releases nothing.
        rig.run (512, { on (7, 90) });
        const auto t = rig.take();
        ASSERT_EQ (t.size(), 1u);
        EXPECT_EQ (t[0].pitch, 90.0f);
        EXPECT_EQ (t[0].syllable, 0);
        EXPECT_EQ (rig.engine().heldCount, 16);
        EXPECT_EQ (held (rig.engine()).back(), 55);
        rig.run (512, { off (0, 90) });
        EXPECT_EQ (rig.engine().heldCount, 16);
        EXPECT_EQ (rig.engine().voiceCalls.releaseTotal, 0);
    }
    {
        Rig rig;
        rig.phrase (PhraseBuilder().words (4).get());
        rig.set ("play", fras);
        rig.run (512, sixteen);
        rig.runFor (7000);
        rig.take();
        // In fras the extra key still restarts the phrase on its sample although the list is full.
        const int64_t at = rig.now + 7;
        rig.run (512, { on (7, 90) });
        const auto t = rig.take();
        ASSERT_EQ (t.size(), 1u);
        EXPECT_EQ (t[0].sampleTime, at);
        EXPECT_EQ (t[0].syllable, 0);
        EXPECT_EQ (rig.engine().heldCount, 16);
    }
}

TEST (PlayModes, TaktWithHostPlayingKeepsSingingAfterTheLastKey)
{
    Rig rig;
    rig.phrase (PhraseBuilder().words (4).get());
    // The host drives the clock, so letting go of the only key clears running without a release,
    // and the steps at 12000 and 18000 still sound in the next 12000 samples.
    rig.hostPlays (0.0);
    rig.run (512, { on (0, 60) });
    rig.runFor (6000);
    rig.run (512, { off (0, 60) });
    EXPECT_FALSE (rig.engine().running);
    EXPECT_EQ (rig.engine().voiceCalls.releaseTotal, 0);
    rig.take();
    rig.runFor (12000);
    EXPECT_EQ (rig.take().size(), 2u);
}

TEST (PlayModes, HeldKeysKeepTheirOrder)
{
    Rig rig;
    rig.phrase (PhraseBuilder().words (4).get());
    // A note-off removes its key and the later keys close up behind the earlier ones.
    rig.run (512, { on (0, 60), on (1, 64), on (2, 67), off (3, 64) });
    EXPECT_EQ (held (rig.engine()), (std::vector<int> { 60, 67 }));
    rig.run (512, { on (0, 60) }); // again, no note-off between: moves to the newest place
    EXPECT_EQ (held (rig.engine()), (std::vector<int> { 67, 60 }));
    rig.run (512, { off (0, 50) }); // not held: nothing
    EXPECT_EQ (held (rig.engine()), (std::vector<int> { 67, 60 }));
    EXPECT_TRUE (rig.engine().running);
    // Velocity 0 is a note-off; channels do not matter.
    rig.run (512, { { 0, juce::MidiMessage::noteOn (9, 67, static_cast<juce::uint8> (0)) }, off (1, 60, 16) });
    EXPECT_EQ (rig.engine().heldCount, 0);
    EXPECT_FALSE (rig.engine().running);
}

TEST (PlayModes, AllNotesOffAndAllSoundOffSilenceOnAnyChannel)
{
    // Controllers 123 and 120 are the all-notes-off and all-sound-off messages, each tried on
    // channels 1 and 16.
    for (const int controller : { 123, 120 })
        for (const int channel : { 1, 16 })
        {
            Rig rig;
            rig.phrase (PhraseBuilder().words (4).get());
            rig.run (512, { on (0, 60), on (1, 62) });
            // From keys at sample 0, 6512 samples give starts of syllables 0 and 1, so 1 is the
            // shown syllable when the controller arrives.
            rig.runFor (6000);
            const int64_t silences = rig.engine().voiceCalls.silenceTotal;
            rig.run (512, { cc (0, controller, channel) });
            EXPECT_EQ (rig.engine().heldCount, 0);
            EXPECT_FALSE (rig.engine().running);
            EXPECT_EQ (rig.engine().voiceCalls.silenceTotal, silences + 1);
            EXPECT_EQ (rig.engine().currentSyllable.load(), 1); // the last syllable stays shown
            rig.take();
            rig.runFor (20000);
            EXPECT_TRUE (rig.take().empty()) << controller;
        }
}

TEST (PlayModes, OtherMessagesChangeNothingAndCanBeForwarded)
{
    Rig rig;
    rig.phrase (PhraseBuilder().words (4).get());
    // Pitch wheel, controller 1, program change, aftertouch and clock leave held keys, run state
    // and starts untouched.
    rig.run (512, { { 0, juce::MidiMessage::pitchWheel (1, 9000) }, cc (1, 1), { 2, juce::MidiMessage::programChange (1, 5) },
                    { 3, juce::MidiMessage::aftertouchChange (1, 60, 20) }, { 4, juce::MidiMessage::midiClock() } });
    EXPECT_EQ (rig.engine().heldCount, 0);
    EXPECT_FALSE (rig.engine().running);
    EXPECT_TRUE (rig.take().empty());

    int forwarded = 0;
    // The callback gets the context pointer back and counts calls through it; of the pitch wheel,
    // note-on and all-notes-off handed to handleMidi, only the pitch wheel is passed on.
    borvinge::MidiForward forward { [] (void* c, const juce::MidiMessage&) { ++*static_cast<int*> (c); }, &forwarded };
    const auto params = borvinge::defaultParams();
    rig.engine().handleMidi (juce::MidiMessage::pitchWheel (1, 100), params, forward);
    rig.engine().handleMidi (juce::MidiMessage::noteOn (1, 60, 0.5f), params, forward);
    rig.engine().handleMidi (juce::MidiMessage::allNotesOff (3), params, forward);
    EXPECT_EQ (forwarded, 1);
}

TEST (PlayModes, ResetRequestStopsTheClockButKeepsItsPosition)
{
    Rig rig;
    rig.phrase (PhraseBuilder().words (4).get());
    rig.run (512, { on (0, 60) });
    rig.runFor (7000);
    const auto& e = rig.engine();
    const int step = e.stepIndex;
    const int group = e.groupIndex;
    const int shown = e.currentSyllable.load();
    const int64_t silences = e.voiceCalls.silenceTotal;

    // The flag is read and cleared by the next processBlock, which silences voices once and fills
    // every held place with -1. stepIndex, groupIndex and the shown syllable stay, so the clock
    // position survives.
    rig.proc->resetRequested = true;
    rig.run (512);
    EXPECT_FALSE (e.running);
    EXPECT_EQ (e.heldCount, 0);
    for (int n : e.heldNotes)
        EXPECT_EQ (n, -1);
    EXPECT_EQ (e.voiceCalls.silenceTotal, silences + 1);
    EXPECT_EQ (e.stepIndex, step);
    EXPECT_EQ (e.groupIndex, group);
    EXPECT_EQ (e.currentSyllable.load(), shown);
    EXPECT_FALSE (rig.proc->resetRequested.load());
}

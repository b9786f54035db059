/*
 * Runs the processor's audio callback on a worker thread while the test thread keeps changing
 * text, presets, saved state, programs, undo history and parameters. Afterwards it checks that the
 * audio loop completed enough blocks and that every sample it produced was finite.
 */
#include "OfflineHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The message thread and the audio thread meet only through atomics, the parameters' raw values
// and the phrase spin lock. Drive both sides at once; under ThreadSanitizer this reports any race.
TEST (Concurrency, MessageThreadWorkWhileAudioRuns)
{
    BorvingeProcessor processor;
    constexpr double rate = 48000.0;
    constexpr int block = 128;
    processor.setRateAndBufferSizeDetails (rate, block);
    processor.prepareToPlay (rate, block);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::atomic<int> badSamples { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        midi.ensureSize (256);
        int n = 0;
        // The loop runs until stop is set and at least 50 blocks have been processed. This keeps
        // the block-count check at the end valid even if the message-side rounds finish first.
        while (! stop.load() || n < 50)
        {
            buffer.clear();
            // Every 40 blocks a note starts, cycling through pitches 48, 52 and 56. Thirty blocks
            // later all notes are released, so voices start and stop while the message side is
            // changing things.
            if (n % 40 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + n % 12, (juce::uint8) 100), 0);
            if (n % 40 == 30)
                midi.addEvent (juce::MidiMessage::allNotesOff (1), 3);
            processor.processBlock (buffer, midi);
            // Cleared after each block so that each event is sent only once.
            midi.clear();
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < block; ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        badSamples.fetch_add (1);
            blocks.store (++n);
        }
    });

    const juce::String texts[] = { "hej hopp", "one two three", juce::String::fromUTF8 ("åtta öl!"), {} };
    for (int round = 0; round < 60; ++round)
    {
        // Cycles through four texts, one non-ASCII and one empty, while the second argument flips
        // every round.
        processor.setText (texts[round % 4], round % 2 == 0);
        processor.loadPreset ((round * 13) % processor.getNumPrograms());
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        if (round % 5 == 0)
            processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        processor.setCurrentProgram (round % processor.getNumPrograms());
        juce::ignoreUnused (processor.getProgramName (round), processor.getCurrentProgram());
        if (round % 7 == 0)
            processor.undo();
        borvinge::testkit::setParam (processor, "lang", round % 3 == 0 ? 1.0f : 0.0f);
        borvinge::testkit::setParam (processor, "vol", -6.0f + round % 5);
    }
    stop = true;
    audio.join();

    EXPECT_GE (blocks.load(), 50);
    EXPECT_EQ (badSamples.load(), 0);
}

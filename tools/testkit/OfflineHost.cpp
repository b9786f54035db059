/*
 * Drives a BorvingeProcessor offline as a host would. render sets a local FakePlayHead from the
 * options, optionally prepares the processor, then feeds it stereo blocks of looped input or
 * silence along with the MIDI notes due in each block. It times every processBlock call and
 * gathers CPU load, peak and a count of non-finite samples, then detaches the play head before
 * returning.
 */
#include "OfflineHost.h"

#include "engine/Dsp.h"

#include <chrono>
#include <cmath>

namespace borvinge::testkit
{
juce::Optional<juce::AudioPlayHead::PositionInfo> FakePlayHead::getPosition() const
{
    // With no host present the processor gets an empty position, as from a host that reports
    // nothing.
    if (! present)
        return {};
    PositionInfo info;
    info.setBpm (bpm);
    info.setPpqPosition (ppq);
    info.setIsPlaying (playing);
    return info;
}

void setParam (BorvingeProcessor& processor, const char* id, float plainValue)
{
    // Unknown ids are ignored; the plain value is mapped to 0..1 and sent as a host change.
    if (auto* p = processor.apvts.getParameter (id))
        p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
}

RenderStats render (BorvingeProcessor& processor, const RenderOptions& options, juce::AudioBuffer<float>* capture)
{
    using Clock = std::chrono::steady_clock;

    FakePlayHead playHead;
    playHead.present = options.hostPresent;
    playHead.playing = options.hostPlaying;
    playHead.bpm = options.hostBpm;
    playHead.ppq = options.hostStartBeat;
    processor.setPlayHead (&playHead);

    if (options.prepare)
    {
        processor.setRateAndBufferSizeDetails (options.sampleRate, options.preparedBlockSize);
        processor.prepareToPlay (options.sampleRate, options.preparedBlockSize);
    }

    const auto total = static_cast<int64_t> (std::llround (options.seconds * options.sampleRate));
    // Random blocks range from 1 to twice the prepared size, 1..1024 for 512.
    const int maxBlock = juce::jmax (1, options.randomBlocks ? 2 * options.preparedBlockSize : options.blockSize);
    juce::AudioBuffer<float> buffer (2, maxBlock);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    if (capture != nullptr)
        capture->setSize (2, static_cast<int> (total), false, true, false);

    RenderStats stats;
    // A zero state would stay zero under xorshift, so seed 0 is replaced by 1.
    uint32_t rng = options.seed == 0 ? 1u : options.seed;
    size_t nextNote = 0;
    int64_t position = 0;

    while (position < total)
    {
        int n = options.blockSize;
        if (options.randomBlocks)
        {
            n = 1 + static_cast<int> (xorshiftNext (rng) % static_cast<uint32_t> (maxBlock));
        }
        n = static_cast<int> (juce::jmin<int64_t> (n, total - position));
        // Shrinking within the maxBlock allocation avoids reallocating for each block.
        buffer.setSize (2, n, false, false, true);

        for (int ch = 0; ch < 2; ++ch)
        {
            if (options.input != nullptr && options.input->getNumSamples() > 0)
            {
                const auto& in = *options.input;
                // Mono input feeds both channels, and input shorter than the render loops from its
                // start.
                const int srcCh = juce::jmin (ch, in.getNumChannels() - 1);
                for (int i = 0; i < n; ++i)
                    buffer.setSample (ch, i, in.getSample (srcCh, static_cast<int> ((position + i) % in.getNumSamples())));
            }
            else
            {
                buffer.clear (ch, 0, n);
            }
        }

        midi.clear();
        // Needs options.notes sorted by time; an event due before this block is sent at offset 0.
        while (nextNote < options.notes.size())
        {
            const auto& e = options.notes[nextNote];
            const auto at = static_cast<int64_t> (std::floor (e.timeSeconds * options.sampleRate));
            if (at >= position + n)
                break;
            const int offset = static_cast<int> (juce::jmax<int64_t> (0, at - position));
            midi.addEvent (e.on ? juce::MidiMessage::noteOn (1, e.note, (juce::uint8) 100)
                                : juce::MidiMessage::noteOff (1, e.note),
                           offset);
            ++nextNote;
        }

        const auto start = Clock::now();
        processor.processBlock (buffer, midi);
        const double elapsed = std::chrono::duration<double> (Clock::now() - start).count();

        stats.cpuSeconds += elapsed;
        // Work time over play time: 512 samples at 48 kHz play for 10.67 ms, so 5.3 ms of work
        // gives 0.5; above 1, a block took longer than real time.
        stats.worstBlockFraction = juce::jmax (stats.worstBlockFraction, elapsed / (n / options.sampleRate));
        for (int ch = 0; ch < 2; ++ch)
        {
            const float* d = buffer.getReadPointer (ch);
            for (int i = 0; i < n; ++i)
            {
                if (! std::isfinite (d[i]))
                    ++stats.nonFinite;
                else
                    stats.peak = juce::jmax (stats.peak, std::abs (d[i]));
            }
            if (capture != nullptr)
                capture->copyFrom (ch, static_cast<int> (position), buffer, ch, 0, n);
        }

        position += n;
        // Advances by seconds times beats per second: 480 samples at 48 kHz and 120 BPM add 0.02
        // beats.
        if (playHead.present && playHead.playing)
            playHead.ppq += n / options.sampleRate * playHead.bpm / 60.0;
    }

    stats.samples = position;
    stats.audioSeconds = position / options.sampleRate;
    // The play head is a local, so the processor must not keep its pointer past return.
    processor.setPlayHead (nullptr);
    return stats;
}
} // namespace borvinge::testkit

#pragma once

// Helpers for the whole-processor tests: a processor at its parameter defaults with the room and
// width off, rendering through the offline host, and measurements on the rendered audio.

#include "OfflineHost.h"
#include "SyntheticVoice.h"

#include "processor/PluginProcessor.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace integration
{
using borvinge::testkit::NoteEvent;
using borvinge::testkit::RenderOptions;

constexpr double kRate = 48000.0;

// A processor with every parameter at its default (not preset 0's values), the room and the
// stereo width off so the voice is measured clean, and the given text.
inline std::unique_ptr<BorvingeProcessor> makeProcessor (const char* utf8Text = "a")
{
    auto p = std::make_unique<BorvingeProcessor>();
    for (auto* parameter : p->getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
    borvinge::testkit::setParam (*p, "rummix", 0.0f);
    borvinge::testkit::setParam (*p, "width", 0.0f);
    p->setText (juce::String::fromUTF8 (utf8Text), false);
    return p;
}

inline void set (BorvingeProcessor& p, std::initializer_list<std::pair<const char*, float>> values)
{
    for (const auto& [id, value] : values)
        borvinge::testkit::setParam (p, id, value);
}

// A note event that the offline host places on exactly this sample.
inline NoteEvent noteAt (int64_t sample, int note, bool on)
{
    return { (static_cast<double> (sample) + 0.5) / kRate, note, on };
}

inline juce::AudioBuffer<float> renderAudio (BorvingeProcessor& p, RenderOptions o)
{
    juce::AudioBuffer<float> out;
    borvinge::testkit::render (p, o, &out);
    return out;
}

struct TimedMidi
{
    int64_t sample;
    juce::MidiMessage message;
};

// Plays the processor without a host transport in blocks of 512, with any MIDI message at its
// sample; `beforeBlock` runs on the calling thread before each block (a message-thread action).
inline juce::AudioBuffer<float> renderMidi (BorvingeProcessor& p, double seconds, const std::vector<TimedMidi>& events,
                                            const std::function<void (int64_t)>& beforeBlock = {})
{
    constexpr int kBlock = 512;
    const auto total = static_cast<int> (seconds * kRate);
    p.setPlayHead (nullptr);
    p.setRateAndBufferSizeDetails (kRate, kBlock);
    p.prepareToPlay (kRate, kBlock);

    juce::AudioBuffer<float> out (2, total);
    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer midi;
    for (int start = 0; start < total; start += kBlock)
    {
        const int n = juce::jmin (kBlock, total - start);
        if (beforeBlock)
            beforeBlock (start);
        buffer.setSize (2, n, false, false, true);
        buffer.clear();
        midi.clear();
        for (const auto& e : events)
            if (e.sample >= start && e.sample < start + n)
                midi.addEvent (e.message, static_cast<int> (e.sample - start));
        p.processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            out.copyFrom (ch, start, buffer, ch, 0, n);
    }
    return out;
}

// The fundamental of x[0..n) in Hz by the normalised difference function (threshold 0.1, then the
// local minimum, refined by a parabola); 0 when no period between minHz and maxHz is found.
inline double fundamentalHz (const float* x, int n, double rate, double minHz, double maxHz)
{
    const int minLag = juce::jmax (2, static_cast<int> (rate / maxHz));
    const int maxLag = static_cast<int> (rate / minHz) + 2;
    const int window = n - maxLag - 1;
    if (window < maxLag)
        return 0.0;

    std::vector<double> d (static_cast<size_t> (maxLag + 2), 0.0);
    for (int lag = 1; lag <= maxLag + 1; ++lag)
    {
        double sum = 0.0;
        for (int j = 0; j < window; ++j)
        {
            const double diff = static_cast<double> (x[j]) - x[j + lag];
            sum += diff * diff;
        }
        d[static_cast<size_t> (lag)] = sum;
    }
    std::vector<double> c (d.size(), 1.0);
    double running = 0.0;
    for (int lag = 1; lag <= maxLag + 1; ++lag)
    {
        running += d[static_cast<size_t> (lag)];
        c[static_cast<size_t> (lag)] = running > 0.0 ? d[static_cast<size_t> (lag)] * lag / running : 1.0;
    }

    int lag = minLag;
    while (lag <= maxLag && c[static_cast<size_t> (lag)] >= 0.1)
        ++lag;
    if (lag > maxLag)
        return 0.0;
    while (lag < maxLag && c[static_cast<size_t> (lag + 1)] < c[static_cast<size_t> (lag)])
        ++lag;

    const double a = c[static_cast<size_t> (lag - 1)], b = c[static_cast<size_t> (lag)], e = c[static_cast<size_t> (lag + 1)];
    const double denominator = a - 2.0 * b + e;
    const double shift = denominator > 0.0 ? 0.5 * (a - e) / denominator : 0.0;
    return rate / (lag + shift);
}

inline double centsBetween (double hz, double referenceHz) { return 1200.0 * std::log2 (hz / referenceHz); }
inline double midiHz (double note) { return 440.0 * std::pow (2.0, (note - 69.0) / 12.0); }

// Root mean square of both channels over [from, from + length).
inline double rms (const juce::AudioBuffer<float>& b, int from, int length)
{
    double sum = 0.0;
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = from; i < from + length; ++i)
            sum += static_cast<double> (b.getSample (ch, i)) * b.getSample (ch, i);
    return std::sqrt (sum / (b.getNumChannels() * juce::jmax (1, length)));
}

// Largest magnitude of both channels over [from, to).
inline float peak (const juce::AudioBuffer<float>& b, int from, int to)
{
    float p = 0.0f;
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = from; i < to; ++i)
            p = juce::jmax (p, std::abs (b.getSample (ch, i)));
    return p;
}

// First sample at which either channel is above `threshold`; -1 when none.
inline int firstAbove (const juce::AudioBuffer<float>& b, float threshold, int from = 0)
{
    for (int i = from; i < b.getNumSamples(); ++i)
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            if (std::abs (b.getSample (ch, i)) > threshold)
                return i;
    return -1;
}

// Last sample at which either channel is above `threshold`; -1 when none.
inline int lastAbove (const juce::AudioBuffer<float>& b, float threshold)
{
    for (int i = b.getNumSamples() - 1; i >= 0; --i)
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            if (std::abs (b.getSample (ch, i)) > threshold)
                return i;
    return -1;
}

inline bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumSamples() != b.getNumSamples() || a.getNumChannels() != b.getNumChannels())
        return false;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * static_cast<size_t> (a.getNumSamples())) != 0)
            return false;
    return true;
}
} // namespace integration

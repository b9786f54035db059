/*
 * Builds a voice-like test signal one sample at a time in the left channel: a phase-accumulated
 * ramp with sine vibrato is softened, run through three cascaded two-pole resonators that are
 * redesigned whenever the vowel index changes, then scaled to the requested peak and copied to the
 * right channel.
 */
#include "SyntheticVoice.h"

#include <cmath>

namespace borvinge::testkit
{
namespace
{
struct Vowel
{
    double f1, f2, f3;
};

constexpr Vowel kVowels[] = { { 730.0, 1090.0, 2440.0 }, { 270.0, 2290.0, 3010.0 }, { 300.0, 870.0, 2240.0 },
                              { 530.0, 1840.0, 2480.0 } };
constexpr double kBandwidthsHz[] = { 90.0, 110.0, 170.0 };

// Two-pole resonator with unity gain at 0 Hz, in double precision.
struct TwoPole
{
    double a1 = 0.0, a2 = 0.0, gain = 1.0, y1 = 0.0, y2 = 0.0;

    void design (double freqHz, double bandwidthHz, double sampleRate)
    {
        // Pole radius falls as bandwidth grows, so wider formants ring for a shorter time.
        const double r = std::exp (-juce::MathConstants<double>::pi * bandwidthHz / sampleRate);
        a1 = 2.0 * r * std::cos (juce::MathConstants<double>::twoPi * freqHz / sampleRate);
        a2 = -r * r;
        // At 0 Hz the response is gain / (1 - a1 - a2), so this choice makes it exactly 1.
        gain = 1.0 - a1 - a2;
    }

    double process (double x)
    {
        const double y = gain * x + a1 * y1 + a2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};
} // namespace

juce::AudioBuffer<float> makeSyntheticVoice (const SyntheticVoiceOptions& o)
{
    const int length = juce::jmax (1, static_cast<int> (std::llround (o.seconds * o.sampleRate)));
    juce::AudioBuffer<float> out (2, length);

    TwoPole formants[3];
    double phase = 0.0;
    double vibratoPhase = 0.0;
    // Starting at -1 forces the filters to be designed on the first sample.
    int vowel = -1;
    float peak = 0.0f;
    for (int i = 0; i < length; ++i)
    {
        // With vowelSeconds 0.3 at 48 kHz each vowel lasts 14400 samples, so sample 30000 uses
        // vowel 2.
        const int nowVowel = static_cast<int> (i / (o.vowelSeconds * o.sampleRate)) % 4;
        if (nowVowel != vowel)
        {
            vowel = nowVowel;
            const Vowel& v = kVowels[vowel];
            const double freqs[] = { v.f1, v.f2, v.f3 };
            for (int k = 0; k < 3; ++k)
                formants[k].design (freqs[k], kBandwidthsHz[k], o.sampleRate);
        }

        vibratoPhase += o.vibratoHz / o.sampleRate;
        vibratoPhase -= std::floor (vibratoPhase);
        const double f0 = o.fundamentalHz
                          * std::pow (2.0, o.vibratoSemitones * std::sin (juce::MathConstants<double>::twoPi * vibratoPhase) / 12.0);
        phase += f0 / o.sampleRate;
        // Wrapping keeps phase in [0, 1), so precision holds on long renders.
        phase -= std::floor (phase);

        // A falling ramp with a soft corner: closer to a glottal pulse than a plain sawtooth.
        double x = 1.0 - 2.0 * phase;
        // Flattens the ramp's ends: 1 becomes 0.7, 0.5 becomes 0.4625.
        x = x * (1.0 - 0.3 * x * x);
        for (auto& f : formants)
            x = f.process (x);
        const auto value = static_cast<float> (x);
        out.setSample (0, i, value);
        peak = juce::jmax (peak, std::abs (value));
    }

    // Scaling is skipped for an all-zero signal to avoid dividing by zero.
    if (peak > 0.0f)
        out.applyGain (0, 0, length, o.peak / peak);
    out.copyFrom (1, 0, out, 0, 0, length);
    return out;
}
} // namespace borvinge::testkit

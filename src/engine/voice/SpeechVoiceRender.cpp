#include "engine/voice/SpeechVoice.h"

#include <cmath>

namespace borvinge
{
namespace
{
constexpr float kSilenceLevel = 0.0003f;  // a released voice below this is switched off
constexpr float kVoicingFloor = 0.001f;   // below this the carrier is not rendered at all
constexpr float kFixedFormant4Hz = 3500.0f;
constexpr float kFixedFormant5Hz = 4500.0f;
constexpr float kFixedBandwidth4Hz = 250.0f;
constexpr float kFixedBandwidth5Hz = 300.0f;
constexpr float kToneCornerHz = 1800.0f;

inline void glide (float& value, float target, float k) noexcept { value += (target - value) * k; }
} // namespace

SpeechVoice::ChunkRates SpeechVoice::chunkRates (int n, float sampleRate, bool sonorant) noexcept
{
    const double sr = sampleRate;
    const double tau = sonorant ? 0.02 : 0.007;
    ChunkRates r;
    r.kSlow = static_cast<float> (1.0 - std::exp (-n / (tau * sr)));
    r.kFast = static_cast<float> (1.0 - std::exp (-n / (0.004 * sr)));
    r.levelStep = static_cast<float> (1.0 - std::exp (-n / (0.01 * sr)));
    r.tonePole = static_cast<float> (std::exp (-kTwoPi * kToneCornerHz / sr));
    return r;
}

void SpeechVoice::designFormant (Resonator& r, float freqHz, float bandwidthHz, float sampleRate) noexcept
{
    const double sr = sampleRate;
    double b = bandwidthHz;
    if (! (b >= 20.0))
        b = 20.0; // also catches a value that is not a number
    if (b > 0.3 * sr)
        b = 0.3 * sr;
    double f = freqHz;
    if (! (f >= 60.0))
        f = 60.0;
    // A formant past the limit stays there and fades out on its way to half the rate: its poles
    // move in towards the origin until, from half the rate on, the resonator passes its input
    // unchanged. Held at the limit at full strength it would peak far above its unity gain at
    // 0 Hz, and every formant that reached the limit would stack its peak on the same frequency.
    const double limit = 0.45 * sr;
    const double half = 0.5 * sr;
    double presence = 1.0;
    if (f > limit)
    {
        presence = f < half ? (half - f) / (half - limit) : 0.0;
        f = limit;
    }
    const double radius = std::exp (-kPi * b / sr) * presence;
    const double a1 = 2.0 * radius * std::cos (kTwoPi * f / sr);
    const double a2 = -std::exp (-kTwoPi * b / sr) * (presence * presence);
    r.a1 = static_cast<float> (a1);
    r.a2 = static_cast<float> (a2);
    r.gain = static_cast<float> (1.0 - a1 - a2);
}

float SpeechVoice::fricationQ (float centreHz, float widthHz) noexcept
{
    const float q = centreHz / (widthHz > 100.0f ? widthHz : 100.0f);
    return q > 0.6f ? q : 0.6f;
}

void SpeechVoice::render (float* outL, float* outR, int numSamples, const float* freqsL, const float* freqsR,
                          const float* amps, int numVoices, const VoiceSettings& settings, bool sustain,
                          bool mono) noexcept
{
    if (outL == nullptr)
        return;
    if (outR == nullptr)
        mono = true;
    int done = 0;
    while (done < numSamples)
    {
        const int n = numSamples - done < kMaxChunk ? numSamples - done : kMaxChunk;
        renderChunk (outL + done, mono ? nullptr : outR + done, n, freqsL, freqsR, amps, numVoices, settings,
                     sustain, mono);
        done += n;
    }
}

void SpeechVoice::renderChunk (float* outL, float* outR, int n, const float* freqsL, const float* freqsR,
                               const float* amps, int numVoices, const VoiceSettings& settings, bool sustain,
                               bool mono) noexcept
{
    if (! active)
        return;

    // Segment advance, once per chunk: a segment ends at the first chunk that starts with its
    // time used up.
    if (segmentIndex < segmentCount)
    {
        const Segment& s = segments[segmentIndex < 0 ? 0 : segmentIndex];
        const bool waits = (s.holdHere != 0 && ! released) || (sustain && s.vowel != 0);
        if (! waits)
        {
            segmentTime += static_cast<float> (n);
            if (segmentTime >= s.duration)
            {
                segmentTime = 0.0f;
                ++segmentIndex;
                applySegment();
            }
        }
    }
    else if (! sustain)
    {
        targetLevel = 0.0f;
    }

    const ChunkRates rates = chunkRates (n, sampleRate, sonorant);
    glide (current.f1, target.f1, rates.kSlow);
    glide (current.f2, target.f2, rates.kSlow);
    glide (current.f3, target.f3, rates.kSlow);
    glide (current.b1, target.b1, rates.kSlow);
    glide (current.b2, target.b2, rates.kSlow);
    glide (current.b3, target.b3, rates.kSlow);
    glide (current.noiseCentre, target.noiseCentre, rates.kSlow);
    glide (current.noiseWidth, target.noiseWidth, rates.kSlow);
    glide (current.voicing, target.voicing, rates.kFast);
    glide (current.noise, target.noise, rates.kFast);
    glide (current.aspiration, target.aspiration, rates.kFast);

    level += (targetLevel - level) * rates.levelStep;
    if (targetLevel <= 0.0f && level < kSilenceLevel)
    {
        active = false;
        level = 0.0f;
        return;
    }

    // Filter designs from the smoothed values; the right channel's formants sit a little higher.
    const float ratio = settings.formantRatio;
    const float sharp = settings.sharpFactor;
    const float freqs[kNumResonators] = { current.f1, current.f2, current.f3, kFixedFormant4Hz, kFixedFormant5Hz };
    const float widths[kNumResonators] = { current.b1 * sharp, current.b2 * sharp, current.b3 * sharp,
                                           kFixedBandwidth4Hz * sharp, kFixedBandwidth5Hz * sharp };
    const int channels = mono ? 1 : 2;
    for (int c = 0; c < channels; ++c)
    {
        const float shift = c == 0 ? ratio : ratio * (1.0f + 0.03f * settings.width);
        for (int k = 0; k < kNumResonators; ++k)
            designFormant (resonators[c][k], freqs[k] * shift, widths[k], sampleRate);
    }
    float rootRatio = std::sqrt (ratio > 0.0f ? ratio : 0.0f);
    rootRatio = ! (rootRatio >= 0.7f) ? 0.7f : (rootRatio > 1.4f ? 1.4f : rootRatio);
    const double fricationHz = static_cast<double> (current.noiseCentre) * rootRatio;
    const double q = fricationQ (current.noiseCentre, current.noiseWidth);
    for (int c = 0; c < channels; ++c)
        noiseFilters[c].design (fricationHz, q, sampleRate);

    // Breath moves energy from the carrier to formant-shaped noise; bright crossfades from the
    // low-passed part alone to an emphasised top.
    const float breath = settings.breath;
    const float carrierGain = current.voicing * (1.0f - 0.6f * breath);
    const float breathGain = current.voicing * breath * 1.1f + current.aspiration;
    const float fricationGain = current.noise * 0.9f * (1.0f - 0.45f * breath);
    const float p = rates.tonePole;
    const float m = 0.35f + 1.6f * settings.bright;
    const bool voiced = current.voicing > kVoicingFloor;

    for (int c = 0; c < channels; ++c)
    {
        float carrier[kMaxChunk] = {};
        if (voiced)
            carriers[c].render (settings.source, c == 0 ? freqsL : freqsR, amps, numVoices,
                                c == 0 ? -settings.spread : settings.spread, carrier, n, sampleRate);

        float w[kMaxChunk];
        const float wGain = noiseGain;
        for (int i = 0; i < n; ++i)
            w[i] = whiteNoise (noiseState) * wGain;

        Resonator* res = resonators[c];
        BandPass& band = noiseFilters[c];
        float tone = toneState[c];
        float* out = c == 0 ? outL : outR;
        for (int i = 0; i < n; ++i)
        {
            float y = carrier[i] * carrierGain + w[i] * breathGain;
            for (int k = 0; k < kNumResonators; ++k)
                y = res[k].process (y);
            const float f = band.process (w[i]) * fricationGain;
            const float s = 0.16f * y + f;
            tone = s + (tone - s) * p;
            out[i] += (tone + (s - tone) * m) * level;
        }
        toneState[c] = tone;
    }
}
} // namespace borvinge

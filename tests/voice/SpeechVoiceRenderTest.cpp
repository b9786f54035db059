/*
 * Tests SpeechVoice rendering end to end. A syllable of phoneme rows is started with a duration in
 * seconds, or -1 to hold it, and is then rendered in chunks against a chord of left and right
 * frequencies and amplitudes per voice. The checks cover the per-chunk smoothing rates, the
 * formant and frication filter limits, vowel spectra and pitch, and segment and envelope timing
 * under release and sustain. They also cover the order of noise draws, mono output, long calls
 * matching chunked ones, and what prepare resets.
 */
#include "engine/Dsp.h"
#include "engine/voice/SpeechVoice.h"
#include "SignalMeasure.h"
#include "VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

using namespace borvinge;
using namespace voicetest;

namespace
{
constexpr float kRate = 48000.0f;
// These are rows of the phoneme table. By the kind ranges the phoneme tests check, kA and kI are
// vowels, kM is a nasal, kS a voiceless fricative and kT a voiceless stop.
constexpr int kA = 10, kI = 1, kS = 28, kM = 19, kT = 38;

// The default chord is one voice at 100 Hz on both channels at full amplitude, with the other
// three slots zero.
struct Chord
{
    float freqsL[4] = { 100.0f, 0, 0, 0 };
    float freqsR[4] = { 100.0f, 0, 0, 0 };
    float amps[4] = { 1.0f, 0, 0, 0 };
    int count = 1;
};

// Source 0, formant ratio 1, talk tempo 1, and breath, brightness, width and spread at zero, so
// each test changes only what it measures.
VoiceSettings plainSettings()
{
    VoiceSettings s;
    s.source = 0;
    s.formantRatio = 1.0f;
    s.sharpFactor = 1.2f;
    s.breath = 0.0f;
    s.bright = 0.0f;
    s.talkTempo = 1.0f;
    s.width = 0.0f;
    s.spread = 0.0f;
    return s;
}

std::unique_ptr<SpeechVoice> makeVoice()
{
    auto v = std::make_unique<SpeechVoice>();
    v->prepare (kRate);
    return v;
}

// Renders in 32-sample chunks; returns left and right.
std::pair<std::vector<float>, std::vector<float>> renderVoice (SpeechVoice& v, int numSamples,
                                                               const VoiceSettings& s, const Chord& chord = {},
                                                               bool sustain = false, bool mono = false)
{
    std::vector<float> l (static_cast<size_t> (numSamples), 0.0f), r (static_cast<size_t> (numSamples), 0.0f);
    for (int pos = 0; pos < numSamples; pos += 32)
    {
        const int n = std::min (32, numSamples - pos);
        v.render (l.data() + pos, r.data() + pos, n, chord.freqsL, chord.freqsR, chord.amps, chord.count, s,
                  sustain, mono);
    }
    return { l, r };
}

// Strongest harmonic of a 100 Hz voice below maxHz.
double strongestHarmonic (const std::vector<float>& x, double maxHz)
{
    double bestHz = 0.0, best = -1.0;
    // Only multiples of 100 Hz are tried, which fits the default 100 Hz chord. maxHz limits which
    // harmonics compete.
    for (double f = 100.0; f < maxHz; f += 100.0)
    {
        const double a = amplitudeAt (x, f, kRate);
        if (a > best)
        {
            best = a;
            bestHz = f;
        }
    }
    return bestHz;
}
} // namespace

TEST (SpeechVoiceRender, ChunkRatesAtFortyEightKilohertz)
{
    // Rates are per 32-sample chunk at 48 kHz. A sonorant gets a smaller slow coefficient (0.0328)
    // than other phonemes (0.0908), so its formants glide more slowly.
    const auto sonorant = SpeechVoice::chunkRates (32, kRate, true);
    const auto other = SpeechVoice::chunkRates (32, kRate, false);
    EXPECT_NEAR (sonorant.kSlow, 0.0328f, 0.00005f);
    EXPECT_NEAR (other.kSlow, 0.0908f, 0.00005f);
    EXPECT_NEAR (sonorant.kFast, 0.1535f, 0.00005f);
    EXPECT_NEAR (sonorant.levelStep, 0.0645f, 0.00005f);
    EXPECT_NEAR (sonorant.tonePole, 0.7901f, 0.00005f);
}

// One chunk after a syllable start on a silent voice: the envelope and the source levels take
// one step of their smoothing.
TEST (SpeechVoiceRender, FirstChunkStepsTheEnvelopeAndTheTargets)
{
    auto v = makeVoice();
    v->startSyllable (makeSyllable ({ kA }), 0.5f, plainSettings(), false);
    EXPECT_FLOAT_EQ (v->current.voicing, 0.0f) << "a silent voice starts from the last targets";
    const auto rates = SpeechVoice::chunkRates (32, kRate, true);
    renderVoice (*v, 32, plainSettings());
    // After one chunk from silence, each follower has moved by exactly one coefficient. The level
    // rises from 0 by levelStep and voicing from 0 by kFast. F1 moves from prepare's 500 Hz toward
    // 760 Hz by kSlow, to about 508.5 Hz.
    EXPECT_NEAR (v->level, rates.levelStep, 1e-6f);
    EXPECT_NEAR (v->current.voicing, rates.kFast, 1e-6f);
    EXPECT_NEAR (v->current.f1, 500.0f + (760.0f - 500.0f) * rates.kSlow, 1e-3f);
}

TEST (SpeechVoiceRender, FormantAndBandwidthClamps)
{
    auto coefficients = [] (float f, float b) {
        Resonator r;
        SpeechVoice::designFormant (r, f, b, kRate);
        return r;
    };
    auto same = [] (const Resonator& a, const Resonator& b) {
        return a.a1 == b.a1 && a.a2 == b.a2 && a.gain == b.gain;
    };
    // Formant frequencies below 60 Hz are raised to 60, so 30 Hz designs the same filter.
    EXPECT_TRUE (same (coefficients (30.0f, 100.0f), coefficients (60.0f, 100.0f)));
    // Past 0.45 x rate a formant stays there and fades out; from half the rate on it passes its
    // input unchanged.
    const Resonator fading = coefficients (22800.0f, 100.0f), top = coefficients (21600.0f, 100.0f);
    // 22800 Hz lies halfway from 0.45 × rate (21600) to half the rate (24000), so the pole radius
    // halves. a2, the radius squared, scales by 0.25, and a1 by 0.5.
    EXPECT_NEAR (fading.a2, top.a2 * 0.25f, 1e-6f) << "halfway out: poles at half the radius";
    EXPECT_NEAR (fading.a1, top.a1 * 0.5f, 1e-6f) << "at the same angle";
    for (const float f : { 24000.0f, 30000.0f, std::numeric_limits<float>::infinity() })
    {
        const Resonator gone = coefficients (f, 100.0f);
        EXPECT_TRUE (gone.gain == 1.0f && gone.a1 == 0.0f && gone.a2 == 0.0f) << f;
    }
    // Bandwidth is held between 20 Hz and 14400 Hz, so 16 Hz designs as 20 and 20000 Hz as 14400.
    // A NaN frequency and bandwidth fall back to 60 and 20.
    EXPECT_TRUE (same (coefficients (1000.0f, 40.0f * 0.4f), coefficients (1000.0f, 20.0f)));
    EXPECT_TRUE (same (coefficients (1000.0f, 20000.0f), coefficients (1000.0f, 14400.0f)));
    EXPECT_TRUE (same (coefficients (std::nanf (""), std::nanf ("")), coefficients (60.0f, 20.0f)));
    const Resonator r = coefficients (700.0f, 90.0f);
    EXPECT_NEAR (r.gain + r.a1 + r.a2, 1.0f, 1e-6f) << "unity gain at 0 Hz";

    // Frication Q is centre over width, 6500/2600 = 2.5. The width is floored at 100 and the Q at
    // 0.6, so 100/2000 = 0.05 rises to 0.6.
    EXPECT_FLOAT_EQ (SpeechVoice::fricationQ (6500.0f, 2600.0f), 2.5f);
    EXPECT_FLOAT_EQ (SpeechVoice::fricationQ (500.0f, 50.0f), 5.0f) << "a width of 50 reads as 100";
    EXPECT_FLOAT_EQ (SpeechVoice::fricationQ (100.0f, 2000.0f), 0.6f);
}

// The first formant is where the spectrum of a sustained vowel peaks; the formant ratio moves it.
TEST (SpeechVoiceRender, VowelSpectrumPeaksAtItsFirstFormant)
{
    struct Case
    {
        int row;
        float ratio;
        double peakHz;
    };
    // A formant ratio of 1.5 lifts the first formant of kA, so its strongest harmonic moves from
    // about 800 to about 1100 Hz. The search limit scales with the ratio.
    for (const Case c : { Case { kA, 1.0f, 800.0 }, Case { kI, 1.0f, 300.0 }, Case { kA, 1.5f, 1100.0 } })
    {
        SCOPED_TRACE (c.row);
        auto v = makeVoice();
        VoiceSettings s = plainSettings();
        s.formantRatio = c.ratio;
        v->startSyllable (makeSyllable ({ c.row }), -1.0f, s, false); // held
        // The first 0.2 s lets the level and formant glides settle before the 0.4 s that is
        // measured.
        renderVoice (*v, 9600, s); // settle
        const auto [l, r] = renderVoice (*v, 19200, s);
        ASSERT_TRUE (allFinite (l) && allFinite (r));
        EXPECT_NEAR (strongestHarmonic (l, 1500.0 * c.ratio), c.peakHz, 100.0);
        EXPECT_NEAR (cents (pitchByAutocorrelation (l, kRate, 60.0, 400.0), 100.0), 0.0, 2.0);
    }
}

TEST (SpeechVoiceRender, VoicelessFricativeIsBandPassedNoiseWithoutCarrier)
{
    auto v = makeVoice();
    const VoiceSettings s = plainSettings();
    v->startSyllable (makeSyllable ({ kS }), -1.0f, s, false);
    const SourceBank carrierBefore = v->carriers[0];
    const auto [l, r] = renderVoice (*v, 9600, s);
    EXPECT_EQ (0, std::memcmp (v->carriers[0].phases, carrierBefore.phases, sizeof (carrierBefore.phases)))
        << "voicing never rose above 0.001, so the carrier never ran";
    // Noise centred at 6500 Hz: far more energy there than at 500 Hz.
    EXPECT_GT (amplitudeAt (l, 6500.0, kRate), 4.0 * amplitudeAt (l, 500.0, kRate));
    // RMS skips the first 0.1 s, while the sound is still rising.
    EXPECT_GT (rms (l, 4800), 1e-4);
}

TEST (SpeechVoiceRender, ReleasedVoiceFadesToExactSilenceWithinEightyOneMilliseconds)
{
    auto v = makeVoice();
    const VoiceSettings s = plainSettings();
    v->startSyllable (makeSyllable ({ kA }), -1.0f, s, false);
    renderVoice (*v, 19200, s); // level close to 1
    ASSERT_GT (v->level, 0.999f);
    v->stop();
    // 8000 samples, about 167 ms, is roughly twice the expected fade.
    const int tail = 8000;
    const auto [l, r] = renderVoice (*v, tail, s);
    int lastSound = -1;
    for (int i = 0; i < tail; ++i)
        if (l[static_cast<size_t> (i)] != 0.0f || r[static_cast<size_t> (i)] != 0.0f)
            lastSound = i;
    EXPECT_FALSE (v->active);
    EXPECT_EQ (v->level, 0.0f);
    // exp(-t / 10 ms) falls below 0.0003 after 81.1 ms; the test is made once per chunk.
    EXPECT_GT (lastSound, static_cast<int> (0.079 * kRate));
    EXPECT_LT (lastSound, static_cast<int> (0.0811 * kRate) + 32);
    // And it stays out: an inactive voice leaves the buffer as it was.
    std::vector<float> buf (64, 0.25f);
    Chord chord;
    // One buffer serves as both channels, and an inactive voice must add to neither.
    v->render (buf.data(), buf.data(), 32, chord.freqsL, chord.freqsR, chord.amps, 1, s, false, false);
    for (float x : buf)
        EXPECT_EQ (x, 0.25f);
}

TEST (SpeechVoiceRender, TimedSyllableEndsAfterItsSegments)
{
    auto v = makeVoice();
    const VoiceSettings s = plainSettings();
    v->startSyllable (makeSyllable ({ kT, kA }), 0.2f, s, false);
    // With a 0.2 s syllable, all segments are done by 0.19 s plus five chunks. The level target is
    // then 0, but the voice stays active while it fades. 90 ms more covers the roughly 81 ms fade.
    renderVoice (*v, static_cast<int> (0.19 * kRate) + 160, s); // each segment ends on a chunk boundary
    EXPECT_GE (v->segmentIndex, v->segmentCount);
    EXPECT_EQ (v->targetLevel, 0.0f);
    EXPECT_TRUE (v->active) << "still fading";
    renderVoice (*v, static_cast<int> (0.09 * kRate), s);
    EXPECT_FALSE (v->active);
}

TEST (SpeechVoiceRender, HeldSyllableWaitsForItsRelease)
{
    auto v = makeVoice();
    const VoiceSettings s = plainSettings();
    v->startSyllable (makeSyllable ({ kM, kA, kS }), -1.0f, s, false);
    renderVoice (*v, 48000, s);
    // Segment 1 is the vowel after the nasal. A held syllable stays there at full level until
    // release, after which the fricative plays and the voice fades within 0.35 s.
    EXPECT_EQ (v->segmentIndex, 1) << "held on the vowel";
    EXPECT_GT (v->level, 0.99f);
    v->release();
    renderVoice (*v, static_cast<int> (0.35 * kRate), s);
    EXPECT_FALSE (v->active) << "the rest of the syllable played, then the voice faded";
}

TEST (SpeechVoiceRender, SustainHoldsTheFirstVowelUntilTheNextSyllable)
{
    auto v = makeVoice();
    const VoiceSettings s = plainSettings();
    v->startSyllable (makeSyllable ({ kT, kA, kS }), 0.1f, s, false);
    // The sustain flag holds the vowel even though the syllable was timed at 0.1 s. One second
    // later it is still at full level.
    renderVoice (*v, 48000, s, {}, true);
    EXPECT_EQ (v->segmentIndex, 3) << "closure, burst and aspiration played; the vowel holds";
    EXPECT_TRUE (v->active);
    EXPECT_GT (v->level, 0.99f);
}

TEST (SpeechVoiceRender, NoiseIsDrawnLeftThenRight)
{
    auto stereo = makeVoice();
    auto mono = makeVoice();
    const VoiceSettings s = plainSettings();
    stereo->startSyllable (makeSyllable ({ kS }), -1.0f, s, false);
    mono->startSyllable (makeSyllable ({ kS }), -1.0f, s, false);
    const auto [sl, sr] = renderVoice (*stereo, 32, s);
    const auto [ml, mr] = renderVoice (*mono, 32, s, {}, false, true);
    // The left channel is the same whether or not the right is computed.
    EXPECT_EQ (0, std::memcmp (sl.data(), ml.data(), sl.size() * sizeof (float)));
    // Both voices start from noise seed 0xABCDEF. The mono voice draws one value per sample and
    // the stereo voice two, left before right, so its left channel matches the mono voice's.
    uint32_t state = 0xABCDEF;
    for (int i = 0; i < 32; ++i)
        xorshiftNext (state);
    EXPECT_EQ (mono->noiseState, state);
    for (int i = 0; i < 32; ++i)
        xorshiftNext (state);
    EXPECT_EQ (stereo->noiseState, state);
}

TEST (SpeechVoiceRender, MonoLeavesTheRightChannelAlone)
{
    auto v = makeVoice();
    const VoiceSettings s = plainSettings();
    v->startSyllable (makeSyllable ({ kA }), -1.0f, s, false);
    const SourceBank rightBefore = v->carriers[1];
    std::vector<float> l (320, 0.0f), r (320, 0.5f);
    Chord chord;
    for (int pos = 0; pos < 320; pos += 32)
        v->render (l.data() + pos, r.data() + pos, 32, chord.freqsL, chord.freqsR, chord.amps, 1, s, false, true);
    for (float x : r)
        EXPECT_EQ (x, 0.5f);
    // With mono set, the right buffer keeps its 0.5 fill and the right carrier bank never
    // advances.
    EXPECT_EQ (0, std::memcmp (v->carriers[1].phases, rightBefore.phases, sizeof (rightBefore.phases)));
    EXPECT_GT (rms (l), 0.0);
}

TEST (SpeechVoiceRender, LongCallsAreTakenAsChunks)
{
    auto a = makeVoice();
    auto b = makeVoice();
    const VoiceSettings s = plainSettings();
    a->startSyllable (makeSyllable ({ kM, kA }), 0.3f, s, false);
    b->startSyllable (makeSyllable ({ kM, kA }), 0.3f, s, false);
    const auto [al, ar] = renderVoice (*a, 4800, s);
    std::vector<float> bl (4800, 0.0f), br (4800, 0.0f);
    Chord chord;
    // One 4800-sample call must be bit-identical to 150 calls of 32, so render splits long calls
    // into the same chunks.
    b->render (bl.data(), br.data(), 4800, chord.freqsL, chord.freqsR, chord.amps, 1, s, false, false);
    EXPECT_EQ (0, std::memcmp (al.data(), bl.data(), al.size() * sizeof (float)));
}

TEST (SpeechVoiceRender, ExtremeSettingsStayFinite)
{
    VoiceSettings s = plainSettings();
    s.formantRatio = 1000.0f;
    s.sharpFactor = 0.0f;
    s.breath = 1.0f;
    s.bright = 1.0f;
    s.width = 1.0f;
    s.spread = 50.0f;
    // Covers sources 0 to 5, a 90 kHz voice far above the rate, a formant ratio of 1000, zero
    // sharpness and full breath, brightness, width and spread. Only finiteness is checked.
    for (int source = 0; source < 6; ++source)
    {
        s.source = source;
        auto v = makeVoice();
        v->startSyllable (makeSyllable ({ kT, kA, kS, kM }), 0.3f, s, false);
        Chord chord;
        chord.freqsL[0] = chord.freqsR[0] = 90000.0f;
        chord.count = 4;
        for (int k = 1; k < 4; ++k)
        {
            chord.freqsL[k] = chord.freqsR[k] = 50.0f * k;
            chord.amps[k] = 0.5f;
        }
        const auto [l, r] = renderVoice (*v, 24000, s, chord);
        EXPECT_TRUE (allFinite (l) && allFinite (r)) << source;
    }
}

TEST (SpeechVoiceRender, PrepareMakesTheVoiceSilentAndIdle)
{
    SpeechVoice v;
    v.startSyllable (makeSyllable ({ kA }), 0.3f, plainSettings(), false);
    renderVoice (v, 960, plainSettings());
    // prepare at a new rate puts every state back to its start: silence, no segments, default
    // formants, fixed noise seeds and cleared filter and tone states.
    v.prepare (44100.0f);
    EXPECT_EQ (v.sampleRate, 44100.0f);
    EXPECT_FALSE (v.active);
    EXPECT_EQ (v.level, 0.0f);
    EXPECT_EQ (v.segmentCount, 0);
    EXPECT_EQ (v.current.f1, 500.0f);
    EXPECT_EQ (v.target.noiseCentre, 3000.0f);
    EXPECT_EQ (v.noiseState, 0xABCDEFu);
    EXPECT_EQ (v.carriers[0].noiseState, 0x1234567u);
    EXPECT_EQ (v.carriers[1].noiseState, 0x7654321u);
    // carriers[1] is reset with start 0.37, so voice 1, oscillator 2 sits at 0.37 + 0.23 + 0.548 -
    // 1 = 0.148.
    EXPECT_NEAR (v.carriers[1].phases[1][2], 0.37 + 0.23 + 0.548 - 1.0, 1e-6);
    EXPECT_EQ (v.resonators[1][4].y1, 0.0f);
    EXPECT_EQ (v.toneState[0], 0.0f);
    v.prepare (0.0f);
    EXPECT_EQ (v.sampleRate, 44100.0f) << "a rate that is not positive is ignored";
}

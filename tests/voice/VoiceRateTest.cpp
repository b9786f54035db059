#include "engine/voice/SpeechVoice.h"
#include "SignalMeasure.h"
#include "VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace borvinge;
using namespace voicetest;

// The speech voice measured at several device rates against its level at 48 kHz.

namespace
{
constexpr int kI = 1, kE = 4, kA = 10, kU = 18, kS = 28, kH = 32;
constexpr float kReferenceRate = 48000.0f;

struct Look
{
    const char* name;
    int source;      // carrier waveform
    float formant;   // semitones
    float sharp;     // 0..1
    float bright;    // 0..1
    float breath;    // 0..1
    float mouth;     // formant factor of the mouth LFO, 1.741 at its top with "flfo" 1
};

VoiceSettings settingsFor (const Look& look)
{
    VoiceSettings s;
    s.source = look.source;
    s.formantRatio = std::exp2 (look.formant / 12.0f) * look.mouth;
    s.sharpFactor = 2.0f - 1.6f * look.sharp;
    s.bright = look.bright;
    s.breath = look.breath;
    s.width = 1.0f;
    return s;
}

// Both channels of a held phoneme on a 130.8 Hz carrier, from 0.3 s (settled) to 0.8 s.
std::vector<float> renderHeld (int row, const Look& look, float rate)
{
    auto v = std::make_unique<SpeechVoice>();
    v->prepare (rate);
    const VoiceSettings s = settingsFor (look);
    const float f = 130.81f;
    const float freqs[4] = { f, 0.0f, 0.0f, 0.0f }, amps[4] = { 1.0f, 0.0f, 0.0f, 0.0f };
    v->startSyllable (makeSyllable ({ row }), -1.0f, s, false);
    const auto settle = static_cast<size_t> (0.3 * rate), measure = static_cast<size_t> (0.5 * rate);
    std::vector<float> l (settle + measure, 0.0f), r (settle + measure, 0.0f);
    v->render (l.data(), r.data(), static_cast<int> (l.size()), freqs, freqs, amps, 1, s, false, false);
    std::vector<float> both (l.begin() + static_cast<long> (settle), l.end());
    both.insert (both.end(), r.begin() + static_cast<long> (settle), r.end());
    return both;
}

double levelDb (const std::vector<float>& x)
{
    double sum = 0.0;
    for (float v : x)
        sum += static_cast<double> (v) * v;
    return 10.0 * std::log10 (sum / static_cast<double> (x.size()) + 1e-30);
}

// x through eighth-order Butterworth filters (four cookbook sections each): a high-pass at lowHz
// (none when 0) and a low-pass at highHz, so every rate is measured over the same hertz.
std::vector<float> bandOf (std::vector<float> x, double rate, double lowHz, double highHz)
{
    const double qs[] = { 0.50980, 0.60134, 0.89998, 2.56292 };
    for (int pass = 0; pass < 2; ++pass)
    {
        const bool high = pass == 0;
        if (high && lowHz <= 0.0)
            continue;
        const double w = 2.0 * M_PI * (high ? lowHz : highHz) / rate, c = std::cos (w);
        for (double q : qs)
        {
            const double alpha = std::sin (w) / (2.0 * q), a0 = 1.0 + alpha;
            const double b0 = (high ? (1.0 + c) : (1.0 - c)) / 2.0 / a0, b1 = (high ? -2.0 : 2.0) * b0;
            const double a1 = -2.0 * c / a0, a2 = (1.0 - alpha) / a0;
            double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
            for (float& v : x)
            {
                const double y = b0 * v + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
                x2 = x1;
                x1 = v;
                y2 = y1;
                y1 = y;
                v = static_cast<float> (y);
            }
        }
    }
    return x;
}
} // namespace

// A formant pushed up to the highest frequency the rate holds (formant shift, mouth LFO, bright
// vowels at low rates) must not make the voice louder: the voice keeps its 48 kHz level.
TEST (VoiceAtEveryRate, LevelStaysNearItsLevelAtFortyEightKilohertz)
{
    struct Case
    {
        Look look;
        double toleranceDb;
    };
    // Breath noise also drives the formants that sit just below the limit, where a digital
    // resonator peaks above its shape at 48 kHz, so it is allowed a little more.
    const Case cases[] = {
        { { "defaults", 0, 0.0f, 0.5f, 0.5f, 0.0f, 1.0f }, 3.0 },
        { { "formant up", 0, 12.0f, 0.5f, 0.5f, 0.0f, 1.0f }, 3.0 },
        { { "formant up, sharp, mouth at its top", 0, 12.0f, 1.0f, 0.5f, 0.0f, 1.741f }, 3.0 },
        { { "sharp and bright, square", 1, 5.0f, 1.0f, 1.0f, 0.0f, 1.0f }, 3.0 },
        { { "formant down", 0, -12.0f, 0.5f, 0.5f, 0.0f, 1.0f }, 3.0 },
        { { "breath, mouth at its top", 0, 6.0f, 0.8f, 1.0f, 0.7f, 1.741f }, 6.0 },
    };
    const float rates[] = { 16000.0f, 22050.0f, 44100.0f, 96000.0f };
    for (const Case& c : cases)
        for (int row : { kA, kI, kU, kE })
        {
            const double reference = levelDb (renderHeld (row, c.look, kReferenceRate));
            for (float rate : rates)
            {
                const auto x = renderHeld (row, c.look, rate);
                ASSERT_TRUE (allFinite (x));
                EXPECT_NEAR (levelDb (x), reference, c.toleranceDb)
                    << c.look.name << ", phoneme " << row << " at " << rate << " Hz";
            }
        }
}

// Noise has the same level per hertz at every rate: the noise source and an aspirate over the band
// below 16 kHz, a sibilant over the third of an octave around the centre of its noise band. (The
// noise band's own width in hertz narrows a little towards the top of a low rate, so the whole
// sibilant is measured where its shape is the same at every rate.)
TEST (VoiceAtEveryRate, NoiseKeepsItsLevelPerHertz)
{
    struct Case
    {
        const char* name;
        int row;
        int source;
        double lowHz, highHz;
    };
    const Case cases[] = {
        { "noise-source a", kA, 3, 0.0, 16000.0 },
        { "h", kH, 0, 0.0, 16000.0 },
        { "s", kS, 0, 5800.0, 7300.0 },
    };
    for (const Case& c : cases)
    {
        const Look look { c.name, c.source, 0.0f, 0.5f, 0.5f, 0.0f, 1.0f };
        auto measure = [&] (float rate) { return levelDb (bandOf (renderHeld (c.row, look, rate), rate, c.lowHz, c.highHz)); };
        const double reference = measure (kReferenceRate);
        for (float rate : { 44100.0f, 96000.0f, 192000.0f })
            EXPECT_NEAR (measure (rate), reference, 0.5) << c.name << " at " << rate << " Hz";
    }
}

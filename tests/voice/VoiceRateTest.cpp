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
constexpr int kI = 1, kE = 4, kA = 10, kU = 18;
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
    const Case cases[] = {
        { { "defaults", 0, 0.0f, 0.5f, 0.5f, 0.0f, 1.0f }, 3.0 },
        { { "formant up", 0, 12.0f, 0.5f, 0.5f, 0.0f, 1.0f }, 3.0 },
        { { "formant up, sharp, mouth at its top", 0, 12.0f, 1.0f, 0.5f, 0.0f, 1.741f }, 3.0 },
        { { "sharp and bright, square", 1, 5.0f, 1.0f, 1.0f, 0.0f, 1.0f }, 3.0 },
        { { "formant down", 0, -12.0f, 0.5f, 0.5f, 0.0f, 1.0f }, 3.0 },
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

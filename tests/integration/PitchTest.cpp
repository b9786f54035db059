#include "IntegrationSupport.h"

#include <gtest/gtest.h>

// The pitch heard at the output: the sequencer's melody in a scale on the direct voice, and the
// tracked pitch of the audio input on the vocoder.
namespace
{
using namespace integration;

constexpr int kStepSamples = 24000;   // one "1/8" step at 60 BPM
constexpr int kSettleSamples = 7200;  // measured from 150 ms into the step
constexpr int kWindow = 6144;

struct MelodyCase
{
    const char* name;
    int root;
    int scale;   // 0 Moll, 1 Dur, 4 Pentaton
    int melody;  // 0 Rak, 2 Arp upp, 3 Arp ner, 4 Studs
    int oct;
    int trigger; // which syllable of the run is measured, from 0
    double expectedNote;
};

constexpr MelodyCase kMelodyCases[] = {
    { "root", 48, 0, 0, 0, 0, 48.0 },
    { "octave down", 48, 0, 0, -1, 0, 36.0 },
    { "octave up", 45, 0, 0, 1, 0, 57.0 },
    { "major third of an upward arpeggio", 60, 1, 2, 0, 1, 64.0 },
    { "minor third of an upward arpeggio", 60, 0, 2, 0, 1, 63.0 },
    { "arpeggio reaches the octave", 60, 1, 2, 0, 3, 72.0 },
    { "downward arpeggio starts an octave up", 48, 0, 3, -1, 0, 48.0 },
    { "bounce in the pentatonic scale", 50, 4, 4, 0, 1, 67.0 },
    { "two octaves down", 60, 0, 0, -2, 0, 36.0 },
};

class SungFundamental : public ::testing::TestWithParam<MelodyCase>
{
};

TEST_P (SungFundamental, MatchesTheNoteOfTheScale)
{
    const auto& c = GetParam();
    auto p = makeProcessor ("a");
    // One syllable per "1/8" step, held on its vowel, no glide, no detune between the channels.
    set (*p, { { "div", 0.0f }, { "bars", 0.0f }, { "frys", 1.0f }, { "glide", 0.002f }, { "spread", 0.0f },
               { "root", static_cast<float> (c.root) }, { "scale", static_cast<float> (c.scale) },
               { "melody", static_cast<float> (c.melody) }, { "oct", static_cast<float> (c.oct) } });

    RenderOptions o;
    o.hostPresent = true;
    o.hostPlaying = true;
    o.hostBpm = 60.0;
    o.seconds = (c.trigger + 1) * 0.5;
    const auto out = renderAudio (*p, o);

    const int from = c.trigger * kStepSamples + p->getLatencySamples() + kSettleSamples;
    const double hz = fundamentalHz (out.getReadPointer (0, from), kWindow, kRate, 50.0, 1000.0);
    ASSERT_GT (hz, 0.0) << c.name;
    EXPECT_NEAR (centsBetween (hz, midiHz (c.expectedNote)), 0.0, 2.0) << c.name << ": " << hz << " Hz";
    // The right channel sings the same note.
    const double right = fundamentalHz (out.getReadPointer (1, from), kWindow, kRate, 50.0, 1000.0);
    EXPECT_NEAR (centsBetween (right, midiHz (c.expectedNote)), 0.0, 2.0) << c.name << ": " << right << " Hz";
}

INSTANTIATE_TEST_SUITE_P (Melody, SungFundamental, ::testing::ValuesIn (kMelodyCases),
                          [] (const auto& info) { return "case" + std::to_string (info.index); });

struct InputCase
{
    const char* name;
    int oct;
    int heldKey;  // -1: none
    double expectedHz;
};

// 200 Hz lies exactly on a lag of the tracker at 48 kHz (60 reduced samples).
constexpr InputCase kInputCases[] = {
    { "tracked", 0, -1, 200.0 },
    { "tracked an octave down", -1, -1, 100.0 },
    { "a held key wins over the tracker", 0, 57, 220.0 },
    { "a held key with the octave", -1, 69, 220.0 },
};

class VocodedInputFundamental : public ::testing::TestWithParam<InputCase>
{
};

TEST_P (VocodedInputFundamental, FollowsTheInputOrTheKey)
{
    const auto& c = GetParam();
    auto p = makeProcessor ("a");
    set (*p, { { "input", 1.0f }, { "spread", 0.0f }, { "glide", 0.002f }, { "oct", static_cast<float> (c.oct) },
               { "sibilans", 0.0f }, { "bands", 40.0f } });

    borvinge::testkit::SyntheticVoiceOptions voice;
    voice.fundamentalHz = 200.0;
    voice.vowelSeconds = 10.0; // one steady vowel
    const auto input = borvinge::testkit::makeSyntheticVoice (voice);

    RenderOptions o;
    o.seconds = 0.6;
    o.input = &input;
    if (c.heldKey >= 0)
        o.notes = { noteAt (0, c.heldKey, true) };
    const auto out = renderAudio (*p, o);

    const int from = static_cast<int> (0.4 * kRate);
    const double hz = fundamentalHz (out.getReadPointer (0, from), kWindow, kRate, 60.0, 1000.0);
    ASSERT_GT (hz, 0.0) << c.name;
    EXPECT_NEAR (centsBetween (hz, c.expectedHz), 0.0, 5.0) << c.name << ": " << hz << " Hz";
}

INSTANTIATE_TEST_SUITE_P (Input, VocodedInputFundamental, ::testing::ValuesIn (kInputCases),
                          [] (const auto& info) { return "case" + std::to_string (info.index); });
} // namespace

namespace
{
struct HeldPitchCase
{
    const char* name;
    float vibrato;
    bool noiseAfter;   // noise after the sung part; silence otherwise
};

constexpr HeldPitchCase kHeldPitchCases[] = {
    { "half vibrato, then silence", 0.5f, false },
    { "full vibrato, then silence", 1.0f, false },
    { "half vibrato, then noise", 0.5f, true },
    { "full vibrato, then noise", 1.0f, true },
};

class HeldInputPitch : public ::testing::TestWithParam<HeldPitchCase>
{
};

// Input audio sings 200 Hz, then the spectrum is frozen and the input turns to silence or noise: the
// carrier goes on at the last sung pitch, its vibrato around it and no further.
TEST_P (HeldInputPitch, StaysWithinTheVibratoOfTheLastSungPitch)
{
    const auto& c = GetParam();
    auto p = makeProcessor ("a");
    set (*p, { { "input", 1.0f }, { "spread", 0.0f }, { "glide", 0.002f }, { "vibrato", c.vibrato },
               { "sibilans", 0.0f }, { "bands", 40.0f } });

    borvinge::testkit::SyntheticVoiceOptions voice;
    voice.fundamentalHz = 200.0;
    voice.vowelSeconds = 10.0;
    const auto sung = borvinge::testkit::makeSyntheticVoice (voice);
    RenderOptions o;
    o.seconds = 1.0;
    o.input = &sung;
    renderAudio (*p, o);

    juce::AudioBuffer<float> after (2, static_cast<int> (1.5 * kRate));
    after.clear();
    uint32_t state = 977;
    if (c.noiseAfter)
        for (int i = 0; i < after.getNumSamples(); ++i)
        {
            const float w = 0.3f * borvinge::whiteNoise (state);
            after.setSample (0, i, w);
            after.setSample (1, i, w);
        }
    set (*p, { { "frys", 1.0f } });
    o.seconds = 1.5;
    o.input = &after;
    o.prepare = false;
    const auto out = renderAudio (*p, o);

    const double depthCents = 70.0 * c.vibrato;
    constexpr int kPitchWindow = 1536;
    int measured = 0;
    for (int from = static_cast<int> (0.2 * kRate); from + kPitchWindow < out.getNumSamples(); from += kPitchWindow)
    {
        const double hz = fundamentalHz (out.getReadPointer (0, from), kPitchWindow, kRate, 100.0, 1000.0);
        ASSERT_GT (hz, 0.0) << c.name << " at sample " << from;
        EXPECT_LE (std::abs (centsBetween (hz, 200.0)), depthCents + 15.0) << c.name << " at sample " << from;
        ++measured;
    }
    EXPECT_GT (measured, 20);
}

INSTANTIATE_TEST_SUITE_P (Input, HeldInputPitch, ::testing::ValuesIn (kHeldPitchCases),
                          [] (const auto& info) { return "case" + std::to_string (info.index); });
} // namespace

#include "IntegrationSupport.h"

#include "engine/Phonemes.h"

#include <gtest/gtest.h>

// When the voice is heard: a key starts it on its own sample (after the limiter's look-ahead),
// and a stop lets it fade out within the voice's own release.
namespace
{
using namespace integration;

constexpr int kKeySample = 1300;          // inside the third 512-sample block
constexpr float kAudible = 0.003f;        // about -50 dBFS
constexpr float kSilent = 1.0e-5f;        // -100 dBFS: what is left of the DC blocker's memory
// The envelope falls from 1 below 0.0003 in 81.1 ms, tested once per 32-sample chunk.
constexpr int kFadeSamples = 3904;

struct OnsetCase
{
    const char* name;
    float play; // 0 Takt, 1 Fras, 2 Tangent
};

constexpr OnsetCase kOnsetCases[] = { { "Takt without a host", 0.0f }, { "Fras", 1.0f }, { "Tangent", 2.0f } };

class KeyOnset : public ::testing::TestWithParam<OnsetCase>
{
};

TEST_P (KeyOnset, VoiceStartsOnTheKeysSample)
{
    const auto& c = GetParam();
    auto p = makeProcessor ("ja");
    set (*p, { { "play", c.play } });

    RenderOptions o;
    o.seconds = 0.2;
    o.notes = { noteAt (kKeySample, 60, true) };
    const auto out = renderAudio (*p, o);

    const int expected = kKeySample + p->getLatencySamples();
    EXPECT_EQ (peak (out, 0, expected), 0.0f) << c.name << ": nothing before the key";
    const int onset = firstAbove (out, 0.0f);
    EXPECT_GE (onset, expected) << c.name;
    EXPECT_LE (onset, expected + 8) << c.name;
    EXPECT_GT (rms (out, expected, 960), kAudible) << c.name << ": audible in the first 20 ms";
}

INSTANTIATE_TEST_SUITE_P (PlayModes, KeyOnset, ::testing::ValuesIn (kOnsetCases),
                          [] (const auto& info) { return "mode" + std::to_string (info.index); });

// A held syllable in Tangent, then a stop of some kind at `stopSample`.
struct StopCase
{
    const char* name;
    int controller; // 123 all notes off, 120 all sound off, 0 a preset load
};

constexpr StopCase kStopCases[] = { { "all notes off", 123 }, { "all sound off", 120 }, { "preset load", 0 } };

class StopFade : public ::testing::TestWithParam<StopCase>
{
};

TEST_P (StopFade, SilentWithinTheFade)
{
    const auto& c = GetParam();
    constexpr int64_t kStopSample = 12288; // a block start, so a preset load lands on it too
    auto p = makeProcessor ("a");
    set (*p, { { "play", 2.0f } });

    std::vector<TimedMidi> events { { 100, juce::MidiMessage::noteOn (1, 60, 0.8f) } };
    if (c.controller != 0)
        events.push_back ({ kStopSample, juce::MidiMessage::controllerEvent (3, c.controller, 0) });
    const auto out = renderMidi (*p, 0.5, events, [&] (int64_t blockStart) {
        if (c.controller == 0 && blockStart == kStopSample)
        {
            p->loadPreset (0);
            set (*p, { { "rummix", 0.0f }, { "width", 0.0f } });
        }
    });

    const int latency = p->getLatencySamples();
    const int stopHeard = static_cast<int> (kStopSample) + latency;
    EXPECT_GT (peak (out, stopHeard - 480, stopHeard), 0.05f) << c.name << ": sounding before the stop";
    EXPECT_LT (peak (out, stopHeard + kFadeSamples, out.getNumSamples()), kSilent) << c.name;
    // Faded, not cut: still there a quarter of the way into the fade.
    EXPECT_GT (peak (out, stopHeard + kFadeSamples / 4, stopHeard + kFadeSamples / 4 + 64), 1.0e-4f) << c.name;
}

INSTANTIATE_TEST_SUITE_P (Stops, StopFade, ::testing::ValuesIn (kStopCases),
                          [] (const auto& info) { return "stop" + std::to_string (info.index); });

TEST (KeyRelease, HeldSyllableEndsItsVowelThenFades)
{
    constexpr int64_t kReleaseSample = 12000;
    auto p = makeProcessor ("a");
    set (*p, { { "play", 2.0f } });
    const auto out = renderMidi (*p, 0.8, { { 100, juce::MidiMessage::noteOn (1, 60, 0.8f) },
                                            { kReleaseSample, juce::MidiMessage::noteOff (1, 60) } });

    // The held vowel plays its own length after the release (a long vowel: 1.35 times the
    // phoneme's), then the envelope falls.
    const auto& syllable = p->livePhrase->syllables[0];
    ASSERT_EQ (syllable.numPhonemes, 1);
    ASSERT_EQ (syllable.marks[0], 1);
    ASSERT_EQ (syllable.hard, 0);
    const int vowelSamples = static_cast<int> (borvinge::phDef (syllable.phonemes[0]).durMs * 0.001f * 1.35f * kRate);
    const int releaseHeard = static_cast<int> (kReleaseSample) + p->getLatencySamples();

    EXPECT_GT (peak (out, releaseHeard + vowelSamples - 480, releaseHeard + vowelSamples - 32), 0.05f)
        << "the vowel goes on after the release";
    EXPECT_LT (peak (out, releaseHeard + vowelSamples + 32 + kFadeSamples, out.getNumSamples()), kSilent);
}
} // namespace

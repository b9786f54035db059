#include "IntegrationSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>

// Which parameters reach the output on which path, measured as bit-identical or changed audio;
// the input gate; determinism; finiteness under hostile input and extreme settings.
namespace
{
using namespace integration;

enum class Path
{
    direct,        // typed text, route "Direkt": the first speech voice is heard
    vocoder,       // typed text, route "Vocoder": the second voice modulates the carrier chord
    inputVocoder,  // "Mik / spår": the input modulates, whatever the route
};

const juce::AudioBuffer<float>& voiceInput()
{
    static const auto buffer = [] {
        borvinge::testkit::SyntheticVoiceOptions o;
        o.seconds = 0.7;
        o.fundamentalHz = 180.0;
        o.vibratoSemitones = 0.3;
        o.vowelSeconds = 0.15;
        return borvinge::testkit::makeSyntheticVoice (o);
    }();
    return buffer;
}

juce::AudioBuffer<float> renderPath (Path path, const char* changedId = nullptr, float changedValue = 0.0f)
{
    auto p = makeProcessor ("kaffe och sås");
    set (*p, { { "route", path == Path::vocoder ? 1.0f : 0.0f }, { "input", path == Path::inputVocoder ? 1.0f : 0.0f } });
    if (changedId != nullptr)
        set (*p, { { changedId, changedValue } });

    RenderOptions o;
    o.seconds = 0.6;
    o.hostPresent = true;
    o.hostPlaying = true;
    o.input = &voiceInput();
    return renderAudio (*p, o);
}

const juce::AudioBuffer<float>& baseline (Path path)
{
    static std::map<Path, juce::AudioBuffer<float>> cache;
    auto found = cache.find (path);
    if (found == cache.end())
        found = cache.emplace (path, renderPath (path)).first;
    return found->second;
}

struct RouteCase
{
    Path path;
    const char* id;
    float value;
    bool changesOutput;
};

constexpr RouteCase kRouteCases[] = {
    // The direct voice: the vocoder's own controls do nothing, the voice's controls do.
    { Path::direct, "bands", 40.0f, false },
    { Path::direct, "react", 100.0f, false },
    { Path::direct, "bandrytm", 1.0f, false },
    { Path::direct, "bandhits", 3.0f, false },
    { Path::direct, "sibilans", 1.0f, false },
    { Path::direct, "source", 2.0f, true },
    { Path::direct, "formant", 5.0f, true },
    { Path::direct, "breath", 0.5f, true },
    { Path::direct, "bright", 1.0f, true },
    { Path::direct, "sharp", 1.0f, true },
    { Path::direct, "kor", 4.0f, true },
    { Path::direct, "spread", 40.0f, true },
    { Path::direct, "frys", 1.0f, true },
    // Typed text through the vocoder: its controls, the carrier's source and chord, and the
    // modulator voice's own settings all reach the output.
    { Path::vocoder, "bands", 40.0f, true },
    { Path::vocoder, "react", 100.0f, true },
    { Path::vocoder, "sibilans", 1.0f, true },
    { Path::vocoder, "bandrytm", 1.0f, true },
    { Path::vocoder, "bandhits", 3.0f, false }, // the band rhythm is off
    { Path::vocoder, "source", 2.0f, true },
    { Path::vocoder, "formant", 5.0f, true },
    { Path::vocoder, "breath", 0.5f, true },
    { Path::vocoder, "kor", 4.0f, true },
    { Path::vocoder, "flfo", 1.0f, true },
    // Audio input: always the vocoder, whatever the route; the speech voices are not heard.
    { Path::inputVocoder, "route", 1.0f, false },
    { Path::inputVocoder, "breath", 0.5f, false },
    { Path::inputVocoder, "bright", 1.0f, false },
    { Path::inputVocoder, "taltempo", 2.0f, false },
    { Path::inputVocoder, "melody", 2.0f, false },
    { Path::inputVocoder, "bands", 40.0f, true },
    { Path::inputVocoder, "source", 2.0f, true },
    { Path::inputVocoder, "sharp", 1.0f, true },
    { Path::inputVocoder, "formant", 5.0f, true },
    { Path::inputVocoder, "oct", -1.0f, true },
    { Path::inputVocoder, "sibilans", 1.0f, true },
};

const char* pathName (Path path)
{
    return path == Path::direct ? "Direkt" : (path == Path::vocoder ? "Vocoder" : "input");
}

class RouteTable : public ::testing::TestWithParam<RouteCase>
{
};

TEST_P (RouteTable, ParameterReachesTheOutputOnlyWhereItBelongs)
{
    const auto& c = GetParam();
    const auto& before = baseline (c.path);
    ASSERT_GT (rms (before, 0, before.getNumSamples()), 0.003) << pathName (c.path) << " is heard";
    const auto after = renderPath (c.path, c.id, c.value);
    EXPECT_EQ (! identical (before, after), c.changesOutput) << "\"" << c.id << "\" on " << pathName (c.path);
}

INSTANTIATE_TEST_SUITE_P (Routes, RouteTable, ::testing::ValuesIn (kRouteCases), [] (const auto& info) {
    return std::string (pathName (info.param.path)) + "_" + info.param.id;
});

TEST (Determinism, TwoProcessorsRenderTheSameAudio)
{
    // A vocoder preset with the input in use, keys, uneven blocks and the host transport.
    const auto play = [] {
        auto p = std::make_unique<BorvingeProcessor>();
        p->loadPreset (30);
        set (*p, { { "input", 1.0f } });
        RenderOptions o;
        o.seconds = 0.5;
        o.randomBlocks = true;
        o.seed = 7;
        o.hostPresent = true;
        o.hostPlaying = true;
        o.input = &voiceInput();
        o.notes = { noteAt (5000, 48, true), noteAt (9000, 55, true), noteAt (16000, 48, false) };
        return renderAudio (*p, o);
    };
    const auto first = play();
    EXPECT_GT (rms (first, 0, first.getNumSamples()), 0.003);
    EXPECT_TRUE (identical (first, play()));
}

struct GateCase
{
    const char* name;
    float route;
    bool frozen;
};

constexpr GateCase kGateCases[] = { { "route Direkt", 0.0f, false }, { "route Vocoder", 1.0f, false },
                                    { "frozen", 0.0f, true } };

class SilentInput : public ::testing::TestWithParam<GateCase>
{
};

TEST_P (SilentInput, GivesExactSilence)
{
    // Keys held and the host playing: the sequencer speaks, but with the input in use only the
    // input modulates, and a silent input opens nothing (frozen or not).
    const auto& c = GetParam();
    auto p = makeProcessor ("kaffe och sås");
    set (*p, { { "input", 1.0f }, { "route", c.route }, { "frys", c.frozen ? 1.0f : 0.0f }, { "rummix", 0.3f },
               { "width", 0.3f } });
    juce::AudioBuffer<float> silence (2, 512);
    silence.clear();

    RenderOptions o;
    o.seconds = 0.5;
    o.hostPresent = true;
    o.hostPlaying = true;
    o.input = &silence;
    o.notes = { noteAt (100, 60, true), noteAt (200, 64, true) };
    const auto out = renderAudio (*p, o);
    EXPECT_EQ (peak (out, 0, out.getNumSamples()), 0.0f) << c.name;
}

INSTANTIATE_TEST_SUITE_P (Gate, SilentInput, ::testing::ValuesIn (kGateCases),
                          [] (const auto& info) { return "case" + std::to_string (info.index); });

TEST (SilentInput, InputThatStopsLeavesNoFloor)
{
    // Voice for 0.3 s, then silence: once the input's peak has fallen below the carrier's gate
    // the carrier and its noise stop, and only the band filters' ringing decays away.
    auto p = makeProcessor ("a");
    set (*p, { { "input", 1.0f } });
    borvinge::testkit::SyntheticVoiceOptions v;
    v.seconds = 1.2;
    auto input = borvinge::testkit::makeSyntheticVoice (v);
    input.clear (0, 14400, input.getNumSamples() - 14400);
    input.clear (1, 14400, input.getNumSamples() - 14400);

    RenderOptions o;
    o.seconds = 1.2;
    o.input = &input;
    const auto out = renderAudio (*p, o);
    EXPECT_GT (rms (out, 4800, 4800), 0.003);
    EXPECT_LT (peak (out, static_cast<int> (0.9 * kRate), out.getNumSamples()), 1.0e-6f);
}

TEST (Finite, HostileInputThroughTheVocoderRecovers)
{
    auto p = makeProcessor ("a");
    set (*p, { { "input", 1.0f }, { "frys", 0.0f } });
    borvinge::testkit::SyntheticVoiceOptions v;
    v.seconds = 0.8;
    auto input = borvinge::testkit::makeSyntheticVoice (v);
    for (int i = 2000; i < 20000; i += 997)
    {
        input.setSample (0, i, std::numeric_limits<float>::quiet_NaN());
        input.setSample (1, i + 3, std::numeric_limits<float>::infinity());
        input.setSample (0, i + 7, -std::numeric_limits<float>::infinity());
    }

    RenderOptions o;
    o.seconds = 0.8;
    o.input = &input;
    juce::AudioBuffer<float> out;
    const auto stats = borvinge::testkit::render (*p, o, &out);
    EXPECT_EQ (stats.nonFinite, 0);
    EXPECT_GT (rms (out, static_cast<int> (0.6 * kRate), 4800), 0.003) << "the vocoder still speaks afterwards";
}

struct ExtremeCase
{
    double rate;
    float route;
};

class ExtremeSettings : public ::testing::TestWithParam<ExtremeCase>
{
};

TEST_P (ExtremeSettings, EverySampleFiniteAndBelowTheCeiling)
{
    // Every voice and vocoder control at an end of its range, with the mouth LFO sweeping the
    // formants past the top band and a four-voice chord of wide supersaws.
    const auto& c = GetParam();
    auto p = makeProcessor ("sju sjösjuka sjömän - STRUMPOR!");
    set (*p, { { "route", c.route }, { "formant", 12.0f }, { "flfo", 1.0f }, { "flfodiv", 6.0f }, { "sharp", 1.0f },
               { "bright", 1.0f }, { "breath", 1.0f }, { "bands", 40.0f }, { "react", 2.0f }, { "source", 2.0f },
               { "kor", 6.0f }, { "kormix", 1.0f }, { "spread", 50.0f }, { "sibilans", 1.0f }, { "bandrytm", 1.0f },
               { "oct", 2.0f }, { "root", 84.0f }, { "vibrato", 1.0f }, { "taltempo", 2.0f }, { "div", 4.0f } });

    RenderOptions o;
    o.sampleRate = c.rate;
    o.seconds = 0.3;
    o.hostPresent = true;
    o.hostPlaying = true;
    o.hostBpm = 300.0;
    const auto stats = borvinge::testkit::render (*p, o);
    EXPECT_EQ (stats.nonFinite, 0);
    EXPECT_LE (stats.peak, 0.98f);
    EXPECT_GT (stats.peak, 0.01f) << "heard";
}

INSTANTIATE_TEST_SUITE_P (Rates, ExtremeSettings,
                          ::testing::Values (ExtremeCase { 8000.0, 0.0f }, ExtremeCase { 8000.0, 1.0f },
                                             ExtremeCase { 192000.0, 0.0f }, ExtremeCase { 192000.0, 1.0f }),
                          [] (const auto& info) { return "case" + std::to_string (info.index); });
} // namespace

namespace
{
using namespace integration;

TEST (PresetText, EveryFactoryPresetSpeaksItsText)
{
    // Loaded as a user loads it, played with the host transport running and a key held (the
    // Tangent presets sing on keys only): the preset's own text is heard within the first half second.
    auto p = std::make_unique<BorvingeProcessor>();
    const int presets = p->getNumPrograms();
    ASSERT_EQ (presets, 205);
    RenderOptions o;
    o.seconds = 0.5;
    o.hostPresent = true;
    o.hostPlaying = true;
    o.notes = { noteAt (0, 57, true) };
    for (int i = 0; i < presets; ++i)
    {
        p->loadPreset (i);
        const auto out = renderAudio (*p, o);
        EXPECT_GT (rms (out, 0, out.getNumSamples()), 0.01) << "preset " << i << " " << p->getProgramName (i);
    }
}
} // namespace

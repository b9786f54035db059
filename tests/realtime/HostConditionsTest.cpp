#include "OfflineHost.h"
#include "engine/Dsp.h"

#include <gtest/gtest.h>

#include <cmath>

// Every factory preset under the conditions hosts create: sample rates from 22.05 to 192 kHz,
// blocks from 1 sample to larger than prepared, keys held, the transport running and stopping,
// silent and full-scale noise input. Every sample must be finite and below the limiter's ceiling.
namespace
{
constexpr float kCeiling = 0.98f;

struct BlockCase
{
    int prepared;
    int block;
};

constexpr BlockCase kBlocks[] = { { 512, 1 }, { 512, 17 }, { 512, 512 }, { 512, 4096 } };

// One short span per case: keys held from the start, the host plays for the first half and
// stops, full-scale noise enters for the last third.
void checkPreset (int preset, double rate, const BlockCase& blocks, const juce::AudioBuffer<float>& noise)
{
    BorvingeProcessor processor;
    if (preset < processor.getNumPrograms())
        processor.setCurrentProgram (preset);
    if (preset % 3 == 0) // a third of the presets also take the audio input through the vocoder
        borvinge::testkit::setParam (processor, "input", 1.0f);

    borvinge::testkit::RenderOptions o;
    o.sampleRate = rate;
    o.preparedBlockSize = blocks.prepared;
    o.blockSize = blocks.block;
    o.hostPresent = true;
    o.hostPlaying = true;
    o.hostBpm = 90.0 + preset % 7 * 20.0;
    o.seconds = 0.04;
    o.notes = { { 0.0, 48, true }, { 0.0, 55, true }, { 0.0, 60, true } };

    const auto first = borvinge::testkit::render (processor, o);
    o.prepare = false;
    o.hostPlaying = false;
    o.notes.clear();
    const auto second = borvinge::testkit::render (processor, o);
    o.input = &noise;
    const auto third = borvinge::testkit::render (processor, o);

    for (const auto* s : { &first, &second, &third })
    {
        EXPECT_EQ (s->nonFinite, 0) << "preset " << preset << " at " << rate << " Hz, blocks of " << blocks.block;
        EXPECT_LE (s->peak, kCeiling) << "preset " << preset << " at " << rate << " Hz, blocks of " << blocks.block;
    }
}

class EveryPresetAtRate : public ::testing::TestWithParam<double>
{
};
} // namespace

TEST_P (EveryPresetAtRate, FiniteAndBelowTheCeiling)
{
    const double rate = GetParam();
    juce::AudioBuffer<float> noise (2, 4096);
    uint32_t x = 99;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < noise.getNumSamples(); ++i)
        {
            noise.setSample (ch, i, (borvinge::xorshiftNext (x) & 1u) != 0 ? 1.0f : -1.0f);
        }

    const int presets = BorvingeProcessor().getNumPrograms();
    for (int p = 0; p < presets; ++p)
        for (const auto& b : kBlocks)
            checkPreset (p, rate, b, noise);
}

INSTANTIATE_TEST_SUITE_P (Rates, EveryPresetAtRate, ::testing::Values (22050.0, 44100.0, 48000.0, 96000.0, 192000.0),
                          [] (const auto& info) { return std::to_string (static_cast<int> (info.param)); });

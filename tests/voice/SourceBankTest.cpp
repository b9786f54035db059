/*
 * Tests SourceBank, the oscillator set shared by a voice's chord. render adds one chosen source
 * for several voices into a buffer, keeping a phase per voice and oscillator and a noise state
 * between calls. reset sets the phases from a start value and seeds the noise. The tests render in
 * 32-sample calls and check pitch and level on the output, the detune of the five supersaw
 * oscillators, noise gain, frequency limits, the skipping of quiet voices and the phase layout
 * after reset.
 */
#include "engine/Dsp.h"
#include "engine/voice/SourceBank.h"
#include "SignalMeasure.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace borvinge;
using namespace voicetest;

namespace
{
constexpr float kRate = 48000.0f;

// Renders a bank in 32-sample calls, the way the voices drive it.
std::vector<float> renderBank (SourceBank& bank, int source, std::vector<float> freqs, std::vector<float> amps,
                               int numSamples, float spread = 0.0f, float sampleRate = kRate)
{
    std::vector<float> out (static_cast<size_t> (numSamples), 0.0f);
    // Phases carry over between calls, so chunked rendering continues the waveform. The last call
    // takes whatever remains when numSamples is not a multiple of 32.
    for (int pos = 0; pos < numSamples; pos += 32)
    {
        const int n = std::min (32, numSamples - pos);
        bank.render (source, freqs.data(), amps.data(), static_cast<int> (freqs.size()), spread, out.data() + pos, n,
                     sampleRate);
    }
    return out;
}

struct SourceCase
{
    const char* name;
    int source;
    double expectedRmsPerAmp; // level of the waveform at amplitude 1
    double levelToleranceDb;
    double pitchToleranceCents;
};
} // namespace

// Pitch and level of every periodic source, measured on the rendered signal.
TEST (SourceBank, PeriodicSourcesHaveTheirPitchAndLevel)
{
    // Expected levels are RMS at amplitude 1, with 1/√3 for a full-range saw. The unknown source
    // 17 must match Surr in both pitch and level.
    const SourceCase cases[] = {
        // The band-limited edges take a little energy from the ideal waveform, more at higher pitch.
        { "Surr", SourceBank::Surr, 1.0 / std::sqrt (3.0), 0.3, 1.0 },
        { "Fyrkant", SourceBank::Fyrkant, 0.7, 0.3, 1.0 },
        { "Puls", SourceBank::Puls, 0.9 * std::sqrt (0.12 + 0.88 * 0.14 * 0.14), 0.3, 1.0 },
        { "unknown source plays Surr", 17, 1.0 / std::sqrt (3.0), 0.3, 1.0 },
    };
    for (const auto& c : cases)
        for (float freq : { 110.0f, 220.0f, 441.3f })
        {
            SCOPED_TRACE (std::string (c.name) + " at " + std::to_string (freq));
            SourceBank bank;
            bank.reset (0.0, 1);
            const float amp = 0.5f;
            const auto out = renderBank (bank, c.source, { freq }, { amp }, 24000);
            EXPECT_TRUE (allFinite (out));
            // The 60 to 1000 Hz search covers all three pitches. 441.3 Hz gives a non-integer
            // period (about 108.8 samples), so it relies on the parabolic refinement.
            EXPECT_NEAR (cents (pitchByAutocorrelation (out, kRate, 60.0, 1000.0), freq), 0.0, c.pitchToleranceCents);
            const double levelDb = 20.0 * std::log10 (rms (out) / (c.expectedRmsPerAmp * amp));
            EXPECT_NEAR (levelDb, 0.0, c.levelToleranceDb);
        }
}

TEST (SourceBank, SupersawKeepsItsPitchAndSumsFiveOscillators)
{
    SourceBank bank;
    bank.reset (0.0, 1);
    const auto out = renderBank (bank, SourceBank::Supersag, { 220.0f }, { 1.0f }, 4800, 0.0f);
    EXPECT_NEAR (cents (pitchByAutocorrelation (out, kRate, 60.0, 1000.0), 220.0), 0.0, 5.0);
    // Five saws with spread phases: louder than one saw at the 0.38 gain, never five in phase.
    const double level = rms (out);
    // The bounds: one saw at gain 0.38 has RMS 0.38/√3, and five in phase would reach five times
    // that.
    EXPECT_GT (level, 0.38 / std::sqrt (3.0));
    EXPECT_LT (level, 5.0 * 0.38 / std::sqrt (3.0));
}

TEST (SourceBank, SupersawWidthFollowsTheSignedSpread)
{
    // Over a whole number of base periods every oscillator's phase moves by its own detune.
    auto phaseAdvance = [] (float spread, int osc) {
        SourceBank bank;
        bank.reset (0.0, 1);
        const float before = bank.phases[0][osc];
        const int samples = 12000; // 0.25 s of 100 Hz: whole cycles of the centre oscillator
        renderBank (bank, SourceBank::Supersag, { 100.0f }, { 1.0f }, samples, spread);
        float d = bank.phases[0][osc] - before;
        d -= std::floor (d);
        // The phase change is wrapped to -0.5..0.5 cycles and divided by the 0.25 s rendered. At
        // 100 Hz a +24-cent oscillator should gain about 1.40 cycles per second, which is 0.35
        // cycles over the render.
        return (d > 0.5f ? d - 1.0f : d) / 0.25f; // cycles gained per second = offset in Hz
    };
    // Offset in Hz of a detune in cents at 100 Hz: 9.6 cents gives about 0.556 Hz.
    auto offsetHz = [] (double detuneCents) { return 100.0 * (std::exp2 (detuneCents / 1200.0) - 1.0); };

    // Right channel, spread 20: oscillators at -24, -12, 0, +12, +24 cents.
    EXPECT_NEAR (phaseAdvance (20.0f, 4), offsetHz (24.0), 0.02);
    EXPECT_NEAR (phaseAdvance (20.0f, 1), offsetHz (-12.0), 0.02);
    EXPECT_NEAR (phaseAdvance (20.0f, 2), 0.0, 0.02);
    // Left channel gets the negated spread: always 9.6 cents; a spread of 0 likewise.
    EXPECT_NEAR (phaseAdvance (-20.0f, 4), offsetHz (9.6), 0.02);
    EXPECT_NEAR (phaseAdvance (0.0f, 0), offsetHz (-9.6), 0.02);
}

TEST (SourceBank, NoiseLevelFollowsTheSummedAmplitudes)
{
    // Four voices of 0.25 give the same gain as one voice of 1; quiet voices count too.
    struct Case
    {
        std::vector<float> amps;
        double gain;
    };
    // The expected gain is 2.6 times the square root of the summed amplitudes, so 0.5 + 0.0004
    // gives 2.6·√0.5004 ≈ 1.839. The RMS check then divides by √3.
    const Case cases[] = {
        { { 1.0f }, 2.6 },
        { { 0.25f, 0.25f, 0.25f, 0.25f }, 2.6 },
        { { 0.0004f }, 2.6 * std::sqrt (0.0004) },
        { { 0.5f, 0.0004f }, 2.6 * std::sqrt (0.5004) },
    };
    for (const auto& c : cases)
    {
        SourceBank bank;
        bank.reset (0.0, 99);
        std::vector<float> freqs (c.amps.size(), 200.0f);
        const auto out = renderBank (bank, SourceBank::Brus, freqs, c.amps, 48000);
        EXPECT_NEAR (20.0 * std::log10 (rms (out) / (c.gain / std::sqrt (3.0))), 0.0, 0.1);
        // reset(0.0, …) puts phase [0][0] at exactly 0, and rendering noise must leave it there.
        EXPECT_EQ (bank.phases[0][0], 0.0f) << "noise leaves the phases alone";
    }
}

TEST (SourceBank, NoiseAdvancesItsGeneratorEvenWithoutVoices)
{
    SourceBank bank;
    bank.reset (0.0, 12345);
    float out[32] = {};
    bank.render (SourceBank::Brus, nullptr, nullptr, 0, 0.0f, out, 32, kRate);
    // 32 samples must advance the generator 32 xorshift steps even with no voices. The output
    // stays zero because nothing is added.
    uint32_t expected = 12345;
    for (int i = 0; i < 32; ++i)
        xorshiftNext (expected);
    EXPECT_EQ (bank.noiseState, expected);
    for (float v : out)
        EXPECT_EQ (v, 0.0f);
}

TEST (SourceBank, FrequencyIsHeldBelowFortyFivePercentOfTheRate)
{
    for (int source : { 0, 1, 2, 4 })
    {
        SourceBank a, b;
        a.reset (0.0, 1);
        b.reset (0.0, 1);
        const auto over = renderBank (a, source, { 30000.0f }, { 1.0f }, 2048);
        // 21600 Hz is 45 % of 48 kHz. 30000 Hz must give bit-identical output, so the frequency is
        // clamped before it reaches the phase.
        const auto limit = renderBank (b, source, { 21600.0f }, { 1.0f }, 2048);
        EXPECT_TRUE (allFinite (over));
        EXPECT_EQ (0, std::memcmp (over.data(), limit.data(), over.size() * sizeof (float))) << "source " << source;
    }
}

TEST (SourceBank, ZeroOrNegativeFrequencyFreezesTheOscillatorFinitely)
{
    for (float freq : { 0.0f, -300.0f, std::nanf ("") })
        for (int source : { 0, 1, 2, 4 })
        {
            SourceBank bank;
            bank.reset (0.3, 1);
            // reset(0.3, 1) puts phase [0][0] at 0.3, so a frozen saw gives 2·0.3 - 1 = -0.4 on
            // every sample.
            const float phase = bank.phases[0][0];
            const auto out = renderBank (bank, source, { freq }, { 1.0f }, 256);
            ASSERT_TRUE (allFinite (out)) << "source " << source;
            EXPECT_EQ (bank.phases[0][0], phase);
            for (float v : out)
                EXPECT_EQ (v, out[0]);
            if (source == 0)
                EXPECT_FLOAT_EQ (out[0], 2.0f * phase - 1.0f); // a saw stopped at its phase
        }
}

TEST (SourceBank, PolyBlepIsZeroAndFiniteAtZeroIncrement)
{
    for (float t : { 0.0f, 1e-7f, 0.5f, 0.9999999f })
    {
        // With a zero phase increment the correction must be exactly 0 at every phase tested,
        // including just above 0 and just below 1.
        EXPECT_EQ (SourceBank::polyBlep (t, 0.0f), 0.0f);
    }
    // The corrected square edge at an increment of 0.25: 1 + (-1) - 0 at p = 0.
    SourceBank bank;
    bank.reset (0.0, 1);
    float out[1] = {};
    const float freq = 12000.0f, amp = 1.0f;
    bank.render (SourceBank::Fyrkant, &freq, &amp, 1, 0.0f, out, 1, kRate);
    EXPECT_FLOAT_EQ (out[0], 0.0f);
}

TEST (SourceBank, QuietVoicesAddNothingAndKeepTheirPhases)
{
    for (int source : { 0, 1, 2, 4 })
    {
        SourceBank bank;
        bank.reset (0.11, 1);
        SourceBank before = bank;
        std::vector<float> out (64);
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = 0.001f * static_cast<float> (i) - 0.02f;
        const auto original = out;
        const float freqs[2] = { 220.0f, 330.0f };
        // Both amplitudes are under the level at which a periodic voice is rendered, so the buffer
        // and every phase must stay as they were even with spread 10. The noise source, by
        // contrast, still counts 0.0004.
        const float amps[2] = { 0.0004f, 0.0f };
        bank.render (source, freqs, amps, 2, 10.0f, out.data(), 64, kRate);
        EXPECT_EQ (0, std::memcmp (out.data(), original.data(), out.size() * sizeof (float))) << source;
        EXPECT_EQ (0, std::memcmp (bank.phases, before.phases, sizeof (bank.phases))) << source;
    }
}

TEST (SourceBank, OutputIsAddedAndOnlyTheLoudVoiceMoves)
{
    SourceBank bank;
    bank.reset (0.0, 1);
    const float phaseOfQuiet = bank.phases[1][0];
    std::vector<float> out (480, 1.0f);
    const float freqs[2] = { 100.0f, 150.0f };
    const float amps[2] = { 1.0f, 0.0001f };
    bank.render (SourceBank::Surr, freqs, amps, 2, 0.0f, out.data(), 480, kRate);
    EXPECT_NEAR (mean (out), 1.0, 0.01) << "a zero-mean saw added on top of the existing ones";
    EXPECT_EQ (bank.phases[1][0], phaseOfQuiet);
    // 100 Hz at 48 kHz completes one cycle per 480 samples, so the loud voice's phase comes back
    // to about 0.
    EXPECT_NEAR (bank.phases[0][0], 0.0f, 1e-4f) << "one whole cycle of 100 Hz in 480 samples";
}

TEST (SourceBank, ResetSpreadsPhasesAndSeeds)
{
    SourceBank bank;
    bank.reset (0.37, 0x7654321u);
    EXPECT_EQ (bank.noiseState, 0x7654321u);
    for (int v = 0; v < 4; ++v)
        for (int o = 0; o < 5; ++o)
        {
            // Each phase is start + 0.23·voice + 0.137·oscillator², kept in [0, 1). Voice 1,
            // oscillator 2 gives 0.37 + 0.23 + 0.548 = 1.148, stored as 0.148.
            const double x = 0.37 + 0.23 * v + 0.137 * o * o;
            EXPECT_NEAR (bank.phases[v][o], x - std::floor (x), 1e-6);
            EXPECT_GE (bank.phases[v][o], 0.0f);
            EXPECT_LT (bank.phases[v][o], 1.0f);
        }
}

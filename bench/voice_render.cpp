// Cost of the speech voice per 32-sample chunk: the heaviest carrier (supersaw, four choir
// voices) in stereo, and the per-chunk pitch and chord computation.

#include "engine/Params.h"
#include "engine/voice/SpeechVoice.h"
#include "engine/voice/VoicePitch.h"

#include <benchmark/benchmark.h>

#include <cstring>

using namespace borvinge;

static void speechVoiceStereoChunk (benchmark::State& state)
{
    SpeechVoice voice;
    voice.prepare (48000.0f);
    Syllable syl;
    // Zeroes every field of the syllable before setting a single phoneme.
    std::memset (&syl, 0, sizeof (syl));
    syl.phonemes[0] = 10; // a held vowel
    syl.numPhonemes = 1;
    VoiceSettings s;
    // The benchmark argument picks the source: 0, 2 or 3, as registered.
    s.source = static_cast<int32_t> (state.range (0));
    s.spread = 20.0f;
    s.breath = 0.3f;
    voice.startSyllable (syl, -1.0f, s, false);
    // Four voices, each with slightly different left and right frequencies, so the two channels
    // are not identical.
    const float freqsL[4] = { 110.0f, 130.8f, 164.8f, 196.0f };
    const float freqsR[4] = { 110.2f, 131.0f, 165.0f, 196.3f };
    const float amps[4] = { 0.6f, 0.4f, 0.4f, 0.4f };
    float l[32], r[32];
    for (auto _ : state)
    {
        // Each chunk starts from silence.
        std::memset (l, 0, sizeof (l));
        std::memset (r, 0, sizeof (r));
        // One 32-sample stereo chunk per iteration, rendering all four voices.
        voice.render (l, r, 32, freqsL, freqsR, amps, 4, s, false, false);
        benchmark::DoNotOptimize (l);
        benchmark::DoNotOptimize (r);
    }
    // Counting 32 items per iteration makes the items-per-second figure read as samples per
    // second.
    state.SetItemsProcessed (state.iterations() * 32);
}
BENCHMARK (speechVoiceStereoChunk)->Arg (0)->Arg (2)->Arg (3);

static void chunkPitchAndChord (benchmark::State& state)
{
    Params p = defaultParams();
    p.kor = 6;
    p.vibrato = 0.5f;
    p.autotune = 0.7f;
    p.flfo = 0.5f;
    float target = 55.0f, noteTime = 0.0f, glided = -1.0f, vib = 0.0f, mouth = 0.0f, offset = 0.0f;
    ChunkContext ctx;
    for (auto _ : state)
    {
        // The same starting values are passed every iteration, since the loop never writes the
        // locals back; the per-chunk cost is measured from one fixed state.
        const ChunkVoice v = computeChunkVoice (32, { target, noteTime, glided, vib, mouth, offset }, ctx, p);
        benchmark::DoNotOptimize (v);
    }
}
BENCHMARK (chunkPitchAndChord);

/*
 * Turns the engine's pitch state and parameters into the pitch, choir chord and sound settings of
 * one audio chunk. computeChunkVoice runs the steps in a fixed order: it advances the note time,
 * picks the pitch source, adds the intonation slide and vibrato, pulls to the scale and glides,
 * then builds the chord, the settings, the mouth LFO factor and the path. The PitchState it
 * receives holds references. Every phase, glided pitch and offset it writes therefore lands in the
 * engine's members and carries into the next chunk. A negative glidedPitch marks a voice that has
 * no pitch yet.
 */
#include "engine/voice/VoicePitch.h"

#include "engine/Dsp.h"
#include "engine/voice/Melody.h"

#include <cmath>
#include <iterator>

namespace borvinge
{
namespace
{
// Chord tables of semitone offsets from the sung pitch. Entry 0 of each table is voice 0, which
// buildChoirChord detunes and weights as the root, even when that entry is -12.
constexpr int8_t kAv[] = { 0 };
constexpr int8_t kOktav[] = { 0, 12 };
constexpr int8_t kKvint[] = { 0, 7 };
constexpr int8_t kMoll[] = { 0, 3, 7 };
constexpr int8_t kDur[] = { 0, 4, 7 };
constexpr int8_t kSus4[] = { 0, 5, 7 };
constexpr int8_t kMoll7[] = { 0, 3, 7, 10 };
constexpr int8_t kKluster[] = { 0, 1, 2 };
constexpr int8_t kOktaver[] = { -12, 0, 12 };

// Pairs a table with its length because the tables differ in size; count must match the array that
// offsets points to.
struct ChoirRow
{
    const int8_t* offsets;
    int count;
};

// Indexed by the kor parameter; choirOffsets falls back to row 0 for any index outside the table.
constexpr ChoirRow kChoirs[] = {
    { kAv, 1 }, { kOktav, 2 }, { kKvint, 2 }, { kMoll, 3 }, { kDur, 3 },
    { kSus4, 3 }, { kMoll7, 4 }, { kKluster, 3 }, { kOktaver, 3 },
};
// Mode that takes the chord from the held keys instead. It is one past the last row, so
// choirOffsets maps it to row 0.
constexpr int kChoirHeldKeys = 9;

// Linear fade from 0 at the trigger to 1 at 0.25 s, for example 0.1 s gives 0.4; shared by the
// intonation slide and the vibrato.
inline float rampIn (float noteTimeSeconds) noexcept
{
    const float x = 4.0f * noteTimeSeconds;
    return x < 1.0f ? x : 1.0f;
}

// Equal-tempered conversion with note 69 at 440 Hz, so note 81 gives 880 Hz.
inline float midiToHz (float note) noexcept { return 440.0f * std::exp2 ((note - 69.0f) / 12.0f); }
} // namespace

float intonationOffset (float noteTimeSeconds, bool question) noexcept
{
    return rampIn (noteTimeSeconds) * (question ? 2.5f : -1.2f);
}

bool intonationEnabled (const Params& params) noexcept { return params.melody == 1 || params.autotune > 0.05f; }

float advanceVibrato (float& vibratoPhase, float dtSeconds, float noteTimeSeconds, float depth) noexcept
{
    // Phase counts cycles: 5.6 cycles per second times the chunk length, wrapped back by a single
    // subtraction.
    vibratoPhase += 5.6f * dtSeconds;
    if (vibratoPhase > 1.0f)
        vibratoPhase -= 1.0f;
    return static_cast<float> (std::sin (kTwoPi * vibratoPhase)) * rampIn (noteTimeSeconds) * 0.7f * depth;
}

int nearestScaleStep (float x, int scale) noexcept
{
    int count = 0;
    // scaleSteps fills count. The starting distance of 100 is larger than any distance for x in
    // 0..12, so the first candidate always replaces it.
    const int32_t* steps = scaleSteps (scale, count);
    int best = 0;
    float bestDistance = 100.0f;
    // Strictly closer wins, so a tie keeps the lower step; 12 closes the octave.
    for (int i = 0; i <= count; ++i)
    {
        const int candidate = i < count ? steps[i] : 12;
        const float distance = std::fabs (x - static_cast<float> (candidate));
        if (distance < bestDistance)
        {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

float pullToScale (float pitch, int root, int scale, float autotune) noexcept
{
    // Folds the root into 0..11 even when it is negative: root -1 gives ((-1 % 12) + 12) % 12 =
    // 11.
    const int c = ((root % 12) + 12) % 12;
    const float r = pitch - static_cast<float> (c);
    // o is the octave of pitch counted from the root, and x is its place inside that octave. With
    // root 0 and pitch 61.4, o = 5 and x = 1.4.
    const float o = std::floor (r / 12.0f);
    const float x = r - 12.0f * o;
    const int step = nearestScaleStep (x, scale);
    // Moves the share autotune of the way to the scale note: 0 leaves pitch unchanged and 1 lands
    // on the note. A step of 12 lands on the root of the next octave.
    return pitch + (12.0f * o + static_cast<float> (c + step) - pitch) * autotune;
}

float glideTimeSeconds (float glideSeconds, float autotune) noexcept
{
    // Full autotune keeps 5 % of the glide time. The 2 ms floor keeps glideStep's division away
    // from zero when glide is 0.
    const float tau = glideSeconds * (1.0f - 0.95f * autotune);
    return tau > 0.002f ? tau : 0.002f;
}

float glideStep (float dtSeconds, float glideSeconds, float autotune) noexcept
{
    // Exponential smoothing share. With dt 0.01 s and tau 0.1 s the pitch moves 1 - e^-0.1, about
    // 9.5 % of the way.
    return 1.0f - std::exp (-dtSeconds / glideTimeSeconds (glideSeconds, autotune));
}

float glideTowards (float& glidedPitch, float pitch, float dtSeconds, float glideSeconds, float autotune) noexcept
{
    // A negative value means no pitch yet, so the first chunk jumps to the pitch instead of
    // gliding up from below zero.
    if (glidedPitch < 0.0f)
        glidedPitch = pitch;
    else
        glidedPitch += (pitch - glidedPitch) * glideStep (dtSeconds, glideSeconds, autotune);
    return glidedPitch;
}

const int8_t* choirOffsets (int kor, int& count) noexcept
{
    const ChoirRow& row = kChoirs[kor >= 0 && kor < static_cast<int> (std::size (kChoirs)) ? kor : 0];
    count = row.count;
    return row.offsets;
}

void buildChoirChord (ChoirChord& chord, float sungPitch, const Params& params, const int32_t* heldNotes,
                      int heldCount) noexcept
{
    float offsets[ChoirChord::kMaxVoices] = {};
    int n = 1;
    if (params.kor == kChoirHeldKeys)
    {
        // At most 16 held notes are read. Fewer than two held notes leave the single voice at
        // offset 0.
        if (heldCount > 16)
            heldCount = 16;
        if (heldCount >= 2 && heldNotes != nullptr)
        {
            // The newest key is sung at the pitch, the others keep their intervals to it.
            n = heldCount < ChoirChord::kMaxVoices ? heldCount : ChoirChord::kMaxVoices;
            // Held notes are oldest first, so the newest is the last one. Held 60, 64 and 67 give
            // offsets 0, -3 and -7.
            const int32_t newest = heldNotes[heldCount - 1];
            for (int k = 1; k < n; ++k)
                offsets[k] = static_cast<float> (heldNotes[heldCount - 1 - k] - newest);
        }
    }
    else
    {
        const int8_t* table = choirOffsets (params.kor, n);
        for (int k = 0; k < n; ++k)
            offsets[k] = table[k];
    }

    const float w = params.kormix;
    // Amplitudes are divided by the square root of 1 + (n - 1) x kormix, floored at 1. Three
    // voices at kormix 1 give about 0.577; at kormix 0 the norm is 1 and the other voices get
    // amplitude 0.
    const float weights = 1.0f + static_cast<float> (n - 1) * w;
    const float norm = 1.0f / std::sqrt (weights > 1.0f ? weights : 1.0f);
    chord.count = n;
    for (int k = 0; k < ChoirChord::kMaxVoices; ++k)
    {
        if (k >= n)
        {
            // Slots past count are set to zero, leaving no frequencies or amplitudes in voices
            // that are not sung.
            chord.freqsL[k] = chord.freqsR[k] = chord.amps[k] = 0.0f;
            continue;
        }
        // Root detuned by a quarter of the spread, the other voices by the whole spread.
        const float detune = k == 0 ? params.spread / 400.0f : params.spread / 100.0f;
        const float note = sungPitch + offsets[k];
        chord.freqsL[k] = midiToHz (note - detune);
        chord.freqsR[k] = midiToHz (note + detune);
        chord.amps[k] = (k == 0 ? 1.0f : w) * norm;
    }
}

float advanceMouthLfo (float& mouthLfoPhase, float dtSeconds, double bpm, const Params& params) noexcept
{
    // Written as a negated comparison, so a NaN depth also takes this branch and returns the
    // neutral factor 1.
    if (! (params.flfo > 0.001f))
        return 1.0f;
    // Cycle length in beats, at least a sixteenth of a beat. At 120 bpm, 1 beat gives 2 cycles per
    // second.
    const float beats = params.flfoBeats > 0.0625f ? params.flfoBeats : 0.0625f;
    mouthLfoPhase += static_cast<float> (dtSeconds * (bpm / 60.0) / beats);
    if (mouthLfoPhase > 1.0f)
        mouthLfoPhase -= 1.0f;
    // At depth 1 the formant ratio swings between 2^-0.8 and 2^0.8, about 0.57 to 1.74.
    return std::exp2 (0.8f * params.flfo * static_cast<float> (std::sin (kTwoPi * mouthLfoPhase)));
}

VoiceSettings makeVoiceSettings (const Params& params, float mouthFactor) noexcept
{
    VoiceSettings s;
    s.source = params.source;
    // Formant is in semitones, so 12 doubles the ratio before mouthFactor scales it.
    s.formantRatio = std::exp2 (params.formant / 12.0f) * mouthFactor;
    s.sharpFactor = 2.0f - 1.6f * params.sharp;
    s.breath = params.breath;
    s.bright = params.bright;
    s.talkTempo = params.taltempo;
    s.width = params.width;
    s.spread = params.spread;
    return s;
}

bool usesVocoderPath (bool inputGiven, const Params& params) noexcept { return inputGiven || params.route == 1; }

float trackedPitch (float frequencyHz, int oct) noexcept
{
    // Frequencies below 40 Hz are clamped, which also keeps log2 away from zero or negative input.
    // 440 Hz at oct 0 gives 69.
    const float f = frequencyHz > 40.0f ? frequencyHz : 40.0f;
    return static_cast<float> (12 * oct) + 12.0f * std::log2 (f / 440.0f) + 69.0f;
}

ChunkVoice computeChunkVoice (int numSamples, PitchState state, const ChunkContext& context,
                              const Params& params) noexcept
{
    // 480 samples at 48 kHz give 0.01 s. A sample rate of zero or below keeps the time still
    // instead of dividing by zero.
    const float dt = context.sampleRate > 0.0 ? static_cast<float> (numSamples / context.sampleRate) : 0.0f;
    state.noteTime += dt;
    const float t = state.noteTime;
    const bool firstPitch = state.glidedPitch < 0.0f;
    if (firstPitch)
        state.vibratoOffset = 0.0f;

    // Pitch source: tracked input when no key is held, else a held key over input, else the
    // trigger's pitch.
    const bool inputMode = params.input == 1;
    float pitch;
    bool slide = true;
    if (inputMode && context.heldCount <= 0)
    {
        // Without a pitch in the input the last one is held. It is held as it was before the vibrato
        // and the pull to the scale: taken after them, every chunk would add the vibrato once more
        // and the held pitch would swing further with each one.
        if (context.trackerVoiced)
            pitch = trackedPitch (context.trackerPitchHz, params.oct);
        else
            pitch = firstPitch ? static_cast<float> (params.root) : state.glidedPitch - state.vibratoOffset;
        // Tracked input is followed directly, so the intonation slide stays off for it.
        slide = false;
    }
    else if (params.play != 2 && inputMode && context.heldCount > 0 && context.heldNotes != nullptr)
    {
        // Only the first 16 held notes are read, so 20 held keys read index 15.
        const int newest = (context.heldCount > 16 ? 16 : context.heldCount) - 1;
        // Stored in the engine, so the last branch reads this pitch in later chunks.
        state.targetPitch = static_cast<float> (12 * params.oct + context.heldNotes[newest]);
        pitch = state.targetPitch;
    }
    else
    {
        pitch = state.targetPitch;
    }

    if (slide && intonationEnabled (params))
        pitch += intonationOffset (t, context.questionActive);
    // base is the pitch before the vibrato and the scale pull.
    const float base = pitch;
    pitch += advanceVibrato (state.vibratoPhase, dt, t, params.vibrato);
    pitch = pullToScale (pitch, params.root, params.scale, params.autotune);

    // The pitch without vibrato and scale glides alongside; what lies between the two is the offset.
    float plain = firstPitch ? base : state.glidedPitch - state.vibratoOffset;
    if (! firstPitch)
        plain += (base - plain) * glideStep (dt, params.glide, params.autotune);
    ChunkVoice out;
    out.sungPitch = glideTowards (state.glidedPitch, pitch, dt, params.glide, params.autotune);
    state.vibratoOffset = out.sungPitch - plain;
    buildChoirChord (out.chord, out.sungPitch, params, context.heldNotes, context.heldCount);
    out.settings = makeVoiceSettings (params, 1.0f);
    // The settings are built with factor 1, so the mouth LFO is applied once, here.
    out.settings.formantRatio *= advanceMouthLfo (state.mouthLfoPhase, dt, context.bpm, params);
    out.vocoderPath = usesVocoderPath (context.inputGiven, params);
    return out;
}
} // namespace borvinge

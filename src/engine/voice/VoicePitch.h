#pragma once

#include "engine/Params.h"
#include "engine/voice/VoiceSettings.h"

#include <cstdint>

namespace borvinge
{
// Carrier chord of one chunk: up to four voices, left and right frequencies and amplitudes.
struct ChoirChord
{
    static constexpr int kMaxVoices = 4;
    int count = 1;
    float freqsL[kMaxVoices] = {};
    float freqsR[kMaxVoices] = {};
    float amps[kMaxVoices] = {};
};

// --- Single steps of the chunk's pitch, each on explicit state ---------------------------------

// Semitones of the intonation slide at noteTime seconds after the trigger: up 2.5 for a
// question, down 1.2 otherwise, reached after 0.25 s.
float intonationOffset (float noteTimeSeconds, bool question) noexcept;

// Whether the slide is applied: melody "Prat" or autotune above 0.05.
bool intonationEnabled (const Params& params) noexcept;

// Advances the 5.6 Hz vibrato phase by dtSeconds and returns the vibrato in semitones (up to
// 0.7 x depth, faded in over 0.25 s after the trigger). The phase runs even at depth 0.
float advanceVibrato (float& vibratoPhase, float dtSeconds, float noteTimeSeconds, float depth) noexcept;

// Nearest step of the scale (or 12, the octave) to x in 0..12; a tie keeps the lower step.
int nearestScaleStep (float x, int scale) noexcept;

// Pulls pitch towards the nearest note of the scale on root by the amount autotune (0..1).
float pullToScale (float pitch, int root, int scale, float autotune) noexcept;

// Glide time constant in seconds: glide shortened by autotune, at least 2 ms.
float glideTimeSeconds (float glideSeconds, float autotune) noexcept;

// Share of the way to its target that a glided pitch moves in dtSeconds.
float glideStep (float dtSeconds, float glideSeconds, float autotune) noexcept;

// Moves glidedPitch towards pitch over dtSeconds and returns it; a negative glidedPitch (no
// pitch yet) takes pitch at once.
float glideTowards (float& glidedPitch, float pitch, float dtSeconds, float glideSeconds, float autotune) noexcept;

// Semitone offsets of a choir mode ("kor") from the sung pitch; mode 9 (held keys) and unknown
// modes give the single root voice here.
const int8_t* choirOffsets (int kor, int& count) noexcept;

// The chord sung at sungPitch: offsets by "kor" (mode 9 follows the held keys, oldest first),
// detuned by "spread" and weighted by "kormix".
void buildChoirChord (ChoirChord& chord, float sungPitch, const Params& params, const int32_t* heldNotes,
                      int heldCount) noexcept;

// Advances the mouth LFO while "flfo" is above 0.001 and returns its formant factor (1 otherwise).
float advanceMouthLfo (float& mouthLfoPhase, float dtSeconds, double bpm, const Params& params) noexcept;

// The block's voice settings, with the formant ratio multiplied by mouthFactor.
VoiceSettings makeVoiceSettings (const Params& params, float mouthFactor) noexcept;

// The vocoder path takes the chunk when input audio is given or the route is "Vocoder".
bool usesVocoderPath (bool inputGiven, const Params& params) noexcept;

// MIDI pitch of a tracked input frequency, shifted by octaves.
float trackedPitch (float frequencyHz, int oct) noexcept;

// --- One chunk ----------------------------------------------------------------------------------

// The engine's pitch members that the chunk reads and writes.
struct PitchState
{
    float& targetPitch;
    float& noteTime;
    float& glidedPitch;
    float& vibratoPhase;
    float& mouthLfoPhase;
    float& vibratoOffset; // how far the vibrato and the pull to the scale have moved glidedPitch
};

// What else the chunk reads from the engine.
struct ChunkContext
{
    double sampleRate = 48000.0;
    double bpm = 120.0;           // tempo of the previous block
    bool questionActive = false;
    const int32_t* heldNotes = nullptr; // oldest first
    int heldCount = 0;
    bool inputGiven = false;      // the block has mono input audio
    bool trackerVoiced = false;   // the input tracker's last result
    float trackerPitchHz = 0.0f;
};

struct ChunkVoice
{
    float sungPitch = 0.0f;   // after glide, MIDI note number
    ChoirChord chord;
    VoiceSettings settings;
    bool vocoderPath = false;
};

// Pitch, chord, settings and path of one chunk of numSamples samples, in the voice's order:
// time, pitch source, intonation, vibrato, pull to scale, glide, choir, settings, mouth LFO, path.
// Input audio without a pitch (and no key held) holds the last sung pitch as it was before the
// vibrato and the pull to the scale (glidedPitch - vibratoOffset); both then apply on top of it.
ChunkVoice computeChunkVoice (int numSamples, PitchState state, const ChunkContext& context,
                              const Params& params) noexcept;
} // namespace borvinge

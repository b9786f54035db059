#pragma once

#include "engine/Params.h"
#include "engine/Phrase.h"
#include "engine/fx/Effects.h"
#include "engine/vocoder/BandVocoder.h"
#include "engine/vocoder/PitchTracker.h"
#include "engine/voice/SourceBank.h"
#include "engine/voice/SpeechVoice.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace borvinge
{
constexpr int kMaxSteps = 512;
constexpr int kMaxHeldNotes = 16;

// One step of the current group's pattern.
struct GroupStep
{
    int16_t syllable = -1; // index into the phrase's syllables; -1 = rest
    uint8_t length = 1;    // steps the syllable lasts, 1..16
    uint8_t reverse = 0;   // 1 = phonemes in reverse order
};

// One call of the voices' entry point, as the sequencer and the keys made it.
struct TriggerRecord
{
    int32_t syllable = -1;
    int64_t sampleTime = 0;   // samples since construction, counting every block sample given
    float durationSeconds = 0.0f;
    float pitch = -1.0f;      // the pitch asked for; negative = melody or held key decides
    float offsetSemitones = 0.0f;
    bool reverse = false;
    int32_t seed = 0;
};

// The last syllable starts and voice releases, kept in fixed storage so the timing of the
// sequencer can be read back without touching the sound.
struct VoiceCallLog
{
    static constexpr int kCapacity = 64;

    std::array<TriggerRecord, kCapacity> triggers {};
    int64_t triggerTotal = 0;
    int64_t releaseTotal = 0;   // keys let go: held syllables end
    int64_t silenceTotal = 0;   // all notes off, all sound off or a reset: voices fade out at once

    void add (const TriggerRecord& r) noexcept
    {
        triggers[static_cast<size_t> (triggerTotal % kCapacity)] = r;
        ++triggerTotal;
    }
    // back 0 is the newest; only the last kCapacity triggers are kept.
    const TriggerRecord& recent (int back) const noexcept
    {
        const int64_t i = triggerTotal - 1 - back;
        return triggers[static_cast<size_t> (((i % kCapacity) + kCapacity) % kCapacity)];
    }
};

// Lets handleMidi pass on the messages it does not use. No allocation: a plain function pointer.
struct MidiForward
{
    void (*call) (void* context, const juce::MidiMessage&) = nullptr;
    void* context = nullptr;
};

// The voice engine: every piece of state the audio path keeps from one block to the next.
// Audio thread only, except currentSyllable, which the editor reads.
struct Engine
{
    std::atomic<int32_t> currentSyllable { -1 };
    double sampleRate = 48000.0;
    double beatPosition = 0.0;   // beat at the first sample of the next block when not following the host
    double expectedPpq = -1.0;   // host beat at which the next synced block should start
    double bpm = 120.0;          // tempo of the last block, 30..300
    double sixteenthPosition = 0.0;
    const Phrase* live = nullptr;

    SpeechVoice voices[2];       // both speak every syllable: 0 is heard direct, 1 drives the vocoder
    BandVocoder vocoder;         // also holds the sibilance filter and the carrier noise
    PitchTracker pitchTracker;   // pitch of the audio input
    SourceBank carriers[2];      // the vocoder's left and right carrier
    Effects effects; // drive .. limiter, with every tail and phase they keep between blocks

    std::vector<float> monoInput; // one block of the mono input mix; sized in prepareToPlay

    std::array<GroupStep, kMaxSteps> grid {};
    int32_t patternLength = 0;   // steps per group; 0 = no pattern yet
    int32_t stepIndex = -1;      // last step the clock handled
    int32_t groupIndex = -1;     // group the grid was built for; -1 = build again
    int32_t groupStartStep = 0;  // step at which that group began
    int32_t lastSlotCount = -1;
    int32_t keyCursor = 0;
    int32_t triggerCounter = 0;
    int32_t sixteenthCounter = 0;
    std::array<int32_t, kMaxHeldNotes> heldNotes {}; // oldest first
    int32_t heldCount = 0;
    bool running = false;        // the key-driven clock runs
    bool restartPending = false;
    bool hostSynced = false;     // the last block followed the host transport
    bool questionActive = false;

    float targetPitch = 48.0f;   // MIDI semitones
    float noteTime = 0.0f;       // seconds since the last trigger
    float glidedPitch = -1.0f;   // -1 = jump straight to the target
    float vibratoOffset = 0.0f;  // how far the vibrato and the pull to the scale moved glidedPitch
    float vibratoPhase = 0.0f;
    float mouthLfoPhase = 0.0f;

    double lastStepBeats = 0.0;  // step length of the last block; a change re-aligns the clock
    int64_t walkStartSample = 0; // samples given before the block being walked
    int32_t walkPosition = 0;    // sample of that block the walk stands at
    VoiceCallLog voiceCalls;

    // Fills grid and patternLength for one group of the live phrase.
    void buildGroup (int group, const Params&) noexcept;
    // Starts one syllable on both voices. duration <= 0 holds it until the keys are released;
    // a negative pitch lets the held key or the melody choose.
    void triggerSyllable (int syllable, float duration, const Params&, float pitch, float offset,
                          bool reverse, int seed) noexcept;
    // Note-on/off and the all-notes-off / all-sound-off controllers; anything else goes to forward.
    void handleMidi (const juce::MidiMessage&, const Params&, MidiForward forward = {}) noexcept;
    // Adds the voice to samples from..to-1 of both outputs. input is the block's mono input mix,
    // indexed like the outputs, or null when the input is not in use.
    void renderSpan (float* outL, float* outR, const float* input, int from, int to, const Params&) noexcept;

    // Voices, vocoder, tracker and carriers silent and idle at a new device rate.
    void prepareVoices (double sampleRateHz) noexcept;

    // Held syllables end (keys let go).
    void releaseVoices() noexcept;
    // Both voices fade out at once (all notes off, all sound off, a reset).
    void silenceVoices() noexcept;
    // No key held: every entry -1.
    void clearHeldNotes() noexcept;
    // The clock at rest with no key held, as after preparing the device.
    void restSequencer() noexcept;
};
} // namespace borvinge

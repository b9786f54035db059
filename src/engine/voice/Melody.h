#pragma once

#include "engine/Params.h"
#include "engine/Phrase.h"
#include "engine/SequencerHash.h"

#include <cstdint>

namespace borvinge
{
// Semitone steps of a scale above its root. Indices 1..6 select Dur .. Kromatisk; every other
// index selects Moll.
const int32_t* scaleSteps (int scale, int& count) noexcept;

// Scale degree of the melody mode for a syllable (may be negative). triggerCounter is the count
// of syllables triggered before this one.
int melodyDegree (const Phrase& phrase, int syllable, int melody, int32_t triggerCounter, int seed) noexcept;

// Note of a scale degree above root; negative degrees fall into the octaves below.
float degreeToPitch (int degree, int scale, int root) noexcept;

// The pitch a syllable is sung at before octave and offset: an explicit pitch (0 or more) wins,
// then the newest held key, then the melody.
float choosePitch (const Phrase& phrase, int syllable, float explicitPitch, const int32_t* heldNotes, int heldCount,
                   int32_t triggerCounter, int seed, const Params& params) noexcept;

// The engine's target pitch for a trigger: 12 x oct + the chosen pitch + offset.
float syllableTargetPitch (const Phrase& phrase, int syllable, float explicitPitch, float offset,
                           const int32_t* heldNotes, int heldCount, int32_t triggerCounter, int seed,
                           const Params& params) noexcept;
} // namespace borvinge

/*
 * Turns a syllable into a pitch. choosePitch takes an explicit pitch (0 or more) if there is one,
 * else the newest held note, else a melody degree. melodyDegree picks that degree from the melody
 * mode, the phrase, the trigger counter and the seed. degreeToPitch maps the degree through a
 * scale table, folding it into octaves above or below root. syllableTargetPitch then adds 12
 * semitones per params.oct and the offset.
 */
#include "engine/voice/Melody.h"

#include <cmath>

namespace borvinge
{
namespace
{
constexpr int32_t moll[] = { 0, 2, 3, 5, 7, 8, 10 };
constexpr int32_t dur[] = { 0, 2, 4, 5, 7, 9, 11 };
constexpr int32_t fryg[] = { 0, 1, 3, 5, 7, 8, 10 };
constexpr int32_t dor[] = { 0, 2, 3, 5, 7, 9, 10 };
constexpr int32_t penta[] = { 0, 3, 5, 7, 10 };
constexpr int32_t harm[] = { 0, 2, 3, 5, 7, 8, 11 };
constexpr int32_t krom[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };

// Pairs a step table with its length, because the tables hold 5, 7 or 12 entries.
struct ScaleRow
{
    const int32_t* steps;
    int count;
};

// Row order is the scale index that scaleSteps accepts; row 0 is also its fallback.
constexpr ScaleRow kScales[] = {
    { moll, 7 }, { dur, 7 }, { fryg, 7 }, { dor, 7 }, { penta, 5 }, { harm, 7 }, { krom, 12 },
};

// Arpeggio degrees, indexed by the trigger counter mod 4.
constexpr int kArpUp[] = { 0, 2, 4, 7 };
constexpr int kArpDown[] = { 7, 4, 2, 0 };

enum Melody : int { Rak = 0, Prat = 1, ArpUpp = 2, ArpNer = 3, Studs = 4, Slump = 5 };

// Keeps the index inside phrase.syllables, e.g. -2 becomes 0 and kMaxSyllables + 3 becomes
// kMaxSyllables - 1.
inline int clampSyllable (int syllable) noexcept
{
    return syllable < 0 ? 0 : (syllable >= kMaxSyllables ? kMaxSyllables - 1 : syllable);
}

// Trigger counter mod 4, also for a counter that has wrapped negative.
inline int counterSlot (int32_t counter) noexcept { return static_cast<int> (static_cast<uint32_t> (counter) & 3u); }
} // namespace

const int32_t* scaleSteps (int scale, int& count) noexcept
{
    // Any index outside 1..6, negative ones included, reads row 0.
    const ScaleRow& row = kScales[scale >= 1 && scale <= 6 ? scale : 0];
    count = row.count;
    return row.steps;
}

int melodyDegree (const Phrase& phrase, int syllable, int melody, int32_t triggerCounter, int seed) noexcept
{
    const int index = clampSyllable (syllable);
    switch (melody)
    {
        case Prat:
        {
            const Syllable& syl = phrase.syllables[index];
            // Distance back to the first syllable of the word.
            int back = 0;
            // Counts the steps back to the nearest syllable with wordStart set, or to index 0. The
            // third syllable of a word gives back = 2.
            for (int i = index; i > 0 && phrase.syllables[i].wordStart == 0; --i)
                ++back;
            const int lateWord = syl.wordIndex % 3 == 1 ? 1 : 0;
            // Example: a hard syllable with back 1, no question, wordIndex 4 (4 % 3 == 1) gives 1
            // + 2 - 1 + 0 + 1 = 3.
            return 1 + 2 * (syl.hard != 0 ? 1 : 0) - back + 3 * (syl.question != 0 ? 1 : 0) + lateWord;
        }
        case ArpUpp:
            return kArpUp[counterSlot (triggerCounter)];
        case ArpNer:
            return kArpDown[counterSlot (triggerCounter)];
        case Studs:
            // Alternates 0 and 7 on the parity of the counter.
            return (static_cast<uint32_t> (triggerCounter) & 1u) != 0 ? 7 : 0;
        case Slump:
        {
            // Hashes the unclamped syllable with the seed. The result % 9 - 3 lies in -3..5, and
            // the same inputs always give the same degree.
            const uint32_t x = static_cast<uint32_t> (syllable) * 31u + static_cast<uint32_t> (seed) * 977u + 5u;
            return static_cast<int> (mixHash (x) % 9u) - 3;
        }
        case Rak:
        default:
            return 0;
    }
}

float degreeToPitch (int degree, int scale, int root) noexcept
{
    int count = 0;
    const int32_t* steps = scaleSteps (scale, count);
    // Floor division sends negative degrees down. For degree -1 with 7 steps, octave is -1 and
    // index is 6, so the pitch is root - 12 + steps[6].
    const int octave = static_cast<int> (std::floor (static_cast<double> (degree) / count));
    const int index = degree - count * octave;
    return static_cast<float> (root + 12 * octave + steps[index]);
}

float choosePitch (const Phrase& phrase, int syllable, float explicitPitch, const int32_t* heldNotes, int heldCount,
                   int32_t triggerCounter, int seed, const Params& params) noexcept
{
    if (explicitPitch >= 0.0f)
        return explicitPitch;
    // The highest index read is 15, so with 16 or more held notes entry 15 is used in place of the
    // last one.
    if (heldCount > 0 && heldNotes != nullptr)
        return static_cast<float> (heldNotes[heldCount > 16 ? 15 : heldCount - 1]);
    const int degree = melodyDegree (phrase, syllable, params.melody, triggerCounter, seed);
    return degreeToPitch (degree, params.scale, params.root);
}

float syllableTargetPitch (const Phrase& phrase, int syllable, float explicitPitch, float offset,
                           const int32_t* heldNotes, int heldCount, int32_t triggerCounter, int seed,
                           const Params& params) noexcept
{
    const float pitch = choosePitch (phrase, syllable, explicitPitch, heldNotes, heldCount, triggerCounter, seed,
                                     params);
    // oct counts octaves, 12 semitones each.
    return static_cast<float> (12 * params.oct) + pitch + offset;
}
} // namespace borvinge

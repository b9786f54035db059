/*
 * Lays out one group of the sequencer's step grid from the live phrase's slots. buildGroup copies
 * the slots into a working list and reverses it or shuffles its words when the rhythm asks. It
 * then writes each slot, its stutter copies and its stretch into consecutive steps or onto
 * Euclidean hits, and sets patternLength. Every random choice comes from mixHash seeded by the
 * group number, so the same group with the same phrase and settings always gives the same grid.
 */
#include "engine/Engine.h"

#include "engine/MathUtil.h"
#include "engine/SequencerHash.h"

#include <algorithm>

namespace borvinge
{
namespace
{
enum Rhythm : int32_t { rak = 0, euklid = 1, stamning = 2, baklanges = 3, slump = 4, fragaSvar = 5 };

// The Euclidean rhythm of k hits in n steps.
struct Euclid
{
    int64_t n = 1;
    int64_t k = 0;

    // A step is a hit when x times k, taken modulo n, falls below k: for n = 8 and k = 3 the hits
    // are 0, 3 and 6. The int64 fields keep the product from overflowing, and n must be at least
    // 1.
    bool isHit (int x) const noexcept { return ((x % n) * k) % n < k; }

    // First hit at or after `from`, or kMaxSteps when none lies below it.
    int nextHit (int from) const noexcept
    {
        for (int x = std::max (0, from); x < kMaxSteps; ++x)
            if (isHit (x))
                return x;
        return kMaxSteps;
    }
};

// The working copy of the slots, in the order they are laid out.
struct SlotLists
{
    int16_t syllable[kMaxSlots];
    uint8_t stretch[kMaxSlots];
    uint8_t stutter[kMaxSlots];
    int count = 0;
};

bool startsWord (const Phrase& phrase, int16_t syllable) noexcept
{
    const int row = std::min<int> (syllable, kMaxSyllables - 1);
    return phrase.syllables[row].wordStart != 0;
}

// Whole words (and every rest on its own) in a new order, the same order for the same group.
void shuffleWords (SlotLists& lists, const Phrase& phrase, int group) noexcept
{
    int unitStart[kMaxSlots];
    int units = 0;
    for (int i = 0; i < lists.count; ++i)
    {
        // A rest always forms a unit by itself and the slot after it opens the next unit. Rests
        // are caught before startsWord, so it is only called for syllables.
        const bool rest = lists.syllable[i] < 0;
        const bool afterRest = i > 0 && lists.syllable[i - 1] < 0;
        // Slot 0 always opens a unit, so a phrase that starts inside a word loses nothing.
        if (i == 0 || rest || afterRest || startsWord (phrase, lists.syllable[i]))
            unitStart[units++] = i;
    }
    if (units < 2)
        return;

    int order[kMaxSlots];
    for (int u = 0; u < units; ++u)
        order[u] = u;

    // Fisher-Yates shuffle of the unit order, each draw taking the next value of the hash chain.
    // The seed depends only on the group, so a group always replays its order.
    uint32_t h = mixHash (static_cast<uint32_t> (group) * 0x9e3779b1u + 17u);
    for (int k = units; k >= 2; --k)
    {
        h = mixHash (h);
        const int j = static_cast<int> (h % static_cast<uint32_t> (k));
        std::swap (order[k - 1], order[j]);
    }

    // The copy is read from because the lists are rewritten in place in the new order.
    const SlotLists source = lists;
    lists.count = 0;
    for (int u = 0; u < units; ++u)
    {
        const int first = unitStart[order[u]];
        const int end = order[u] + 1 < units ? unitStart[order[u] + 1] : source.count;
        for (int i = first; i < end && lists.count < kMaxSlots; ++i)
        {
            lists.syllable[lists.count] = source.syllable[i];
            lists.stretch[lists.count] = source.stretch[i];
            lists.stutter[lists.count] = source.stutter[i];
            ++lists.count;
        }
    }
}
} // namespace

void Engine::buildGroup (int group, const Params& params) noexcept
{
    patternLength = 0;
    grid.fill (GroupStep {});
    if (live == nullptr || live->slotCount <= 0)
        return;

    SlotLists lists;
    lists.count = std::min (live->slotCount, kMaxSlots);
    for (int i = 0; i < lists.count; ++i)
    {
        lists.syllable[i] = live->slots[i].syllable;
        lists.stretch[i] = live->slots[i].stretch;
        lists.stutter[i] = live->slots[i].stutter;
    }

    if (lists.count >= 2)
    {
        if (params.rytm == baklanges)
        {
            std::reverse (lists.syllable, lists.syllable + lists.count);
            std::reverse (lists.stretch, lists.stretch + lists.count);
            std::reverse (lists.stutter, lists.stutter + lists.count);
        }
        else if (params.rytm == slump)
        {
            shuffleWords (lists, *live, group);
        }
    }

    int barsLength = 0;
    if (params.bars > 0)
    {
        // Example: if barsChoice yields 2, at a step of 0.25 beats this is 2 × 4 / 0.25 = 32
        // steps, and that overrides the laid-out length.
        const float steps = static_cast<float> (barsChoice (std::min (params.bars, 4)) * 4) / divBeats (params.div);
        barsLength = std::min (roundHalfAwayToInt (steps), kMaxSteps);
    }

    const bool euclidean = params.rytm == euklid;
    Euclid euclid;
    euclid.n = params.steps < 2 ? 1 : params.steps;
    euclid.k = std::clamp<int64_t> (params.hits, 0, euclid.n);
    int position = euclidean ? euclid.nextHit (0) : 0;

    const bool stammering = params.rytm == stamning || params.stammer > 0.001f;
    // The stammer rhythm stutters at a chance of at least 0.45, even when the stammer setting is
    // lower.
    const float chance = params.rytm == stamning ? std::max (params.stammer, 0.45f) : params.stammer;
    uint32_t stutterState = mixHash (static_cast<uint32_t> (group) * 40503u + 7u);
    const uint8_t reverseFlag = params.rytm == baklanges ? 1 : 0;

    for (int i = 0; i < lists.count && position < kMaxSteps; ++i)
    {
        const int16_t syllable = lists.syllable[i];
        int copies = 1;
        if (syllable >= 0)
        {
            copies = lists.stutter[i] != 0 ? 3 : 1;
            if (stammering)
            {
                // Each syllable advances the group-seeded chain. The low 16 bits, compared against
                // the chance, decide whether it stutters, and the high bits add one to three
                // copies on top of the base one, or on top of three for a slot marked stutter.
                stutterState = mixHash (stutterState + static_cast<uint32_t> (i));
                if (chance > static_cast<float> (stutterState % 65536u) / 65535.0f)
                    copies += static_cast<int> ((stutterState >> 16) % 3u) + 1;
            }
        }

        for (int j = 1; j <= copies && position < kMaxSteps; ++j)
        {
            // Only the last copy carries the slot's stretch; earlier copies take one step each.
            const int ownLength = j == copies ? lists.stretch[i] + 1 : 1;
            auto& step = grid[static_cast<size_t> (position)];
            step.syllable = syllable;
            step.reverse = reverseFlag;
            if (euclidean)
            {
                // The step lasts until the next hit after its own length. With hits at 0, 3 and 6,
                // a one-step syllable at 0 lasts 3 steps and the next one starts at 3.
                const int next = euclid.nextHit (position + ownLength);
                step.length = static_cast<uint8_t> (std::clamp (next - position, 1, 16));
                position = next;
            }
            else
            {
                step.length = static_cast<uint8_t> (std::min (ownLength, 16));
                position += ownLength;
            }
        }
    }

    // Bars set the length when given; otherwise it is the steps laid out, at least 1 and at most
    // kMaxSteps.
    patternLength = barsLength > 0 ? barsLength : (position < 2 ? 1 : std::min (position, kMaxSteps));
}
} // namespace borvinge

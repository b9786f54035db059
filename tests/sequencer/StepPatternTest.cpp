/*
 * Checks how Engine::buildGroup lays a phrase out as a step grid for each rhythm mode, driving the
 * engine directly without a processor. PatternRig owns an engine pointed at its own phrase and a
 * Params snapshot set to 1/16 steps with no stammer. build() asks for one group's pattern and
 * copies the cells as Step values, and sung() keeps just the sounding syllables. Group numbers
 * feed the pattern hash, so tests compare groups with each other and with hand-worked hashes.
 */
#include "TestPhrase.h"

#include "engine/Engine.h"
#include "engine/SequencerHash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

using namespace borvinge;
using seqtest::PhraseBuilder;
using seqtest::WordMarks;

namespace
{
// The values are the plain values of params.rytm.
enum Rytm { rak = 0, euklid = 1, stamning = 2, baklanges = 3, slump = 4, fragaSvar = 5 };

// One grid cell as compared here: syllable is -1 where nothing starts, length counts steps, and
// reverse is a flag held as an int.
struct Step
{
    int syllable;
    int length;
    int reverse;
    bool operator== (const Step& o) const { return syllable == o.syllable && length == o.length && reverse == o.reverse; }
};

// Lets gtest print a Step when a comparison fails.
std::ostream& operator<< (std::ostream& os, const Step& s)
{
    return os << "{" << s.syllable << "," << s.length << "," << s.reverse << "}";
}

// An engine playing a phrase, with the snapshot at its defaults except the rhythm settings.
struct PatternRig
{
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    Phrase phrase;
    Params params = defaultParams();

    explicit PatternRig (const Phrase& p, int rytm = rak, int bars = 0) : phrase (p)
    {
        // live points at this rig's own phrase member, so a moved rig would leave the engine
        // reading the old one.
        engine->live = &phrase;
        params.rytm = rytm;
        params.bars = bars;
        params.div = 1; // 1/16
        params.stammer = 0.0f;
    }

    // The first `count` steps of the group's pattern.
    std::vector<Step> build (int group, int count = -1)
    {
        engine->buildGroup (group, params);
        // A negative count reads patternLength cells; a fixed count can read past it to see what
        // the grid holds beyond the pattern.
        const int n = count < 0 ? engine->patternLength : count;
        std::vector<Step> out;
        for (int i = 0; i < n; ++i)
        {
            const auto& g = engine->grid[static_cast<size_t> (i)];
            out.push_back ({ g.syllable, g.length, g.reverse });
        }
        return out;
    }

    // The syllable of every step that starts one, in step order.
    std::vector<int> sung (int group)
    {
        std::vector<int> out;
        for (const auto& s : build (group))
            if (s.syllable >= 0)
                out.push_back (s.syllable);
        return out;
    }
};

// A one-step cell that starts nothing.
constexpr Step rest { -1, 1, 0 };
} // namespace

TEST (StepPattern, RakLaysSlotsOneAfterTheOther)
{
    PatternRig rig (PhraseBuilder().words (4).get());
    // In rak each slot takes one step in phrase order, and with bars 0 the pattern is as long as
    // the phrase.
    EXPECT_EQ (rig.build (0), (std::vector<Step> { { 0, 1, 0 }, { 1, 1, 0 }, { 2, 1, 0 }, { 3, 1, 0 } }));
    EXPECT_EQ (rig.engine->patternLength, 4);
    // Every group of Rak is the same.
    EXPECT_EQ (rig.build (7), rig.build (0));
}

TEST (StepPattern, BarsCutOrPadThePattern)
{
    struct Case { int words; int bars; int div; int length; };
    const Case cases[] = {
        { 4, 1, 1, 16 },   // "1 takt" of 1/16: 16 steps, 12 of them rests
        { 4, 4, 4, 256 },  // "8 takter" of 1/32
        { 4, 1, 2, 12 },   // "1 takt" of 1/8 T: 4 / (1/3) = 11.99999 -> 12
        { 10, 1, 0, 8 },   // "1 takt" of 1/8 cuts a phrase of 10 to 8 steps
    };
    for (const auto& c : cases)
    {
        PatternRig rig (PhraseBuilder().words (c.words).get(), rak, c.bars);
        rig.params.div = c.div;
        const auto steps = rig.build (0);
        ASSERT_EQ (rig.engine->patternLength, c.length) << c.words << " words, bars " << c.bars << ", div " << c.div;
        for (int i = 0; i < c.length; ++i)
            EXPECT_EQ (steps[static_cast<size_t> (i)], (i < c.words ? Step { i, 1, 0 } : rest)) << "step " << i;
    }
}

TEST (StepPattern, EuklidPutsCopiesOnTheHits)
{
    // Each case gives the hits and steps, one-syllable words with their marks, the cells where a
    // syllable starts and the pattern length. A start lasts to the next hit: with hits at 0, 3, 6,
    // 8, the start at 6 gets 2, and the last at 8 gets 3, ending the pattern at 11.
    struct Case { int hits; int steps; std::vector<WordMarks> words; std::vector<std::pair<int, Step>> expected; int length; };
    const Case cases[] = {
        // 3 of 8: hits at 0, 3, 6, 8, 11, ...
        { 3, 8, { {}, {}, {}, {} }, { { 0, { 0, 3, 0 } }, { 3, { 1, 3, 0 } }, { 6, { 2, 2, 0 } }, { 8, { 3, 3, 0 } } }, 11 },
        // A stretch of 3 on the first slot skips the hit at 3 and lasts to 6.
        { 3, 8, { { 3 }, {} }, { { 0, { 0, 6, 0 } }, { 6, { 1, 2, 0 } } }, 8 },
        // Every step a hit: plain Rak placement.
        { 8, 8, { {}, {} }, { { 0, { 0, 1, 0 } }, { 1, { 1, 1, 0 } } }, 2 },
        // A stuttered syllable puts its three copies on three hits.
        { 2, 4, { { 0, true } }, { { 0, { 0, 2, 0 } }, { 2, { 0, 2, 0 } }, { 4, { 0, 2, 0 } } }, 6 },
    };
    for (const auto& c : cases)
    {
        PhraseBuilder b;
        for (const auto& w : c.words)
            b.word (1, w);
        PatternRig rig (b.get(), euklid);
        rig.params.hits = c.hits;
        rig.params.steps = c.steps;
        // kMaxSteps cells are read so starts placed past patternLength would also show.
        const auto steps = rig.build (0, kMaxSteps);
        EXPECT_EQ (rig.engine->patternLength, c.length) << c.hits << "/" << c.steps;
        std::vector<std::pair<int, Step>> placed;
        for (int i = 0; i < kMaxSteps; ++i)
            if (steps[static_cast<size_t> (i)].syllable >= 0)
                placed.push_back ({ i, steps[static_cast<size_t> (i)] });
        EXPECT_EQ (placed, c.expected) << c.hits << "/" << c.steps;
    }
}

TEST (StepPattern, StutterMarkAndStretch)
{
    PatternRig rig (PhraseBuilder().word (1, { 0, true }).word (1, { 2 }).get());
    // The stuttered slot becomes three one-step copies of syllable 0; the marked slot starts at
    // step 3 and lasts 3 steps, giving length 6 with rests after.
    EXPECT_EQ (rig.build (0, 8), (std::vector<Step> { { 0, 1, 0 }, { 0, 1, 0 }, { 0, 1, 0 }, { 1, 3, 0 }, rest, rest, rest, rest }));
    EXPECT_EQ (rig.engine->patternLength, 6);
}

TEST (StepPattern, StamningRepeatsByGroupHash)
{
    PatternRig rig (PhraseBuilder().words (4).get(), stamning);
    // Which syllables repeat differs by group: group 0 doubles syllable 1, group 1 triples 0, and
    // group 2 doubles 1 and gives 3 four times. patternLength reflects the last build, group 2's
    // eight steps.
    EXPECT_EQ (rig.sung (0), (std::vector<int> { 0, 1, 1, 2, 3 }));
    EXPECT_EQ (rig.sung (1), (std::vector<int> { 0, 0, 0, 1, 2, 3 }));
    EXPECT_EQ (rig.sung (2), (std::vector<int> { 0, 1, 1, 2, 3, 3, 3, 3 }));
    EXPECT_EQ (rig.engine->patternLength, 8);
    for (const auto& s : rig.build (2))
        EXPECT_EQ (s.length, 1);
}

TEST (StepPattern, StammerOutsideStamningOnlyWhenAboveThreshold)
{
    PatternRig rig (PhraseBuilder().words (6).get(), rak);
    // A stammer of 0.001 adds no repeats in group 3, while 1.0 adds some but keeps the syllables
    // in phrase order.
    rig.params.stammer = 0.001f;
    EXPECT_EQ (rig.sung (3), (std::vector<int> { 0, 1, 2, 3, 4, 5 }));
    rig.params.stammer = 1.0f;
    const auto sung = rig.sung (3);
    EXPECT_GT (sung.size(), 6u); // nearly every syllable is repeated at chance 1
    EXPECT_TRUE (std::is_sorted (sung.begin(), sung.end()));
}

TEST (StepPattern, LateGroupsHashInUnsignedArithmetic)
{
    // group x 40503 and group x 0x9e3779b1 pass the int32 range here; the patterns stay valid
    // and repeatable.
    PatternRig rig (PhraseBuilder().words (4).word (2).rest().word (3).get(), stamning);
    // 2147483647 is the largest int; each group must build the same pattern twice, keep its
    // syllables sorted and sing all 4 + 2 + 3 = 9 of them.
    for (int group : { 60000, 1 << 20, 2147483647 })
    {
        const auto first = rig.build (group);
        EXPECT_EQ (rig.build (group), first);
        std::vector<int> sung;
        for (const auto& s : first)
            if (s.syllable >= 0)
                sung.push_back (s.syllable);
        EXPECT_TRUE (std::is_sorted (sung.begin(), sung.end()));
        EXPECT_EQ (std::set<int> (sung.begin(), sung.end()).size(), 9u);
    }
    rig.params.rytm = slump;
    EXPECT_EQ (rig.build (2147483647), rig.build (2147483647));
}

TEST (StepPattern, BakLangesReversesSlotsAndPhonemes)
{
    PatternRig rig (PhraseBuilder().word().word (1, { 1 }).rest().get(), baklanges);
    // Slots are syllable 0, syllable 1 over two steps, and a rest; reversed, the rest comes first,
    // then syllable 1 and its second step, then syllable 0. The first cell of each reversed slot
    // carries reverse 1, while the continuation cell of syllable 1 does not.
    EXPECT_EQ (rig.build (0), (std::vector<Step> { { -1, 1, 1 }, { 1, 2, 1 }, { -1, 1, 0 }, { 0, 1, 1 } }));
    EXPECT_EQ (rig.engine->patternLength, 4);
}

TEST (StepPattern, OneSlotIsNeitherReversedNorShuffled)
{
    for (int rytm : { baklanges, slump })
    {
        // One slot lasting three steps: reversing or shuffling a single unit changes nothing in
        // any group.
        PatternRig rig (PhraseBuilder().word (1, { 2 }).get(), rytm);
        for (int group : { 0, 1, 5 })
        {
            const auto steps = rig.build (group);
            ASSERT_EQ (steps.size(), 3u);
            EXPECT_EQ (steps[0].syllable, 0);
            EXPECT_EQ (steps[0].length, 3);
        }
    }
}

TEST (StepPattern, SlumpShufflesWholeWordsPerGroup)
{
    // Units: {0,1} {2} {rest} {3,4,5} {6}
    PatternRig rig (PhraseBuilder().word (2).word().rest().word (3).word().get(), slump);
    // patternLength 8 is the sum of the unit sizes, 2 + 1 + 1 + 3 + 1.
    const std::vector<std::vector<int>> units { { 0, 1 }, { 2 }, { -1 }, { 3, 4, 5 }, { 6 } };

    std::set<std::vector<int>> orders;
    for (int group = 0; group < 12; ++group)
    {
        const auto steps = rig.build (group);
        ASSERT_EQ (rig.engine->patternLength, 8);
        std::vector<int> seq;
        for (const auto& s : steps)
            seq.push_back (s.syllable);

        // The sequence is the five units back to back, each once, in some order.
        std::vector<int> order;
        size_t at = 0;
        // Greedy matching takes, at each position, the first unused unit whose cells match; if
        // none matches, a word was split or a unit repeated.
        while (at < seq.size())
        {
            bool matched = false;
            for (size_t u = 0; u < units.size() && ! matched; ++u)
                if (at + units[u].size() <= seq.size()
                    && std::equal (units[u].begin(), units[u].end(), seq.begin() + static_cast<long> (at))
                    && std::find (order.begin(), order.end(), static_cast<int> (u)) == order.end())
                {
                    order.push_back (static_cast<int> (u));
                    at += units[u].size();
                    matched = true;
                }
            ASSERT_TRUE (matched) << "group " << group << " breaks a word at step " << at;
        }
        EXPECT_EQ (order.size(), units.size());
        EXPECT_EQ (rig.build (group), steps) << "same group, same order";
        orders.insert (order);
    }
    // Twelve groups must give at least six of the 120 possible orders.
    EXPECT_GE (orders.size(), 6u) << "consecutive groups get new orders";
}

TEST (StepPattern, SlumpOrderFollowsTheGroupHash)
{
    // Three one-syllable words: the Fisher-Yates walk of the group's hash, worked by hand.
    PatternRig rig (PhraseBuilder().words (3).get(), slump);
    for (uint32_t group : { 0u, 1u, 2u, 3u })
    {
        int order[3] = { 0, 1, 2 };
        // The group hash seeds the walk and a fresh mixHash precedes each swap: k = 3 swaps the
        // last place with place h % 3, then k = 2 swaps place 1 with place h % 2.
        uint32_t h = mixHash (group * 0x9e3779b1u + 17u);
        for (int k = 3; k >= 2; --k)
        {
            h = mixHash (h);
            std::swap (order[k - 1], order[h % static_cast<uint32_t> (k)]);
        }
        EXPECT_EQ (rig.sung (static_cast<int> (group)), (std::vector<int> { order[0], order[1], order[2] }));
    }
}

TEST (StepPattern, EmptyPhraseAndEmptyEngine)
{
    PatternRig rig (PhraseBuilder().get());
    rig.build (0);
    // An empty phrase gives length 0 and leaves every grid cell without a syllable.
    EXPECT_EQ (rig.engine->patternLength, 0);
    for (const auto& g : rig.engine->grid)
        EXPECT_EQ (g.syllable, -1);

    // Rests only: a pattern of rests as long as the phrase.
    PatternRig rests (PhraseBuilder().rest (3).get());
    EXPECT_EQ (rests.build (0), (std::vector<Step> { rest, rest, rest }));
}

TEST (StepPattern, CapacitiesCutSilently)
{
    // 320 slots with stutter marks ask for 960 steps; the grid holds 512.
    PhraseBuilder b;
    for (int i = 0; i < 200; ++i)
        b.word (1, { 7, true });
    PatternRig rig (b.get());
    rig.build (0);
    // patternLength stops at kMaxSteps instead of growing with the demand.
    EXPECT_EQ (rig.engine->patternLength, kMaxSteps);
    EXPECT_EQ (rig.engine->grid[511].syllable, 51); // 51 slots of 10 steps fill 510, then 2 copies
}

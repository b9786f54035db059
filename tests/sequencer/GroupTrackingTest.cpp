#include "Rig.h"

#include "engine/Sequencer.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>

using namespace seqtest;
using borvinge::Engine;
using borvinge::Params;
using borvinge::Phrase;
using borvinge::TriggerRecord;

namespace
{
enum Rytm { rak = 0, euklid = 1, stamning = 2, baklanges = 3, slump = 4, fragaSvar = 5 };

constexpr int64_t kSixteenth = 6000; // samples per 1/16 step at 120 BPM and 48 kHz

// What one step should sing.
struct Expected
{
    int syllable = -1; // -1: a rest
    int group = 0;
    bool reverse = false;
};

// The steps a phrase plays when every group follows the one before by its own length: each
// group's pattern built on its own, laid out one after the other from `firstGroup`.
std::vector<Expected> chainOfGroups (const Phrase& phrase, const Params& params, int firstGroup, int stepCount,
                                     std::vector<int>* lengths = nullptr)
{
    auto e = std::make_unique<Engine>();
    e->live = &phrase;
    std::vector<Expected> out;
    for (int g = firstGroup; static_cast<int> (out.size()) < stepCount; ++g)
    {
        e->buildGroup (g, params);
        const int length = std::max (1, e->patternLength);
        if (lengths != nullptr)
            lengths->push_back (length);
        for (int s = 0; s < length; ++s)
        {
            const auto& step = e->grid[static_cast<size_t> (s)];
            out.push_back ({ step.syllable, g, step.reverse != 0 });
        }
    }
    out.resize (static_cast<size_t> (stepCount));
    return out;
}

// Rhythm settings on a rig and in a snapshot alike.
struct Rhythm
{
    int rytm = rak;
    float stammer = 0.0f;
    int hits = 5;
    int steps = 8;

    void applyTo (Rig& rig) const
    {
        rig.set ("rytm", static_cast<float> (rytm));
        rig.set ("stammer", stammer);
        rig.set ("hits", static_cast<float> (hits));
        rig.set ("steps", static_cast<float> (steps));
        rig.set ("div", 1.0f); // 1/16
        rig.set ("swing", 0.0f);
    }
    Params params() const
    {
        Params p = borvinge::defaultParams();
        p.rytm = rytm;
        p.stammer = stammer;
        p.hits = hits;
        p.steps = steps;
        p.bars = 0;
        p.div = 1;
        p.swing = 0.0f;
        return p;
    }
};

// The host plays from `firstStep` (1/16 at 120 BPM) for `count` steps; every step that sings must
// do so on its own sample with its group's syllable, seed and Fråga/svar offset, and rests stay
// silent.
void expectSteps (Rig& rig, int firstStep, const std::vector<Expected>& expected, int rytm, const char* label)
{
    const int64_t startSample = rig.now;
    rig.hostPlays (firstStep * 0.25);
    rig.runFor (static_cast<int64_t> (expected.size()) * kSixteenth - kSixteenth / 2);
    const auto t = rig.take();

    size_t next = 0;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const auto& x = expected[i];
        if (x.syllable < 0)
            continue;
        ASSERT_LT (next, t.size()) << label << ": step " << firstStep + static_cast<int> (i) << " is silent";
        const auto& r = t[next++];
        const std::string where = std::string (label) + ", step " + std::to_string (firstStep + static_cast<int> (i));
        EXPECT_EQ (r.sampleTime, startSample + static_cast<int64_t> (i) * kSixteenth) << where;
        EXPECT_EQ (r.syllable, x.syllable) << where;
        EXPECT_EQ (r.seed, x.group) << where;
        EXPECT_EQ (r.reverse, x.reverse) << where;
        EXPECT_EQ (r.offsetSemitones, rytm == fragaSvar && x.group % 2 == 1 ? 5.0f : 0.0f) << where;
    }
    EXPECT_EQ (next, t.size()) << label << ": more syllables than steps that sing";
}
} // namespace

TEST (GroupTracking, StamningWithFreeLengthPlaysEachGroupWholeInTurn)
{
    // Groups 0, 1 and 2 of four plain syllables last 5, 6 and 8 steps; the next group begins
    // where the last one ended, never part-way into it and never twice.
    Rig rig;
    rig.phrase (PhraseBuilder().words (4).get());
    rig.set ("rytm", stamning);
    rig.set ("stammer", 0.0f);
    rig.hostPlays (0.0);
    rig.runFor (19 * kSixteenth + 100);
    const auto t = rig.take();
    ASSERT_EQ (t.size(), 20u);
    EXPECT_EQ (syllables (t), (std::vector<int> { 0, 1, 1, 2, 3, 0, 0, 0, 1, 2, 3, 0, 1, 1, 2, 3, 3, 3, 3, 0 }));
    for (size_t i = 0; i < t.size(); ++i)
    {
        EXPECT_EQ (t[i].sampleTime, static_cast<int64_t> (i) * kSixteenth) << i;
        EXPECT_EQ (t[i].seed, i < 5 ? 0 : i < 11 ? 1 : i < 19 ? 2 : 3) << i;
    }
}

TEST (GroupTracking, GroupsOfChangingLengthFollowOneAnother)
{
    // Free length with stutter repeats: every group has its own length. Each must sound whole,
    // in order, on consecutive steps.
    const Phrase wordsWithMarks = PhraseBuilder()
                                      .word (2, { 1, true })
                                      .rest()
                                      .word (1)
                                      .word (3, { 0, false })
                                      .word (1, { 2 })
                                      .get();
    struct Case { const char* label; Rhythm rhythm; Phrase phrase; };
    const Case cases[] = {
        { "Stamning", { stamning, 0.0f }, PhraseBuilder().words (4).get() },
        { "Stamning, marks", { stamning, 0.8f }, wordsWithMarks },
        { "Rak, stammer", { rak, 0.5f }, wordsWithMarks },
        { "Euklid, stammer", { euklid, 0.7f, 5, 8 }, wordsWithMarks },
        { "Baklanges, stammer", { baklanges, 1.0f }, wordsWithMarks },
        { "Slump, stammer", { slump, 0.3f }, wordsWithMarks },
        { "Fraga/svar, stammer", { fragaSvar, 0.6f }, PhraseBuilder().words (3).word (2).get() },
    };
    for (const auto& c : cases)
    {
        std::vector<int> lengths;
        const auto expected = chainOfGroups (c.phrase, c.rhythm.params(), 0, 120, &lengths);
        ASSERT_GT (std::set<int> (lengths.begin(), lengths.end()).size(), 1u) << c.label << ": lengths never change";

        Rig rig;
        c.rhythm.applyTo (rig);
        rig.phrase (c.phrase);
        expectSteps (rig, 0, expected, c.rhythm.rytm, c.label);
    }
}

TEST (GroupTracking, NewPhraseOfTheSameSlotCountStartsItsGroupAtTheBoundary)
{
    // The old pattern {0 for 2 steps, rest, 1, 2} plays out group 0; the new phrase's three-step
    // group 1 then sings 0, 1, 2 on steps 4, 5, 6, and group 2 begins on step 7.
    Rig rig;
    rig.phrase (PhraseBuilder().word (1, { 1 }).words (2).get());
    rig.hostPlays (0.0);
    rig.run (512);
    rig.phrase (PhraseBuilder().words (3).get());
    rig.runFor (8 * kSixteenth - 512 - 100);
    const auto t = rig.take();
    EXPECT_EQ (times (t), (std::vector<int64_t> { 0, 12000, 18000, 24000, 30000, 36000, 42000 }));
    EXPECT_EQ (syllables (t), (std::vector<int> { 0, 1, 2, 0, 1, 2, 0 }));
    std::vector<int> seeds;
    for (const auto& r : t)
        seeds.push_back (r.seed);
    EXPECT_EQ (seeds, (std::vector<int> { 0, 0, 0, 1, 1, 1, 2 }));
}

TEST (GroupTracking, HostJumpFindsTheGroupFromThePositionAndTracksFromThere)
{
    // Stamning on four plain syllables: group 0 lasts 5 steps, so a jump to step k finds group
    // k / 5, begun at step k - k mod 5, and the groups after it follow by their own lengths.
    const Phrase phrase = PhraseBuilder().words (4).get();
    const Rhythm rhythm { stamning, 0.0f };
    const Params params = rhythm.params();

    {
        Rig rig;
        rhythm.applyTo (rig);
        rig.phrase (phrase);
        rig.runFor (1000);
        const auto chain = chainOfGroups (phrase, params, 6, 62); // group 6 begins at step 30
        expectSteps (rig, 32, std::vector<Expected> (chain.begin() + 2, chain.end()), stamning, "jump to step 32");
    }

    // A group shorter than group 0 (4 steps of 4 plain syllables), jumped into on its fifth
    // step, which it does not have: the next group begins on that step.
    auto e = std::make_unique<Engine>();
    e->live = &phrase;
    int shortGroup = -1;
    for (int g = 1; g < 400 && shortGroup < 0; ++g)
    {
        e->buildGroup (g, params);
        if (e->patternLength == 4)
            shortGroup = g;
    }
    ASSERT_GT (shortGroup, 0);
    const int k = 5 * shortGroup + 4;
    Rig rig;
    rhythm.applyTo (rig);
    rig.phrase (phrase);
    rig.runFor (1000);
    expectSteps (rig, k, chainOfGroups (phrase, params, shortGroup + 1, 40), stamning, "jump past a short group");
}

namespace
{
// Group numbering as it was before groups were tracked by their starts: step k is entry k mod L
// of group k / L. With groups that all have one length L this is what must still come out.
class NumberingByLength
{
public:
    NumberingByLength() : engine (std::make_unique<Engine>()) {}

    // `version` tells the phrases apart (a new phrase may reuse the storage of an old one).
    Expected at (const Phrase& phrase, int version, const Params& params, int k)
    {
        if (version != lengthOf)
        {
            engine->live = &phrase;
            engine->buildGroup (0, params);
            length = std::max (1, engine->patternLength);
            lengthOf = version;
            builtGroup = 0;
        }
        const int g = k / length;
        if (g != builtGroup)
        {
            engine->live = &phrase;
            engine->buildGroup (g, params);
            builtGroup = g;
        }
        const auto& step = engine->grid[static_cast<size_t> (k % length)];
        return { step.syllable, g, step.reverse != 0 };
    }

private:
    std::unique_ptr<Engine> engine;
    int lengthOf = -1;
    int builtGroup = -1;
    int length = 1;
};

Phrase randomPhrase (std::mt19937& rng, int words)
{
    auto pick = [&] (int a, int b) { return std::uniform_int_distribution<int> (a, b) (rng); };
    PhraseBuilder b;
    for (int w = 0; w < words; ++w)
    {
        WordMarks marks;
        marks.stretch = pick (0, 3) == 0 ? pick (1, 3) : 0;
        marks.stutter = pick (0, 4) == 0;
        b.word (pick (1, 3), marks);
        if (pick (0, 4) == 0)
            b.rest (pick (1, 2));
    }
    return b.get();
}
} // namespace

TEST (GroupTracking, GroupsOfOneLengthAreNumberedAsBefore)
{
    // Random settings whose groups all have one length (a bar length, or a free length with no
    // repeats drawn by chance), clocked by the host with jumps or by keys with restarts, and
    // phrases replaced on the way. The clock is walked one sample at a time, so every step's
    // syllable can be checked against the numbering by length.
    int64_t checkedSyllables = 0;
    int64_t checkedGroupsAfterFirst = 0;
    for (int scenario = 0; scenario < 80; ++scenario)
    {
        std::mt19937 rng (9001u + static_cast<unsigned> (scenario));
        auto pick = [&] (int a, int b) { return std::uniform_int_distribution<int> (a, b) (rng); };
        auto uni = [&] (double a, double b) { return std::uniform_real_distribution<double> (a, b) (rng); };
        const std::string label = "scenario " + std::to_string (scenario);

        Params p = borvinge::defaultParams();
        p.rytm = pick (0, 5);
        p.stammer = pick (0, 1) == 0 ? 0.0f : static_cast<float> (uni (0.0, 1.0));
        const bool freeKeepsItsLength = p.stammer <= 0.001f && p.rytm != stamning && p.rytm != slump;
        p.bars = freeKeepsItsLength ? pick (0, 4) : pick (1, 4);
        p.div = pick (0, 4);
        p.swing = static_cast<float> (uni (0.0, 0.6));
        p.gate = static_cast<float> (uni (0.1, 1.0));
        p.hits = pick (1, 16);
        p.steps = pick (2, 16);
        const int clock = pick (0, 2); // 0 host, 1 Takt keys, 2 Fras keys
        p.play = clock == 2 ? 1 : 0;
        const double tempo = uni (60.0, 300.0);

        auto engine = std::make_unique<Engine>();
        Engine& e = *engine;
        e.restSequencer();
        e.sampleRate = pick (0, 1) == 0 ? 8000.0 : 16000.0;
        const double beatsPerSample = tempo / 60.0 / e.sampleRate;
        Phrase phrases[2] = { randomPhrase (rng, pick (1, 8)), {} };
        int current = 0;
        int version = 0;
        e.live = &phrases[current];

        borvinge::BlockTransport transport;
        transport.tempoBpm = tempo;
        transport.playing = clock == 0;
        transport.positionBeats = clock == 0 ? (pick (0, 1) == 0 ? uni (-2.0, 300.0) : pick (0, 300)) : 0.0;

        NumberingByLength reference;
        juce::MidiBuffer events;
        int held = 0;
        const int64_t samples = static_cast<int64_t> (200.0 * borvinge::divBeats (p.div) / beatsPerSample);
        for (int64_t n = 0; n < samples && ! ::testing::Test::HasFailure(); ++n)
        {
            bool stepsMayJump = n == 0;
            events.clear();
            if (clock == 0 && pick (0, 3000) == 0)
            {
                transport.positionBeats = pick (0, 1) == 0 ? uni (0.0, 300.0) : pick (0, 300);
                stepsMayJump = true;
            }
            if (clock != 0 && pick (0, 400) == 0)
            {
                if (held < 3 && (held == 0 || pick (0, 2) > 0))
                    events.addEvent (juce::MidiMessage::noteOn (1, 60 + held++, 0.8f), 0);
                else if (held > 0)
                    events.addEvent (juce::MidiMessage::noteOff (1, 60 + --held), 0);
                stepsMayJump = true;
            }
            if (pick (0, 20000) == 0)
            {
                // Another phrase, of another slot count.
                Phrase next;
                do
                    next = randomPhrase (rng, pick (1, 8));
                while (next.slotCount == e.live->slotCount);
                current = 1 - current;
                phrases[current] = next;
                e.live = &phrases[current];
                ++version;
            }

            const int32_t before = e.stepIndex;
            const int64_t triggersBefore = e.voiceCalls.triggerTotal;
            borvinge::walkBlock (e, p, transport, nullptr, nullptr, nullptr, 1, events.begin(), events.end(), 0);
            transport.positionBeats += beatsPerSample;
            const int32_t after = e.stepIndex;
            const int64_t fresh = e.voiceCalls.triggerTotal - triggersBefore;

            ASSERT_LE (fresh, 1) << label << ", sample " << n;
            if (fresh == 1)
            {
                // A restart or a jump may have moved the clock; the syllable is the last step's.
                ASSERT_GE (after, 0) << label << ", sample " << n;
                const Expected x = reference.at (*e.live, version, p, after);
                const auto& r = e.voiceCalls.recent (0);
                ASSERT_EQ (r.syllable, x.syllable) << label << ", step " << after;
                ASSERT_EQ (r.seed, x.group) << label << ", step " << after;
                ASSERT_EQ (r.reverse, x.reverse) << label << ", step " << after;
                ASSERT_EQ (r.offsetSemitones, p.rytm == fragaSvar && x.group % 2 == 1 ? 5.0f : 0.0f) << label;
                ++checkedSyllables;
                if (x.group > 0)
                    ++checkedGroupsAfterFirst;
            }
            else if (! stepsMayJump && after >= 0 && after == before + 1)
            {
                ASSERT_LT (reference.at (*e.live, version, p, after).syllable, 0) << label << ": step " << after << " should sing";
            }
        }
    }
    // The scenarios reach far into their phrases, well past the first group.
    EXPECT_GT (checkedSyllables, 8000);
    EXPECT_GT (checkedGroupsAfterFirst, 1500);
}

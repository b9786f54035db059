/*
 * Exercises the processor's three dice: `randomText` builds a phrase from word lists, `blendGroup`
 * mixes two presets of one group, and `randomiseRows` redraws chosen parameter rows. Phrases are
 * compared against `expectedPhrase`, rebuilt from the same seed in the same draw order. `HostView`
 * listens to every parameter to check that each change reaches the host between a gesture's begin
 * and end. The tests also check the undo history, the sound and text version counters and the
 * current preset index after each roll.
 */
#include "EditorTestSupport.h"

#include "../presets/TestSupport.h"

#include "engine/CaseMap.h"
#include "engine/ParamTable.h"
#include "presets/Preset.h"

#include <set>
#include <vector>

using namespace borvinge;
using namespace testing_support;

namespace
{
// One `nextInt (N)` draw picks an entry, so each call uses exactly one draw of `r`.
template <size_t N>
juce::String entry (const char* const (&list)[N], juce::Random& r)
{
    return u (list[r.nextInt ((int) N)]);
}

// The word dice's phrase built independently from the same seed, in the documented draw order.
juce::String expectedPhrase (juce::int64 seed, bool english)
{
    static const char* const sv1[] = { "känn", "mer", "hela", "maskinen", "basen", "natten", "hallen", "kajen",
                                       "skiftet", "ljuset", "pulsen", "systemet", "stålet", "rytmen", "varvet",
                                       "signalen", "ånga", "betong", "syra", "eko" };
    static const char* const sv2[] = { "lever", "brinner", "startar", "ropar", "svänger", "andas",
                                       "kallar", "faller", "stiger", "pumpar", "dansar", "vaknar" };
    static const char* const sv3[] = { "nu", "igen", "hela natten", "i hallen", "på kajen", "för evigt",
                                       "baklänges", "tillsammans", "i mörkret", "i takt" };
    static const char* const en1[] = { "the machine", "the bass", "the night", "the signal", "the system",
                                       "the body", "the rhythm", "the steel", "the pulse", "the acid" };
    static const char* const en2[] = { "is alive", "takes control", "is calling", "keeps moving",
                                       "never stops", "breaks down", "goes deeper", "comes back" };
    static const char* const en3[] = { "now", "again", "all night", "tonight", "forever", "in the dark",
                                       "on the floor", "together" };
    juce::Random r (seed);
    juce::String s = english ? entry (en1, r) : entry (sv1, r);
    s += " " + (english ? entry (en2, r) : entry (sv2, r));
    if (r.nextBool())
        s += " - " + (english ? entry (en3, r) : entry (sv3, r));
    switch (r.nextInt (4))
    {
        case 0: return upperCase (s);
        // The asterisk follows the first word, for example "the machine is alive" becomes "the*
        // machine is alive".
        case 1: return s.replaceFirstOccurrenceOf (" ", "* ");
        case 2: return s + "~~";
        default: return s;
    }
}

// Counts the change gestures and value changes every parameter reports to a host.
struct HostView : juce::AudioProcessorParameter::Listener
{
    // Registers on every parameter; the destructor removes the same listener so no parameter keeps
    // a pointer to it.
    explicit HostView (BorvingeProcessor& p) : proc (p)
    {
        for (auto* param : proc.getParameters())
            param->addListener (this);
    }
    ~HostView() override
    {
        for (auto* param : proc.getParameters())
            param->removeListener (this);
    }
    void parameterValueChanged (int index, float) override { ++changes[(size_t) index]; }
    void parameterGestureChanged (int index, bool starting) override
    {
        // A change must come inside a gesture: begin and end alternate per parameter.
        if (starting) { EXPECT_EQ (begins[(size_t) index], ends[(size_t) index]); ++begins[(size_t) index]; }
        else { ++ends[(size_t) index]; EXPECT_EQ (begins[(size_t) index], ends[(size_t) index]); }
    }

    BorvingeProcessor& proc;
    // Per-parameter counters, indexed like `getParameters()`.
    std::array<int, kNumParams> changes {}, begins {}, ends {};
};

// Snapshot of every parameter's raw value, for comparison after a roll.
std::array<float, kNumParams> rawValues (const BorvingeProcessor& proc)
{
    std::array<float, kNumParams> v {};
    for (int p = 0; p < kNumParams; ++p)
        v[(size_t) p] = rawOf (proc, p);
    return v;
}

// Indices of the factory presets in `group`, in list order; empty for an unknown group.
std::vector<int> presetsOf (const juce::String& group)
{
    std::vector<int> out;
    for (size_t i = 0; i < factoryPresets().size(); ++i)
        if (factoryPresets()[i].group == group)
            out.push_back ((int) i);
    return out;
}
} // namespace

// 400 seeds in each text language must give exactly the reference phrase.
TEST (WordDice, SameSeedSamePhraseInTheDocumentedDrawOrder)
{
    BorvingeProcessor proc;
    bool sawUpperSwedish = false;
    for (const bool english : { false, true })
    {
        setPlain (proc, "lang", english ? 1.0f : 0.0f);
        std::set<int> endings;
        for (juce::int64 seed = 1; seed <= 400; ++seed)
        {
            proc.random.setSeed (seed);
            const auto phrase = proc.randomText();
            ASSERT_EQ (phrase, expectedPhrase (seed, english)) << "seed " << seed;

            // 4 or 5 draws, never more: the generator then stands where the reference stands.
            juce::Random reference (seed);
            // Checks that the generator consumed the same number of draws as the reference by
            // comparing the next draw.
            const int draws = (phrase.contains (" - ") ? 5 : 4);
            for (int d = 0; d < draws; ++d)
                reference.nextInt();
            EXPECT_EQ (proc.random.nextInt(), reference.nextInt()) << "seed " << seed;

            // An all-capital phrase must hold no lower-case å, ä or ö, and at least one Swedish
            // phrase must show them in capitals.
            if (! english && phrase == upperCase (phrase) && phrase.containsAnyOf (u ("ÅÄÖ")))
                sawUpperSwedish = true;
            EXPECT_FALSE (phrase == upperCase (phrase) && phrase.containsAnyOf (u ("åäö"))) << phrase;
        }
    }
    EXPECT_TRUE (sawUpperSwedish); // capitals reach the Swedish letters too
}

TEST (WordDice, ListsFollowTheTextLanguageNotTheInterface)
{
    BorvingeProcessor proc;
    for (const bool englishInterface : { false, true })
    {
        // Only the interface language changes here; the word lists follow the "lang" parameter.
        LanguageScope scope (true, englishInterface);
        for (const bool englishText : { false, true })
        {
            setPlain (proc, "lang", englishText ? 1.0f : 0.0f);
            proc.random.setSeed (77);
            EXPECT_EQ (proc.randomText(), expectedPhrase (77, englishText));
        }
    }
}

// 48 rolls cycle through the groups; each blend must pick two different members, take "lang" and
// the text from `textFrom`, keep float rows between the parents and give other rows one parent's
// value.
TEST (GroupDice, BlendsTwoDifferentPresetsOfTheGroup)
{
    BorvingeProcessor proc;
    proc.random.setSeed (5);
    int strictlyBetween = 0;
    for (int roll = 0; roll < 48; ++roll)
    {
        const auto& group = presetGroups()[roll % kNumPresetGroups];
        const auto members = presetsOf (group);
        ASSERT_GE (members.size(), 2u);

        const auto undoBefore = proc.undoHistory.size();
        const int soundBefore = proc.soundVersion;
        const int textBefore = proc.textVersion.load();
        // Cleared so each roll's own request is seen.
        proc.resetRequested = false;

        const auto blend = proc.blendGroup (group);
        SCOPED_TRACE ((group + " " + juce::String (blend.first) + "+" + juce::String (blend.second)).toStdString());
        EXPECT_NE (blend.first, blend.second);
        EXPECT_NE (std::find (members.begin(), members.end(), blend.first), members.end());
        EXPECT_NE (std::find (members.begin(), members.end(), blend.second), members.end());
        ASSERT_TRUE (blend.textFrom == blend.first || blend.textFrom == blend.second);

        const auto a = BorvingeProcessor::presetPlainValues (blend.first);
        const auto b = BorvingeProcessor::presetPlainValues (blend.second);
        const auto textParent = BorvingeProcessor::presetPlainValues (blend.textFrom);
        for (int p = 0; p < kNumParams; ++p)
        {
            const auto i = (size_t) p;
            const float v = rawOf (proc, p);
            const auto& def = paramDefs()[p];
            if (p == row::lang)
                EXPECT_EQ (v, textParent[i]);
            else if (def.kind == Float)
            {
                // Tolerance of one hundred-thousandth of the row's range, for example 1e-5 on a 0
                // to 1 row.
                const float slack = 1e-5f * (def.max - def.min);
                EXPECT_GE (v, std::min (a[i], b[i]) - slack) << def.id;
                EXPECT_LE (v, std::max (a[i], b[i]) + slack) << def.id;
                // Counted only when the parents differ by more than 0.01 and the value matches
                // neither.
                if (std::abs (a[i] - b[i]) > 0.01f && std::abs (v - a[i]) > slack && std::abs (v - b[i]) > slack)
                    ++strictlyBetween;
            }
            else
                EXPECT_TRUE (v == a[i] || v == b[i]) << def.id << " " << v;
        }

        EXPECT_EQ (proc.currentText, factoryPresets()[(size_t) blend.textFrom].text);
        EXPECT_EQ (proc.phraseEnglish, textParent[row::lang] > 0.5f);
        EXPECT_EQ (proc.currentPreset.load(), -1);
        EXPECT_EQ (proc.currentGroup(), group);
        // The undo history grows by one per roll but holds at most 30 entries.
        EXPECT_EQ (proc.undoHistory.size(), std::min<size_t> (undoBefore + 1, 30));
        EXPECT_EQ (proc.soundVersion, soundBefore + 1);
        EXPECT_EQ (proc.textVersion.load(), textBefore + 1);
        EXPECT_TRUE (proc.resetRequested.load());
    }
    // More than one strictly blended row per roll on average.
    EXPECT_GT (strictlyBetween, 48); // the float rows really are blends, not copies of a parent
}

TEST (GroupDice, SameSeedSameSoundAndUndoGoesBack)
{
    BorvingeProcessor first, second;
    // Same start and same seed must give the same state, and one undo must return both the state
    // and preset 40.
    first.loadPreset (40);
    second.loadPreset (40);
    const auto before = stateOf (first);
    first.random.setSeed (1234);
    second.random.setSeed (1234);
    first.blendGroup ("RAVE");
    second.blendGroup ("RAVE");
    EXPECT_EQ (stateOf (first), stateOf (second));
    EXPECT_NE (stateOf (first), before);

    first.undo();
    EXPECT_EQ (stateOf (first), before);
    EXPECT_EQ (first.currentPreset.load(), 40);
}

TEST (GroupDice, UnknownGroupChangesNothing)
{
    BorvingeProcessor proc;
    const auto before = stateOf (proc);
    // A group with no presets returns -1 and leaves state, undo history and sound version
    // untouched.
    const auto blend = proc.blendGroup ("INGEN SÅDAN");
    EXPECT_EQ (blend.first, -1);
    EXPECT_EQ (stateOf (proc), before);
    EXPECT_TRUE (proc.undoHistory.empty());
    EXPECT_EQ (proc.soundVersion, 0);
}

// Each parameter must see exactly one begin and one end.
TEST (GroupDice, EveryChangeReachesTheHostInsideAGesture)
{
    BorvingeProcessor proc;
    HostView host (proc);
    proc.blendGroup ("ACID");
    for (int p = 0; p < kNumParams; ++p)
    {
        EXPECT_EQ (host.begins[(size_t) p], 1) << paramDefs()[p].id;
        EXPECT_EQ (host.ends[(size_t) p], 1) << paramDefs()[p].id;
    }
}

TEST (SectionDice, ChangesOnlyTheRowsGivenAndNeverTheKeptOnes)
{
    BorvingeProcessor proc;
    proc.loadPreset (30);
    proc.random.setSeed (99);
    const auto group = proc.currentGroup();
    const auto before = rawValues (proc);
    const auto undoBefore = proc.undoHistory.size();
    HostView host (proc);

    // Every row offered, the kept ones among them, one twice, and two outside the table.
    std::vector<int> rows { -1, row::kor, kNumParams };
    for (int p = 0; p < kNumParams; ++p)
        rows.push_back (p);
    // The list holds -1, "kor" twice and `kNumParams`, which names no row.
    ASSERT_TRUE (proc.randomiseRows (rows));

    // These rows must keep their value and get no gesture even when offered.
    const std::set<int> kept { row::lang, row::play, row::input, row::vol, row::frys };
    int changed = 0;
    for (int p = 0; p < kNumParams; ++p)
    {
        const auto& def = paramDefs()[p];
        const float v = rawOf (proc, p);
        if (kept.count (p) != 0)
        {
            EXPECT_EQ (v, before[(size_t) p]) << def.id;
            EXPECT_EQ (host.begins[(size_t) p], 0) << def.id;
            continue;
        }
        EXPECT_EQ (host.begins[(size_t) p], 1) << def.id; // once, although "kor" was offered twice
        EXPECT_EQ (host.ends[(size_t) p], 1) << def.id;
        EXPECT_GE (v, def.min) << def.id;
        EXPECT_LE (v, def.max) << def.id;
        if (def.kind != Float)
            EXPECT_EQ (v, std::round (v)) << def.id;
        // Counts rows whose value actually moved; the roll must move more than 30 of them.
        changed += v != before[(size_t) p] ? 1 : 0;
    }
    EXPECT_GT (changed, 30);
    EXPECT_EQ (proc.undoHistory.size(), undoBefore + 1);
    EXPECT_EQ (proc.currentPreset.load(), -1);
    EXPECT_EQ (proc.currentGroup(), group);
    EXPECT_EQ (proc.soundVersion, 1);
}

TEST (SectionDice, ValuesSpreadOverTheWholeRange)
{
    BorvingeProcessor proc;
    proc.random.setSeed (3);
    std::set<int> chorus;
    float lowest = 1.0e9f, highest = -1.0e9f;
    for (int roll = 0; roll < 400; ++roll)
    {
        // 400 rolls over "kor" and "react" to see the spread of values.
        proc.randomiseRows ({ row::kor, row::react });
        chorus.insert ((int) rawOf (proc, row::kor));
        lowest = std::min (lowest, rawOf (proc, row::react));
        highest = std::max (highest, rawOf (proc, row::react));
    }
    EXPECT_EQ (chorus.size(), 10u); // every choice, the last one included
    // Uniform over the plain range (2..200 ms), not over the skewed knob travel.
    EXPECT_LT (lowest, 5.0f);
    EXPECT_GT (highest, 195.0f);
}

TEST (SectionDice, NothingToChangeChangesNothing)
{
    BorvingeProcessor proc;
    const auto before = stateOf (proc);
    // Empty or only kept and out-of-range rows: `randomiseRows` returns false and the preset index
    // stays 0.
    EXPECT_FALSE (proc.randomiseRows ({}));
    EXPECT_FALSE (proc.randomiseRows ({ row::lang, row::play, row::input, row::vol, row::frys, -4, 99 }));
    EXPECT_EQ (stateOf (proc), before);
    EXPECT_TRUE (proc.undoHistory.empty());
    EXPECT_EQ (proc.currentPreset.load(), 0);
}

/*
 * Tests factory preset loading in BorvingeProcessor, reading results through the raw parameter
 * values the audio thread uses, the stored "group" property, the parsed text, and counters such as
 * textVersion and undoHistory. The tests cover the start-up load, sampled and exhaustive checks of
 * each preset's values, and the side effects of a load: listener calls, undo steps, and the
 * phraseReady and resetRequested flags that a processed block clears. They also cover out-of-range
 * indices, the host program interface and the fallback for the current group.
 */
#include "TestSupport.h"

#include "presets/Preset.h"
#include "engine/ParamTable.h"

#include <gtest/gtest.h>

using namespace borvinge;
using namespace testing_support;

namespace
{
// Counts every value-change callback from each parameter it is attached to, so one load that
// announces all parameters adds kNumParams to the count; gesture callbacks are ignored.
struct ParamCounter : juce::AudioProcessorParameter::Listener
{
    int changes = 0;
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool) override {}
};

// Counts only changes to the "group" property of the tree it listens to, so the test can see
// whether a load rewrote the stored group with a new value.
struct PropertyCounter : juce::ValueTree::Listener
{
    int groupChanges = 0;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property) override
    {
        if (property.toString() == "group")
            ++groupChanges;
    }
};
} // namespace

// The constructor already loads preset 0, so text version 1 and both flags come from that load,
// yet it leaves no undo entry behind.
TEST (PresetLoading, StartUpLoadsPresetZeroAndLeavesNoUndoStep)
{
    BorvingeProcessor proc;
    EXPECT_EQ (proc.currentPreset.load(), 0);
    EXPECT_EQ (proc.currentText, "BORVINGE - BORVINGE");
    EXPECT_EQ (proc.apvts.state.getProperty ("group").toString(), "ROBOT");
    EXPECT_EQ (proc.currentGroup(), "ROBOT");
    EXPECT_NEAR (rawOf (proc, row::vol), -1.7f, 1.0e-5f);
    EXPECT_EQ (rawOf (proc, row::root), 45.0f);
    EXPECT_EQ (proc.textVersion.load(), 1);
    EXPECT_TRUE (proc.phraseReady.load());
    EXPECT_TRUE (proc.resetRequested.load());
    EXPECT_TRUE (proc.undoHistory.empty());
}

// Hand-picked facts per preset: a few loaded values, the language of the parse and the group.
TEST (PresetLoading, PresetFacts)
{
    struct Fact
    {
        int index;
        const char* group;
        const char* text;
        float volDb;
        bool english;
        std::vector<std::pair<int, float>> values; // plain values after the load
    };
    // volDb is the preset's trim, which the load writes into the "vol" row; values holds only a
    // few of each preset's listed pairs.
    const Fact facts[] = {
        { 0, "ROBOT", "BORVINGE - BORVINGE", -1.7f, false,
          { { row::route, 0 }, { row::autotune, 1 }, { row::sharp, 0.8f }, { row::glide, 0.002f }, { row::div, 1 }, { row::kormix, 0.6f } } },
        { 7, "ROBOT", "BODY CONTROL - BODY CONTROL", -2.6f, true, { { row::rytm, 1 }, { row::hits, 3 }, { row::steps, 8 } } },
        { 17, "ROBOT", "stål och ström", 1.7f, false, { { row::source, 1 }, { row::ring, 0.2f }, { row::ringhz, 90 } } },
        { 28, "VOCODER", "grovt och fett", -11.4f, false, { { row::route, 1 }, { row::source, 1 }, { row::bands, 6 }, { row::drive, 0.3f } } },
        { 82, "KÖR", "spela ackord", -2.4f, false, { { row::kor, 9 }, { row::autotune, 0 }, { row::spread, 20 } } },
        { 111, "SPÖKE", "djupt nere", 7.9f, false, { { row::formant, -5 }, { row::breath, 0.9f }, { row::ekodiv, 6 } } },
        { 128, "MONSTER", "snabb och liten", -1.1f, false, { { row::formant, 8 }, { row::oct, 1 }, { row::drive, 0 }, { row::taltempo, 1.4f } } },
        { 142, "CHIP", "GAME OVER", -5.1f, true, { { row::melody, 3 }, { row::gate, 1 }, { row::crush, 0.55f } } },
        { 160, "RAVE", "HOOOO~ - VER", -14.0f, false, { { row::autotune, 0.3f }, { row::glide, 0.2f }, { row::bands, 18 } } },
        { 203, "FRYS", "håll tangenten", -1.5f, false, { { row::play, 2 }, { row::bars, 3 }, { row::kor, 5 } } },
        { 204, "FRYS", "rymden~~~~", -5.9f, false, { { row::rumsize, 1 }, { row::shimmer, 1 }, { row::sharp, 0.45f } } },
    };

    // One processor serves every fact, so each load must fully replace what the previous preset
    // left, including rows the new preset does not list.
    BorvingeProcessor proc;
    for (const auto& f : facts)
    {
        SCOPED_TRACE ("preset " + std::to_string (f.index));
        proc.loadPreset (f.index);
        EXPECT_EQ (proc.currentPreset.load(), f.index);
        EXPECT_EQ (proc.currentGroup(), utf8 (f.group));
        EXPECT_EQ (proc.apvts.state.getProperty ("group").toString(), utf8 (f.group));
        EXPECT_EQ (proc.currentText, utf8 (f.text));
        EXPECT_EQ (proc.phraseEnglish, f.english);
        EXPECT_NEAR (rawOf (proc, row::vol), f.volDb, 1.0e-4f);
        for (const auto& [r, v] : f.values) // skewed rows come back within float rounding
            EXPECT_NEAR (rawOf (proc, r), v, 1.0e-6f * std::max (1.0f, std::abs (v))) << paramDefs()[r].id;
        // Never listed: always back to "Text", off.
        EXPECT_EQ (rawOf (proc, row::input), 0.0f);
        // frys is among the rows that return to off on every load.
        EXPECT_EQ (rawOf (proc, row::frys), 0.0f);
    }
}

// Every preset: each raw value the audio thread reads is the default overlaid with the
// preset's pairs, "vol" its trim, right when the load returns.
TEST (PresetLoading, EveryPresetSetsAllRawValues)
{
    BorvingeProcessor proc;
    for (int i = 0; i < kNumFactoryPresets; ++i)
    {
        proc.loadPreset (i);
        // Builds each preset's whole expected raw table: defaults first, then the preset's listed
        // pairs, then the trim.
        std::array<float, kNumParams> expected {};
        for (int p = 0; p < kNumParams; ++p)
            expected[(size_t) p] = paramDefs()[p].def;
        for (const auto& [r, v] : factoryPresets()[(size_t) i].settings)
            expected[(size_t) r] = v;
        // The trim is assigned after the overlay, so it replaces any "vol" the preset lists among
        // its settings.
        expected[row::vol] = presetTrims()[(size_t) i];
        for (int p = 0; p < kNumParams; ++p)
            ASSERT_NEAR (rawOf (proc, p), expected[(size_t) p], 1.0e-4f * std::max (1.0f, std::abs (expected[(size_t) p])))
                << "preset " << i << " " << paramDefs()[p].id;
    }
}

// User edits to rows that preset 0 does not list must not survive the load; kor falls back to 0
// rather than keeping 4.
TEST (PresetLoading, LoadNeverBlendsWithTheUserSettings)
{
    BorvingeProcessor proc;
    setPlain (proc, "vol", 6.0f);
    setPlain (proc, "frys", 1.0f);
    setPlain (proc, "input", 1.0f);
    setPlain (proc, "kor", 4.0f);
    proc.loadPreset (0);
    EXPECT_NEAR (rawOf (proc, row::vol), -1.7f, 1.0e-5f);
    EXPECT_EQ (rawOf (proc, row::frys), 0.0f);
    EXPECT_EQ (rawOf (proc, row::input), 0.0f);
    EXPECT_EQ (rawOf (proc, row::kor), 0.0f);
}

TEST (PresetLoading, WhatALoadDoesBesideTheParameters)
{
    BorvingeProcessor proc;
    // Preparing and running one block clears resetRequested, so the later check shows that the
    // load itself sets the flag again.
    proc.prepareToPlay (48000.0, 64);
    runOneBlock (proc);
    ASSERT_FALSE (proc.resetRequested.load());

    ParamCounter counter;
    for (auto* p : proc.getParameters())
        p->addListener (&counter);
    PropertyCounter groups;
    proc.apvts.state.addListener (&groups);

    // The undo entry pushed by a load is the full state blob from just before it, so it must equal
    // this snapshot.
    const auto before = stateOf (proc);
    proc.loadPreset (0); // the preset that is already loaded
    EXPECT_EQ (counter.changes, kNumParams); // every parameter announced, unchanged ones too
    ASSERT_EQ (proc.undoHistory.size(), 1u);
    EXPECT_EQ (proc.undoHistory.back(), before);
    EXPECT_EQ (proc.textVersion.load(), 2);
    EXPECT_TRUE (proc.phraseReady.load());
    EXPECT_TRUE (proc.resetRequested.load());
    // Reloading within the same group raises no callback for "group".
    EXPECT_EQ (groups.groupChanges, 0); // "ROBOT" was already stored

    // Two loads of the same preset each add an undo step and bump textVersion (from 2 to 4), but
    // only the first one changes the group from ROBOT to MONSTER.
    proc.loadPreset (120);
    proc.loadPreset (120);
    EXPECT_EQ (proc.undoHistory.size(), 3u);
    EXPECT_EQ (proc.textVersion.load(), 4);
    EXPECT_EQ (groups.groupChanges, 1);
    EXPECT_EQ (proc.currentGroup(), "MONSTER");

    // Processing a block consumes both the pending phrase and the reset request.
    runOneBlock (proc);
    EXPECT_FALSE (proc.resetRequested.load());
    EXPECT_FALSE (proc.phraseReady.load());

    for (auto* p : proc.getParameters())
        p->removeListener (&counter);
    proc.apvts.state.removeListener (&groups);
}

TEST (PresetLoading, TextIsParsedInThePresetsOwnLanguage)
{
    BorvingeProcessor proc;
    // A preset's "lang" row decides the parse language. Preset 9 does not list it, so the row
    // returns to its default of 0 instead of keeping preset 7's 1.
    proc.loadPreset (7); // lists "lang" 1
    EXPECT_TRUE (proc.phraseEnglish);
    proc.loadPreset (9); // lists no "lang"
    EXPECT_FALSE (proc.phraseEnglish);
    EXPECT_EQ (rawOf (proc, row::lang), 0.0f);
}

TEST (PresetLoading, IndicesOutsideTheBankChangeNothing)
{
    BorvingeProcessor proc;
    proc.loadPreset (3);
    const auto before = stateOf (proc);
    const int version = proc.textVersion.load();
    const auto undoSize = proc.undoHistory.size();
    // 205 is one past the last index of the 205-entry bank, and the extremes include INT_MIN.
    // Neither loadPreset nor setCurrentProgram may change the state, the text version, the undo
    // history or the current preset for any of them.
    for (int index : { 205, -1, -205, 1 << 30, std::numeric_limits<int>::min() })
    {
        proc.loadPreset (index);
        proc.setCurrentProgram (index);
    }
    EXPECT_EQ (stateOf (proc), before);
    EXPECT_EQ (proc.textVersion.load(), version);
    EXPECT_EQ (proc.undoHistory.size(), undoSize);
    EXPECT_EQ (proc.currentPreset.load(), 3);
}

TEST (PresetLoading, HostProgramList)
{
    BorvingeProcessor proc;
    // Program names take the form "GROUP - name", and out-of-range indices give an empty string.
    EXPECT_EQ (proc.getNumPrograms(), 205);
    EXPECT_EQ (proc.getProgramName (0), utf8 ("ROBOT - Verkmästaren"));
    EXPECT_EQ (proc.getProgramName (69), utf8 ("KÖR - Katedral av Betong"));
    EXPECT_EQ (proc.getProgramName (204), "FRYS - Kosmisk");
    EXPECT_EQ (proc.getProgramName (205), "");
    EXPECT_EQ (proc.getProgramName (-3), "");

    EXPECT_EQ (proc.getCurrentProgram(), 0);
    // A host program change performs a full preset load: the text changes and an undo step is
    // recorded.
    proc.setCurrentProgram (120);
    EXPECT_EQ (proc.getCurrentProgram(), 120);
    EXPECT_EQ (proc.currentText, utf8 ("GRÄV GRÄV GRÄV"));
    EXPECT_EQ (proc.undoHistory.size(), 1u); // a host's program change is undoable like any load

    // Renaming is ignored; the factory name stays.
    proc.changeProgramName (120, "Annat namn");
    EXPECT_EQ (proc.getProgramName (120), utf8 ("MONSTER - Grävskopa"));

    // With no factory preset selected (-1), the host is told program 0.
    proc.currentPreset = -1;
    EXPECT_EQ (proc.getCurrentProgram(), 0);
}

// When currentPreset is -1, currentGroup reads the stored "group" property, and when that property
// is gone it answers "ROBOT".
TEST (PresetLoading, CurrentGroupFallsBackToTheStoredGroup)
{
    BorvingeProcessor proc;
    proc.loadPreset (70);
    proc.currentPreset = -1;
    EXPECT_EQ (proc.currentGroup(), utf8 ("KÖR"));
    proc.apvts.state.removeProperty ("group", nullptr);
    EXPECT_EQ (proc.currentGroup(), "ROBOT");
}

/*
 * Checks the parameter table from paramDefs() against itself and against the parameters a
 * BorvingeProcessor builds from it. The first test walks each row for range and kind rules and
 * counts skewed and boolean rows. The middle tests reach the same rows through the processor's
 * apvts to check skew, order, ids, names, defaults, choice texts and how typed host text lands.
 * The last turns raw row values into a Params snapshot with makeParamsFromValues and checks the
 * beat lookup functions. Row index i matches host parameter i, so the table order is also the
 * order a host sees.
 */
#include "engine/Params.h"
#include "processor/ParamLayout.h"
#include "engine/ParamTable.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace borvinge;

TEST (ParamTable, InvariantsHold)
{
    // A set keeps one copy of each string, so sizes of 52 at the end mean no two rows share an id
    // or a label when the table has 52 rows.
    std::set<std::string> ids, labels;
    int skewed = 0, bools = 0;
    for (int i = 0; i < kNumParams; ++i)
    {
        const auto& r = paramDefs()[i];
        SCOPED_TRACE (r.id);
        ids.insert (r.id);
        labels.insert (r.label);
        EXPECT_LE (r.min, r.def);
        EXPECT_LE (r.def, r.max);
        // A choice row stores the choice index as its value, so four choices must span exactly 0
        // to 3 and the default must be a whole index.
        if (r.kind == Choice)
        {
            EXPECT_EQ (r.min, 0.0f);
            EXPECT_EQ (r.max, static_cast<float> (r.numChoices - 1));
            EXPECT_EQ (r.def, std::floor (r.def));
        }
        if (r.kind == Int)
            for (float v : { r.min, r.max, r.def })
                EXPECT_EQ (v, std::floor (v));
        if (r.kind == Bool)
            ++bools;
        // A non-zero centre marks a skewed row; only Float rows may have one, and it must lie
        // strictly inside the range.
        if (r.centre != 0.0f)
        {
            ++skewed;
            EXPECT_EQ (r.kind, Float);
            EXPECT_GT (r.centre, r.min);
            EXPECT_LT (r.centre, r.max);
        }
    }
    EXPECT_EQ (ids.size(), 52u);
    EXPECT_EQ (labels.size(), 52u);
    EXPECT_EQ (skewed, 4);
    EXPECT_EQ (bools, 1);
}

TEST (ParamTable, SkewedRangesShowTheirCentreAtMidTravel)
{
    BorvingeProcessor proc;
    // Each case pairs the skew the range should carry with the value it must show at normalised
    // 0.5, which is the row's centre.
    struct Case { const char* id; float skew; float mid; } cases[] = {
        { "taltempo", 0.6309f, 1.0f }, { "glide", 0.3224f, 0.06f }, { "react", 0.3220f, 25.0f }, { "ringhz", 0.2911f, 120.0f },
    };
    for (const auto& c : cases)
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (proc.apvts.getParameter (c.id));
        ASSERT_NE (p, nullptr) << c.id;
        EXPECT_NEAR (p->getNormalisableRange().skew, c.skew, 5e-5f) << c.id;
        // The tolerance scales with the expected value, so 0.06 and 120 are held to the same
        // relative precision.
        EXPECT_NEAR (p->convertFrom0to1 (0.5f), c.mid, c.mid * 1e-5f) << c.id;
    }
}

TEST (ParamTable, ProcessorExposesTheTable)
{
    BorvingeProcessor proc;
    const auto& params = proc.getParameters();
    ASSERT_EQ (params.size(), 52);
    EXPECT_EQ (dynamic_cast<juce::AudioProcessorParameterWithID*> (params[0])->paramID, "lang");
    EXPECT_EQ (dynamic_cast<juce::AudioProcessorParameterWithID*> (params[51])->paramID, "vol");
    EXPECT_EQ (params[0]->getName (100), juce::String::fromUTF8 ("SPRÅK"));
    EXPECT_EQ (params[51]->getName (100), "VOLYM");

    for (int i = 0; i < kNumParams; ++i)
    {
        auto* p = dynamic_cast<juce::AudioProcessorParameterWithID*> (params[i]);
        EXPECT_EQ (p->paramID, paramDefs()[i].id);
        EXPECT_EQ (p->getVersionHint(), 1);
        // rawParams is indexed by table row and must hold the very pointer apvts returns for that
        // row's id, so reading it by index reads the live value.
        EXPECT_EQ (proc.rawParams[(size_t) i], proc.apvts.getRawParameterValue (paramDefs()[i].id));
        // Start-up loads factory preset 0, so the table's default is checked as the parameter's own.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        EXPECT_FLOAT_EQ (ranged->convertFrom0to1 (ranged->getDefaultValue()), paramDefs()[i].def) << paramDefs()[i].id;
    }

    auto* root = dynamic_cast<juce::AudioParameterInt*> (proc.apvts.getParameter ("root"));
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getRange().getStart(), 24);
    EXPECT_EQ (root->getRange().getEnd(), 84);
    const auto& rootParam = static_cast<juce::AudioProcessorParameter&> (*root);
    // The default 48 shows as C2, because note 60 is named C3 here.
    EXPECT_EQ (rootParam.getText (rootParam.getDefaultValue(), 100), "C2");
    EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (proc.apvts.getParameter ("frys")), nullptr);

    const std::pair<const char*, const char*> defaultChoices[] = {
        { "div", "1/16" }, { "bars", "2 takter" }, { "flfodiv", "1/4" }, { "ekodiv", "1/8 punkt" }, { "lang", "Svenska" },
    };
    for (const auto& [id, text] : defaultChoices)
        EXPECT_EQ (proc.apvts.getParameter (id)->getCurrentValueAsText(), text) << id;
}

TEST (ParamTable, HostTextEntryLandsOnTheShownValue)
{
    BorvingeProcessor proc;
    // Each typed text must convert back to the value it names, as 30 ms gives 0.03 and C0 gives
    // 24.
    const std::pair<const char*, float> cases[] = { { "glide", 0.03f }, { "ringhz", 1200.0f }, { "root", 24.0f } };
    const char* typed[] = { "30 ms", "1.2 kHz", "C0" };
    for (size_t i = 0; i < 3; ++i)
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (proc.apvts.getParameter (cases[i].first));
        EXPECT_NEAR (p->convertFrom0to1 (p->getValueForText (typed[i])), cases[i].second, 1e-4f) << typed[i];
    }
}

TEST (Params, SnapshotConversions)
{
    float v[kNumParams];
    for (int i = 0; i < kNumParams; ++i)
        v[i] = paramDefs()[i].def;

    // With every row at its default, the 0 dB volume gives gain 1.0 and the beat fields come from
    // the default choices.
    auto p = makeParamsFromValues (v);
    EXPECT_FLOAT_EQ (p.gain, 1.0f);
    EXPECT_FALSE (p.english);
    EXPECT_EQ (p.root, 48);
    EXPECT_FLOAT_EQ (p.flfoBeats, 1.0f);
    EXPECT_FLOAT_EQ (p.ekoBeats, 0.75f);

    v[row::vol] = -24.0f;
    v[row::lang] = 1.0f;
    v[row::hits] = 2.5f;
    v[row::oct] = -1.5f;
    p = makeParamsFromValues (v);
    // Decibels become linear gain as 10^(dB/20): -24 dB gives 0.0631 and +12 dB gives 3.981.
    // Whole-number fields round half away from zero, so 2.5 gives 3 and -1.5 gives -2.
    EXPECT_NEAR (p.gain, 0.0631f, 1e-4f);
    EXPECT_TRUE (p.english);
    EXPECT_EQ (p.hits, 3);
    EXPECT_EQ (p.oct, -2);
    v[row::vol] = 12.0f;
    EXPECT_NEAR (makeParamsFromValues (v).gain, 3.981f, 1e-3f);

    EXPECT_FLOAT_EQ (divBeats (0), 0.5f);
    EXPECT_FLOAT_EQ (divBeats (4), 0.125f);
    EXPECT_FLOAT_EQ (divBeats (2), 1.0f / 3.0f);
    // An index past the end gives the same beats as index 4, and -3 below gives the same as index
    // 0.
    EXPECT_FLOAT_EQ (divBeats (99), 0.125f);
    EXPECT_FLOAT_EQ (fLfoBeatsFor (0), 16.0f);
    EXPECT_FLOAT_EQ (fLfoBeatsFor (6), 0.25f);
    EXPECT_FLOAT_EQ (ekoBeatsFor (0), 0.25f);
    EXPECT_FLOAT_EQ (ekoBeatsFor (7), 0.375f);
    EXPECT_FLOAT_EQ (ekoBeatsFor (-3), 0.25f);
    EXPECT_EQ (barsChoice (0), 0);
    EXPECT_EQ (barsChoice (4), 8);
}

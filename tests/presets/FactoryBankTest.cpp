/*
 * Checks the factory preset bank: group names and order, per-preset rules on names, texts and
 * settings, and the level trims. It also checks the shape of the group records in
 * bank::firstSixGroups and bank::lastSixGroups, walked in step with factoryPresets, and ends with
 * spot checks of single presets. pairsOf and presetsListing read the flat list returned by
 * factoryPresets.
 */
#include "presets/BankData.h"
#include "presets/Preset.h"
#include "engine/ParamTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace borvinge;

namespace
{
juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

// Returns a copy of one preset's (row, value) list in its stored order.
std::vector<std::pair<int, float>> pairsOf (int index)
{
    return factoryPresets()[(size_t) index].settings;
}

// Collects the indices of presets whose settings hold exactly this value for this row, compared
// with ==.
std::set<int> presetsListing (int row, float value)
{
    std::set<int> found;
    for (int i = 0; i < kNumFactoryPresets; ++i)
        for (const auto& [r, v] : pairsOf (i))
            if (r == row && v == value)
                found.insert (i);
    return found;
}
} // namespace

TEST (FactoryBank, GroupsInBankOrderWithTheirSizes)
{
    const auto& groups = presetGroups();
    const char* expected[] = { "ROBOT", "VOCODER", "TALKBOX", "AUTOTUNE", "KÖR", "MEGAFON",
                               "SPÖKE", "MONSTER", "CHIP", "RAVE", "ACID", "FRYS" };
    ASSERT_EQ (groups.size(), kNumPresetGroups);
    for (int g = 0; g < kNumPresetGroups; ++g)
        EXPECT_EQ (groups[g], utf8 (expected[g]));

    const auto& presets = factoryPresets();
    ASSERT_EQ (presets.size(), (size_t) kNumFactoryPresets);
    // Groups are contiguous runs in bank order: 18 for ROBOT, 17 for every other group.
    int index = 0;
    for (int g = 0; g < kNumPresetGroups; ++g)
    {
        // 18 + 11 × 17 = 205 presets cover indices 0..204, which the final check ties to
        // kNumFactoryPresets.
        const int count = g == 0 ? 18 : 17;
        for (int k = 0; k < count; ++k, ++index)
            EXPECT_EQ (presets[(size_t) index].group, groups[g]) << "preset " << index;
    }
    EXPECT_EQ (index, kNumFactoryPresets);
}

TEST (FactoryBank, EveryPresetKeepsTheBankInvariants)
{
    std::set<juce::String> names;
    for (int i = 0; i < kNumFactoryPresets; ++i)
    {
        const auto& preset = factoryPresets()[(size_t) i];
        SCOPED_TRACE ("preset " + std::to_string (i) + " " + preset.name.toStdString());
        EXPECT_TRUE (names.insert (preset.name).second) << "name not unique";
        EXPECT_TRUE (preset.name.isNotEmpty());
        EXPECT_TRUE (preset.text.trim().isNotEmpty());
        // Each preset lists 8 to 20 settings. Each row appears at most once and within its
        // definition's min..max, and rows that are not Float hold whole numbers.
        EXPECT_GE (preset.settings.size(), 8u);
        EXPECT_LE (preset.settings.size(), 20u);

        std::set<int> rows;
        for (const auto& [row, value] : preset.settings)
        {
            ASSERT_GE (row, 0);
            ASSERT_LT (row, kNumParams);
            const auto& def = paramDefs()[row];
            EXPECT_TRUE (rows.insert (row).second) << def.id << " listed twice";
            EXPECT_GE (value, def.min) << def.id;
            EXPECT_LE (value, def.max) << def.id;
            if (def.kind != Float)
                EXPECT_EQ (value, std::round (value)) << def.id << " must be whole";
            // The rows input, frys and vol must never appear in a preset.
            EXPECT_NE (row, (int) row::input);
            EXPECT_NE (row, (int) row::frys);
            EXPECT_NE (row, (int) row::vol);
        }
    }
}

TEST (FactoryBank, TrimsOnePerPresetInTenthsOfADecibel)
{
    const auto& trims = presetTrims();
    ASSERT_EQ (trims.size(), (size_t) kNumFactoryPresets);
    for (int i = 0; i < kNumFactoryPresets; ++i)
    {
        // A trim is a whole number of tenths, so trim × 10 must be within 1e-4 of an integer; -1.7
        // gives -17.
        EXPECT_NEAR (trims[(size_t) i] * 10.0f, std::round (trims[(size_t) i] * 10.0f), 1.0e-4f) << i;
        EXPECT_GE (trims[(size_t) i], -14.0f) << i;
        EXPECT_LE (trims[(size_t) i], 7.9f) << i;
    }
    // minmax_element gives the first smallest and the last largest element. So no trim before 160
    // equals -14.0, and no trim after 111 equals 7.9.
    const auto [lowest, highest] = std::minmax_element (trims.begin(), trims.end());
    EXPECT_EQ (lowest - trims.begin(), 160);
    EXPECT_FLOAT_EQ (*lowest, -14.0f);
    EXPECT_EQ (highest - trims.begin(), 111);
    EXPECT_FLOAT_EQ (*highest, 7.9f);
    EXPECT_FLOAT_EQ (trims[0], -1.7f);
    EXPECT_FLOAT_EQ (trims[204], -5.9f);
}

// The records keep the design's shape: changed values belong to the group's leading rows,
// further settings are new rows, and each group's first-listed rows are its leading ones.
TEST (FactoryBank, RecordsChangeOnlyLeadingRowsAndAddOnlyNewOnes)
{
    // index runs over the twelve groups in the same order as factoryPresets, so pairsOf (index) is
    // the flat preset at the position of group.presets[p].
    int index = 0;
    for (const auto* half : { bank::firstSixGroups(), bank::lastSixGroups() })
        for (int g = 0; g < bank::kGroupsPerHalf; ++g)
        {
            const auto& group = half[g];
            std::set<int> leading;
            for (int l = 0; l < group.numLeading; ++l)
                EXPECT_TRUE (leading.insert (group.leading[l].row).second) << group.name;

            for (int p = 0; p < group.numPresets; ++p, ++index)
            {
                const auto& def = group.presets[p];
                SCOPED_TRACE ("preset " + std::to_string (index));
                // Entries with a negative row are skipped. A changed row must be one of the
                // group's leading rows, and a further row must not be.
                for (const auto& changed : def.changed)
                    if (changed.row >= 0)
                        EXPECT_EQ (leading.count (changed.row), 1u) << paramDefs()[changed.row].id;
                for (const auto& further : def.further)
                    if (further.row >= 0)
                        EXPECT_EQ (leading.count (further.row), 0u) << paramDefs()[further.row].id;

                const auto pairs = pairsOf (index);
                ASSERT_GE (pairs.size(), (size_t) group.numLeading);
                // Every flat list starts with the group's leading rows in the group's order,
                // whether or not the preset changes them.
                for (int l = 0; l < group.numLeading; ++l)
                    EXPECT_EQ (pairs[(size_t) l].first, group.leading[l].row);
            }
        }
    EXPECT_EQ (index, kNumFactoryPresets);
}

TEST (FactoryBank, PresetsAsDesigned)
{
    using P = std::vector<std::pair<int, float>>;
    // Preset 0: exactly ROBOT's eight leading values.
    EXPECT_EQ (pairsOf (0), (P { { row::route, 0 }, { row::source, 0 }, { row::autotune, 1 }, { row::sharp, 0.8f },
                                 { row::bright, 0.6f }, { row::glide, 0.002f }, { row::rummix, 0.12f }, { row::root, 45 } }));
    // Preset 18: the first of its group that changes leading values.
    EXPECT_EQ (pairsOf (18)[1], (std::pair<int, float> { row::source, 0 }));
    EXPECT_EQ (pairsOf (18)[2], (std::pair<int, float> { row::bands, 12 }));
    // Preset 128: five changed leading values and one further setting.
    EXPECT_EQ (pairsOf (128), (P { { row::route, 0 }, { row::source, 0 }, { row::formant, 8 }, { row::oct, 1 },
                                   { row::drive, 0 }, { row::sharp, 0.6f }, { row::autotune, 0.7f }, { row::root, 55 },
                                   { row::rummix, 0.2f }, { row::bright, 0.8f }, { row::taltempo, 1.4f } }));
    // Preset 204: FRYS's seventeen leading rows with two changed, nothing further.
    const auto last = pairsOf (204);
    // Seventeen pairs and nothing further means every pair is a leading row; positions 8, 9 and 16
    // are checked by row and value.
    ASSERT_EQ (last.size(), 17u);
    EXPECT_EQ (last[8], (std::pair<int, float> { row::rumsize, 1 }));
    EXPECT_EQ (last[9], (std::pair<int, float> { row::shimmer, 1 }));
    EXPECT_EQ (last[16], (std::pair<int, float> { row::sharp, 0.45f }));
    // Plain values in the row's own unit.
    EXPECT_EQ (pairsOf (17).back(), (std::pair<int, float> { row::ringhz, 90 }));
    EXPECT_EQ (pairsOf (147).back(), (std::pair<int, float> { row::ringhz, 800 }));

    // The sets are exact, so any preset that gains or loses lang 1 or play 2 shows up here.
    EXPECT_EQ (presetsListing (row::lang, 1), (std::set<int> { 7, 8, 14, 32, 36, 137, 141, 142, 179 }));
    EXPECT_EQ (presetsListing (row::play, 2), (std::set<int> { 50, 68, 85, 119, 136, 153, 170, 187, 203 }));

    struct Named { int index; const char* name; const char* text; };
    // Texts may repeat across presets, as for 34 and 82 or for 21 and 156, while names stay
    // unique.
    const Named named[] = {
        { 0, "Verkmästaren", "BORVINGE - BORVINGE" },
        { 34, "Ackord Från Tangent", "spela ackord" },
        { 82, "Ackord Från Tangenter", "spela ackord" },
        { 21, "Kvintvocoder", "KÄNN BASEN" },
        { 156, "Känn Basen", "KÄNN BASEN" },
        { 87, "Kajen 04:00", "kajen klockan fyra" },
        { 148, "Kalkylator", "1 2 3 4 5 6 7 8" },
        { 188, "Ett Ord För Evigt", "evig~~~~~~~" },
        { 204, "Kosmisk", "rymden~~~~" },
    };
    for (const auto& n : named)
    {
        // Names and texts are compared after decoding the UTF-8 literals, so letters such as Ä and
        // Å match as characters.
        EXPECT_EQ (factoryPresets()[(size_t) n.index].name, utf8 (n.name));
        EXPECT_EQ (factoryPresets()[(size_t) n.index].text, utf8 (n.text));
    }
}

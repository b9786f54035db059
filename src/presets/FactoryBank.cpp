/*
 * Expands the constant bank records into presets, their trims and their group names. Each list is
 * built once, on its first call, and is kept for the program's life. All three walk the groups
 * through forEachGroup in the same order, the first six and then the last six. The i-th trim
 * therefore belongs to the i-th preset, and the presets of one group sit together in bank order.
 */
#include "presets/BankData.h"
#include "presets/Preset.h"

namespace borvinge
{
namespace
{
template <typename Fn>
void forEachGroup (Fn&& fn)
{
    // Each half is read for exactly kGroupsPerHalf entries.
    for (const auto* half : { bank::firstSixGroups(), bank::lastSixGroups() })
        for (int g = 0; g < bank::kGroupsPerHalf; ++g)
            fn (half[g]);
}

// The group's leading settings with the preset's changed values in place, then its further ones.
Preset makePreset (const bank::GroupDef& group, const bank::PresetDef& def)
{
    Preset preset;
    preset.group = juce::String::fromUTF8 (group.name);
    preset.name = juce::String::fromUTF8 (def.name);
    preset.text = juce::String::fromUTF8 (def.text);

    for (int i = 0; i < group.numLeading; ++i)
    {
        auto setting = group.leading[i];
        // Each changed entry is checked against every leading row, so if two entries name the same
        // row the later one wins. An entry naming a row the group does not lead with changes
        // nothing.
        for (const auto& changed : def.changed)
            if (changed.row == setting.row)
                setting.value = changed.value;
        preset.settings.emplace_back (setting.row, setting.value);
    }
    // Entries with row -1 are unused and are dropped, so a preset holds its leading rows plus up
    // to four further ones.
    for (const auto& further : def.further)
        if (further.row >= 0)
            preset.settings.emplace_back (further.row, further.value);
    return preset;
}
} // namespace

const std::vector<Preset>& factoryPresets()
{
    // The static local runs the lambda once, on the first call, even when callers arrive
    // concurrently.
    static const std::vector<Preset> presets = []
    {
        std::vector<Preset> list;
        // reserve only sizes the storage; the list still holds as many presets as the groups
        // define.
        list.reserve (kNumFactoryPresets);
        forEachGroup ([&list] (const bank::GroupDef& group)
                      {
                          for (int i = 0; i < group.numPresets; ++i)
                              list.push_back (makePreset (group, group.presets[i]));
                      });
        return list;
    }();
    return presets;
}

const std::vector<float>& presetTrims()
{
    static const std::vector<float> trims = []
    {
        std::vector<float> list;
        list.reserve (kNumFactoryPresets);
        forEachGroup ([&list] (const bank::GroupDef& group)
                      {
                          for (int i = 0; i < group.numPresets; ++i)
                              list.push_back (group.presets[i].trimDb);
                      });
        return list;
    }();
    return trims;
}

const juce::StringArray& presetGroups()
{
    static const juce::StringArray groups = []
    {
        juce::StringArray names;
        forEachGroup ([&names] (const bank::GroupDef& group) { names.add (juce::String::fromUTF8 (group.name)); });
        return names;
    }();
    return groups;
}
} // namespace borvinge

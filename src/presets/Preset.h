#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

namespace borvinge
{
// One factory preset. `settings` holds (parameter row, plain value) pairs: a choice row holds
// its choice index, the bool row 0 or 1. Rows the preset does not list load at their defaults.
struct Preset
{
    juce::String group;
    juce::String name;
    juce::String text;
    std::vector<std::pair<int, float>> settings;
};

constexpr int kNumFactoryPresets = 205;
constexpr int kNumPresetGroups = 12;

// The bank in bank order; a preset's position is its index everywhere (current preset, host
// program, trim, editor lists). Built once on first use, never changed.
const std::vector<Preset>& factoryPresets();

// Level trim in dB per preset index, added to the default volume when the preset loads.
const std::vector<float>& presetTrims();

// The twelve group names in bank order, spelled exactly as the presets carry them.
const juce::StringArray& presetGroups();
} // namespace borvinge

#pragma once

#include <cstddef>

// The factory bank as constant records, in the shape the bank is designed in: each group has a
// list of leading settings that all its presets share, and each preset gives the leading values
// it changes plus up to four further settings. FactoryBank.cpp turns them into Preset records.
namespace borvinge::bank
{
struct Setting
{
    int row = -1; // -1 marks an unused entry
    float value = 0.0f;
};

constexpr int kMaxChanged = 5;
constexpr int kMaxFurther = 4;

struct PresetDef
{
    const char* name; // UTF-8
    const char* text; // UTF-8
    float trimDb;
    Setting changed[kMaxChanged]; // new values for some of the group's leading rows
    Setting further[kMaxFurther]; // listed after the leading rows, in this order
};

struct GroupDef
{
    const char* name; // UTF-8
    const Setting* leading;
    int numLeading;
    const PresetDef* presets;
    int numPresets;
};

template <std::size_t L, std::size_t P>
constexpr GroupDef makeGroup (const char* name, const Setting (&leading)[L], const PresetDef (&presets)[P])
{
    return { name, leading, static_cast<int> (L), presets, static_cast<int> (P) };
}

constexpr int kGroupsPerHalf = 6;

// Groups ROBOT to MEGAFON (presets 0 to 102) and SPÖKE to FRYS (presets 103 to 204).
const GroupDef* firstSixGroups() noexcept;
const GroupDef* lastSixGroups() noexcept;
} // namespace borvinge::bank

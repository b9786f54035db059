// libFuzzer target: any bytes handed to setStateInformation either restore a state or change
// nothing. A restored state must be self-consistent: every parameter inside its range, and the
// state written back out must restore to itself byte for byte.

#include "engine/ParamTable.h"
#include "processor/PluginProcessor.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
[[noreturn]] void fault (const char* what)
{
    std::fprintf (stderr, "state fault: %s\n", what);
    std::abort();
}

juce::MemoryBlock stateOf (BorvingeProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Made once and never destroyed: the framework's shutdown at exit must not race its teardown.
    static auto* processor = new BorvingeProcessor();
    auto& p = *processor;

    const auto before = stateOf (p);
    p.setStateInformation (data, static_cast<int> (size > 1u << 24 ? 1u << 24 : size));
    const auto after = stateOf (p);
    if (after == before)
        return 0;

    for (int i = 0; i < borvinge::kNumParams; ++i)
    {
        const auto& row = borvinge::paramDefs()[i];
        const float v = p.rawParams[static_cast<size_t> (i)]->load();
        if (! (v >= row.min && v <= row.max))
            fault ("a restored parameter lies outside its range");
    }
    const int preset = p.currentPreset.load();
    if (preset < -1 || preset > 204)
        fault ("a restored preset index lies outside the bank");

    p.setStateInformation (after.getData(), static_cast<int> (after.getSize()));
    if (stateOf (p) != after)
        fault ("a restored state does not restore to itself");
    return 0;
}

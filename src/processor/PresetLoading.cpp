#include "processor/PluginProcessor.h"

#include "presets/Preset.h"

void BorvingeProcessor::loadPreset (int index)
{
    const auto& presets = borvinge::factoryPresets();
    // Unsigned comparison: every negative index fails too.
    if (static_cast<size_t> (index) >= presets.size())
        return;

    pushUndo();

    const auto& preset = presets[static_cast<size_t> (index)];
    const auto values = presetPlainValues (index);
    setAllParameters (values);

    currentPreset = index;
    apvts.state.setProperty ("group", preset.group, nullptr);
    // "lang" was just set above, so the text is read in the preset's own language.
    handOverText (preset.text);
    resetRequested = true;
}

void BorvingeProcessor::setAllParameters (const std::array<float, borvinge::kNumParams>& plainValues)
{
    for (int p = 0; p < borvinge::kNumParams; ++p)
    {
        const auto& rowDef = borvinge::paramDefs()[p];
        auto* param = apvts.getParameter (rowDef.id);
        if (param == nullptr)
            continue;

        const float plain = juce::jlimit (rowDef.min, rowDef.max, plainValues[static_cast<size_t> (p)]);
        const float normalised = param->convertTo0to1 (plain);
        param->setValue (normalised);
        // setValue alone leaves the tree's raw value (read by the audio thread and by "lang"
        // below) stale until a listener hears of the change; every parameter is announced, also
        // an unchanged one, so the host and the attachments see the whole new state.
        param->sendValueChangedMessageToListeners (normalised);
    }
}

std::array<float, borvinge::kNumParams> BorvingeProcessor::presetPlainValues (int index)
{
    std::array<float, borvinge::kNumParams> values {};
    for (int p = 0; p < borvinge::kNumParams; ++p)
        values[static_cast<size_t> (p)] = borvinge::paramDefs()[p].def;

    const auto& presets = borvinge::factoryPresets();
    if (static_cast<size_t> (index) >= presets.size())
        return values;

    for (const auto& [rowIndex, value] : presets[static_cast<size_t> (index)].settings)
        if (rowIndex >= 0 && rowIndex < borvinge::kNumParams)
            values[static_cast<size_t> (rowIndex)] = value;

    // No preset lists "vol": the loaded volume is the default plus the preset's level trim.
    const auto& volDef = borvinge::paramDefs()[borvinge::row::vol];
    auto& vol = values[static_cast<size_t> (borvinge::row::vol)];
    vol = juce::jlimit (volDef.min, volDef.max, vol + borvinge::presetTrims()[static_cast<size_t> (index)]);
    return values;
}

juce::String BorvingeProcessor::currentGroup() const
{
    const auto& presets = borvinge::factoryPresets();
    const int preset = currentPreset.load();
    if (static_cast<size_t> (preset) < presets.size())
        return presets[static_cast<size_t> (preset)].group;
    if (const auto* stored = apvts.state.getPropertyPointer ("group"))
        return stored->toString();
    return "ROBOT";
}

#include "processor/PluginProcessor.h"

#include "presets/Preset.h"

#include <vector>

namespace
{
// Rows a section dice leaves alone: the text's language, how the voice is played, where its
// sound comes from and how loud it is are the user's decisions, not the sound's.
bool isKeptByDice (int row) noexcept
{
    return row == borvinge::row::lang || row == borvinge::row::play || row == borvinge::row::input
        || row == borvinge::row::vol || borvinge::paramDefs()[row].kind == borvinge::Bool;
}
} // namespace

BorvingeProcessor::SoundBlend BorvingeProcessor::blendGroup (const juce::String& group)
{
    const auto& presets = borvinge::factoryPresets();
    std::vector<int> members;
    for (size_t i = 0; i < presets.size(); ++i)
        if (presets[i].group == group)
            members.push_back (static_cast<int> (i));

    SoundBlend blend;
    if (members.empty())
        return blend;

    if (members.size() == 1)
    {
        loadPreset (members.front());
        blend.first = blend.second = blend.textFrom = members.front();
        return blend;
    }

    pushUndo();

    // Draws, in this order: the first parent, the second among the others, the blend point, the
    // parent of the text, then one coin per whole-number row in table order ("lang" excepted).
    const int count = static_cast<int> (members.size());
    const int firstSlot = random.nextInt (count);
    int secondSlot = random.nextInt (count - 1);
    if (secondSlot >= firstSlot)
        ++secondSlot;
    blend.first = members[static_cast<size_t> (firstSlot)];
    blend.second = members[static_cast<size_t> (secondSlot)];
    blend.point = random.nextFloat();
    const bool textFromSecond = random.nextBool();
    blend.textFrom = textFromSecond ? blend.second : blend.first;

    const auto from = presetPlainValues (blend.first);
    const auto to = presetPlainValues (blend.second);
    std::array<float, borvinge::kNumParams> values {};
    for (int p = 0; p < borvinge::kNumParams; ++p)
    {
        const auto i = static_cast<size_t> (p);
        if (p == borvinge::row::lang)
        {
            // The text is read in the language it was written for.
            values[i] = textFromSecond ? to[i] : from[i];
        }
        else if (borvinge::paramDefs()[p].kind == borvinge::Float)
        {
            // Clamped to the parents, so float rounding never steps outside them.
            const float mixed = from[i] + blend.point * (to[i] - from[i]);
            values[i] = juce::jlimit (juce::jmin (from[i], to[i]), juce::jmax (from[i], to[i]), mixed);
        }
        else
        {
            values[i] = random.nextBool() ? to[i] : from[i];
        }
    }

    for (int p = 0; p < borvinge::kNumParams; ++p)
        setParameterAsEdit (p, values[static_cast<size_t> (p)]);

    adoptUnlistedSound (group);
    // "lang" was set above, so the text is read in its parent's language.
    handOverText (presets[static_cast<size_t> (blend.textFrom)].text);
    resetRequested = true;
    return blend;
}

bool BorvingeProcessor::randomiseRows (const std::vector<int>& rows)
{
    std::array<bool, borvinge::kNumParams> taken {};
    std::vector<int> targets;
    for (const int r : rows)
    {
        if (r < 0 || r >= borvinge::kNumParams || isKeptByDice (r) || taken[static_cast<size_t> (r)])
            continue;
        taken[static_cast<size_t> (r)] = true;
        targets.push_back (r);
    }
    if (targets.empty())
        return false;

    pushUndo();
    const auto group = currentGroup();

    for (const int r : targets)
    {
        const auto& rowDef = borvinge::paramDefs()[r];
        float value;
        if (rowDef.kind == borvinge::Float)
            value = rowDef.min + random.nextFloat() * (rowDef.max - rowDef.min);
        else // Int and Choice rows have whole bounds
            value = rowDef.min + static_cast<float> (random.nextInt (static_cast<int> (rowDef.max - rowDef.min) + 1));
        setParameterAsEdit (r, value);
    }

    adoptUnlistedSound (group);
    return true;
}

void BorvingeProcessor::setParameterAsEdit (int row, float plain)
{
    const auto& rowDef = borvinge::paramDefs()[row];
    auto* param = apvts.getParameter (rowDef.id);
    if (param == nullptr)
        return;
    const float normalised = param->convertTo0to1 (juce::jlimit (rowDef.min, rowDef.max, plain));
    param->beginChangeGesture();
    // Notifies every listener at once, so the raw values are current when this returns.
    param->setValueNotifyingHost (normalised);
    param->endChangeGesture();
}

void BorvingeProcessor::adoptUnlistedSound (const juce::String& group)
{
    currentPreset = -1;
    apvts.state.setProperty ("group", group, nullptr);
    // currentPreset may already have been -1: this tells the editor the sound changed anyway.
    ++soundVersion;
}

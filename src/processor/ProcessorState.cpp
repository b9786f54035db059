#include "processor/PluginProcessor.h"

#include "engine/MathUtil.h"
#include "presets/Preset.h"

#include <cmath>
#include <cstring>
#include <optional>

namespace
{
// "VC2!" read as a little-endian 32-bit value: the framework's mark for XML state.
constexpr juce::uint32 kStateMagic = 0x21324356;

// A state holds 55 tags; the bound keeps a crafted blob from nesting deep enough to exhaust the
// stack in the recursive XML reader.
constexpr int kMaxTags = 256;

struct SavedState
{
    std::array<float, borvinge::kNumParams> values {};
    int preset = -1;
    bool hasGroup = false;
    juce::String group;
    juce::String text;
};

bool isDigit (juce::juce_wchar c) noexcept { return c >= '0' && c <= '9'; }

// Decimal number as the value tree writes one: sign, digits, optional fraction and exponent.
// Anything else ("nan", "inf", "1,5", "", "0x10") is refused, and so are lengths no writer
// produces (the framework's reader would overflow on an exponent of many digits).
bool isPlainNumber (const juce::String& text) noexcept
{
    if (text.length() > 64)
        return false;
    auto p = text.getCharPointer();
    if (*p == '+' || *p == '-')
        ++p;
    int digits = 0;
    while (isDigit (*p)) { ++p; ++digits; }
    if (*p == '.')
    {
        ++p;
        while (isDigit (*p)) { ++p; ++digits; }
    }
    if (digits == 0)
        return false;
    if (*p == 'e' || *p == 'E')
    {
        ++p;
        if (*p == '+' || *p == '-')
            ++p;
        int exponentDigits = 0;
        while (isDigit (*p)) { ++p; ++exponentDigits; }
        if (exponentDigits == 0 || exponentDigits > 3)
            return false;
    }
    return p.isEmpty();
}

// Whole number with an optional sign, saturated far beyond the preset range.
std::optional<int> readWholeNumber (const juce::String& text) noexcept
{
    auto p = text.getCharPointer();
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    if (! isDigit (*p))
        return {};
    int value = 0;
    while (isDigit (*p))
    {
        value = juce::jmin (1000000, value * 10 + static_cast<int> (*p - '0'));
        ++p;
    }
    if (! p.isEmpty())
        return {};
    return negative ? -value : value;
}

// Length of the entity or character reference at text[0] (an '&') as the XML writer emits
// them, or 0. Unknown names would be kept as plain text by the reader, and character numbers of
// many digits overflow it.
int referenceLength (const char* text, int numBytes) noexcept
{
    for (const char* name : { "&amp;", "&quot;", "&lt;", "&gt;", "&apos;" })
    {
        const auto length = static_cast<int> (std::strlen (name));
        if (length <= numBytes && std::memcmp (text, name, static_cast<size_t> (length)) == 0)
            return length;
    }
    if (numBytes < 4 || text[1] != '#')
        return 0;
    int i = 2;
    long code = 0;
    if (text[2] == 'x' || text[2] == 'X')
    {
        for (++i; i < numBytes && i < 10; ++i)
        {
            const int digit = juce::CharacterFunctions::getHexDigitValue (static_cast<juce::juce_wchar> (text[i]));
            if (digit < 0)
                break;
            code = code * 16 + digit;
        }
        if (i == 3)
            return 0;
    }
    else
    {
        for (; i < numBytes && i < 10 && text[i] >= '0' && text[i] <= '9'; ++i)
            code = code * 10 + (text[i] - '0');
        if (i == 2)
            return 0;
    }
    if (i >= numBytes || text[i] != ';' || code < 1 || code > 0x10ffff)
        return 0;
    return i + 1;
}

// Cheap checks before the XML reader sees the text: no zero bytes, valid UTF-8, a bounded
// number of tags, only the references the writer emits, and no "<!" (a state never holds a
// DTD, comment or CDATA section, and DTD entities could make the reader recurse without end).
bool isReadableXmlText (const char* text, int numBytes) noexcept
{
    if (std::memchr (text, 0, static_cast<size_t> (numBytes)) != nullptr)
        return false;
    if (! juce::CharPointer_UTF8::isValidString (text, numBytes))
        return false;
    int tags = 0;
    for (int i = 0; i < numBytes; ++i)
    {
        if (text[i] == '&')
        {
            const int length = referenceLength (text + i, numBytes - i);
            if (length == 0)
                return false;
            i += length - 1;
        }
        else if (text[i] == '<')
        {
            if (++tags > kMaxTags || (i + 1 < numBytes && text[i + 1] == '!'))
                return false;
        }
    }
    return true;
}

// The plain value a parameter set to `normalised` ends up saving: the parameter keeps
// convertFrom0to1 of it, and the tree reads that back through its normalised form once more.
float savedPlainFor (const juce::RangedAudioParameter& param, float normalised) noexcept
{
    return param.convertFrom0to1 (param.convertTo0to1 (param.convertFrom0to1 (normalised)));
}

// Normalised steps searched on each side of a plain value's own normalised form. Every value the
// processor saves went through savedPlainFor, so some normalised value saves it again. The own
// form misses it for about one value in two thousand of random host-set values, and the match
// then lies at most four steps away.
constexpr int kRestoreSearchSteps = 16;

// A normalised value that saves exactly `plain`, so that a restored state saves back to its own
// bytes. A value no parameter can hold (a hand-edited blob) takes its own normalised form.
float normalisedSaving (const juce::RangedAudioParameter& param, float plain) noexcept
{
    const float own = param.convertTo0to1 (plain);
    float up = own;
    float down = own;
    for (int step = 0; step <= kRestoreSearchSteps; ++step)
    {
        if (savedPlainFor (param, up) == plain)
            return up;
        if (savedPlainFor (param, down) == plain)
            return down;
        up = std::nextafter (up, 1.0f);
        down = std::nextafter (down, 0.0f);
    }
    return own;
}

std::optional<SavedState> readStateBlob (const void* data, int sizeInBytes)
{
    // Magic, length, at least one byte of XML; the length must lie inside the data.
    if (data == nullptr || sizeInBytes < 9)
        return {};
    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != kStateMagic)
        return {};
    const auto xmlBytes = juce::ByteOrder::littleEndianInt (bytes + 4);
    if (xmlBytes == 0 || xmlBytes > static_cast<juce::uint32> (sizeInBytes - 8))
        return {};
    const char* xmlText = bytes + 8;
    if (! isReadableXmlText (xmlText, static_cast<int> (xmlBytes)))
        return {};

    const auto xml = juce::parseXML (juce::String::fromUTF8 (xmlText, static_cast<int> (xmlBytes)));
    if (xml == nullptr || xml->getTagName() != "BORVINGE")
        return {};

    SavedState state;

    if (xml->hasAttribute ("preset"))
    {
        const auto preset = readWholeNumber (xml->getStringAttribute ("preset"));
        if (! preset)
            return {};
        state.preset = juce::jlimit (-1, borvinge::kNumFactoryPresets - 1, *preset);
    }

    if (xml->hasAttribute ("group"))
    {
        state.group = xml->getStringAttribute ("group");
        if (! borvinge::presetGroups().contains (state.group))
            return {};
        state.hasGroup = true;
    }

    state.text = xml->getStringAttribute ("text");

    // Rows the blob does not mention take their defaults, so a partial blob gives the same
    // sound whatever was loaded before.
    std::array<bool, borvinge::kNumParams> seen {};
    for (int p = 0; p < borvinge::kNumParams; ++p)
        state.values[static_cast<size_t> (p)] = borvinge::paramDefs()[p].def;

    for (const auto* child : xml->getChildIterator())
    {
        if (child->getTagName() != "PARAM" || ! child->hasAttribute ("id") || ! child->hasAttribute ("value"))
            return {};
        const int p = borvinge::paramIndex (child->getStringAttribute ("id").toRawUTF8());
        if (p < 0 || seen[static_cast<size_t> (p)])
            return {};
        seen[static_cast<size_t> (p)] = true;

        const auto valueText = child->getStringAttribute ("value");
        if (! isPlainNumber (valueText))
            return {};
        const double value = valueText.getDoubleValue();
        if (! std::isfinite (value))
            return {};

        const auto& rowDef = borvinge::paramDefs()[p];
        auto plain = static_cast<float> (juce::jlimit (static_cast<double> (rowDef.min),
                                                       static_cast<double> (rowDef.max), value));
        if (rowDef.kind != borvinge::Float)
            plain = borvinge::roundHalfAway (plain); // the bounds are whole, so this stays inside
        state.values[static_cast<size_t> (p)] = plain;
    }
    return state;
}
} // namespace

void BorvingeProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = apvts.copyState();
    state.setProperty ("preset", currentPreset.load(), nullptr);
    state.setProperty ("text", currentText, nullptr);
    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void BorvingeProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    restoreState (data, sizeInBytes);
}

bool BorvingeProcessor::restoreState (const void* data, int sizeInBytes)
{
    const auto state = readStateBlob (data, sizeInBytes);
    if (! state)
        return false;

    // Not through setAllParameters: its plain-to-normalised step moves a saved value by a float
    // step now and then. Every parameter is announced, also an unchanged one, as there.
    for (int p = 0; p < borvinge::kNumParams; ++p)
        if (auto* param = apvts.getParameter (borvinge::paramDefs()[p].id))
            param->setValueNotifyingHost (normalisedSaving (*param, state->values[static_cast<size_t> (p)]));
    currentPreset = state->preset;
    if (state->hasGroup)
        apvts.state.setProperty ("group", state->group, nullptr);
    else
        apvts.state.removeProperty ("group", nullptr);
    handOverText (state->text);
    resetRequested = true;
    // The sound can change while the preset index stays the same; the editor refreshes on this.
    ++soundVersion;
    return true;
}

void BorvingeProcessor::pushUndo()
{
    juce::MemoryBlock block;
    getStateInformation (block);
    undoHistory.push_back (std::move (block));
    while (undoHistory.size() > static_cast<size_t> (kMaxUndo))
        undoHistory.pop_front();
}

void BorvingeProcessor::undo()
{
    if (undoHistory.empty())
        return;
    const auto snapshot = std::move (undoHistory.back());
    undoHistory.pop_back();
    restoreState (snapshot.getData(), static_cast<int> (snapshot.getSize()));
}

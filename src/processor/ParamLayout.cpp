/*
 * Builds the host parameter layout from the parameter table, adding one JUCE parameter per row in
 * row order. Each row's kind selects the parameter class. Float and int rows show and parse their
 * text through formatValue and parseValue. Float rows with a centre get a skewed range.
 */
#include "processor/ParamLayout.h"

#include "engine/MathUtil.h"
#include "engine/ParamTable.h"
#include "processor/ValueText.h"

#include <cmath>

namespace borvinge
{
float skewForCentre (float min, float max, float centre) noexcept
{
    // Solves c^skew = 0.5 for the normalised centre c, so the centre lands at the control's
    // midpoint. For example, 20 to 20000 with centre 1000 gives c ≈ 0.049 and skew ≈ 0.23.
    // Requires min < centre < max.
    return std::log (0.5f) / std::log ((centre - min) / (max - min));
}

juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (int i = 0; i < kNumParams; ++i)
    {
        const ParamDef rowDef = paramDefs()[i];
        const juce::ParameterID id { rowDef.id, kParamVersionHint };
        const auto name = juce::String::fromUTF8 (rowDef.label);

        switch (rowDef.kind)
        {
            case Float:
            {
                juce::NormalisableRange<float> range (rowDef.min, rowDef.max, 0.0f, 1.0f);
                // A centre of zero or below leaves the range linear.
                if (rowDef.centre > 0.0f)
                    range.skew = skewForCentre (rowDef.min, rowDef.max, rowDef.centre);
                // Each lambda holds its own copy of the row, and the length argument is ignored.
                auto attributes = juce::AudioParameterFloatAttributes()
                    .withStringFromValueFunction ([rowDef] (float v, int) { return formatValue (rowDef, v); })
                    .withValueFromStringFunction ([rowDef] (const juce::String& t) { return parseValue (rowDef, t); });
                layout.add (std::make_unique<juce::AudioParameterFloat> (id, name, range, rowDef.def, attributes));
                break;
            }
            case Int:
            {
                auto attributes = juce::AudioParameterIntAttributes()
                    .withStringFromValueFunction ([rowDef] (int v, int) { return formatValue (rowDef, static_cast<float> (v)); })
                    .withValueFromStringFunction ([rowDef] (const juce::String& t)
                                                  { return roundHalfAwayToInt (parseValue (rowDef, t)); });
                // The float bounds and default are truncated to int.
                layout.add (std::make_unique<juce::AudioParameterInt> (id, name, static_cast<int> (rowDef.min),
                                                                       static_cast<int> (rowDef.max),
                                                                       static_cast<int> (rowDef.def), attributes));
                break;
            }
            case Choice:
            {
                juce::StringArray choices;
                for (int c = 0; c < rowDef.numChoices; ++c)
                    choices.add (juce::String::fromUTF8 (rowDef.choices[c]));
                // Choice and bool rows keep JUCE's own value text.
                layout.add (std::make_unique<juce::AudioParameterChoice> (id, name, choices, static_cast<int> (rowDef.def)));
                break;
            }
            case Bool:
            // Any kind other than the three above also becomes a bool, which is on when its
            // default exceeds 0.5.
            default:
                layout.add (std::make_unique<juce::AudioParameterBool> (id, name, rowDef.def > 0.5f));
                break;
        }
    }
    return layout;
}
} // namespace borvinge

/*
 * Paints a button as a rounded die with one to six pips and moves it to a different random face on
 * each click. The constructor picks a random first face, `clicked` advances it and `paintButton`
 * draws the face held in `face` from the pip table below.
 */
#include "editor/DiceButton.h"

#include "editor/BorvingeColours.h"
#include "language/Sprak.h"

#include <algorithm>

namespace
{
struct Pip
{
    float x, y; // fractions of the die's side from its top-left corner
};

// The three pip coordinates: near edge, centre and far edge of the drawn side.
constexpr float kLo = 0.28f, kMid = 0.5f, kHi = 0.72f;

// Pip centres of faces 1..6; `count` entries of each row are used.
constexpr Pip kFaces[6][6] = {
    { { kMid, kMid } },
    { { kLo, kLo }, { kHi, kHi } },
    { { kMid, kMid }, { kLo, kLo }, { kHi, kHi } },
    { { kLo, kLo }, { kHi, kHi }, { kHi, kLo }, { kLo, kHi } },
    { { kLo, kLo }, { kHi, kHi }, { kHi, kLo }, { kLo, kHi }, { kMid, kMid } },
    { { kLo, kLo }, { kHi, kHi }, { kHi, kLo }, { kLo, kHi }, { kLo, kMid }, { kHi, kMid } },
};
constexpr int kPipCount[6] = { 1, 2, 3, 4, 5, 6 };
} // namespace

DiceButton::DiceButton (const juce::String& tooltip)
    : juce::Button ("dice"), colour (BorvingeColours::sodium)
{
    setButtonText ("dice");
    setTooltip (tooltip.isNotEmpty() ? tooltip : sprak::tr ("Slumpa"));
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // nextInt (6) gives 0..5, so the first face is 1..6.
    face = 1 + juce::Random::getSystemRandom().nextInt (6);
}

DiceButton::~DiceButton() = default;

void DiceButton::clicked()
{
    // A step of 1..5 faces forward: never the same face twice, the other five equally likely.
    const int r = juce::Random::getSystemRandom().nextInt (5);
    // With face 6 and r = 0 this gives 6 % 6 + 1 = 1; with face 3 and r = 4 it gives 7 % 6 + 1 =
    // 2.
    face = (face + r) % 6 + 1;
    repaint();
}

void DiceButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();
    // The die is square with a one-pixel margin: a 40 x 30 button gives s = 28, left = 6, top = 1.
    const float s = std::max (std::min (w, h) - 2.0f, 0.0f);
    float left = w / 2.0f - s / 2.0f;
    float top = h / 2.0f - s / 2.0f;
    float side = s;
    // Pressed, the die shrinks by one pixel on every side but keeps its corner radius and pip
    // size, both taken from s.
    if (down)
    {
        side = std::max (s - 2.0f, 0.0f);
        left += 1.0f;
        top += 1.0f;
    }

    const auto c = highlighted ? colour.brighter (0.25f) : colour;
    const float corner = s * 0.22f;

    g.setColour (c.withAlpha ((juce::uint8) (highlighted ? 0x47 : 0x29)));
    g.fillRoundedRectangle (left, top, side, side, corner);

    g.setColour (c);
    const float inner = std::max (side - 1.2f, 0.0f);
    // The outline is inset by half its 1.2 stroke so it stays inside the filled square.
    g.drawRoundedRectangle (left + 0.6f, top + 0.6f, inner, inner, corner, 1.2f);

    // `face` is public, so it is clamped before it indexes the tables.
    const int index = juce::jlimit (1, 6, face) - 1;
    const float pip = std::max (s * 0.17f, 2.0f);
    for (int i = 0; i < kPipCount[index]; ++i)
    {
        const auto& p = kFaces[index][i];
        g.fillEllipse (left + p.x * side - pip / 2.0f, top + p.y * side - pip / 2.0f, pip, pip);
    }
}

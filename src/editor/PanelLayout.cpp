/*
 * Turns the constant tables of `PanelLayout.h` into component bounds. `resized` first writes every
 * frame rectangle into its panel member and only then places the things measured from those
 * frames: plain widgets, header controls, group tabs, slot controls, the effect grid and the
 * keyboard. For each parameter row, `placeParameterControl` picks the knob or the choice box that
 * exists. `panelSectionOfRow` scans the same slot tables, so a control's section always matches
 * where it is placed.
 */
#include "editor/PanelLayout.h"

#include "editor/BorvingePanel.h"

#include <algorithm>

namespace panelLayout
{
juce::Rectangle<int> placeWidget (const Placement& p, juce::Rectangle<int> f) noexcept
{
    // Take the word dice in the text frame (278, 72, 906 × 208): x = 278 − 240 + 906 = 944, y =
    // 104, and the size is 136 × 40.
    return { f.getX() + p.dx + (p.fromRight ? f.getWidth() : 0),
             f.getY() + p.dy,
             p.w + (p.widthOfFrame ? f.getWidth() : 0),
             p.h + (p.heightOfFrame ? f.getHeight() : 0) };
}

namespace
{
int columnWidth (Columns columns, int frameWidth) noexcept
{
    switch (columns)
    {
        // The 906-wide text frame gives (906 − 264) / 6 = 107.
        case Columns::rhythmSix:    return (frameWidth - 264) / 6;
        // A 330-wide section gives 306 / 3 = 102.
        case Columns::sectionThree: return (frameWidth - 24) / 3;
        // 306 / 4 = 76, with the remainder dropped.
        case Columns::sectionFour:  return std::max (0, frameWidth - 24) / 4;
        // The 222-wide vocoder frame gives 206 / 3 = 68.
        case Columns::vocoderThree: return std::max (0, frameWidth - 16) / 3;
        case Columns::fixed:        break;
    }
    // Reached only for `fixed`, which `placeSlot` handles before it asks for a column width.
    return 0;
}
} // namespace

juce::Rectangle<int> placeSlot (const Slot& s, juce::Rectangle<int> f) noexcept
{
    if (s.columns == Columns::fixed)
        return { f.getX() + s.dx, f.getY() + s.dy, s.w, s.h };
    const int c = columnWidth (s.columns, f.getWidth());
    // Swing, column 2 of the text frame, lands at x = 278 + 252 + 2 × 107 = 744, y = 192, 107 ×
    // 84.
    return { f.getX() + s.dx + s.column * c, f.getY() + s.dy, c, s.h };
}

juce::Rectangle<int> effectGridSlot (int k, juce::Rectangle<int> e) noexcept
{
    // The 906-wide effect frame gives g = 764 / 7 = 109. Slot 8 is column 1 of row 1: x = 278 +
    // 130 + 109 = 517, y = 518 + 10 + 73 = 601.
    const int g = (e.getWidth() - kEffectGridWidthLess) / kEffectGridColumns;
    return { e.getX() + kEffectGridX0 + (k % kEffectGridColumns) * g,
             e.getY() + kEffectGridY0 + (k / kEffectGridColumns) * kEffectGridRowHeight,
             g, kEffectGridRowHeight };
}

juce::Rectangle<int> choiceBoxInSlot (juce::Rectangle<int> slot) noexcept
{
    // A 32-pixel slot puts the 26-pixel box 3 px down and makes it 6 px narrower than the slot.
    return { slot.getX() + kChoiceInset, slot.getY() + (slot.getHeight() - kChoiceHeight) / 2,
             slot.getWidth() - 2 * kChoiceInset, kChoiceHeight };
}

juce::Rectangle<int> tabBounds (int index) noexcept
{
    // Tab 4 falls in column 1 of row 1: x = 105, y = 137, 71 × 25.
    return { kTabs.x0 + kTabs.dx * (index % kTabs.perRow), kTabs.y0 + kTabs.dy * (index / kTabs.perRow),
             kTabs.w, kTabs.h };
}
} // namespace panelLayout

namespace
{
using namespace panelLayout;

// Returns a reference so `resized` can assign to it. `origin` has no member: debug builds assert,
// and others get `titleArea`.
juce::Rectangle<int>& frameMember (BorvingePanel& p, Frame frame) noexcept
{
    switch (frame)
    {
        case Frame::title:   return p.titleArea;
        case Frame::meter:   return p.meterArea;
        case Frame::list:    return p.listFrame;
        case Frame::text:    return p.textFrame;
        case Frame::voice:   return p.voiceFrame;
        case Frame::pitch:   return p.pitchFrame;
        case Frame::vocoder: return p.vocoderFrame;
        case Frame::effect:  return p.effectFrame;
        case Frame::origin:  break;
    }
    jassertfalse; // the panel itself is no member
    return p.titleArea;
}

juce::Component& widgetOf (BorvingePanel& p, Widget w) noexcept
{
    switch (w)
    {
        case Widget::aboutOverlay:   return p.aboutOverlay;
        case Widget::prevButton:     return p.prevButton;
        case Widget::presetCombo:    return p.presetCombo;
        case Widget::nextButton:     return p.nextButton;
        case Widget::groupDice:      return p.groupDice;
        case Widget::undoButton:     return p.undoButton;
        case Widget::presetList:     return p.presetList;
        case Widget::textBox:        return p.textBox;
        case Widget::wordDiceButton: return p.wordDiceButton;
        case Widget::freezeButton:   return p.freezeButton;
        case Widget::rhythmRow:      return p.rhythmRow;
        case Widget::rhythmDice:     return p.sectionDice[0];
        case Widget::pitchDice:      return p.sectionDice[1];
        case Widget::voiceDice:      return p.sectionDice[2];
        case Widget::vocoderDice:    return p.sectionDice[3];
        case Widget::effectDice:     return p.sectionDice[4];
    }
    // Reached only for a value outside the enum.
    return p.aboutOverlay;
}

// Only the section frames have numbers; title, meter, list and origin give 0.
int sectionOfFrame (Frame frame) noexcept
{
    switch (frame)
    {
        case Frame::text:    return 1;
        case Frame::pitch:   return 2;
        case Frame::voice:   return 3;
        case Frame::vocoder: return 4;
        case Frame::effect:  return 5;
        default:             return 0;
    }
}

// The slot rule: a knob takes its whole slot, a choice box a 26-pixel band centred in it. The
// header's controls (`asSlot` false) take their rectangle as it is.
void placeParameterControl (BorvingePanel& p, int row, juce::Rectangle<int> slot, bool asSlot)
{
    // Rows out of range are ignored, which includes the grid's -1 entries. If both exist, the knob
    // wins; a row with neither is left alone.
    if (row < 0 || row >= borvinge::kNumParams)
        return;
    const auto r = static_cast<size_t> (row);
    if (p.knobs[r] != nullptr)
        p.knobs[r]->setBounds (slot);
    else if (p.choiceBoxes[r] != nullptr)
        p.choiceBoxes[r]->setBounds (asSlot ? choiceBoxInSlot (slot) : slot);
}
} // namespace

void BorvingePanel::resized()
{
    const auto frameRect = [this] (Frame frame)
    {
        // `origin` resolves to the panel's current local bounds, so widgets on it follow the
        // panel's size.
        return frame == Frame::origin ? getLocalBounds() : frameMember (*this, frame);
    };

    // This must run first, since every step below reads these members through `frameRect` or
    // `effectFrame`.
    for (const auto& f : kFrames)
        frameMember (*this, f.frame) = f.box.rect();

    for (const auto& placement : kWidgets)
        widgetOf (*this, placement.widget).setBounds (placeWidget (placement, frameRect (placement.frame)));

    for (const auto& header : kHeaderControls)
        placeParameterControl (*this, header.row, header.box.rect(), false);

    // The number of tabs comes from `groupTabs` at run time, not from a table.
    for (int i = 0; i < groupTabs.size(); ++i)
        groupTabs[i]->setBounds (tabBounds (i));

    for (const auto& slot : kSlots)
        placeParameterControl (*this, slot.row, placeSlot (slot, frameRect (slot.frame)), true);

    for (int k = 0; k < (int) kEffectGrid.size(); ++k)
        placeParameterControl (*this, kEffectGrid[static_cast<size_t> (k)], effectGridSlot (k, effectFrame), true);

    keyboard.setBounds (kKeyboard.rect());
    // Either setter lays the keys out again, so each runs only on a real change.
    if (keyboard.getKeyWidth() != kKeyWidth)
        keyboard.setKeyWidth (kKeyWidth);
    if (keyboard.getLowestVisibleKey() != kLowestVisibleKey)
        keyboard.setLowestVisibleKey (kLowestVisibleKey);
}

int panelSectionOfRow (int row) noexcept
{
    // The first matching slot decides. Header controls are not scanned, so their rows give 0.
    for (const auto& slot : kSlots)
        if (slot.row == row)
            return sectionOfFrame (slot.frame);
    for (const int placed : kEffectGrid)
        if (placed >= 0 && placed == row)
            return sectionOfFrame (Frame::effect);
    return 0;
}

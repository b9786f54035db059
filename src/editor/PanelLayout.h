#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The main panel's geometry as constant tables. `BorvingePanel::resized` reads them and nothing
// else; the tests read the same tables. Coordinates are pixels relative to the panel's top-left
// corner; the panel is never scaled.
namespace panelLayout
{
struct Box
{
    int x, y, w, h;
    juce::Rectangle<int> rect() const noexcept { return { x, y, w, h }; }
};

// The rectangles the panel keeps as members: what `paint` frames, the meter, and the title's
// click area. `origin` stands for the panel itself (position 0, 0, its current size) and lets a
// widget be placed absolutely or over the whole panel through the same rule.
enum class Frame : int
{
    origin, title, meter, list, text, voice, pitch, vocoder, effect
};

struct FrameDef
{
    Frame frame;
    Box box;
};

constexpr std::array<FrameDef, 8> kFrames { {
    { Frame::title,   { 16, 10, 262, 52 } },
    { Frame::meter,   { 880, 42, 110, 20 } },
    { Frame::list,    { 16, 72, 250, 604 } },
    { Frame::text,    { 278, 72, 906, 208 } },
    { Frame::voice,   { 278, 292, 330, 214 } },
    { Frame::pitch,   { 620, 292, 330, 214 } },
    { Frame::vocoder, { 962, 292, 222, 214 } },
    { Frame::effect,  { 278, 518, 906, 158 } },
} };

// The widgets that are not parameter controls, each placed relative to a frame:
// x = F.x + dx (+ F.width when `fromRight`), y = F.y + dy,
// width = w (+ F.width when `widthOfFrame`), height = h (+ F.height when `heightOfFrame`).
enum class Widget : int
{
    aboutOverlay, prevButton, presetCombo, nextButton, groupDice, undoButton,
    presetList, textBox, wordDiceButton, freezeButton, rhythmRow,
    rhythmDice, voiceDice, pitchDice, vocoderDice, effectDice
};

struct Placement
{
    Widget widget;
    Frame frame;
    int dx;
    bool fromRight;
    int dy;
    int w;
    bool widthOfFrame;
    int h;
    bool heightOfFrame;
};

constexpr std::array<Placement, 16> kWidgets { {
    { Widget::aboutOverlay,   Frame::origin,  0,    false, 0,   0,    true,  0,    true  },
    { Widget::prevButton,     Frame::origin,  300,  false, 20,  32,   false, 32,   false },
    { Widget::presetCombo,    Frame::origin,  338,  false, 20,  330,  false, 32,   false },
    { Widget::nextButton,     Frame::origin,  674,  false, 20,  32,   false, 32,   false },
    { Widget::groupDice,      Frame::origin,  716,  false, 14,  44,   false, 44,   false },
    { Widget::undoButton,     Frame::origin,  772,  false, 20,  80,   false, 32,   false },
    { Widget::presetList,     Frame::list,    8,    false, 174, -16,  true,  -182, true  },
    { Widget::textBox,        Frame::text,    12,   false, 32,  -260, true,  40,   false },
    { Widget::wordDiceButton, Frame::text,    -240, true,  32,  136,  false, 40,   false },
    { Widget::freezeButton,   Frame::text,    -98,  true,  32,  86,   false, 40,   false },
    { Widget::rhythmRow,      Frame::text,    12,   false, 80,  -24,  true,  36,   false },
    { Widget::rhythmDice,     Frame::origin,  330,  false, 79,  20,   false, 20,   false },
    { Widget::voiceDice,      Frame::voice,   52,   false, 7,   20,   false, 20,   false },
    { Widget::pitchDice,      Frame::pitch,   86,   false, 7,   20,   false, 20,   false },
    { Widget::vocoderDice,    Frame::vocoder, 84,   false, 7,   20,   false, 20,   false },
    { Widget::effectDice,     Frame::effect,  66,   false, 7,   20,   false, 20,   false },
} };

// The group tabs: three a row, tab i at x0 + dx * (i mod 3), y0 + dy * (i div 3).
struct TabGrid
{
    int x0, y0, dx, dy, w, h, perRow;
};
constexpr TabGrid kTabs { 30, 108, 75, 29, 71, 25, 3 };

// The keyboard: its bounds, the width of a white key (1138 / 36 as a float) and its lowest key.
constexpr Box kKeyboard { 16, 688, 1168, 84 };
constexpr float kKeyWidth = 1138.0f / 36.0f;
constexpr int kLowestVisibleKey = 36;

// The three parameter controls of the header get their rectangles as they are.
struct HeaderControl
{
    int row;
    Box box;
};
constexpr std::array<HeaderControl, 3> kHeaderControls { {
    { 1,  { 880, 12, 110, 24 } },  // "play" choice box
    { 51, { 1010, 4, 80, 62 } },   // "vol" knob
    { 17, { 1096, 4, 80, 62 } },   // "oct" knob
} };

// How a slot's column width follows its frame's width (whole-number division toward zero).
enum class Columns : int
{
    fixed,       // the slot's own width
    rhythmSix,   // (F.width - 264) / 6
    sectionThree,// (F.width - 24) / 3
    sectionFour, // max(0, F.width - 24) / 4
    vocoderThree // max(0, F.width - 16) / 3
};

// A parameter slot: x = F.x + dx + column * c, y = F.y + dy, width w (or c), height h.
// A knob gets the slot as it is; a choice box gets a 26-pixel-high band centred in it, inset 3
// pixels at each side.
struct Slot
{
    int row;
    Frame frame;
    int dx, dy;
    Columns columns;
    int column;
    int w, h;
};

constexpr std::array<Slot, 35> kSlots { {
    { 2,  Frame::text,    12,  124, Columns::fixed,        0, 124, 36 }, // rytm
    { 3,  Frame::text,    136, 124, Columns::fixed,        0, 104, 36 }, // div
    { 6,  Frame::text,    12,  164, Columns::fixed,        0, 124, 36 }, // bars
    { 0,  Frame::text,    136, 164, Columns::fixed,        0, 104, 36 }, // lang
    { 4,  Frame::text,    252, 120, Columns::rhythmSix,    0, 0,   84 }, // hits
    { 5,  Frame::text,    252, 120, Columns::rhythmSix,    1, 0,   84 }, // steps
    { 7,  Frame::text,    252, 120, Columns::rhythmSix,    2, 0,   84 }, // swing
    { 8,  Frame::text,    252, 120, Columns::rhythmSix,    3, 0,   84 }, // gate
    { 9,  Frame::text,    252, 120, Columns::rhythmSix,    4, 0,   84 }, // stammer
    { 10, Frame::text,    252, 120, Columns::rhythmSix,    5, 0,   84 }, // taltempo
    { 21, Frame::voice,   12,  36,  Columns::sectionThree, 0, 0,   32 }, // input
    { 22, Frame::voice,   12,  36,  Columns::sectionThree, 1, 0,   32 }, // route
    { 23, Frame::voice,   12,  36,  Columns::sectionThree, 2, 0,   32 }, // source
    { 24, Frame::voice,   12,  72,  Columns::sectionFour,  0, 0,   70 }, // formant
    { 25, Frame::voice,   12,  72,  Columns::sectionFour,  1, 0,   70 }, // flfo
    { 26, Frame::voice,   12,  72,  Columns::sectionFour,  2, 0,   70 }, // flfodiv
    { 27, Frame::voice,   12,  72,  Columns::sectionFour,  3, 0,   70 }, // breath
    { 28, Frame::voice,   12,  142, Columns::sectionFour,  0, 0,   70 }, // bright
    { 29, Frame::voice,   12,  142, Columns::sectionFour,  1, 0,   70 }, // sharp
    { 12, Frame::pitch,   12,  36,  Columns::sectionThree, 0, 0,   32 }, // melody
    { 13, Frame::pitch,   12,  36,  Columns::sectionThree, 1, 0,   32 }, // scale
    { 18, Frame::pitch,   12,  36,  Columns::sectionThree, 2, 0,   32 }, // kor
    { 11, Frame::pitch,   12,  72,  Columns::sectionFour,  0, 0,   70 }, // root
    { 14, Frame::pitch,   12,  72,  Columns::sectionFour,  1, 0,   70 }, // autotune
    { 15, Frame::pitch,   12,  72,  Columns::sectionFour,  2, 0,   70 }, // glide
    { 16, Frame::pitch,   12,  72,  Columns::sectionFour,  3, 0,   70 }, // vibrato
    { 19, Frame::pitch,   12,  142, Columns::sectionFour,  0, 0,   70 }, // kormix
    { 20, Frame::pitch,   12,  142, Columns::sectionFour,  1, 0,   70 }, // spread
    { 30, Frame::vocoder, 8,   34,  Columns::vocoderThree, 0, 0,   86 }, // bands
    { 31, Frame::vocoder, 8,   34,  Columns::vocoderThree, 1, 0,   86 }, // react
    { 35, Frame::vocoder, 8,   34,  Columns::vocoderThree, 2, 0,   86 }, // sibilans
    { 32, Frame::vocoder, 8,   120, Columns::vocoderThree, 0, 0,   86 }, // bandrytm
    { 33, Frame::vocoder, 8,   120, Columns::vocoderThree, 1, 0,   86 }, // bandhits
    { 39, Frame::effect,  12,  40,  Columns::fixed,        0, 112, 32 }, // tone
    { 43, Frame::effect,  12,  100, Columns::fixed,        0, 112, 32 }, // ekodiv
} };

// The effect frame's knob grid: two rows of seven slots, slot k at
// E.x + x0 + (k mod 7) * g, E.y + y0 + (k div 7) * rowHeight, g = (E.width - widthLess) / 7.
// Each entry is the parameter row placed in that slot, -1 for an empty one.
constexpr int kEffectGridColumns = 7;
constexpr int kEffectGridX0 = 130;
constexpr int kEffectGridY0 = 10;
constexpr int kEffectGridWidthLess = 142;
constexpr int kEffectGridRowHeight = 73;
constexpr std::array<int, 14> kEffectGrid { {
    36, 37, 38, 40, 41, 50, 49, // ring, ringhz, crush, tonemix, korn, drive, width
    42, 44, 45, 46, 47, 48, -1, // ekomix, ekofb, rummix, rumsize, shimmer, plat
} };

// A choice box's rectangle inside a slot.
constexpr int kChoiceHeight = 26;
constexpr int kChoiceInset = 3;

// The rules above, given the rectangle of the entry's frame (the panel's local bounds for
// `Frame::origin`).
juce::Rectangle<int> placeWidget (const Placement& p, juce::Rectangle<int> frameRect) noexcept;
juce::Rectangle<int> placeSlot (const Slot& s, juce::Rectangle<int> frameRect) noexcept;
juce::Rectangle<int> effectGridSlot (int k, juce::Rectangle<int> effectFrame) noexcept;
juce::Rectangle<int> choiceBoxInSlot (juce::Rectangle<int> slot) noexcept;
juce::Rectangle<int> tabBounds (int index) noexcept;
} // namespace panelLayout

// The panel section a parameter row's control is placed in: 1 rhythm (the text frame), 2 pitch,
// 3 voice, 4 vocoder, 5 effect; 0 for the header controls and for a row with no control.
// Read from the same slot table that places the controls.
int panelSectionOfRow (int row) noexcept;

/*
 * Drives a BorvingePanel against a real BorvingeProcessor without a message loop: the fixture
 * stops the panel's timer and calls timerCallback by hand, so each tick is one deterministic
 * refresh. Tests fire the same hooks the widgets would (onTextChange, onClick, onReturnKey,
 * onChange, listBoxItemClicked, mouseDown), then check the processor's state and, after the next
 * tick, what the panel shows. Typed text is held back for ten ticks before it reaches the
 * processor, each sound-changing action is expected to push one entry onto proc.undoHistory, and
 * the undo button walks back through those entries. Processor changes reach the widgets only on a
 * tick, which is why most display checks follow tick().
 */
#include "EditorTestSupport.h"

#include "../presets/TestSupport.h"

#include "editor/BorvingePanel.h"
#include "editor/PanelLayout.h"
#include "engine/ParamTable.h"
#include "presets/Preset.h"

#include <set>

using namespace borvinge;
using namespace testing_support;

namespace
{
// A processor with its panel; the timer is driven by hand, one call per tick.
class PanelBehaviour : public ::testing::Test
{
protected:
    // Stopping the real timer keeps stray callbacks out of the count, so the tick counts in the
    // tests are exact.
    PanelBehaviour() { panel.stopTimer(); }

    void tick (int n = 1)
    {
        for (int i = 0; i < n; ++i)
            panel.timerCallback();
    }

    // An edit in the text box as the user makes it: new text, then the box's change hook.
    void type (const juce::String& text)
    {
        // Passing false keeps setText from firing the change hook itself; the hook is then called
        // once, as a keystroke would call it.
        panel.textBox.setText (text, false);
        // A failed ASSERT here returns only from this helper, not from the calling test.
        ASSERT_TRUE (panel.textBox.onTextChange != nullptr);
        panel.textBox.onTextChange();
    }

    static void click (juce::Button& b)
    {
        ASSERT_TRUE (b.onClick != nullptr);
        b.onClick();
    }

    // Each undoable action adds one entry to the processor's undo history, so its length counts
    // the actions.
    size_t snapshots() const { return proc.undoHistory.size(); }

    void expectOnlyTabOn (const juce::String& group)
    {
        // Counting the lit tabs catches a second lit tab even when the named one is correct.
        int on = 0;
        for (auto* tab : panel.groupTabs)
        {
            EXPECT_EQ (tab->getToggleState(), tab->getName() == group) << tab->getName();
            on += tab->getToggleState() ? 1 : 0;
        }
        EXPECT_EQ (on, 1);
    }

    // Linear scan over the bank; -1 if no preset carries the group. The tests below treat each
    // group's presets as one run in bank order.
    static int firstOf (const juce::String& group)
    {
        for (int i = 0; i < kNumFactoryPresets; ++i)
            if (factoryPresets()[(size_t) i].group == group)
                return i;
        return -1;
    }

    BorvingeProcessor proc;
    BorvingePanel panel { proc };
};

// Group of a preset by bank index, with no bounds check.
juce::String groupOf (int preset) { return factoryPresets()[(size_t) preset].group; }

// A single left press at `at` on `c`.
juce::MouseEvent pressOn (juce::Component& c, juce::Point<int> at = {})
{
    const auto pos = at.toFloat();
    const auto now = juce::Time::getCurrentTime();
    // A left-button press at the current time with a click count of 1, using the same point as the
    // mouse-down position.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos,
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f,
                             0.0f, &c, &c, now, pos, now, 1, false);
}
} // namespace

TEST_F (PanelBehaviour, TypedTextWaitsTenTicksAndSendsOnceWithOneSnapshot)
{
    const auto original = proc.currentText;
    // A fresh processor has no undo history, so undo starts disabled.
    ASSERT_FALSE (panel.undoButton.isEnabled());

    // Five ticks into the first wait a second edit arrives; only ten full ticks after it does the
    // text reach the processor, as a single snapshot.
    type ("hej");
    tick (5);
    type ("hej hopp"); // typing on starts the count again
    for (int t = 1; t <= 9; ++t)
    {
        tick();
        ASSERT_EQ (proc.currentText, original) << "tick " << t;
        ASSERT_EQ (snapshots(), 0u);
        ASSERT_TRUE (panel.textPending);
    }
    tick();
    EXPECT_EQ (proc.currentText, "hej hopp");
    EXPECT_EQ (snapshots(), 1u);
    EXPECT_FALSE (panel.textPending);
    EXPECT_TRUE (panel.undoButton.isEnabled());

    tick (20); // idle ticks send nothing again
    EXPECT_EQ (snapshots(), 1u);
}

TEST_F (PanelBehaviour, ReturnKeySendsAtOnceAndCancelsThePendingSend)
{
    type ("nu direkt");
    tick (3);
    ASSERT_TRUE (panel.textBox.onReturnKey != nullptr);
    // Return sends at once, three ticks into the wait; the twelve ticks after it must not send a
    // second time.
    panel.textBox.onReturnKey();
    EXPECT_EQ (proc.currentText, "nu direkt");
    EXPECT_EQ (snapshots(), 1u);
    tick (12);
    EXPECT_EQ (snapshots(), 1u);
}

TEST_F (PanelBehaviour, PendingTextIsNeverOverwrittenAndSurvivesAFlush)
{
    type (u ("mitt i skrivandet"));
    tick (2);
    // Preset 12 brings its own text into the processor while the edit is pending; the box must
    // keep the typed text.
    proc.loadPreset (12); // a host program change while the user types
    tick (3);
    EXPECT_EQ (panel.textBox.getText(), u ("mitt i skrivandet"));
    tick (5);
    // Two, three and five ticks make ten in all, so the wait ran on through the program change and
    // then sent the typed text.
    EXPECT_EQ (proc.currentText, u ("mitt i skrivandet"));

    // The editor hands a pending edit over before it rebuilds the panel for another language.
    type ("innan bytet");
    panel.flushPendingText();
    EXPECT_EQ (proc.currentText, "innan bytet");
    EXPECT_FALSE (panel.textPending);
    panel.flushPendingText(); // nothing pending: nothing sent
    // Three snapshots: the program change, the timed send and the first flush; the second flush
    // adds none.
    EXPECT_EQ (snapshots(), 3u);
}

TEST_F (PanelBehaviour, TextFromTheProcessorShowsInTheBox)
{
    proc.loadPreset (7);
    tick();
    // A single tick is enough for the box to take preset 7's text.
    EXPECT_EQ (panel.textBox.getText(), factoryPresets()[7].text);
}

TEST_F (PanelBehaviour, WordDiceWritesItsPhraseAndDropsAPendingEdit)
{
    type ("halvskrivet");
    // Seeding the processor's random source makes the dice phrase reproducible.
    proc.random.setSeed (11);
    click (panel.wordDiceButton);
    // The dice discards the half-typed edit rather than sending it, so the only snapshot is the
    // dice's own.
    EXPECT_FALSE (panel.textPending);
    EXPECT_EQ (panel.textBox.getText(), proc.currentText);
    EXPECT_NE (proc.currentText, "halvskrivet");
    EXPECT_EQ (snapshots(), 1u);
    tick (12);
    EXPECT_EQ (panel.textBox.getText(), proc.currentText);
    EXPECT_EQ (snapshots(), 1u);
}

TEST_F (PanelBehaviour, ArrowsWrapRoundTheBankAndCrossGroups)
{
    // The last ROBOT preset, found as the one before the first VOCODER preset.
    const int lastRobot = firstOf ("VOCODER") - 1;
    struct Case { int from; int direction; int expected; };
    // Back from 0 wraps to 204 and forward from 204 wraps to 0; the other two cases cross the
    // ROBOT/VOCODER boundary in each direction.
    for (const auto& c : { Case { 0, -1, 204 }, Case { 204, +1, 0 }, Case { lastRobot, +1, lastRobot + 1 },
                           Case { lastRobot + 1, -1, lastRobot } })
    {
        proc.loadPreset (c.from);
        tick();
        const auto before = snapshots();
        click (c.direction < 0 ? panel.prevButton : panel.nextButton);
        EXPECT_EQ (proc.currentPreset.load(), c.expected);
        EXPECT_EQ (snapshots(), before + 1);
        tick();
        // Combo item ids are the preset index plus one, because id 0 means no item is selected.
        EXPECT_EQ (panel.presetCombo.getSelectedId(), c.expected + 1);
        EXPECT_EQ (panel.shownGroup, groupOf (c.expected));
        expectOnlyTabOn (groupOf (c.expected));
        // The list has switched to the new preset's group.
        EXPECT_TRUE (panel.shownPresets.contains (c.expected));
    }
}

TEST_F (PanelBehaviour, RandomSoundShowsInTheComboAndArrowsGoToItsGroupsFirstPreset)
{
    proc.loadPreset (firstOf ("MONSTER") + 3);
    tick(); // the list now shows MONSTER, whose presets the group dice blends
    for (const bool english : { false, true })
    {
        // Both interface languages, each with both arrow directions.
        LanguageScope scope (true, english);
        for (const int direction : { -1, +1 })
        {
            proc.random.setSeed (2);
            click (panel.groupDice);
            // A dice result is no factory preset, so currentPreset becomes -1.
            ASSERT_EQ (proc.currentPreset.load(), -1);
            tick();
            EXPECT_EQ (panel.presetCombo.getText(), (english ? u ("Random sound · ") : u ("Slumpat ljud · ")) + "MONSTER");
            // No item is selected (id 0); the combo shows a random-sound label with the group name
            // in the current language.
            EXPECT_EQ (panel.presetCombo.getSelectedId(), 0);
            expectOnlyTabOn ("MONSTER");

            // From a random sound either arrow lands on the first preset of its group, not on a
            // neighbour.
            panel.step (direction);
            EXPECT_EQ (proc.currentPreset.load(), firstOf ("MONSTER"));
            tick();
        }
    }
}

TEST_F (PanelBehaviour, ComboLoadsOnlyAnotherPresetAndTheListAlwaysReloads)
{
    proc.loadPreset (50);
    tick();
    const auto before = snapshots();

    // Id 51 is preset 50, already current: choosing it again loads nothing and adds no snapshot.
    panel.presetCombo.setSelectedId (51, juce::dontSendNotification); // the current one again
    panel.presetCombo.onChange();
    EXPECT_EQ (snapshots(), before);

    // Id 61 selects preset 60, a real change, so one snapshot is added.
    panel.presetCombo.setSelectedId (61, juce::dontSendNotification);
    panel.presetCombo.onChange();
    EXPECT_EQ (proc.currentPreset.load(), 60);
    EXPECT_EQ (snapshots(), before + 1);
    tick();

    const int row = panel.shownPresets.indexOf (60);
    ASSERT_GE (row, 0);
    // Unlike the combo, clicking the row of the already current preset reloads it and adds a
    // snapshot.
    panel.listBoxItemClicked (row, pressOn (panel.presetList));
    EXPECT_EQ (proc.currentPreset.load(), 60);
    EXPECT_EQ (snapshots(), before + 2);

    // Rows -1, one past the end and far past the end are ignored and add no snapshot.
    for (const int bad : { -1, panel.shownPresets.size(), 1000 })
        panel.listBoxItemClicked (bad, pressOn (panel.presetList));
    EXPECT_EQ (snapshots(), before + 2);
}

TEST_F (PanelBehaviour, ListScrollsTheCurrentPresetIntoView)
{
    // The group with the most presets, so that its last rows lie below the visible ones.
    juce::String largest;
    int most = 0;
    // showGroup fills shownPresets for each group in turn; the strict comparison keeps the first
    // of equally large groups.
    for (const auto& g : presetGroups())
    {
        panel.showGroup (g);
        if (panel.shownPresets.size() > most)
            most = panel.shownPresets.size(), largest = g;
    }
    auto* view = panel.presetList.getViewport();
    // Without this the whole group would fit in the view and no scrolling could be observed.
    ASSERT_GT (most * panel.presetList.getRowHeight(), view->getViewHeight());

    const int first = firstOf (largest);
    // The last preset first, which forces a scroll down, then the first, which forces a scroll
    // back up.
    for (const int preset : { first + most - 1, first })
    {
        proc.loadPreset (preset);
        tick();
        // Row top in list coordinates, with the group's presets listed from its first in bank
        // order.
        const int top = (preset - first) * panel.presetList.getRowHeight();
        EXPECT_GE (top, view->getViewPositionY()) << preset;
        EXPECT_LE (top + panel.presetList.getRowHeight(), view->getViewPositionY() + view->getViewHeight()) << preset;
    }
}

TEST_F (PanelBehaviour, KnobsWithoutEffectAreFaded)
{
    struct Case { float rytm, route, input, euclidAlpha, vocoderAlpha; };
    // Euclid knobs (hits, steps) are full only with rytm 1 among 0, 1, 2 and 5; vocoder knobs are
    // full when route or input is 1 and faded to 0.35 when both are 0.
    for (const auto& c : { Case { 0, 0, 0, 0.35f, 0.35f }, Case { 1, 0, 0, 1.0f, 0.35f }, Case { 2, 1, 0, 0.35f, 1.0f },
                           Case { 5, 0, 1, 0.35f, 1.0f }, Case { 1, 1, 1, 1.0f, 1.0f } })
    {
        setPlain (proc, "rytm", c.rytm);
        setPlain (proc, "route", c.route);
        setPlain (proc, "input", c.input);
        tick();
        for (const int r : { row::hits, row::steps })
            EXPECT_NEAR (panel.knobs[(size_t) r]->getAlpha(), c.euclidAlpha, 1.0f / 255) << c.rytm;
        for (const int r : { row::bands, row::react, row::sibilans, row::bandrytm, row::bandhits })
        {
            EXPECT_NEAR (panel.knobs[(size_t) r]->getAlpha(), c.vocoderAlpha, 1.0f / 255) << c.route << " " << c.input;
            // A faded knob stays enabled, so it can still be turned.
            EXPECT_TRUE (panel.knobs[(size_t) r]->isEnabled());
        }
        // Swing stays at full alpha in every case.
        EXPECT_FLOAT_EQ (panel.knobs[row::swing]->getAlpha(), 1.0f);
    }
}

TEST_F (PanelBehaviour, MeterHoldsPeaksAndDecaysByPointEightyFive)
{
    // Writing the processor's fields directly stands in for audio processing.
    proc.outputPeak = 0.5f;
    proc.limiterReduction = 0.2f;
    // A steady value shows as itself and 0.85 of itself on alternate ticks.
    for (const float factor : { 1.0f, 0.85f, 1.0f, 0.85f })
    {
        tick();
        EXPECT_FLOAT_EQ (panel.meterPeak, 0.5f * factor);
        EXPECT_FLOAT_EQ (panel.meterReduction, 0.2f * factor);
    }
    proc.outputPeak = 0.0f;
    proc.limiterReduction = 0.0f;
    tick (3);
    // The loop ended on the 0.85 tick, so three silent ticks give 0.5 × 0.85⁴ ≈ 0.261.
    EXPECT_NEAR (panel.meterPeak, 0.5f * 0.85f * 0.85f * 0.85f * 0.85f, 1e-6f);
    proc.outputPeak = 0.9f; // a new peak shows at once
    tick();
    // A reading above the decayed value replaces it on the next tick.
    EXPECT_FLOAT_EQ (panel.meterPeak, 0.9f);
}

TEST_F (PanelBehaviour, UndoStepsBackOverTextListLoadAndBothDice)
{
    proc.random.setSeed (21);
    // states[k] is saved just before the (k+1)-th undoable action, so undo step k must restore it.
    std::vector<juce::MemoryBlock> states { stateOf (proc) };

    type (u ("första ord"));
    // Ten ticks let the typed text through as the first snapshot.
    tick (10);
    states.push_back (stateOf (proc));
    // Row 2 of the list shown for the current group.
    panel.listBoxItemClicked (2, pressOn (panel.presetList));
    tick();
    states.push_back (stateOf (proc));
    click (panel.groupDice);
    tick();
    states.push_back (stateOf (proc));
    // The fifth section dice, the effect one.
    click (panel.sectionDice[4]);
    tick();
    // Four actions, four snapshots; the state after the last action is not saved because undo
    // never returns to it.
    ASSERT_EQ (snapshots(), 4u);

    // Undoing in reverse order restores each saved state in turn, and after each tick the box text
    // matches the processor.
    for (int step = 3; step >= 0; --step)
    {
        ASSERT_TRUE (panel.undoButton.isEnabled());
        click (panel.undoButton);
        tick();
        EXPECT_EQ (stateOf (proc), states[(size_t) step]) << "step " << step;
        EXPECT_EQ (panel.textBox.getText(), proc.currentText);
    }
    EXPECT_FALSE (panel.undoButton.isEnabled());
    // After the last undo the combo shows preset 0 again (id 1), the processor's starting preset.
    EXPECT_EQ (panel.presetCombo.getSelectedId(), 1);
}

TEST_F (PanelBehaviour, UndoWhileTypingTakesBackTheEdit)
{
    proc.loadPreset (3);
    tick();
    const auto before = stateOf (proc);
    type ("inte klart");
    // Undo while the edit is still waiting restores the state from before the edit.
    click (panel.undoButton);
    tick();
    EXPECT_EQ (stateOf (proc), before);
    EXPECT_EQ (panel.textBox.getText(), proc.currentText);
    tick (12);
    EXPECT_EQ (stateOf (proc), before); // nothing left to send later
}

TEST_F (PanelBehaviour, EachSectionDiceChangesOnlyItsOwnRows)
{
    // A fixed seed keeps each dice draw reproducible.
    proc.random.setSeed (8);
    for (int section = 1; section <= 5; ++section)
    {
        std::set<int> own;
        // The rows the panel places in this section; the section numbers are listed in the layout
        // tests.
        for (int r = 0; r < kNumParams; ++r)
            if (panelSectionOfRow (r) == section)
                own.insert (r);
        ASSERT_FALSE (own.empty()) << section;

        std::array<float, kNumParams> before {};
        for (int r = 0; r < kNumParams; ++r)
            before[(size_t) r] = rawOf (proc, r);
        const auto snapshotsBefore = snapshots();

        click (panel.sectionDice[(size_t) section - 1]);

        int changed = 0;
        for (int r = 0; r < kNumParams; ++r)
        {
            const bool moved = rawOf (proc, r) != before[(size_t) r];
            // Rows outside the section must not move, and neither may lang or input even though
            // they belong to one.
            if (own.count (r) == 0 || r == row::lang || r == row::input)
                EXPECT_FALSE (moved) << "section " << section << " moved " << paramDefs()[r].id;
            changed += moved ? 1 : 0;
        }
        // At least half the section's own rows must change, so a dice that moved only one row
        // would fail.
        EXPECT_GE (changed, (int) own.size() / 2) << section;
        EXPECT_EQ (snapshots(), snapshotsBefore + 1);
        // A dice result leaves no factory preset current.
        EXPECT_EQ (proc.currentPreset.load(), -1);
        tick();
        // No language scope is set, so the label is Swedish and names the processor's current
        // group.
        EXPECT_EQ (panel.presetCombo.getText(), u ("Slumpat ljud · ") + proc.currentGroup());
    }
}

TEST_F (PanelBehaviour, TitleClickOpensTheAbout)
{
    const auto& t = panel.titleArea;
    // The title rectangle must be laid out, or the corner cases below mean nothing.
    ASSERT_FALSE (t.isEmpty());
    struct Case { juce::Point<int> at; bool opens; };
    // The top-left corner and the last pixel inside the rectangle open the about overlay; the
    // pixels just right of it and just below it do not, since a rectangle's right and bottom edges
    // lie outside it.
    for (const auto& c : { Case { t.getTopLeft(), true }, Case { t.getBottomRight() - juce::Point<int> (1, 1), true },
                           Case { { t.getRight(), t.getY() }, false }, Case { { t.getX(), t.getBottom() }, false } })
    {
        // Hiding the overlay before each press stops an earlier case's open overlay from passing
        // the check.
        panel.aboutOverlay.setVisible (false);
        panel.mouseDown (pressOn (panel, c.at));
        EXPECT_EQ (panel.aboutOverlay.isVisible(), c.opens) << c.at.toString();
    }
}

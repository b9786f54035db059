/*
 * Checks sprak::oversattAllt on a small component tree. With both language flags set, it rewrites
 * the shown texts of every nested child: button and label texts, tooltips, combo items and the
 * combo's two fallback texts. It leaves alone component names, section headings and texts that
 * have no row. It fires no listener, and a second pass changes nothing. With either flag false,
 * every text stays as built. Each test holds a LanguageScope, so the process-wide flags come back
 * when the test ends.
 */
#include "LanguageTestSupport.h"

namespace
{
// Counts the change callbacks from labels and from the combo box. The tree test expects both
// counts to stay at zero, which shows that translation sets text without notifying listeners.
struct ChangeCounter : juce::Label::Listener, juce::ComboBox::Listener
{
    int labels = 0, boxes = 0;
    void labelTextChanged (juce::Label*) override { ++labels; }
    void comboBoxChanged (juce::ComboBox*) override { ++boxes; }
};

// A small panel: a button, a toggle, a label, a choice box with a heading and a nested group.
struct Tree
{
    // The root's name has a row ("RYTM" becomes "RHYTHM" in the text checks), so the name checks
    // later show that names are skipped even when a translation exists.
    juce::Component root { "RYTM" };
    juce::TextButton freeze { "FRYS" };
    // Neither "ROBOT" nor this button's tooltip has a row, so both must come back exactly as
    // given.
    juce::TextButton group { "ROBOT" };
    juce::Label caption { "RYTM", u ("RYTM") };
    juce::ComboBox box { u ("KÖR") };
    juce::Component inner { "inner" };
    juce::Label innerLabel { "STEG", u ("STEG") };
    // A button one level below root whose text has no row. It shows that unknown texts stay
    // unchanged at depth two.
    juce::TextButton untranslated { "Telefon" };
    ChangeCounter counter;

    Tree()
    {
        freeze.setButtonText ("FRYS");
        freeze.setTooltip (u ("Rösten fastnar på nästa vokal och ligger kvar tills du släpper FRYS"));
        group.setButtonText ("ROBOT");
        group.setTooltip (u ("Raka, kalla maskinröster"));
        caption.setTooltip (u ("Hur långa stegen är"));
        box.addSectionHeading (u ("KÖR"));
        box.addItem ("Moll", 1);
        box.addItem ("Dur", 2);
        box.addItem ("Sus4", 3);
        box.addSeparator();
        box.addItem (u ("Plåtrör"), 4);
        // Selects id 2 without a notification, so the counter starts at zero. The test later
        // expects the same id, now showing the translated item text.
        box.setSelectedId (2, juce::dontSendNotification);
        box.setTextWhenNothingSelected ("Slump");
        box.setTextWhenNoChoicesAvailable ("Av");
        box.setTooltip (u ("Fler röster: oktav, kvint, ackord. Tangenter = ackordet du håller."));
        untranslated.setButtonText ("Telefon");

        // Only these five are direct children of root. innerLabel and untranslated sit one level
        // lower, so a pass that did not recurse would leave "STEG".
        for (auto* c : std::initializer_list<juce::Component*> { &freeze, &group, &caption, &box, &inner })
            root.addAndMakeVisible (c);
        inner.addAndMakeVisible (innerLabel);
        inner.addAndMakeVisible (untranslated);

        // Listeners are attached only after every text is set, so building the tree adds nothing
        // to the counts.
        caption.addListener (&counter);
        innerLabel.addListener (&counter);
        box.addListener (&counter);
    }
};
} // namespace

TEST (OversattAllt, TranslatesShownTextsOfTheWholeTree)
{
    const LanguageScope scope (true, true);
    Tree t;
    sprak::oversattAllt (t.root);

    EXPECT_EQ (t.freeze.getButtonText(), "FREEZE");
    EXPECT_EQ (t.freeze.getTooltip(), "The voice gets stuck on the next vowel and stays until you release FREEZE");
    EXPECT_EQ (t.group.getButtonText(), "ROBOT");
    EXPECT_EQ (t.group.getTooltip(), u ("Raka, kalla maskinröster"));
    EXPECT_EQ (t.caption.getText(), "RHYTHM");
    EXPECT_EQ (t.caption.getTooltip(), "How long the steps are");
    EXPECT_EQ (t.innerLabel.getText(), "STEPS");
    EXPECT_EQ (t.untranslated.getButtonText(), "Telefon");

    // Items are translated, the heading is not an item and stays; the selection survives.
    ASSERT_EQ (t.box.getNumItems(), 4);
    EXPECT_EQ (t.box.getItemText (0), "Minor");
    EXPECT_EQ (t.box.getItemText (1), "Major");
    EXPECT_EQ (t.box.getItemText (2), "Sus4");
    EXPECT_EQ (t.box.getItemText (3), "Tin pipe");
    EXPECT_EQ (t.box.getSelectedId(), 2);
    EXPECT_EQ (t.box.getText(), "Major");
    EXPECT_EQ (t.box.getTextWhenNothingSelected(), "Random");
    EXPECT_EQ (t.box.getTextWhenNoChoicesAvailable(), "Off");
    EXPECT_EQ (t.box.getTooltip(), "More voices: octave, fifth, chord. Keys = the chord you hold.");
    bool headingKept = false;
    // The four counted items do not include the heading, so the heading is found by walking the
    // popup menu recursively.
    for (juce::PopupMenu::MenuItemIterator it (*t.box.getRootMenu(), true); it.next();)
        if (it.getItem().isSectionHeader)
            headingKept = it.getItem().text == u ("KÖR");
    EXPECT_TRUE (headingKept);

    // Names are never translated, so code that finds components by name keeps working.
    EXPECT_EQ (t.root.getName(), "RYTM");
    EXPECT_EQ (t.freeze.getName(), "FRYS");
    EXPECT_EQ (t.caption.getName(), "RYTM");
    EXPECT_EQ (t.innerLabel.getName(), "STEG");
    EXPECT_EQ (t.box.getName(), u ("KÖR"));

    // Nobody hears of the change.
    EXPECT_EQ (t.counter.labels, 0);
    EXPECT_EQ (t.counter.boxes, 0);

    // A second pass changes nothing more.
    sprak::oversattAllt (t.root);
    EXPECT_EQ (t.freeze.getButtonText(), "FREEZE");
    EXPECT_EQ (t.box.getText(), "Major");
    EXPECT_EQ (t.box.getSelectedId(), 2);
}

// Nothing is selected here. Translating the items must not select one, so the id stays 0 and the
// shown text stays empty rather than becoming "Straight".
TEST (OversattAllt, EmptySelectionStaysEmpty)
{
    const LanguageScope scope (true, true);
    juce::ComboBox box;
    box.addItem ("Rak", 1);
    box.addItem ("Prat", 2);
    sprak::oversattAllt (box);
    EXPECT_EQ (box.getSelectedId(), 0);
    EXPECT_EQ (box.getText(), "");
    EXPECT_EQ (box.getItemText (0), "Straight");
}

TEST (OversattAllt, SwedishOrUnsetLanguageLeavesEverything)
{
    // Covers Swedish chosen and language not yet loaded. Either flag false makes the pass leave
    // every text alone.
    for (const auto& [loaded, english] : { std::pair { true, false }, std::pair { false, true } })
    {
        const LanguageScope scope (loaded, english);
        Tree t;
        sprak::oversattAllt (t.root);
        EXPECT_EQ (t.freeze.getButtonText(), "FRYS");
        EXPECT_EQ (t.caption.getText(), "RYTM");
        EXPECT_EQ (t.innerLabel.getText(), "STEG");
        EXPECT_EQ (t.box.getItemText (0), "Moll");
        EXPECT_EQ (t.box.getText(), "Dur");
        EXPECT_EQ (t.box.getTextWhenNothingSelected(), "Slump");
        EXPECT_EQ (t.caption.getTooltip(), u ("Hur långa stegen är"));
    }
}

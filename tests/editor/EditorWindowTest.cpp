/*
 * Tests of the editor window: its fixed layout, the language chosen at start-up, and the language
 * button, which stores the new language at once while the panel is rebuilt only when queued
 * messages run. The fixture holds settings and a processor, and each test opens editors on that
 * processor.
 */
#include "PanelTestSupport.h"

#include "editor/BorvingeColours.h"

namespace
{
class EditorWindow : public ::testing::Test
{
protected:
    std::unique_ptr<BorvingeEditor> open() { return std::make_unique<BorvingeEditor> (processor); }

    // Calls the button's handler directly, with no mouse event.
    static void click (BorvingeEditor& editor) { editor.languageButton.onClick(); }

    // The panel's texts tell which language it was built in.
    static bool panelIsEnglish (const BorvingeEditor& editor) { return editor.panel->undoButton.getButtonText() == "UNDO"; }

    // The language button must be the second child so it paints above the full-size panel; the
    // ASSERTs stop the test before a null panel is dereferenced.
    static void expectLaidOut (const BorvingeEditor& editor)
    {
        EXPECT_EQ (editor.getWidth(), 1200);
        EXPECT_EQ (editor.getHeight(), 780);
        ASSERT_NE (editor.panel, nullptr);
        EXPECT_EQ (editor.panel->getBounds(), juce::Rectangle<int> (0, 0, 1200, 780));
        EXPECT_EQ (editor.languageButton.getBounds(), juce::Rectangle<int> (240, 50, 38, 14));
        ASSERT_EQ (editor.getNumChildComponents(), 2);
        EXPECT_EQ (editor.getChildComponent (0), editor.panel.get());
        EXPECT_EQ (editor.getChildComponent (1), &editor.languageButton) << "the language button lies on top";
    }

    // Declared before the processor, so it is constructed first and destroyed after it.
    PrivateSettings settings;
    BorvingeProcessor processor;
};
} // namespace

TEST_F (EditorWindow, LanguageAtStartComesFromTheFileElseTheComputer)
{
    struct Case
    {
        const char* stored; // nullptr: no file
        const char* computer; // LANG, nullptr: unset
        bool english;
    };
    // Stored "en" wins over a Swedish computer. Other stored text such as "EN" or "english" reads
    // as Swedish even with no LANG, where no file gives English. An empty stored text falls back
    // to LANG: Swedish for sv_SE, English for de_DE.
    const Case cases[] = {
        { "en", "sv_SE.UTF-8", true },   { "sv", nullptr, false },     { "EN", nullptr, false },
        { "english", nullptr, false },   { "", "sv_SE.UTF-8", false }, { "", "de_DE.UTF-8", true },
        { nullptr, "sv_SE.UTF-8", false }, { nullptr, nullptr, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.stored != nullptr ? c.stored : "<no file>") + " / "
                      + (c.computer != nullptr ? c.computer : "<no LANG>"));
        // Each case uses its own settings with its own LANG and language file.
        PrivateSettings local;
        local.env.set ("LANG", c.computer);
        if (c.stored != nullptr)
            local.store (c.stored);
        // Recorded before opening, so the check afterwards proves that opening left the file as it
        // was.
        const auto before = local.languageFile().loadFileAsString();

        auto editor = open();
        EXPECT_TRUE (sprak::laddat());
        EXPECT_EQ (sprak::lage(), c.english);
        EXPECT_EQ (panelIsEnglish (*editor), c.english);
        expectLaidOut (*editor);
        EXPECT_EQ (editor->languageButton.accent, BorvingeColours::sodium);
        // Start-up never writes the file.
        EXPECT_EQ (local.languageFile().existsAsFile(), c.stored != nullptr);
        EXPECT_EQ (local.languageFile().loadFileAsString(), before);
    }
}

TEST_F (EditorWindow, ClickStoresTheLanguageAndRebuildsLater)
{
    settings.store ("sv");
    auto editor = open();
    const auto* oldPanel = editor->panel.get();

    // The click changes the stored language and sprak::lage at once, but the same panel, still in
    // Swedish, stays until the queued messages run.
    click (*editor);
    EXPECT_TRUE (sprak::lage());
    EXPECT_EQ (settings.storedLanguage(), "en");
    EXPECT_EQ (editor->panel.get(), oldPanel) << "the click itself never throws the panel away";
    EXPECT_FALSE (panelIsEnglish (*editor));

    runQueuedMessages();
    EXPECT_TRUE (panelIsEnglish (*editor));
    EXPECT_EQ (editor->panel->freezeButton.getButtonText(), "FREEZE");
    expectLaidOut (*editor);

    click (*editor);
    EXPECT_EQ (settings.storedLanguage(), "sv");
    runQueuedMessages();
    EXPECT_FALSE (panelIsEnglish (*editor));
    expectLaidOut (*editor);
}

TEST_F (EditorWindow, TwoQuickClicksEndWhereTheyStarted)
{
    settings.store ("sv");
    auto editor = open();
    // Both clicks land before the queue runs: the file and the language are back at Swedish, and
    // the rebuild that follows builds a Swedish panel.
    click (*editor);
    EXPECT_EQ (settings.storedLanguage(), "en");
    click (*editor);
    EXPECT_EQ (settings.storedLanguage(), "sv");
    EXPECT_FALSE (sprak::lage());

    runQueuedMessages();
    EXPECT_FALSE (panelIsEnglish (*editor));
    expectLaidOut (*editor);
}

TEST_F (EditorWindow, ClosingRightAfterAClickRebuildsNothing)
{
    settings.store ("en");
    auto editor = open();
    click (*editor);
    // The editor is destroyed while its rebuild is still queued; the stored language the click
    // wrote must remain.
    editor.reset();
    runQueuedMessages(); // the queued rebuild finds no editor
    EXPECT_EQ (settings.storedLanguage(), "sv");
    EXPECT_FALSE (sprak::lage());
}

TEST_F (EditorWindow, TypingNotYetSentSurvivesTheSwitch)
{
    settings.store ("sv");
    auto editor = open();
    const auto typed = u ("ånga i hallen");
    const auto snapshots = processor.undoHistory.size();

    // The second argument sends the change message, which only arrives once the queued messages
    // run.
    editor->panel->textBox.setText (typed, true);
    runQueuedMessages(); // delivers the text change; the hand-over waits for ten ticks
    // The text sits in the panel and has not yet reached the processor when the click comes.
    ASSERT_TRUE (editor->panel->textPending);
    ASSERT_NE (processor.currentText, typed);

    click (*editor);
    runQueuedMessages();
    EXPECT_TRUE (panelIsEnglish (*editor));
    EXPECT_EQ (processor.currentText, typed);
    // The switch hands the pending text over exactly once, adding one undo snapshot.
    EXPECT_EQ (processor.undoHistory.size(), snapshots + 1);
    EXPECT_EQ (editor->panel->textBox.getText(), typed);
    EXPECT_FALSE (editor->panel->textPending);
}

TEST_F (EditorWindow, DefaultSansSerifIsDejaVuWhenInstalled)
{
    if (! juce::Font::findAllTypefaceNames().contains ("DejaVu Sans"))
        GTEST_SKIP() << "DejaVu Sans is not installed";

    auto& lnf = juce::LookAndFeel::getDefaultLookAndFeel();
    // Spoiling the default typeface first shows that opening the editor sets DejaVu Sans again;
    // the last line restores it for the tests that follow.
    lnf.setDefaultSansSerifTypefaceName ("No Such Typeface");
    auto editor = open();
    EXPECT_EQ (lnf.getTypefaceForFont (juce::Font (13.0f, juce::Font::bold))->getName(), "DejaVu Sans");
    lnf.setDefaultSansSerifTypefaceName ("DejaVu Sans");
}

TEST_F (EditorWindow, ProcessorOpensThisEditor)
{
    settings.store ("sv");
    EXPECT_TRUE (processor.hasEditor());
    // The caller owns what createEditor returns; the cast checks that it is this plugin's editor.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    auto* own = dynamic_cast<BorvingeEditor*> (editor.get());
    ASSERT_NE (own, nullptr);
    expectLaidOut (*own);
    EXPECT_FALSE (own->isResizable());
}

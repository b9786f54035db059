#include "TestSupport.h"

#include "engine/ParamTable.h"

#include <gtest/gtest.h>

using namespace borvinge;
using namespace testing_support;

TEST (Undo, KeepsTheThirtyNewestSnapshots)
{
    BorvingeProcessor proc;
    for (int change = 1; change <= 31; ++change)
        proc.setText ("change " + juce::String (change), true);
    ASSERT_EQ (proc.undoHistory.size(), 30u);
    // The front holds the state from before change 2, the back the one from before change 31.
    EXPECT_EQ (xmlOf (proc.undoHistory.front())->getStringAttribute ("text"), "change 1");
    EXPECT_EQ (xmlOf (proc.undoHistory.back())->getStringAttribute ("text"), "change 30");
}

TEST (Undo, StepsBackThroughLoadsAndTextChanges)
{
    BorvingeProcessor proc;
    proc.prepareToPlay (48000.0, 64);
    const auto start = stateOf (proc);
    proc.setText (utf8 ("första"), true);
    const auto afterText = stateOf (proc);
    proc.loadPreset (120);
    setPlain (proc, "vol", 4.0f); // a parameter edit is not an undo step: undo takes it back with the load
    ASSERT_EQ (proc.undoHistory.size(), 2u);
    runOneBlock (proc);

    const int version = proc.textVersion.load();
    const int sound = proc.soundVersion;
    proc.undo();
    EXPECT_EQ (stateOf (proc), afterText);
    EXPECT_EQ (proc.currentPreset.load(), 0);
    EXPECT_EQ (proc.currentGroup(), "ROBOT");
    EXPECT_EQ (proc.currentText, utf8 ("första"));
    EXPECT_EQ (proc.undoHistory.size(), 1u); // dropped, and no snapshot of its own
    EXPECT_EQ (proc.textVersion.load(), version + 1);
    EXPECT_EQ (proc.soundVersion, sound + 1);
    EXPECT_TRUE (proc.resetRequested.load());

    proc.undo();
    EXPECT_EQ (stateOf (proc), start);
    EXPECT_TRUE (proc.undoHistory.empty());

    proc.undo(); // nothing left: nothing happens
    EXPECT_EQ (stateOf (proc), start);
    EXPECT_EQ (proc.textVersion.load(), version + 2);
}

TEST (Undo, RestoresTheLanguageOfTheText)
{
    BorvingeProcessor proc;
    proc.loadPreset (7); // English
    proc.loadPreset (9); // Swedish
    ASSERT_FALSE (proc.phraseEnglish);
    proc.undo();
    EXPECT_EQ (proc.currentPreset.load(), 7);
    EXPECT_TRUE (proc.phraseEnglish);
    EXPECT_EQ (rawOf (proc, row::lang), 1.0f);
}

/*
 * Checks that groupInfo returns a fixed Swedish description for each of the twelve preset group
 * names only on an exact match, and that switching the interface language leaves those
 * descriptions untranslated.
 */
#include "EditorTestSupport.h"

#include "editor/GroupInfo.h"

TEST (GroupInfo, DescriptionsByExactName)
{
    // The rows after the twelve names show that lower case, a leading or trailing space, a
    // stripped diacritic and the empty string each give an empty description.
    struct Case { const char* group; const char* description; } cases[] = {
        { "ROBOT", "Raka, kalla maskinröster" },
        { "VOCODER", "Klassisk vocoder, 80-tal till nu" },
        { "TALKBOX", "Gummiaktig talkbox, funk och house" },
        { "AUTOTUNE", "Hård autotune och trappiga toner" },
        { "KÖR", "Körer, ackord och katedraler" },
        { "MEGAFON", "Megafon, telefon, radio och plåtrör" },
        { "SPÖKE", "Viskningar, andning och spöken" },
        { "MONSTER", "Monster, jättar och chipmunks" },
        { "CHIP", "Gamla datorröster och 8-bit" },
        { "RAVE", "Rave-rop, stamning och vocoder-stabs" },
        { "ACID", "Syra, wah-munnar och resonans" },
        { "FRYS", "Långa ord, korn och ytor" },
        // Any other name, however close, has none.
        { "robot", "" },
        { "ROBOT ", "" },
        { " ROBOT", "" },
        { "KOR", "" },
        { "kör", "" },
        { "", "" },
    };
    // Streaming the group name makes a failing row report its own input.
    for (const auto& c : cases)
        EXPECT_EQ (borvinge::groupInfo (u (c.group)), u (c.description)) << c.group;
}

TEST (GroupInfo, NeverTranslated)
{
    const auto swedish = borvinge::groupInfo (u ("KÖR"));
    // The scope switches the interface language for the rest of the test, as the English runs
    // elsewhere do, yet groupInfo must return the text captured before it.
    const LanguageScope scope (true, true);
    EXPECT_EQ (borvinge::groupInfo (u ("KÖR")), swedish);
    EXPECT_EQ (sprak::tr (swedish), swedish); // no row, so the language pass leaves tab tooltips alone
}

/*
 * Table test for sprak::svenskDator, which decides from four environment variables whether the
 * computer is set to Swedish. Each case sets or unsets all four through its own EnvScope. That
 * scope restores them at the end of the loop body, so no case leaks into the next.
 */
#include "LanguageTestSupport.h"

TEST (SvenskDator, ReadsTheLocaleThenTheFirstPreferredLanguage)
{
    struct Case
    {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* language;
        // Expected result. A locale counts as Swedish when it begins with "sv" in any letter case.
        // A lone "s", "C" or "POSIX" does not. LANGUAGE can still make the answer Swedish when the
        // locale is "C" or "POSIX".
        bool swedish;
    } cases[] = {
        { nullptr, nullptr, nullptr, nullptr, false },
        { nullptr, nullptr, "sv_SE.UTF-8", nullptr, true },
        { nullptr, nullptr, "SV", nullptr, true },
        { nullptr, nullptr, "Sv_fi", nullptr, true },
        { nullptr, nullptr, "en_US.UTF-8", nullptr, false },
        { nullptr, nullptr, "s", nullptr, false },
        { nullptr, nullptr, "C", nullptr, false },
        { nullptr, nullptr, "POSIX", nullptr, false },
        // The first set, non-empty one of LC_ALL, LC_MESSAGES, LANG decides the locale.
        { "C", nullptr, "sv_SE.UTF-8", nullptr, false },
        { "", nullptr, "sv_SE.UTF-8", nullptr, true },
        { "", "sv_FI.UTF-8", "en_GB.UTF-8", nullptr, true },
        { nullptr, "en_GB.UTF-8", "sv_SE.UTF-8", nullptr, false },
        { "sv_SE.UTF-8", "en_GB.UTF-8", "en_GB.UTF-8", nullptr, true },
        // Then only the first entry of LANGUAGE.
        { nullptr, nullptr, "en_US.UTF-8", "sv:en", true },
        { nullptr, nullptr, "en_US.UTF-8", "sv_SE", true },
        { nullptr, nullptr, "en_US.UTF-8", "en:sv", false },
        { nullptr, nullptr, "en_US.UTF-8", ":sv", false },
        { nullptr, nullptr, "en_US.UTF-8", "", false },
        { nullptr, nullptr, "POSIX", "SV", true },
        { "C", nullptr, nullptr, "sv", true },
    };
    for (const auto& c : cases)
    {
        EnvScope env;
        env.set ("LC_ALL", c.lcAll);
        env.set ("LC_MESSAGES", c.lcMessages);
        env.set ("LANG", c.lang);
        env.set ("LANGUAGE", c.language);
        // Shows unset and empty values differently, so a failing case makes clear which variables
        // were absent.
        auto show = [] (const char* v) { return v == nullptr ? std::string ("(unset)") : '"' + std::string (v) + '"'; };
        EXPECT_EQ (sprak::svenskDator(), c.swedish)
            << "LC_ALL " << show (c.lcAll) << " LC_MESSAGES " << show (c.lcMessages)
            << " LANG " << show (c.lang) << " LANGUAGE " << show (c.language);
    }
}

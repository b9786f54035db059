/*
 * Turns one lower-case Swedish word into phoneme rows by walking it left to right. At each
 * position a vowel yields one phoneme, marked long or short by how many consonants follow it. A
 * consonant position first tries the multi-letter clusters and then the single-letter table, and
 * reports how many letters it used. Every `out.add` call passes the table row, the index of the
 * letter that produced it, a length mark, and `false`.
 */
#include "engine/G2p.h"

// Swedish: a few clusters for the sje- and tje-sounds and consonant pairs, one table of single
// consonants, and a vowel length read from how many consonants follow.
namespace borvinge::g2p
{
namespace
{
// Same values as markLong and markShort in Phrase.h, so these marks go straight into
// Syllable::marks.
constexpr unsigned char kLong = 1;
constexpr unsigned char kShort = 2;

// Row of a single consonant character (rule 13), or -1 when it makes no sound. x is two
// phonemes and is handled by the caller.
int swedishConsonantRow (std::u32string_view w, int i)
{
    const int n = static_cast<int> (w.size());
    const char32_t c = w[static_cast<size_t> (i)];
    switch (c)
    {
        case U'b': return 40;
        // Depends on frontVowelAt for the next letter: "ce" gives 28 and "ca" gives 39.
        case U'c': return frontVowelAt (w, i + 1) ? 28 : 39;
        case U'd': return 41;
        case U'f': return 27;
        case U'g':
            if (i == 0)
                return frontVowelAt (w, 1) ? 25 : 42;
            // A word-final g after l or r gives the same row as j, so "berg" ends in 25 and
            // "berget" uses 42.
            return (i == n - 1 && (charAt (w, i - 1) == U'l' || charAt (w, i - 1) == U'r')) ? 25 : 42;
        case U'h': return 32;
        case U'j': return 25;
        case U'k':
            if (i == 0)
                return frontVowelAt (w, 1) ? 30 : 39;
            return 39;
        case U'l': return 22;
        case U'm': return 19;
        case U'n': return 20;
        case U'p': return 37;
        case U'q': return 39;
        case U'r': return 23;
        case U's': case U'z': return 28;
        case U't': return 38;
        case U'v': case U'w': return 33;
        default: return -1;
    }
}

// Returns how far i moves.
int swedishConsonant (std::u32string_view w, int i, Out& out)
{
    const auto at = [&] (std::u32string_view s) { return startsAt (w, i, s); };

    // Each cluster consumes all of its letters, so a following letter test never sees the s or t
    // of "stj" on its own.
    if (at (U"skj") || at (U"stj") || at (U"sch"))
    {
        out.add (29, i, 0, false);
        return 3;
    }
    if (at (U"sj") || at (U"ch"))
    {
        out.add (29, i, 0, false);
        return 2;
    }
    // Only at the start of a word, and only before a front vowel: "ske..." gives 29, while "ask"
    // falls through to s and k.
    if (i == 0 && at (U"sk") && frontVowelAt (w, 2))
    {
        out.add (29, 0, 0, false);
        return 2;
    }
    if (at (U"tj") || at (U"kj"))
    {
        out.add (30, i, 0, false);
        return 2;
    }
    if (i == 0 && (at (U"gj") || at (U"hj") || at (U"dj") || at (U"lj")))
    {
        out.add (25, 0, 0, false);
        return 2;
    }
    if (at (U"ng"))
    {
        out.add (21, i, 0, false);
        return 2;
    }
    if (at (U"nk"))
    {
        out.add (21, i, 0, false);
        // The k is attributed to the second letter, so a label split can place it apart from the
        // n.
        out.add (39, i + 1, 0, false);
        return 2;
    }
    if (at (U"ck"))
    {
        out.add (39, i, 0, false);
        return 2;
    }
    if (at (U"ph"))
    {
        out.add (27, i, 0, false);
        return 2;
    }
    if (at (U"th"))
    {
        out.add (38, i, 0, false);
        return 2;
    }
    if (at (U"qu"))
    {
        out.add (39, i, 0, false);
        out.add (33, i + 1, 0, false);
        return 2;
    }

    const char32_t c = w[static_cast<size_t> (i)];
    if (c == U'x')
    {
        // Both phonemes carry the index of the x itself.
        out.add (39, i, 0, false);
        out.add (28, i, 0, false);
    }
    else if (const int row = swedishConsonantRow (w, i); row >= 0)
    {
        out.add (row, i, 0, false);
    }
    // A doubled consonant is one phoneme for both letters.
    return charAt (w, i + 1) == c ? 2 : 1;
}

void swedishVowel (std::u32string_view w, int i, Out& out)
{
    const int n = static_cast<int> (w.size());
    int consonantsAfter = 0;
    // Counting stops at two, which is all the length test needs: "tak" has 1 (long), "tack" has 2
    // (short), and a word-final vowel has 0 (long).
    for (int p = i + 1; p < n && ! vowelAt (w, p) && consonantsAfter < 2; ++p)
        ++consonantsAfter;
    const bool isLong = consonantsAfter < 2;
    const unsigned char mark = isLong ? kLong : kShort;
    const char32_t next = charAt (w, i + 1);

    int row = 0;
    switch (w[static_cast<size_t> (i)])
    {
        case U'a': row = isLong ? 9 : 10; break;
        case U'e': row = isLong ? 4 : 5; break;
        case U'i': row = isLong ? 1 : 2; break;
        case U'o': row = isLong ? 12 : 13; break;
        case U'u': row = isLong ? 15 : 16; break;
        case U'y': case U'\u00fc': row = 3; break;
        case U'\u00e5': row = 13; break;
        case U'\u00e9': row = 4; break;
        // Before r, ä uses row 6 whatever its length.
        case U'\u00e4': row = next == U'r' ? 6 : 5; break;
        case U'\u00f6': row = next == U'r' ? 8 : (isLong ? 7 : 8); break;
        default: return; // not reached: the caller passes vowel letters only
    }
    out.add (row, i, mark, false);
}
} // namespace

void swedish (std::u32string_view w, Out& out)
{
    const int n = static_cast<int> (w.size());
    int i = 0;
    while (i < n)
    {
        if (vowelAt (w, i))
        {
            swedishVowel (w, i, out);
            // Vowels always take one letter; consonant calls return 1, 2 or 3.
            ++i;
        }
        else
        {
            i += swedishConsonant (w, i, out);
        }
    }
}
} // namespace borvinge::g2p

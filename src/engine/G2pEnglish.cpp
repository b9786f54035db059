/*
 * Runs the English letter-to-sound pass. At each position it tries vowel clusters first, then a
 * single vowel, then consonant digraphs and single consonants. Each helper appends phoneme-table
 * rows to Out and reports how many letters it used. Look-ahead reads go through startsAt and
 * charAt, which give false or 0 past the end of the word. Every phoneme added records the index of
 * the letter it came from.
 */
#include "engine/G2p.h"

// English: letter clusters first, then single letters. Diphthongs are a first element followed
// by a tail, and a vowel is long only in the "make" pattern (vowel, one consonant, final e).
namespace borvinge::g2p
{
namespace
{
constexpr unsigned char kNormal = 0;
constexpr unsigned char kLong = 1;
constexpr unsigned char kShort = 2;

// Vowel clusters and r-coloured vowels, tried at every position. Returns how far i moves, or 0
// when none applies.
int englishCluster (std::u32string_view w, int i, Out& out)
{
    const auto at = [&] (std::u32string_view s) { return startsAt (w, i, s); };

    // Order matters here: "tion" is tried before any two-letter cluster, and the r-coloured checks
    // come last, so a cluster such as "ee" or "ou" wins over them.
    if (at (U"tion"))
    {
        out.add (29, i, kNormal, false);
        out.add (17, i + 1, kNormal, false);
        out.add (20, i + 3, kNormal, false);
        return 4;
    }
    if (at (U"ee") || at (U"ea"))
    {
        out.add (1, i, kLong, false);
        return 2;
    }
    if (at (U"oo"))
    {
        out.add (18, i, kLong, false);
        return 2;
    }
    // A diphthong writes its first element at i and a short tail at i + 1, consuming both letters.
    const auto diphthong = [&] (int first, int tail)
    {
        out.add (first, i, kNormal, false);
        out.add (tail, i + 1, kShort, true);
        return 2;
    };
    if (at (U"ou") || at (U"ow"))
        return diphthong (10, 18);
    if (at (U"oi") || at (U"oy"))
        return diphthong (13, 1);
    if (at (U"ai") || at (U"ay") || at (U"ei") || at (U"ey"))
        return diphthong (5, 1);
    // "au"/"aw" and "ue"/"ew" give a single long vowel rather than a diphthong.
    if (at (U"au") || at (U"aw"))
    {
        out.add (13, i, kLong, false);
        return 2;
    }
    if (at (U"oa"))
        return diphthong (13, 18);
    if (at (U"ue") || at (U"ew"))
    {
        out.add (18, i, kLong, false);
        return 2;
    }
    if (at (U"ie"))
        return diphthong (10, 1);

    // R-colouring needs no vowel after the r. "her" and "hers" qualify, but in "here" the final e
    // blocks it, and the vowel is then handled on its own.
    const bool rColoured = ! vowelAt (w, i + 2);
    if (rColoured && (at (U"er") || at (U"ir") || at (U"ur")))
    {
        out.add (17, i, kLong, false);
        return 2;
    }
    if (rColoured && at (U"ar"))
    {
        out.add (9, i, kLong, false);
        return 2;
    }
    if (rColoured && at (U"or"))
    {
        out.add (13, i, kLong, false);
        return 2;
    }
    return 0;
}

void englishVowel (std::u32string_view w, int i, Out& out)
{
    const int n = static_cast<int> (w.size());
    const char32_t c = w[static_cast<size_t> (i)];

    // A final e adds nothing in a word of at least three letters, but in "he" or "be" it is
    // sounded.
    if (c == U'e' && n >= 3 && i == n - 1)
        return; // silent final e

    const char32_t next = charAt (w, i + 1);
    // i == n - 3 means exactly one letter and then e end the word, as in "make": the vowel is at 1
    // and the k is neither a vowel nor r. The r test leaves words such as "care" to the plain
    // rules.
    if (i == n - 3 && ! vowelAt (w, i + 1) && next != U'r' && charAt (w, i + 2) == U'e')
    {
        switch (c)
        {
            case U'a':
                out.add (5, i, kNormal, false);
                out.add (1, i, kShort, true);
                return;
            case U'i': case U'y':
                out.add (10, i, kNormal, false);
                out.add (1, i, kShort, true);
                return;
            case U'o':
                out.add (13, i, kNormal, false);
                out.add (18, i, kShort, true);
                return;
            case U'u':
                out.add (25, i, kNormal, false);
                out.add (18, i, kLong, false);
                return;
            default:
                out.add (1, i, kLong, false);
                return;
        }
    }

    switch (c)
    {
        case U'a': out.add (6, i, kNormal, false); return;
        case U'e': out.add (5, i, kNormal, false); return;
        case U'i': out.add (2, i, kNormal, false); return;
        case U'o': out.add (14, i, kNormal, false); return;
        case U'u': out.add (11, i, kNormal, false); return;
        // y has three cases by position: the first letter, the last letter (split again by word
        // length, as in "happy" versus "my"), or a letter inside the word.
        case U'y':
            if (i == 0)
            {
                out.add (25, i, kNormal, false);
            }
            else if (i == n - 1)
            {
                if (n > 3)
                {
                    out.add (1, i, kNormal, false);
                }
                else
                {
                    out.add (10, i, kNormal, false);
                    out.add (1, i, kShort, true);
                }
            }
            else
            {
                out.add (2, i, kNormal, false);
            }
            return;
        default: out.add (17, i, kNormal, false); return; // å ä ö é ü
    }
}

void englishLetter (std::u32string_view w, int i, Out& out)
{
    const auto add = [&] (int row) { out.add (row, i, kNormal, false); };
    switch (w[static_cast<size_t> (i)])
    {
        case U'b': add (40); break;
        // c takes a different row before a front vowel, as in "city" versus "cat".
        case U'c': add (frontVowelAt (w, i + 1) ? 28 : 39); break;
        case U'd': add (41); break;
        case U'f': add (27); break;
        case U'g':
            // A soft g needs a letter before it and a front vowel after it, and then it gives two
            // phonemes, as in "page".
            if (i > 0 && frontVowelAt (w, i + 1))
            {
                add (41);
                add (36);
            }
            else
            {
                add (42); // a word-initial g is always hard
            }
            break;
        case U'h': add (32); break;
        case U'j': add (41); add (36); break;
        case U'k': case U'q': add (39); break;
        case U'l': add (22); break;
        case U'm': add (19); break;
        case U'n': add (20); break;
        case U'p': add (37); break;
        case U'r': add (24); break;
        // An s between two vowels, as in "rose", uses a different row from any other s.
        case U's': add ((i > 0 && vowelAt (w, i - 1) && vowelAt (w, i + 1)) ? 34 : 28); break;
        case U't': add (38); break;
        case U'v': add (33); break;
        case U'w': add (26); break;
        // x gives two phonemes, and both carry index i.
        case U'x': add (39); add (28); break;
        case U'z': add (34); break;
        default: break; // no sound
    }
}

// Returns how far i moves.
int englishConsonant (std::u32string_view w, int i, Out& out)
{
    const auto at = [&] (std::u32string_view s) { return startsAt (w, i, s); };
    const auto add = [&] (int row) { out.add (row, i, kNormal, false); };

    if (at (U"sh")) { add (29); return 2; }
    if (at (U"ch")) { add (38); add (29); return 2; }
    if (at (U"th"))
    {
        // Only the start of the word decides, so "them", "there", "theory" are voiced too.
        const bool voiced = i == 0 && (startsAt (w, 0, U"the") || startsAt (w, 0, U"this") || startsAt (w, 0, U"that"));
        add (voiced ? 35 : 31);
        return 2;
    }
    if (at (U"ph")) { add (27); return 2; }
    if (at (U"wh")) { add (26); return 2; }
    if (at (U"ck")) { add (39); return 2; }
    if (at (U"ng")) { add (21); return 2; }
    // "qu" gives two phonemes, and the second is tied to the u.
    if (at (U"qu"))
    {
        add (39);
        out.add (26, i + 1, kNormal, false);
        return 2;
    }
    // "kn" and "wr" are reduced only at the start of a word; elsewhere both letters go through the
    // single-letter rules.
    if (i == 0 && at (U"kn")) { add (20); return 2; }
    if (i == 0 && at (U"wr")) { add (24); return 2; }
    // "gh" is consumed without adding any sound.
    if (at (U"gh"))
        return 2;

    englishLetter (w, i, out);
    // A doubled letter is one phoneme for both.
    return charAt (w, i + 1) == w[static_cast<size_t> (i)] ? 2 : 1;
}
} // namespace

void english (std::u32string_view w, Out& out)
{
    const int n = static_cast<int> (w.size());
    int i = 0;
    while (i < n)
    {
        // A cluster match skips the vowel and consonant steps for its letters. The other paths
        // always move i by at least 1, so the loop always advances.
        if (const int step = englishCluster (w, i, out); step > 0)
        {
            i += step;
        }
        else if (vowelAt (w, i))
        {
            englishVowel (w, i, out);
            ++i;
        }
        else
        {
            i += englishConsonant (w, i, out);
        }
    }
}
} // namespace borvinge::g2p

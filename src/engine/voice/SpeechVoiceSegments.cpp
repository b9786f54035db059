/*
 * Expands a syllable's phonemes into timed segments and turns each segment into formant targets.
 * startSyllable calls expand, rewinds to segment 0 and calls applySegment. After that, renderChunk
 * calls applySegment each time a segment's time runs out. Segment lengths are in samples, taken
 * from sampleRate at expand time, so prepare's rate must already be set. The voice's state is
 * shared: applySegment only overwrites the target fields its role needs, and the others keep the
 * last segment's values.
 */
#include "engine/voice/SpeechVoice.h"

#include "engine/Phonemes.h"

#include <cmath>

namespace borvinge
{
namespace
{
constexpr uint8_t kNeutralVowel = 17; // schwa: the formants of a consonant with no vowel near

inline PhonemeKind kindOf (uint8_t phoneme) noexcept { return phDef (phoneme).kind; }
inline bool isVowel (uint8_t phoneme) noexcept { return kindOf (phoneme) == PhonemeKind::Vowel; }

// The vowel a consonant at position i borrows its formants from: the next vowel, else the
// previous one, else the neutral vowel.
uint8_t neighbourVowel (const uint8_t* phonemes, int count, int i) noexcept
{
    // Searches forward first, so an onset consonant takes the following vowel and only a final
    // consonant falls back to an earlier one.
    for (int j = i + 1; j < count; ++j)
        if (isVowel (phonemes[j]))
            return phonemes[j];
    for (int j = i - 1; j >= 0; --j)
        if (isVowel (phonemes[j]))
            return phonemes[j];
    return kNeutralVowel;
}

// Copies frequencies and bandwidths only; the caller sets the source levels.
inline void copyFormants (FormantSet& to, const PhonemeDef& from) noexcept
{
    to.f1 = from.f1;
    to.f2 = from.f2;
    to.f3 = from.f3;
    to.b1 = from.b1;
    to.b2 = from.b2;
    to.b3 = from.b3;
}

inline void copyNoiseBand (FormantSet& to, const PhonemeDef& from) noexcept
{
    to.noiseCentre = from.noiseCentre;
    to.noiseWidth = from.noiseWidth;
}
} // namespace

void SpeechVoice::expand (const Syllable& syllable, float duration, const VoiceSettings& settings, bool reverse) noexcept
{
    segmentCount = 0;
    released = false;
    const bool hold = ! (duration > 0.0f); // a duration that is not a number holds too

    const float tempo = settings.talkTempo;
    // Tempo is held to 0.4..2.5 and inverted. Tempo 2 gives k = 0.5 and halves every length; a
    // tempo that is not a number becomes 0.4, giving k = 2.5.
    const float k = 1.0f / (! (tempo >= 0.4f) ? 0.4f : (tempo > 2.5f ? 2.5f : tempo));

    // A negative numPhonemes makes count negative, so no segments are made.
    const int count = syllable.numPhonemes > kMaxPhonemesPerSyllable ? kMaxPhonemesPerSyllable : syllable.numPhonemes;
    uint8_t phonemes[kMaxPhonemesPerSyllable];
    uint8_t marks[kMaxPhonemesPerSyllable];
    for (int i = 0; i < count; ++i)
    {
        // Reversal is applied to phonemes and marks together, so the neighbour search and the
        // aspiration check below see the reversed order.
        const int from = reverse ? count - 1 - i : i;
        phonemes[i] = syllable.phonemes[from];
        marks[i] = syllable.marks[from];
    }

    bool holdGiven = false;
    // Drops segments past kMaxSegments and returns false, so a hold is only counted as given once
    // its segment is really stored.
    const auto append = [this] (uint8_t phoneme, SegmentRole role, uint8_t neighbour, bool vowel, bool holdHere,
                                float length) {
        if (segmentCount >= kMaxSegments)
            return false;
        segments[segmentCount++] = { phoneme, role, neighbour, static_cast<uint8_t> (vowel ? 1 : 0),
                                     static_cast<uint8_t> (holdHere ? 1 : 0), length };
        return true;
    };

    for (int i = 0; i < count; ++i)
    {
        const uint8_t ph = phonemes[i];
        const PhonemeDef& row = phDef (ph);
        // Length in samples: durMs 80 at k = 1 and 48000 Hz gives 3840.
        const float n = row.durMs * 0.001f * k * sampleRate;

        if (row.kind == PhonemeKind::Vowel)
        {
            float length = n;
            if (marks[i] == markShort)
                length = n * 0.75f;
            else if (marks[i] == markLong)
                length = n * 1.35f;
            if (syllable.hard != 0)
                length *= 1.15f;
            // Only the first stored vowel holds.
            const bool holdHere = hold && ! holdGiven;
            if (append (ph, SegmentRole::Normal, 0, true, holdHere, length) && holdHere)
                holdGiven = true;
            continue;
        }

        const uint8_t nb = neighbourVowel (phonemes, count, i);
        if (row.kind == PhonemeKind::VoicelessStop || row.kind == PhonemeKind::VoicedStop)
        {
            // A stop splits into a 60 % closure and a 40 % burst; the burst is at least 8 ms,
            // which is 384 samples at 48 kHz.
            append (ph, SegmentRole::Closure, nb, false, false, n * 0.6f);
            const float burst = n * 0.4f;
            const float minBurst = 0.008f * sampleRate;
            append (ph, SegmentRole::Burst, nb, false, false, burst > minBurst ? burst : minBurst);
            // Aspiration lasts 28 ms scaled by tempo, and only when a vowel follows the voiceless
            // stop.
            if (row.kind == PhonemeKind::VoicelessStop && i + 1 < count && isVowel (phonemes[i + 1]))
                append (ph, SegmentRole::Aspiration, nb, false, false, 0.028f * sampleRate * k);
            continue;
        }

        // A final nasal or liquid holds only when no earlier vowel took the hold.
        const bool holdHere = hold && ! holdGiven && i == count - 1
                              && (row.kind == PhonemeKind::Nasal || row.kind == PhonemeKind::Liquid);
        if (append (ph, SegmentRole::Normal, nb, false, holdHere, n) && holdHere)
            holdGiven = true;
    }

    if (hold)
    {
        // With no hold placed yet, the last stored segment holds.
        if (! holdGiven && segmentCount > 0)
            segments[segmentCount - 1].holdHere = 1;
        return;
    }

    // Fit the syllable into its time, 10 ms short of it and never below 20 ms. Consonants keep
    // their lengths while the vowels can absorb the difference above 35 % of theirs.
    const float available = duration - 0.01f;
    // Example: 0.5 s leaves 0.49 s, which is 23520 samples at 48 kHz.
    const float totalSamples = (available > 0.02f ? available : 0.02f) * sampleRate;
    float vowels = 0.0f, others = 0.0f;
    for (int s = 0; s < segmentCount; ++s)
        (segments[s].vowel != 0 ? vowels : others) += segments[s].duration;

    // Stretches only the vowels. With vowels 6000 and others 4000, the scale is (23520 - 4000) /
    // 6000 ≈ 3.25.
    if (vowels > 0.0f && totalSamples > others + 0.35f * vowels)
    {
        const float scale = (totalSamples - others) / vowels;
        for (int s = 0; s < segmentCount; ++s)
            if (segments[s].vowel != 0)
                segments[s].duration *= scale;
        return;
    }

    // Too little time: vowels drop to 35 %, then every segment is scaled. For 0.1 s (4320 samples)
    // with the same segments, squeezed is 6100 and the scale is ≈ 0.708. With no segments the
    // scale stays 1.
    const float squeezed = others + 0.35f * vowels;
    const float scale = squeezed > 0.0f ? totalSamples / squeezed : 1.0f;
    for (int s = 0; s < segmentCount; ++s)
    {
        if (segments[s].vowel != 0)
            segments[s].duration *= 0.35f;
        segments[s].duration *= scale;
    }
}

void SpeechVoice::applySegment() noexcept
{
    // Past the end only the level target drops; the formant targets stay where they are, so the
    // voice fades on its last sound.
    if (segmentIndex >= segmentCount)
    {
        targetLevel = 0.0f;
        return;
    }

    const Segment& seg = segments[segmentIndex < 0 ? 0 : segmentIndex];
    const PhonemeDef& row = phDef (seg.phoneme);
    const PhonemeDef& nb = phDef (seg.neighbour);
    // Sonorant segments get the slower formant glide in chunkRates (20 ms rather than 7 ms).
    sonorant = row.kind == PhonemeKind::Vowel || row.kind == PhonemeKind::Nasal || row.kind == PhonemeKind::Liquid
               || row.kind == PhonemeKind::Glide;

    switch (seg.role)
    {
        case SegmentRole::Aspiration:
            // Shapes breath noise with the neighbour vowel's formants, with the carrier and
            // frication silent.
            copyFormants (target, nb);
            target.voicing = 0.0f;
            target.noise = 0.0f;
            target.aspiration = 0.45f;
            break;

        case SegmentRole::Burst:
            copyFormants (target, nb);
            // A voiced stop keeps some carrier under its burst; a voiceless one has none.
            target.voicing = row.kind == PhonemeKind::VoicedStop ? 0.45f : 0.0f;
            target.noise = row.noise;
            target.aspiration = 0.0f;
            copyNoiseBand (target, row);
            break;

        case SegmentRole::Closure:
            // A closure keeps the previous formants, except that a voiced closure lowers F1.
            if (row.kind == PhonemeKind::VoicedStop)
            {
                target.f1 = 220.0f; // the low voice bar under a voiced closure
                target.voicing = 0.22f;
            }
            else
            {
                target.voicing = 0.0f;
            }
            target.noise = 0.0f;
            target.aspiration = 0.0f;
            break;

        case SegmentRole::Normal:
        default:
            // An aspirate phoneme's noise value drives the aspiration path through the neighbour
            // vowel's formants.
            if (row.kind == PhonemeKind::Aspirate)
            {
                copyFormants (target, nb);
                target.voicing = 0.0f;
                target.noise = 0.0f;
                target.aspiration = row.noise;
            }
            else
            {
                copyFormants (target, row);
                target.voicing = row.voicing;
                target.noise = row.noise;
                target.aspiration = 0.0f;
                if (row.noise > 0.0f)
                    copyNoiseBand (target, row); // phonemes without noise keep the last band
            }
            break;
    }
}

void SpeechVoice::startSyllable (const Syllable& syllable, float duration, const VoiceSettings& settings,
                                 bool reverse) noexcept
{
    expand (syllable, duration, settings, reverse);
    segmentIndex = 0;
    segmentTime = 0.0f;
    targetLevel = 1.0f;
    // From silence, current snaps to the previous target, which applySegment has not yet replaced,
    // and the filters are cleared. A sounding voice keeps its state and glides on.
    if (! active)
    {
        current = target;
        clearFilterStates();
    }
    active = true;
    applySegment();
}

void SpeechVoice::clearFilterStates() noexcept
{
    for (auto& channel : resonators)
        for (auto& r : channel)
            r.reset();
    for (auto& f : noiseFilters)
        f.reset();
}

void SpeechVoice::prepare (float newSampleRate) noexcept
{
    // A rate that is zero, negative, infinite or not a number is ignored.
    if (newSampleRate > 0.0f && std::isfinite (newSampleRate))
        sampleRate = newSampleRate;
    segmentCount = 0;
    segmentIndex = 0;
    segmentTime = 0.0f;
    level = 0.0f;
    targetLevel = 0.0f;
    active = false;
    current = kRestFormants;
    target = kRestFormants;
    noiseGain = noiseGainForRate (sampleRate);
    // Different start phases and seeds for the left and right carriers keep the two channels from
    // being identical.
    carriers[0].reset (0.0, 0x1234567u);
    carriers[1].reset (0.37, 0x7654321u);
    carriers[0].setSampleRate (sampleRate);
    carriers[1].setSampleRate (sampleRate);
    clearFilterStates();
    toneState[0] = toneState[1] = 0.0f;
    // The noise sequence restarts from the same state after every prepare.
    noiseState = 0xABCDEFu;
}
} // namespace borvinge

#include "engine/Engine.h"

#include <algorithm>
#include <limits>

namespace borvinge
{
namespace
{
enum PlayMode : int32_t { takt = 0, fras = 1, tangent = 2 };

int findHeld (const Engine& e, int key) noexcept
{
    for (int i = 0; i < e.heldCount; ++i)
        if (e.heldNotes[static_cast<size_t> (i)] == key)
            return i;
    return -1;
}

void removeHeld (Engine& e, int index) noexcept
{
    for (int i = index; i + 1 < e.heldCount; ++i)
        e.heldNotes[static_cast<size_t> (i)] = e.heldNotes[static_cast<size_t> (i + 1)];
    --e.heldCount;
    e.heldNotes[static_cast<size_t> (e.heldCount)] = -1;
}

// The key becomes the newest held key; a 17th key is not recorded.
void pressHeld (Engine& e, int key) noexcept
{
    const int found = findHeld (e, key);
    if (found >= 0)
        removeHeld (e, found);
    else if (e.heldCount >= kMaxHeldNotes)
        return;
    e.heldNotes[static_cast<size_t> (e.heldCount++)] = key;
}

// Tangent: the next slot from the cursor that holds a syllable, sung at the key's pitch and held.
void playNextSyllable (Engine& e, int key, const Params& params) noexcept
{
    if (e.live == nullptr || e.live->slotCount <= 0)
        return;
    const int slots = std::min (e.live->slotCount, kMaxSlots);

    // The cursor only matters modulo the slot count of the phrase it meets, but it keeps its
    // count across phrases; fold it back long before it could overflow.
    if (e.keyCursor < 0 || e.keyCursor > std::numeric_limits<int32_t>::max() - 2 * kMaxSlots)
        e.keyCursor = ((e.keyCursor % slots) + slots) % slots;

    int cursor = e.keyCursor;
    for (int tries = 0; tries < slots; ++tries)
    {
        const int slot = cursor % slots;
        ++cursor;
        const int16_t syllable = e.live->slots[slot].syllable;
        if (syllable >= 0)
        {
            e.keyCursor = cursor;
            e.triggerSyllable (syllable, -1.0f, params, static_cast<float> (key), 0.0f, false, 0);
            return;
        }
    }
    e.keyCursor += slots;
}
} // namespace

void Engine::handleMidi (const juce::MidiMessage& message, const Params& params, MidiForward forward) noexcept
{
    const auto* data = message.getRawData();
    const int size = message.getRawDataSize();
    const int status = size > 0 ? (data[0] & 0xf0) : 0;
    const bool full = size >= 3;

    const bool noteOn = full && status == 0x90 && data[2] != 0;
    const bool noteOff = full && (status == 0x80 || (status == 0x90 && data[2] == 0));
    const bool silence = full && status == 0xb0 && (data[1] == 123 || data[1] == 120);

    if (noteOn)
    {
        const int key = data[1] & 0x7f;
        pressHeld (*this, key);
        if (params.play == tangent)
        {
            playNextSyllable (*this, key, params);
        }
        else if (params.play == fras)
        {
            running = true;
            restartPending = true;
            keyCursor = 0;
        }
        else if (! running)
        {
            running = true;
            restartPending = true;
        }
        return;
    }

    if (noteOff)
    {
        const int key = data[1] & 0x7f;
        if (heldCount > 0)
        {
            const int found = findHeld (*this, key);
            if (found < 0)
                return;
            removeHeld (*this, found);
        }
        if (heldCount > 0)
            return;

        if (params.play == tangent)
        {
            releaseVoices();
        }
        else if (running)
        {
            running = false;
            // While the host drives the clock the syllables go on.
            if (! hostSynced)
                releaseVoices();
        }
        return;
    }

    if (silence)
    {
        heldCount = 0;
        running = false;
        silenceVoices();
        return;
    }

    if (forward.call != nullptr)
        forward.call (forward.context, message);
}
} // namespace borvinge

#pragma once

#include <atomic>
#include <cstdint>

namespace borvinge
{
// The voice engine: every piece of state the audio path keeps from one block to the next.
// Audio thread only, except currentSyllable, which the editor reads.
struct Engine
{
    std::atomic<int32_t> currentSyllable { -1 };
};
} // namespace borvinge

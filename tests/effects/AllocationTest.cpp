#include "FxTestUtil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Counts every allocation of this test program while a test says so.
namespace
{
std::atomic<bool> counting { false };
std::atomic<long> allocations { 0 };
} // namespace

void* operator new (std::size_t size)
{
    if (counting.load())
        allocations.fetch_add (1);
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (std::size_t size) { return operator new (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

using namespace borvinge;
using namespace fxtest;

TEST (EffectsAllocation, ProcessAndResetNeverAllocate)
{
    const double rate = 48000.0;
    auto fx = makeEffects (rate, 512);
    auto s = voiceLike (static_cast<size_t> (rate), rate, 0.7f);

    // Settings that walk every branch: each horn type, tempo and echo-time changes, grains
    // fading out and in, the room switching on and off, varying block lengths and resets.
    std::vector<Params> settings;
    for (int tone = 0; tone <= 4; ++tone)
    {
        auto p = busyParams();
        p.tone = tone;
        p.korn = tone % 2 == 0 ? 1.0f : 0.0f;
        p.ekoBeats = ekoBeatsFor (tone);
        p.rummix = tone == 3 ? 0.0f : 0.5f;
        p.shimmer = tone == 3 ? 0.0f : 1.0f;
        settings.push_back (p);
    }

    allocations = 0;
    counting = true;
    size_t pos = 0;
    int round = 0;
    while (pos < s.size())
    {
        const int n = std::min (static_cast<int> (s.size() - pos), 1 + (round * 97) % 512);
        const auto& p = settings[static_cast<size_t> (round) % settings.size()];
        fx->process (s.left.data() + pos, s.right.data() + pos, n, p, 90.0 + round % 7 * 20.0);
        if (round % 25 == 24)
            fx->resetTails();
        pos += static_cast<size_t> (n);
        ++round;
    }
    counting = false;
    EXPECT_EQ (allocations.load(), 0);
    EXPECT_TRUE (allFinite (s));

    // The counter itself works.
    counting = true;
    auto* probe = new std::vector<float> (16);
    counting = false;
    delete probe;
    EXPECT_GE (allocations.load(), 1);
}

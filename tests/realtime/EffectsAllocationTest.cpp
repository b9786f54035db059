#include "AllocationCounter.h"
#include "FxTestUtil.h"

#include <gtest/gtest.h>

#include <vector>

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

    int64_t allocations = 0;
    size_t pos = 0;
    int round = 0;
    while (pos < s.size())
    {
        const int n = std::min (static_cast<int> (s.size() - pos), 1 + (round * 97) % 512);
        const auto& p = settings[static_cast<size_t> (round) % settings.size()];
        {
            rtcheck::ScopedAllocationCount counter;
            fx->process (s.left.data() + pos, s.right.data() + pos, n, p, 90.0 + round % 7 * 20.0);
            if (round % 25 == 24)
                fx->resetTails();
            allocations += counter.count();
        }
        pos += static_cast<size_t> (n);
        ++round;
    }
    EXPECT_EQ (allocations, 0);
    EXPECT_TRUE (allFinite (s));
}

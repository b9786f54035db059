#include "FxTestUtil.h"

#include <gtest/gtest.h>

using namespace borvinge;
using namespace fxtest;

// The attack coefficient takes the attack time in samples (0.0012 x rate, formed in double) and
// then works in single precision like the release. At the common rates both ways agree; at some
// rates they do not, and the attack curve of a full-scale step shows it sample for sample.
TEST (LimiterAttack, StepFollowsTheSinglePrecisionAttackCurveAtAnyRate)
{
    for (double rate : { 8007.0, 8072.0, 44100.0, 48000.0 })
    {
        SCOPED_TRACE (rate);
        Limiter limiter;
        limiter.prepare (rate);
        const int d = limiter.delay;
        const int n = d + 400;
        std::vector<float> l (static_cast<size_t> (n), 1.0f), r (static_cast<size_t> (n), -1.0f);
        limiter.process (l.data(), r.data(), n);

        // A full-scale step holds the envelope at 1; the gain falls towards 0.71 with the attack
        // coefficient, and what leaves at d + i is the step times that gain (below the knee).
        const float c = std::exp (-1.0f / static_cast<float> (0.0012 * rate));
        const float target = 0.71f;
        float gain = 1.0f;
        for (int i = 0; i < n; ++i)
        {
            gain = target + (gain - target) * c;
            if (i >= d)
            {
                ASSERT_EQ (l[static_cast<size_t> (i)], gain) << i;
                ASSERT_EQ (r[static_cast<size_t> (i)], -gain) << i;
            }
        }
    }
}

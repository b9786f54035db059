#include "FxTestUtil.h"

#include "engine/fx/FxUtil.h"

#include <gtest/gtest.h>

#include <limits>

using namespace borvinge;
using namespace fxtest;

namespace
{
std::unique_ptr<Echo> makeEcho (double rate)
{
    auto e = std::make_unique<Echo>();
    e->prepare (rate);
    return e;
}

// Runs silence until the echo time has glided into place.
void settle (Echo& echo, float mix, float beats, float feedback, double bpm)
{
    std::vector<float> l (512), r (512);
    const int blocks = static_cast<int> (echo.sampleRate * 0.3 / 512) + 1;
    for (int b = 0; b < blocks; ++b)
        echo.process (l.data(), r.data(), 512, mix, beats, feedback, bpm);
}

size_t firstAbove (const std::vector<float>& x, float level, size_t from = 0)
{
    for (size_t i = from; i < x.size(); ++i)
        if (std::abs (x[i]) > level)
            return i;
    return x.size();
}
} // namespace

TEST (Echo, TimeOverTempoAndDivisionWithFirstRepeatLeftThenRight)
{
    struct Row
    {
        double bpm;
        float beats;
        float seconds;
    };
    const Row rows[] = {
        { 120.0, ekoBeatsFor (1), 0.25f }, // "1/8"
        { 30.0, ekoBeatsFor (4), 3.0f },   // "1/4 punkt"
        { 300.0, ekoBeatsFor (0), 0.05f }, // "1/16"
        { 90.0, ekoBeatsFor (5), 2.0f / 9.0f }, // "1/8 T"
        { 300.0, 0.01f, 0.01f },           // shorter than the floor
        { 30.0, 8.0f, 3.5f },              // longer than the ceiling
    };
    const double rate = 48000.0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.seconds);
        EXPECT_FLOAT_EQ (Echo::timeSecondsFor (row.bpm, row.beats), row.seconds);

        auto echo = makeEcho (rate);
        settle (*echo, 0.5f, row.beats, 0.7f, row.bpm);
        EXPECT_FLOAT_EQ (echo->time.getCurrentValue(), row.seconds);

        const double delay = row.seconds * rate;
        const double wowMargin = 0.000825 * rate + 2.0;
        Stereo s (static_cast<size_t> (3.0 * delay + wowMargin + 64));
        s.left[0] = s.right[0] = 1.0f;
        for (size_t pos = 0; pos < s.size(); pos += 512)
        {
            const int n = static_cast<int> (std::min<size_t> (512, s.size() - pos));
            echo->process (s.left.data() + pos, s.right.data() + pos, n, 0.5f, row.beats, 0.7f, row.bpm);
        }
        EXPECT_EQ (s.left[0], 1.0f);

        // First repeat: the mono send, on the left only, one echo time late.
        const size_t firstLeft = firstAbove (s.left, 0.05f, 1);
        EXPECT_NEAR (static_cast<double> (firstLeft), delay, wowMargin);
        EXPECT_GT (peakOf (s.left, firstLeft, firstLeft + 2), 0.2f);
        // Second repeat: on the right, two echo times late; nothing on the right before it.
        const size_t firstRight = firstAbove (s.right, 1e-6f, 1);
        EXPECT_NEAR (static_cast<double> (firstRight), 2.0 * delay, 2.0 * wowMargin);
        // And nothing more on the left until the third repeat.
        EXPECT_EQ (peakOf (s.left, static_cast<size_t> (delay + wowMargin + 2),
                           static_cast<size_t> (3.0 * delay - 2.0 * wowMargin)), 0.0f);
    }
}

TEST (Echo, NoFeedbackGivesOneRepeatAndTheLoopStaysBounded)
{
    const double rate = 48000.0;
    auto echo = makeEcho (rate);
    settle (*echo, 1.0f, 0.5f, 0.0f, 120.0);
    Stereo s (48000);
    s.left[0] = s.right[0] = 1.0f;
    echo->process (s.left.data(), s.right.data(), 48000, 1.0f, 0.5f, 0.0f, 120.0);
    EXPECT_EQ (peakOf (s.right, 1), 0.0f);
    EXPECT_EQ (peakOf (s.left, 13000), 0.0f);
    EXPECT_GT (peakOf (s.left, 1), 0.4f);

    // Full-scale input with the longest feedback: each pass is clipped below 1/1.1.
    auto loud = makeEcho (rate);
    Stereo hot (static_cast<size_t> (rate * 4));
    hot.left = sine (hot.size(), 1000.0, rate, 1.0f);
    hot.right = hot.left;
    loud->process (hot.left.data(), hot.right.data(), static_cast<int> (hot.size()), 1.0f, 0.25f, 5.0f, 300.0);
    EXPECT_LE (peakOf (loud->lineRight), 1.0f / 1.1f + 1e-6f);
    EXPECT_LE (peakOf (loud->lineLeft), 1.0f + 1.0f / 1.1f + 1e-6f);
}

TEST (Echo, AtTheThresholdEverythingIsFrozen)
{
    auto echo = makeEcho (48000.0);
    settle (*echo, 0.5f, 0.5f, 0.5f, 120.0);
    auto l = sine (512, 300.0, 48000.0, 0.5f);
    auto r = l;
    echo->process (l.data(), r.data(), 512, 0.5f, 0.5f, 0.5f, 120.0);

    const auto lineL = echo->lineLeft;
    const int32_t write = echo->writeIndex;
    const float wow = echo->wowPhase;
    const float hp = echo->feedbackHighPass[0].s;
    const auto original = l;
    echo->process (l.data(), r.data(), 512, 0.001f, 1.5f, 0.5f, 60.0);
    EXPECT_EQ (l, original);
    EXPECT_EQ (echo->lineLeft, lineL);
    EXPECT_EQ (echo->writeIndex, write);
    EXPECT_EQ (echo->wowPhase, wow);
    EXPECT_EQ (echo->feedbackHighPass[0].s, hp);
    EXPECT_FLOAT_EQ (echo->time.getTargetValue(), 0.25f);
}

TEST (Echo, RepeatsOfASteadyToneNeverJump)
{
    // The wow's two terms repeat together only every 20 pi; a wrap at 2 pi would move the
    // delay by about ten samples every 1.8 s. Twenty seconds pass both kinds of wrap.
    const double rate = 48000.0;
    auto echo = makeEcho (rate);
    const size_t n = static_cast<size_t> (rate * 20.5);
    const auto tone = sine (n, 100.0, rate, 0.5f);
    std::vector<float> l = tone, r = tone;
    for (size_t pos = 0; pos < n; pos += 1024)
    {
        const int len = static_cast<int> (std::min<size_t> (1024, n - pos));
        echo->process (l.data() + pos, r.data() + pos, len, 1.0f, 0.5f, 0.0f, 120.0);
    }
    // The repeat alone, once the first glide is over; the tone's own steepest step is
    // 0.5 * 2 pi * 100 / 48000 = 0.0065 per sample.
    float steepest = 0.0f;
    for (size_t i = static_cast<size_t> (rate); i < n; ++i)
    {
        const float now = l[i] - tone[i], before = l[i - 1] - tone[i - 1];
        steepest = std::max (steepest, std::abs (now - before));
    }
    EXPECT_LT (steepest, 0.0072f);
    EXPECT_GE (echo->wowPhase, 0.0f);
    EXPECT_LE (echo->wowPhase, Echo::kWowPeriod);
}

TEST (Echo, TargetWithinRoundingDoesNotRestartTheGlide)
{
    auto echo = makeEcho (48000.0);
    settle (*echo, 0.5f, 0.5f, 0.3f, 120.0);
    ASSERT_FALSE (echo->time.isSmoothing());
    const float t = echo->time.getTargetValue();

    echo->setTargetTime (std::nextafter (t, 1.0f));
    EXPECT_FALSE (echo->time.isSmoothing());
    EXPECT_EQ (echo->time.getTargetValue(), t);

    echo->setTargetTime (t * 1.01f);
    EXPECT_TRUE (echo->time.isSmoothing());

    // A reset lands on the target without a glide.
    echo->reset();
    EXPECT_FALSE (echo->time.isSmoothing());
    EXPECT_FLOAT_EQ (echo->time.getCurrentValue(), t * 1.01f);
}

TEST (Echo, ReadPositionAlwaysLandsInsideTheLine)
{
    struct Row
    {
        double position;
        int length;
        int index;
        float fraction;
    };
    const Row rows[] = {
        { -1.0e-12, 192008, 0, 0.0f },       // wraps onto exactly the length: read as index 0
        { -1.0e-300, 100, 0, 0.0f },
        { -1.0e-9, 100, 99, 1.0f },          // just below zero: the last sample, almost at 0
        { 2.5, 100, 2, 0.5f },
        { 350.25, 100, 50, 0.25f },          // ahead of the line: wrapped down
        { -250.75, 100, 49, 0.25f },
        { std::numeric_limits<double>::quiet_NaN(), 100, 0, 0.0f },
        { 5.0, 0, 0, 0.0f },
    };
    for (const auto& r : rows)
    {
        const auto pos = fx::wrapPosition (r.position, r.length);
        EXPECT_EQ (pos.index, r.index) << r.position;
        EXPECT_NEAR (pos.fraction, r.fraction, 1e-6f) << r.position;
        if (r.length > 0)
        {
            EXPECT_GE (pos.index, 0);
            EXPECT_LT (pos.index, r.length);
        }
    }
}

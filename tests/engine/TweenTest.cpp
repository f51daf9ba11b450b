/*
 * Checks tweens by stepping their clock by hand and comparing the animated values with figures
 * worked out in advance. Tweens::To reads a local variable through one lambda and writes it
 * through another, and the handle it returns sets easing, delay, callbacks and target or stops the
 * tween early. ManualUpdate then moves time forward, so a test can read the result straight back
 * from the local. Because the lambdas hold references to locals, a tween must not be stepped once
 * its test has returned.
 */
#include <gtest/gtest.h>

#include "engine/Tween.h"
#include "engine/Time.h"
#include "support/TestSupport.h"

namespace {

using engine::Tweens;

class TweenTest : public testing_support::FreshState {};

TEST_F(TweenTest, EasesFromTheValueAtStartAfterTheDelay) {
    float v = 0.0f;
    int started = 0, completed = 0;
    auto h = Tweens::To([&] { return v; }, [&](const float& x) { v = x; }, 10.0f, 1.0f);
    h.SetEase(engine::Ease::Linear).SetDelay(0.5f).OnStart([&] { ++started; }).OnComplete([&] { ++completed; });
    v = 2.0f;  // moved before the tween starts: the start value is read when the delay ends
    Tweens::ManualUpdate(0.25f, 0.25f);
    EXPECT_EQ(started, 0);
    EXPECT_FLOAT_EQ(v, 2.0f);
    Tweens::ManualUpdate(0.5f, 0.5f);  // 0.25 s past the delay
    EXPECT_EQ(started, 1);
    EXPECT_FLOAT_EQ(v, 2.0f + 8.0f * 0.25f);
    EXPECT_FLOAT_EQ(h.Elapsed(), 0.25f);
    // The step carries the tween to 1.25 s of its 1 s length, so the value has to stop at 10 and
    // not run on to 12.
    Tweens::ManualUpdate(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(v, 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(h.IsActive());
    Tweens::ManualUpdate(1.0f, 1.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, ScaledAndUnscaledTimeAreSeparate) {
    float scaled = 0.0f, unscaled = 0.0f;
    Tweens::To([&] { return scaled; }, [&](const float& x) { scaled = x; }, 1.0f, 1.0f).SetEase(engine::Ease::Linear);
    Tweens::To([&] { return unscaled; }, [&](const float& x) { unscaled = x; }, 1.0f, 1.0f)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(true);
    // The first argument is the scaled step and the second the unscaled one. SetUpdate(true) makes
    // a tween follow the second, so only that one moves here.
    Tweens::ManualUpdate(0.0f, 0.5f);  // time scale 0
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
}

TEST_F(TweenTest, KillStopsWithoutCompletingUnlessAsked) {
    float a = 0.0f, b = 0.0f;
    int done = 0;
    auto ha = Tweens::To([&] { return a; }, [&](const float& x) { a = x; }, 1.0f, 1.0f);
    ha.OnComplete([&] { ++done; });
    auto hb = Tweens::To([&] { return b; }, [&](const float& x) { b = x; }, 5.0f, 1.0f);
    hb.OnComplete([&] { ++done; });
    ha.Kill();
    // Kill(true) puts the value at its end and runs OnComplete, while plain Kill leaves it where
    // it was. The single completion counted below is therefore hb's.
    hb.Kill(true);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(a, 0.0f);
    EXPECT_FLOAT_EQ(b, 5.0f);
    ha.Kill();  // killing twice, or a stale handle, is harmless
    ha.SetDelay(3.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, KillAllByTargetAndTweensStartedInsideCallbacks) {
    int target = 0;
    float x = 0.0f, y = 0.0f;
    Tweens::To([&] { return x; }, [&](const float& v) { x = v; }, 1.0f, 1.0f).SetTarget(&target);
    // A completion that starts the next tween: the new one first moves in the next step.
    Tweens::To([&] { return y; }, [&](const float& v) { y = v; }, 1.0f, 0.1f).OnComplete([&] {
        // Starts from the 1 that y has just reached. The 0.1 s left over from the 0.2 s step is
        // not passed on: y is 1 + 2 * 0.5 = 2 after the next half second, not 2.2.
        Tweens::To([&] { return y; }, [&](const float& v) { y = v; }, 3.0f, 1.0f).SetEase(engine::Ease::Linear);
    });
    EXPECT_EQ(Tweens::KillAll(&target), 1);
    Tweens::ManualUpdate(0.2f, 0.2f);
    EXPECT_FLOAT_EQ(y, 1.0f);
    Tweens::ManualUpdate(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(y, 2.0f);
    EXPECT_FLOAT_EQ(x, 0.0f);
}

TEST_F(TweenTest, VectorsColoursAndShortestRotations) {
    glm::vec2 p(0.0f);
    glm::vec4 c(1.0f);
    // At 350 degrees w is cos(175), which is negative, while the target has w = 1. The blend has
    // to flip the sign of one of them to take the short way round.
    glm::quat q = glm::angleAxis(glm::radians(350.0f), glm::vec3(0, 0, 1));
    Tweens::To([&] { return p; }, [&](const glm::vec2& v) { p = v; }, glm::vec2(10.0f, -4.0f), 1.0f)
        .SetEase(engine::Ease::Linear);
    Tweens::To([&] { return c; }, [&](const glm::vec4& v) { c = v; }, glm::vec4(0.0f), 1.0f).SetEase(engine::Ease::Linear);
    Tweens::To([&] { return q; }, [&](const glm::quat& v) { q = v; }, glm::quat(1, 0, 0, 0), 1.0f)
        .SetEase(engine::Ease::Linear);
    Tweens::ManualUpdate(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(p.x, 5.0f);
    EXPECT_FLOAT_EQ(p.y, -2.0f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
    // 350 degrees to 0 goes the 10 degrees forward, not 350 back.
    const float angle = glm::degrees(glm::angle(q));
    // The same pose can be reported as 5 or 355 degrees depending on the quaternion's sign, so the
    // smaller distance from zero is compared.
    EXPECT_NEAR(std::min(angle, 360.0f - angle), 5.0f, 1e-3);
}

TEST_F(TweenTest, EasingCurvesMeetTheirEnds) {
    // Walks the enum by number, so its values must run from 0 without gaps. A curve added after
    // InOutBounce is not covered until this bound moves.
    for (int e = 0; e <= static_cast<int>(engine::Ease::InOutBounce); ++e) {
        SCOPED_TRACE(e);
        EXPECT_NEAR(engine::Evaluate(static_cast<engine::Ease>(e), 0.0f), 0.0f, 1e-5);
        EXPECT_NEAR(engine::Evaluate(static_cast<engine::Ease>(e), 1.0f), 1.0f, 1e-5);
    }
    EXPECT_FLOAT_EQ(engine::Evaluate(engine::Ease::OutCubic, 0.5f), 0.875f);
    EXPECT_FLOAT_EQ(engine::Evaluate(engine::Ease::InCubic, 0.5f), 0.125f);
    const auto curve = engine::EaseInOutCurve();
    EXPECT_FLOAT_EQ(curve(0.5f), 0.5f);
    // A straight line would also pass through 0.5 in the middle; this point shows that the curve
    // starts slowly.
    EXPECT_LT(curve(0.1f), 0.1f);
}

}  // namespace

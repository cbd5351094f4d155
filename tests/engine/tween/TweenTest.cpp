// Value tweens: easing over time, delays, loops, completion, kills, clocks, targets and handles.
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "tests/support/TweenFixture.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace qv {
namespace {

class TweenTest : public test::TweenFixture {
protected:
    Tween FloatTo(float target, float duration, Ease ease = Ease::Linear) {
        return Tween::To([this] { return value_; }, [this](float v) { value_ = v, ++writes_; }, target,
                         duration, ease);
    }
    float value_ = 0;
    int writes_ = 0;
};

TEST_F(TweenTest, ValueFollowsItsEaseAndLandsExactlyOnTheTarget) {
    struct Case {
        Ease ease;
        float at025, at05, at075;
    };
    const Case cases[] = {{Ease::Linear, 0.25f, 0.5f, 0.75f},
                          {Ease::InQuad, 0.0625f, 0.25f, 0.5625f},
                          {Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
                          {Ease::InOutQuad, 0.125f, 0.5f, 0.875f},
                          {Ease::InCubic, 0.015625f, 0.125f, 0.421875f},
                          {Ease::OutCubic, 0.578125f, 0.875f, 0.984375f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        value_ = 2;  // tween 2 -> 6 over one second
        Tween t = FloatTo(6, 1, c.ease);
        const float expected[] = {c.at025, c.at05, c.at075};
        for (float e : expected) {
            manager_.Advance(0.25f, 0.25f);
            EXPECT_NEAR(value_, 2 + 4 * e, 1e-5f);
        }
        manager_.Advance(0.25f, 0.25f);
        EXPECT_EQ(value_, 6.0f);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, VectorAndColourChannelsInterpolateTogether) {
    Vec2 v2{0, 0};
    Vec3 v3{1, 2, 3};
    Color color{0, 0, 0, 0};
    Tween::To([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2{4, -8}, 1, Ease::Linear);
    Tween::To([&] { return v3; }, [&](Vec3 v) { v3 = v; }, Vec3{3, 2, -1}, 1, Ease::Linear);
    Tween::To([&] { return color; }, [&](Color c) { color = c; }, Color{1, 0.5f, 0.25f, 1}, 1, Ease::Linear);
    manager_.Advance(0.5f, 0.5f);
    EXPECT_EQ(v2, (Vec2{2, -4}));
    EXPECT_EQ(v3, (Vec3{2, 2, 1}));
    EXPECT_EQ(color, (Color{0.5f, 0.25f, 0.125f, 0.5f}));
}

TEST_F(TweenTest, OvershootingFrameLandsOnTargetAndCompletesOnce) {
    value_ = 0.7f;  // 0.7 + (0.1 - 0.7) * 1 is not 0.1 in floats: the end must be written as is
    int completions = 0, updates = 0;
    Tween t = FloatTo(0.1f, 1).OnUpdate([&] { ++updates; }).OnComplete([&] {
        ++completions;
        EXPECT_EQ(value_, 0.1f);  // the end value is set before OnComplete
    });
    manager_.Advance(0.75f, 0.75f);
    manager_.Advance(0.75f, 0.75f);  // passes the end by half a second
    EXPECT_EQ(value_, 0.1f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(updates, 2);
    EXPECT_FALSE(t.IsActive());
    Frames(3, 0.5f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(manager_.ActiveCount(), 0u);
}

TEST_F(TweenTest, DelayWaitsThenReadsTheFromValueAndCarriesItsOvershoot) {
    value_ = 0;
    FloatTo(10, 1).SetDelay(0.5f);
    manager_.Advance(0.25f, 0.25f);
    EXPECT_EQ(writes_, 0);         // still waiting: nothing written
    value_ = 4;                    // changed during the delay: the tween starts from here
    manager_.Advance(0.5f, 0.5f);  // 0.25 s past the delay
    EXPECT_FLOAT_EQ(value_, 4 + 6 * 0.25f);
    manager_.Advance(0.75f, 0.75f);
    EXPECT_EQ(value_, 10.0f);
}

TEST_F(TweenTest, ZeroOrInvalidDurationCompletesOnTheFirstFrame) {
    for (float duration : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        value_ = 0;
        int completions = 0;
        FloatTo(3, duration).OnComplete([&] { ++completions; });
        manager_.Advance(0.01f, 0.01f);
        EXPECT_EQ(value_, 3.0f);
        EXPECT_EQ(completions, 1);
    }
    EXPECT_EQ(logged_.size(), 2u);  // the negative and the NaN duration were reported
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    struct Case {
        int loops;
        LoopType type;
        std::vector<float> values;  // after each 0.5 s step of a 0 -> 1 linear tween of 1 s
        bool activeAfter;
    };
    const Case cases[] = {
        {3, LoopType::Restart, {0.5f, 0, 0.5f, 0, 0.5f, 1}, false},
        {2, LoopType::Yoyo, {0.5f, 1, 0.5f, 0}, false},
        {3, LoopType::Yoyo, {0.5f, 1, 0.5f, 0, 0.5f, 1}, false},
        {-1, LoopType::Yoyo, {0.5f, 1, 0.5f, 0, 0.5f, 1, 0.5f, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loops);
        manager_.Clear();
        value_ = 0;
        int completions = 0;
        Tween t = FloatTo(1, 1).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
        for (float expected : c.values) {
            manager_.Advance(0.5f, 0.5f);
            EXPECT_FLOAT_EQ(value_, expected);
        }
        EXPECT_EQ(t.IsActive(), c.activeAfter);
        EXPECT_EQ(completions, c.activeAfter ? 0 : 1);
    }
}

TEST_F(TweenTest, KillStopsWhereItIsAndKillCompletingJumpsToTheEnd) {
    int completions = 0;
    value_ = 0;
    Tween plain = FloatTo(8, 1).OnComplete([&] { ++completions; });
    manager_.Advance(0.25f, 0.25f);
    plain.Kill();
    manager_.Advance(1, 1);
    EXPECT_FLOAT_EQ(value_, 2);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(plain.IsActive());

    Tween completing = FloatTo(-4, 1).OnComplete([&] { ++completions; });
    manager_.Advance(0.25f, 0.25f);
    completing.Kill(true);
    EXPECT_EQ(value_, -4.0f);
    EXPECT_EQ(completions, 1);
    completing.Kill(true);  // a second kill on a dead handle does nothing
    manager_.Advance(1, 1);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, CompleteDuringDelayAndOnEndlessLoops) {
    value_ = 5;
    Tween delayed = FloatTo(1, 1).SetDelay(3);
    delayed.Complete();
    EXPECT_EQ(value_, 1.0f);

    // An endless yoyo finishes the cycle it is in: the second cycle runs back to the from-value.
    value_ = 0;
    int completions = 0;
    Tween endless = FloatTo(1, 1).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
    manager_.Advance(1.5f, 1.5f);
    EXPECT_FLOAT_EQ(value_, 0.5f);
    endless.Complete();
    EXPECT_EQ(value_, 0.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(endless.IsActive());
}

TEST_F(TweenTest, PausedTweenHoldsUntilPlayed) {
    value_ = 0;
    Tween t = FloatTo(1, 1);
    manager_.Advance(0.25f, 0.25f);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    manager_.Advance(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(value_, 0.25f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
    t.Play();
    EXPECT_TRUE(t.IsPlaying());
    manager_.Advance(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(value_, 0.75f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.75f);
}

TEST_F(TweenTest, RealTimeTweenRunsAtTimeScaleZeroAndGameTimeTweenWaits) {
    float game = 0, real = 0;
    Tween::To([&] { return game; }, [&](float v) { game = v; }, 1, 1, Ease::Linear);
    Tween::To([&] { return real; }, [&](float v) { real = v; }, 1, 1, Ease::Linear).RealTime();
    Time::SetTimeScale(0);
    Frames(2, 0.25f);
    EXPECT_EQ(game, 0.0f);
    EXPECT_FLOAT_EQ(real, 0.5f);
    Time::SetTimeScale(0.5f);  // game time now runs at half speed
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(game, 0.25f);
    EXPECT_EQ(real, 1.0f);
}

TEST_F(TweenTest, OnlyAmbientActiveWhileEveryLiveTweenIsAmbient) {
    TweenManager& manager = TweenManager::Instance();
    EXPECT_FALSE(manager.OnlyAmbientActive()) << "no tween at all";
    float a = 0, b = 0;
    Tween ambient = Tween::To([&] { return a; }, [&](float v) { a = v; }, 1, 1, Ease::Linear).SetAmbient();
    EXPECT_TRUE(manager.OnlyAmbientActive());
    Tween::To([&] { return b; }, [&](float v) { b = v; }, 1, 0.5f, Ease::Linear);
    EXPECT_FALSE(manager.OnlyAmbientActive()) << "a plain tween runs beside it";
    Frames(3, 0.25f);  // the plain one has completed
    EXPECT_TRUE(manager.OnlyAmbientActive());
    // A sequence decides for its children: an ambient child does not make the sequence ambient.
    Sequence sequence = Sequence::Create();
    sequence.Append(Tween::To([&] { return b; }, [&](float v) { b = v; }, 0, 1, Ease::Linear).SetAmbient());
    EXPECT_FALSE(manager.OnlyAmbientActive());
    sequence.Kill();
    ambient.Kill();
    EXPECT_FALSE(manager.OnlyAmbientActive());
}

TEST_F(TweenTest, DestroyedTargetStopsTheTweenWithoutTouchingIt) {
    struct Probe : Component {};
    Node* root = world_.CreateRoot("Root");
    Node* moved = root->AddChild("Moved");
    Node* scaled = world_.CreateRoot("Scaled");
    Probe* probe = scaled->AddComponent<Probe>();
    int calls = 0;
    Tween move = Tweens::Move(moved, {4, 0, 0}, 1).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
    Tween scale = Tweens::Scale(scaled, 2.0f, 1).OnUpdate([&] { ++calls; });
    // A tween linked to a component whose setter writes into it.
    Tween onProbe = Tween::To([&] { return value_; }, [probe](float v) { probe->SetEnabled(v < 100); }, 1, 1)
                        .SetTarget(probe)
                        .OnUpdate([&] { ++calls; });
    world_.Frame(0.25f);
    EXPECT_EQ(calls, 3);

    // The parent is destroyed during Update: the child's tween stops in this frame's tween phase,
    // before the nodes are freed at the end of the frame.
    struct Destroyer : Component {
        Node* victim = nullptr;
        void Update() override {
            if (victim) Destroy(victim), victim = nullptr;
        }
    };
    Node* driver = world_.CreateRoot("Driver");
    driver->AddComponent<Destroyer>()->victim = root;
    Destroy(scaled);
    world_.Frame(0.25f);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(scale.IsActive());
    EXPECT_FALSE(onProbe.IsActive());
    Frames(6, 0.25f);  // the nodes are freed now: touching them would be a use after free
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(manager_.ActiveCount(), 0u);
}

TEST_F(TweenTest, KillFromInsideCallbacks) {
    // Killed from its own OnUpdate: no OnComplete, even on the frame that reaches the end.
    int completions = 0;
    Tween self;
    self = FloatTo(1, 1).OnUpdate([&] { self.Kill(); }).OnComplete([&] { ++completions; });
    manager_.Advance(2, 2);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(self.IsActive());

    // One tween's OnComplete kills another and starts a third, which begins at the next advance.
    float other = 0, chained = 0;
    Tween victim = Tween::To([&] { return other; }, [&](float v) { other = v; }, 1, 4, Ease::Linear);
    Tween third;
    FloatTo(1, 0.5f).OnComplete([&] {
        victim.Kill();
        third = Tween::To([&] { return chained; }, [&](float v) { chained = v; }, 1, 1, Ease::Linear);
    });
    manager_.Advance(0.5f, 0.5f);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_TRUE(third.IsActive());
    EXPECT_EQ(chained, 0.0f);
    manager_.Advance(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(chained, 0.5f);
    EXPECT_FLOAT_EQ(other, 0.125f);  // stopped where the kill found it

    // KillAll from a callback while the manager walks its list.
    int updates = 0;
    FloatTo(1, 1).OnUpdate([&] { manager_.KillAll(); });
    FloatTo(1, 1).OnUpdate([&] { ++updates; });
    manager_.Advance(0.25f, 0.25f);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(manager_.ActiveCount(), 0u);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
    Node* a = world_.CreateRoot("A");
    Node* b = world_.CreateRoot("B");
    Tweens::MoveX(a, 2, 1);
    Tweens::Rotate(a, 90, 1);
    Tween other = Tweens::MoveX(b, 2, 1);
    manager_.Advance(0.5f, 0.5f);
    EXPECT_EQ(manager_.Kill(a, true), 2);
    EXPECT_EQ(a->localPosition().x, 2.0f);
    EXPECT_EQ(a->localRotation(), 90.0f);
    EXPECT_TRUE(other.IsActive());
    EXPECT_EQ(manager_.Kill(a), 0);
    EXPECT_EQ(manager_.Kill(nullptr), 0);
}

TEST_F(TweenTest, NodeShortcutsAndFade) {
    Node* n = world_.CreateRoot("N");
    n->SetLocalPosition({1, 1, 1});
    Tweens::Move(n, {3, 5, 1}, 1, Ease::Linear);
    Tweens::Rotate(n, -90, 1, Ease::Linear);
    Tweens::Scale(n, Vec3{3, 1, 1}, 1, Ease::Linear);
    manager_.Advance(0.5f, 0.5f);
    EXPECT_EQ(n->localPosition(), (Vec3{2, 3, 1}));
    EXPECT_EQ(n->localRotation(), -45.0f);
    EXPECT_EQ(n->localScale(), (Vec3{2, 1, 1}));
    manager_.Clear();

    // MoveX and MoveY run together without overwriting each other's axis.
    Tweens::MoveX(n, 0, 1, Ease::Linear);
    Tweens::MoveY(n, 0, 1, Ease::Linear);
    Tweens::Scale(n, 1.0f, 1, Ease::Linear);
    manager_.Advance(1, 1);
    EXPECT_EQ(n->localPosition(), (Vec3{0, 0, 1}));
    EXPECT_EQ(n->localScale(), Vec3::One());

    // Fade keeps an overshooting ease inside [0, 1] and clamps its target.
    float alpha = 0.5f, highest = 0;
    Tweens::Fade(
        n, [&] { return alpha; }, [&](float a) { alpha = a, highest = std::max(highest, a); }, 4, 1,
        Ease::OutBack);
    Frames(4, 0.25f);
    EXPECT_EQ(alpha, 1.0f);
    EXPECT_EQ(highest, 1.0f);
}

TEST_F(TweenTest, BadInputGivesAnEmptyHandleAndDeadHandlesAreHarmless) {
    Tween noSetter = Tween::To([] { return 0.0f; }, std::function<void(float)>{}, 1.0f, 1);
    Tween noNode = Tweens::Move(nullptr, {1, 1, 1}, 1);
    EXPECT_FALSE(noSetter.IsActive());
    EXPECT_FALSE(noNode.IsActive());
    EXPECT_EQ(logged_.size(), 2u);
    EXPECT_EQ(manager_.ActiveCount(), 0u);

    // A handle to a finished tween must not reach the tween that reuses its storage.
    Tween old = FloatTo(1, 0.25f);
    manager_.Advance(0.5f, 0.5f);
    float reused = 0;
    Tween fresh = Tween::To([&] { return reused; }, [&](float v) { reused = v; }, 1, 1, Ease::Linear);
    old.Kill(true);
    old.Pause();
    old.SetEase(Ease::InCubic).OnComplete([] { FAIL() << "callback set through a dead handle"; });
    EXPECT_FALSE(old.IsActive());
    EXPECT_EQ(old.Elapsed(), 0.0f);
    manager_.Advance(0.5f, 0.5f);
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_FLOAT_EQ(reused, 0.5f);
}

}  // namespace
}  // namespace qv

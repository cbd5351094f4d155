// Sequences: timeline layout, ordering of tweens and callbacks, loops, clocks, kills and refusals.
#include "engine/tween/Sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "tests/support/TweenFixture.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace qv {
namespace {

class SequenceTest : public test::TweenFixture {
protected:
    // A linear tween of `v` that logs `name` when it completes.
    Tween Lin(float& v, float to, float duration, std::string name = {}) {
        return Tween::To([&v] { return v; }, [&v](float x) { v = x; }, to, duration, Ease::Linear)
            .OnComplete([this, name] {
                if (!name.empty()) events_.push_back(name);
            });
    }
    std::function<void()> Note(std::string name) {
        return [this, name] { events_.push_back(name); };
    }
    void Step(float dt) { manager_.Advance(dt, dt); }

    float a_ = 0, b_ = 0;
    std::vector<std::string> events_;
};

TEST_F(SequenceTest, AppendJoinIntervalsAndCallbacksPlayInTimelineOrder) {
    // begin@0 | a: 0->1 over [0,1] | b: 0->2 over [0,0.5] | idle [1,1.5] | mid@1.5 | a: 1->3 over [1.5,2.5]
    // | b: 2->0 over [1.5,2]
    auto build = [&] {
        a_ = b_ = 0;
        events_.clear();
        return Sequence::Create()
            .AppendCallback(Note("begin"))
            .Append(Lin(a_, 1, 1, "a1"))
            .Join(Lin(b_, 2, 0.5f, "b"))
            .AppendInterval(0.5f)
            .AppendCallback(Note("mid"))
            .Append(Lin(a_, 3, 1, "a2"))
            .Join(Lin(b_, 0, 0.5f))
            .OnComplete(Note("done"));
    };
    Sequence s = build();
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(a_, 0.25f);
    EXPECT_FLOAT_EQ(b_, 1);
    Step(1);  // t = 1.25: in the interval
    EXPECT_EQ(a_, 1.0f);
    EXPECT_EQ(b_, 2.0f);
    EXPECT_EQ(events_, (std::vector<std::string>{"begin", "a1", "b"}));
    Step(0.5f);  // t = 1.75: the second tween of `a` started from where the first one ended
    EXPECT_FLOAT_EQ(a_, 1.5f);
    EXPECT_FLOAT_EQ(b_, 1);
    Step(1);
    EXPECT_EQ(a_, 3.0f);
    EXPECT_EQ(events_, (std::vector<std::string>{"begin", "a1", "b", "mid", "a2", "done"}));
    EXPECT_FALSE(s.IsActive());

    // One frame over the whole timeline runs everything in start order, then insertion order.
    s = build();
    Step(10);
    EXPECT_EQ(a_, 3.0f);
    EXPECT_EQ(events_, (std::vector<std::string>{"begin", "a1", "b", "mid", "a2", "done"}));
}

TEST_F(SequenceTest, InsertPrependIntervalAndEaseOfTheWholeTimeline) {
    float c = 0;
    Sequence s = Sequence::Create()
                     .Append(Lin(a_, 1, 1))
                     .Insert(0.5f, Lin(b_, 1, 1))
                     .Join(Lin(c, 1, 0.5f))  // with the inserted tween
                     .InsertCallback(0.25f, Note("quarter"))
                     .PrependInterval(1);
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    Step(1.25f);
    EXPECT_EQ(events_, (std::vector<std::string>{"quarter"}));
    EXPECT_FLOAT_EQ(a_, 0.25f);
    EXPECT_EQ(b_, 0.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a_, 0.75f);
    EXPECT_FLOAT_EQ(b_, 0.25f);
    EXPECT_FLOAT_EQ(c, 0.5f);

    manager_.Clear();
    a_ = 0;
    Sequence::Create().Append(Lin(a_, 1, 1)).SetEase(Ease::InQuad);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a_, 0.25f);
}

TEST_F(SequenceTest, TheSequenceClockDrivesItsChildren) {
    Time::SetTimeScale(0);
    // Real-time sequence: its game-time children run at time scale 0.
    Sequence::Create().Append(Lin(a_, 1, 1)).Append(Lin(b_, 1, 1).SetRealTime(false)).RealTime();
    // Game-time sequence: a real-time child waits with it.
    float c = 0;
    Sequence::Create().Append(Lin(c, 1, 1).RealTime());
    Frames(3, 0.5f);
    EXPECT_EQ(a_, 1.0f);
    EXPECT_FLOAT_EQ(b_, 0.5f);
    EXPECT_EQ(c, 0.0f);
}

TEST_F(SequenceTest, RestartLoopsRewindChildrenAndRepeatCallbacks) {
    int completions = 0;
    Sequence s =
        Sequence::Create().Append(Lin(a_, 1, 1, "a")).AppendCallback(Note("end")).SetLoops(2).OnComplete([&] {
            ++completions;
        });
    Step(0.5f);
    EXPECT_FLOAT_EQ(a_, 0.5f);
    Step(0.75f);  // into the second cycle
    EXPECT_FLOAT_EQ(a_, 0.25f);
    EXPECT_EQ(events_, (std::vector<std::string>{"a", "end"}));
    Step(1);
    EXPECT_EQ(a_, 1.0f);
    EXPECT_EQ(events_, (std::vector<std::string>{"a", "end", "a", "end"}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackwards) {
    int completions = 0;
    Sequence::Create()
        .AppendCallback(Note("start"))
        .Append(Lin(a_, 1, 1, "a"))
        .Append(Lin(b_, 1, 1, "b"))
        .SetLoops(3, LoopType::Yoyo)
        .OnComplete([&] { ++completions; });
    const struct {
        float dt, a, b;
    } steps[] = {{1.5f, 1, 0.5f}, {1, 1, 0.5f}, {1, 0.5f, 0}, {1, 0.5f, 0}, {2, 1, 1}};
    for (const auto& s : steps) {
        Step(s.dt);
        EXPECT_FLOAT_EQ(a_, s.a);
        EXPECT_FLOAT_EQ(b_, s.b);
    }
    // Callbacks and completions run on the forward passes only, once per pass.
    EXPECT_EQ(events_, (std::vector<std::string>{"start", "a", "b", "start", "a", "b"}));
    EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTest, NestedSequencePlaysInsideItsSlot) {
    Sequence inner = Sequence::Create().Append(Lin(a_, 1, 1)).AppendCallback(Note("inner"));
    Sequence outer = Sequence::Create().AppendInterval(0.5f).Append(inner).Append(Lin(b_, 1, 1));
    EXPECT_FLOAT_EQ(outer.Duration(), 2.5f);
    Step(1);
    EXPECT_FLOAT_EQ(a_, 0.5f);
    outer.Pause();
    EXPECT_FALSE(inner.IsPlaying());
    Step(1);
    EXPECT_FLOAT_EQ(a_, 0.5f);
    outer.Play();
    Step(1);
    EXPECT_EQ(a_, 1.0f);
    EXPECT_FLOAT_EQ(b_, 0.5f);
    EXPECT_EQ(events_, (std::vector<std::string>{"inner"}));
}

TEST_F(SequenceTest, KillWithAndWithoutCompleting) {
    int completions = 0;
    Tween first = Lin(a_, 1, 1);
    Sequence s = Sequence::Create().Append(first).AppendCallback(Note("cb")).Append(Lin(b_, 1, 1, "b"));
    s.OnComplete([&] { ++completions; });
    Step(0.5f);
    s.Kill(true);
    EXPECT_EQ(a_, 1.0f);
    EXPECT_EQ(b_, 1.0f);
    EXPECT_EQ(events_, (std::vector<std::string>{"cb", "b"}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(first.IsActive());

    a_ = b_ = 0;
    Sequence plain =
        Sequence::Create().Append(Lin(a_, 1, 1)).Append(Lin(b_, 1, 1)).OnComplete([&] { ++completions; });
    Step(0.5f);
    plain.Kill();
    Step(5);
    EXPECT_FLOAT_EQ(a_, 0.5f);
    EXPECT_EQ(b_, 0.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(manager_.ActiveCount(), 0u);
}

TEST_F(SequenceTest, KillFromInsideTheSequence) {
    Sequence s;
    s = Sequence::Create()
            .Append(Lin(a_, 1, 1))
            .AppendCallback([&] { s.Kill(); })
            .Append(Lin(b_, 1, 1))
            .OnComplete(Note("done"));
    Step(3);  // one frame over everything: the kill in the callback stops the rest at once
    EXPECT_EQ(a_, 1.0f);
    EXPECT_EQ(b_, 0.0f);
    EXPECT_TRUE(events_.empty());

    // A child's OnUpdate killing only itself drops it; its siblings and the sequence carry on.
    a_ = b_ = 0;
    Tween self;
    self = Lin(a_, 1, 1, "self").OnUpdate([&] { self.Kill(); });
    Sequence::Create().Append(self).Join(Lin(b_, 1, 1, "b")).OnComplete(Note("done"));
    Step(0.5f);
    Step(1);
    EXPECT_FLOAT_EQ(a_, 0.5f);
    EXPECT_EQ(b_, 1.0f);
    EXPECT_EQ(events_, (std::vector<std::string>{"b", "done"}));
}

TEST_F(SequenceTest, DestroyedChildTargetDropsOutAndTheRestPlays) {
    Node* node = world_.CreateRoot("Card");
    Sequence s = Sequence::Create()
                     .Append(Tweens::MoveX(node, 4, 1, Ease::Linear).OnComplete(Note("moved")))
                     .Join(Lin(a_, 1, 1, "a"))
                     .OnComplete(Note("done"));
    world_.Frame(0.25f);
    EXPECT_FLOAT_EQ(node->localPosition().x, 1);
    Destroy(node);
    Frames(4, 0.25f);  // the node is freed after the first of these frames
    EXPECT_EQ(a_, 1.0f);
    EXPECT_EQ(events_, (std::vector<std::string>{"a", "done"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, RefusedAdditionsAreReportedAndChangeNothing) {
    Sequence owner = Sequence::Create().Append(Lin(a_, 1, 1));
    Tween nested = Lin(b_, 1, 1);
    owner.Append(nested);
    Sequence other = Sequence::Create();
    other.Append(nested);   // already in a sequence
    other.Append(other);    // itself
    other.Append(Tween{});  // nothing
    Sequence inner = Sequence::Create();
    Sequence::Create().Append(inner);
    inner.AppendInterval(1);  // nested: its timeline is fixed
    EXPECT_EQ(logged_.size(), 4u);
    EXPECT_FLOAT_EQ(other.Duration(), 0);
    EXPECT_FLOAT_EQ(inner.Duration(), 0);

    logged_.clear();
    float c = 0;
    Tween started = Lin(c, 1, 1);
    Step(0.25f);
    float e = 0;
    owner.Append(Lin(e, 1, 1));  // the owner has started
    Sequence late = Sequence::Create();
    late.Append(started);  // the tween has started
    EXPECT_EQ(logged_.size(), 2u);
    EXPECT_FLOAT_EQ(owner.Duration(), 2);
    Step(0.25f);
    EXPECT_FLOAT_EQ(c, 0.5f);  // both refused tweens still run on their own
    EXPECT_FLOAT_EQ(e, 0.25f);

    // An endless child plays a single cycle (with a warning).
    logged_.clear();
    float d = 0;
    Sequence::Create().Append(Lin(d, 1, 1).SetLoops(-1)).OnComplete(Note("endless done"));
    Step(1.5f);
    EXPECT_EQ(logged_.size(), 1u);
    EXPECT_EQ(d, 1.0f);
    EXPECT_EQ(events_.back(), "endless done");
}

}  // namespace
}  // namespace qv

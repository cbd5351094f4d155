// Routines: waits on game time and real time, children, and ending with the owner.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace qv {
namespace {

// Runs coroutines owned by a component and steps the world at 60 frames a second to see when each
// wait ends. StartRoutine runs the body to its first wait at once; after that Frames() drives it.
// Results leave the routines through references to locals of the test, which must outlive the
// frames that are run.
class Host : public Component {};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { host_ = world_.CreateRoot("Host")->AddComponent<Host>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world_.Frame(1.0f / 60);
    }
    World world_;
    Host* host_ = nullptr;
};

TEST_F(RoutineTest, GameTimeWaitStopsAtTimeScaleZeroRealTimeDoesNot) {
    bool gameDone = false, realDone = false;
    // State comes in as parameters and not captures: parameters are kept in the coroutine frame,
    // while captures would die with the temporary lambda at the end of this statement.
    host_->StartRoutine([](bool& done) -> Routine {
        co_await Seconds(0.5f);
        done = true;
    }(gameDone));
    host_->StartRoutine([](bool& done) -> Routine {
        co_await RealSeconds(0.5f);
        done = true;
    }(realDone));
    Time::SetTimeScale(0);
    // 40 frames are about 0.67 s of real time, past the 0.5 s wait, but no game time at scale
    // zero.
    Frames(40);
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(gameDone);
    Time::SetTimeScale(1);
    // 29 frames give about 0.483 s of game time, just short of 0.5; two more make about 0.517.
    Frames(29);
    EXPECT_FALSE(gameDone);
    Frames(2);
    EXPECT_TRUE(gameDone);
}

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenOncePerFrame) {
    std::vector<uint64_t> frames;
    host_->StartRoutine([](std::vector<uint64_t>& out) -> Routine {
        out.push_back(Time::frameCount());
        co_await NextFrame();
        out.push_back(Time::frameCount());
        co_await NextFrame();
        out.push_back(Time::frameCount());
    }(frames));
    // The first entry was written inside StartRoutine, before any frame ran.
    ASSERT_EQ(frames.size(), 1u);
    Frames(5);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1] + 1, frames[2]);
}

TEST_F(RoutineTest, UntilChildAndEndOfFrame) {
    bool flag = false;
    std::vector<int> order;
    auto child = [](std::vector<int>& o) -> Routine {
        o.push_back(1);
        co_await NextFrame();
        o.push_back(2);
    };
    host_->StartRoutine([](bool& f, std::vector<int>& o, auto makeChild) -> Routine {
        co_await makeChild(o);
        o.push_back(3);
        // The predicate needs a name, since Until refuses temporaries.
        auto flagSet = [&f] { return f; };
        co_await Until(flagSet);
        o.push_back(4);
        co_await EndOfFrame();
        o.push_back(5);
    }(flag, order, child));
    Frames(3);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    flag = true;
    Frames(1);
    // One frame delivers both: the condition holds, and the end-of-frame wait that follows ends in
    // that same frame.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
}

// A predicate written inside the co_await would be destroyed twice by GCC 12: it must not compile.
template <typename P>
concept AcceptedByUntil = requires(P&& p) { Until(std::forward<P>(p)); };
struct Flag {
    bool operator()() const { return true; }
};
static_assert(AcceptedByUntil<Flag&>);
static_assert(!AcceptedByUntil<Flag>, "temporary predicates are refused");

TEST_F(RoutineTest, UntilKeepsOwnershipCountsExact) {
    auto shared = std::make_shared<int>(0);
    host_->StartRoutine([](std::shared_ptr<int> value) -> Routine {
        auto ready = [value] { return *value == 1; };
        co_await Until(ready);
        co_await NextFrame();
    }(shared));
    Frames(2);
    EXPECT_EQ(shared.use_count(), 3) << "ours, the routine's parameter and the predicate's capture";
    *shared = 1;
    Frames(3);
    EXPECT_EQ(shared.use_count(), 1) << "the routine ended and released exactly what it held";
}

TEST_F(RoutineTest, EndsWhenOwnerIsDestroyedOrDeactivated) {
    int ticks = 0;
    auto ticker = [](int& t) -> Routine {
        for (;;) {
            ++t;
            co_await NextFrame();
        }
    };
    host_->StartRoutine(ticker(ticks));
    Frames(3);
    // One tick at the start and one for each of 3 frames.
    EXPECT_EQ(ticks, 4);
    host_->node()->SetActive(false);
    Frames(3);
    EXPECT_EQ(ticks, 4);
    host_->node()->SetActive(true);
    // Reactivating does not revive the old routine, so a new one is started. It ticks at once (5)
    // and once more in the frame that destroys its owner (6).
    host_->StartRoutine(ticker(ticks));
    Destroy(host_->node());
    Frames(3);
    EXPECT_EQ(ticks, 6) << "the owner goes at the end of the frame, its routine with it";
    EXPECT_EQ(world_.routines().RunningCount(), 0u);
}

}  // namespace
}  // namespace qv

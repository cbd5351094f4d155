// The Blitz clock's rules: the countdown and reserve over game time as a table, the rounding of
// halves to even, the count-up delay, and the reserve refilled by an extra time.
#include <gtest/gtest.h>

#include <vector>

#include "game/blitz/BlitzClock.h"

namespace qv::test {
namespace {

// Runs the clock in frames of 1/64 s (exact in binary, so that halves land where the table says)
// from the last time reached up to `t`, collecting every sound.
struct ClockRun {
    BlitzClock clock;
    double at = 0;
    std::vector<std::string> sounds;
    std::vector<BlitzClock::Change> changes;
    BlitzClock::Step last;

    explicit ClockRun(BlitzMode mode, float reserve) { clock.Start(mode, reserve, 0); }
    void To(double t) {
        while (at < t - 1e-9) {
            at = std::min(at + 1.0 / 64, t);
            last = clock.Update(at);
            if (!last.sound.empty()) sounds.push_back(last.sound);
            if (last.change != BlitzClock::Change::None) changes.push_back(last.change);
        }
    }
};

TEST(BlitzClockRules, CountdownThenReserveByElapsedGameTime) {
    struct Case {
        BlitzMode mode;
        double elapsed;
        float label;
        bool isTimeToLevel;
        const char* soundThisFrame;  // the sound of the frame that reaches `elapsed`
    };
    const std::vector<Case> cases = {
        {BlitzMode::Easy, 0.25, 30, true, ""},
        {BlitzMode::Easy, 0.5, 30, true, ""},  // 29.5 rounds to the even 30
        {BlitzMode::Easy, 1.5, 28, true, ""},  // 28.5 rounds to the even 28
        {BlitzMode::Easy, 12.0, 18, true, ""},
        {BlitzMode::Easy, 19.25, 11, true, ""},
        {BlitzMode::Easy, 19.5, 10, true, "timer"},  // 10.5 rounds to 10: the first tick
        {BlitzMode::Easy, 20.5, 10, true, ""},       // 9.5 rounds to 10 as well: no second tick
        {BlitzMode::Easy, 20.75, 9, true, ""},
        {BlitzMode::Easy, 29.25, 1, true, ""},
        {BlitzMode::Easy, 29.5, 180, false, "timer_finish"},  // half a second early, to the reserve
        {BlitzMode::Easy, 100.25, 109, false, ""},
        {BlitzMode::Easy, 199.0, 10, false, "timer"},  // the reserve ticks only from ten seconds on
        {BlitzMode::Easy, 209.0, 0, false, "timer_finish"},
        {BlitzMode::Hard, 0.25, 20, true, ""},
        {BlitzMode::Hard, 9.5, 10, true, "timer"},
        {BlitzMode::Hard, 19.5, 120, false, "timer_finish"},
        {BlitzMode::Hard, 129.0, 10, false, "timer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.mode == BlitzMode::Hard ? "hard" : "easy") << " at " << c.elapsed);
        ClockRun run(c.mode, BlitzClock::TimeReserveFor(c.mode));
        run.To(c.elapsed);
        EXPECT_EQ(run.clock.shownTime(), c.label);
        EXPECT_EQ(run.clock.isTimeToLevel, c.isTimeToLevel);
        EXPECT_EQ(run.last.sound, c.soundThisFrame);
    }
}

TEST(BlitzClockRules, EachPhaseTicksTenTimesThenFinishesAndTheSpentReserveStops) {
    ClockRun run(BlitzMode::Easy, 30);
    run.To(100);
    std::vector<std::string> phase(10, "timer");
    phase.push_back("timer_finish");
    std::vector<std::string> both = phase;
    both.insert(both.end(), phase.begin(), phase.end());
    EXPECT_EQ(run.sounds, both);
    EXPECT_EQ(run.changes,
              (std::vector{BlitzClock::Change::SwitchedToReserve, BlitzClock::Change::ReserveSpent}));
    EXPECT_TRUE(run.clock.isStopped);
    EXPECT_EQ(run.clock.timeReserve, 0);
    EXPECT_EQ(run.clock.reserveFill(), 0);
}

TEST(BlitzClockRules, AnExtraTimeRestartsTheReserveAtSixtySeconds) {
    ClockRun run(BlitzMode::Easy, 5);
    run.To(40);
    ASSERT_TRUE(run.clock.isStopped);
    run.clock.UseTime(60, 40);
    run.sounds.clear();
    run.To(45);
    EXPECT_FALSE(run.clock.isStopped);
    EXPECT_FALSE(run.clock.isTimeToLevel);
    EXPECT_EQ(run.clock.shownTime(), 55);
    EXPECT_TRUE(run.sounds.empty()) << "no tick above ten seconds";
    EXPECT_FLOAT_EQ(run.clock.reserveFill(), 55.0f / 180);
    run.To(99.5);
    EXPECT_EQ(run.sounds.size(), 11u);
    EXPECT_TRUE(run.clock.isStopped);
}

TEST(BlitzClockRules, RoundingAndCountUpDelay) {
    const std::vector<std::pair<double, float>> rounding = {{0.5, 0},  {1.5, 2},  {2.5, 2}, {3.5, 4},
                                                            {2.49, 2}, {2.51, 3}, {7.0, 7}, {-0.5, 0}};
    for (auto [value, rounded] : rounding) EXPECT_EQ(BlitzClock::RoundHalfToEven(value), rounded) << value;

    EXPECT_FLOAT_EQ(BlitzClock::CountUpDelay(180, 12), 0.25f);  // easy: 3 s over 12 points
    EXPECT_FLOAT_EQ(BlitzClock::CountUpDelay(180, 3), 0.5f);    // at most half a second a point
    EXPECT_FLOAT_EQ(BlitzClock::CountUpDelay(120, 8), 0.25f);   // hard: 2 s over 8 points
}

}  // namespace
}  // namespace qv::test

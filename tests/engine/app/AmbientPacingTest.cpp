// When the window loop waits for the ambient clock's next step instead of the next frame period.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/AmbientPacing.h"
#include "engine/render/AmbientClock.h"

namespace qv {
namespace {

// Feeds `frames` frames of an animation on the ambient steps alone: a change on every other frame.
void FeedAmbientFrames(AmbientPacing& pacing, int frames) {
    for (int i = 0; i < frames; ++i) pacing.Observe(i % 2 == 0, i % 2 == 0, false);
}

TEST(AmbientPacingTest, PacesOnlyOnceChangesHaveFallenOnStepsForHalfASecond) {
    AmbientPacing pacing;
    FeedAmbientFrames(pacing, AmbientPacing::kSettleFrames - 1);
    EXPECT_FALSE(pacing.paced());
    FeedAmbientFrames(pacing, 1);
    EXPECT_TRUE(pacing.paced());
}

TEST(AmbientPacingTest, InputOrAChangeBetweenStepsGivesEveryFrameBack) {
    struct Case {
        const char* what;
        bool changed, onStep, input;
    };
    for (const Case& c : {Case{"input", false, false, true}, Case{"a change between steps", true, false, false}}) {
        AmbientPacing pacing;
        FeedAmbientFrames(pacing, AmbientPacing::kSettleFrames);
        ASSERT_TRUE(pacing.paced()) << c.what;
        pacing.Observe(c.changed, c.onStep, c.input);
        EXPECT_FALSE(pacing.paced()) << c.what;
        FeedAmbientFrames(pacing, AmbientPacing::kSettleFrames - 1);
        EXPECT_FALSE(pacing.paced()) << c.what << ": the settling starts again";
    }
}

TEST(AmbientPacingTest, AStillScreenIsLeftToTheRestRules) {
    AmbientPacing pacing;
    for (int i = 0; i < 3 * AmbientPacing::kSettleFrames; ++i) pacing.Observe(false, i % 2 == 0, false);
    EXPECT_FALSE(pacing.paced());
}

TEST(AmbientPacingTest, RunsAFrameBetweenStepsNowAndThenToNoticeOtherAnimations) {
    AmbientPacing pacing;
    FeedAmbientFrames(pacing, AmbientPacing::kSettleFrames);
    int probes = 0;
    for (int step = 0; step < 3 * AmbientPacing::kStepsBetweenProbes; ++step) {
        ASSERT_TRUE(pacing.paced() || step > 0);
        const bool probe = !pacing.paced();
        probes += probe ? 1 : 0;
        // Paced frames land on steps and change; a probe lands between steps and finds nothing new.
        pacing.Observe(!probe, !probe, false);
    }
    EXPECT_EQ(probes, 2);
    // A probe that finds a change between steps ends the pacing.
    while (pacing.paced()) pacing.Observe(true, true, false);
    pacing.Observe(true, false, false);
    EXPECT_FALSE(pacing.paced());
    pacing.Observe(true, true, false);
    EXPECT_FALSE(pacing.paced());
}

TEST(AmbientPacingTest, WaitsUntilJustPastTheNextStep) {
    const double period = 1 / AmbientClock::kRate;
    for (const double now : {0.0, 0.25 * period, 10 * period - 1e-4, 1000.5 * period}) {
        const double wait = AmbientPacing::SecondsToNextStep(now);
        EXPECT_GT(wait, 0) << now;
        EXPECT_LE(wait, period + 0.001) << now;
        // The frame at now + wait is past a step that the frame at now was not.
        EXPECT_EQ(std::floor((now + wait) * AmbientClock::kRate), std::floor(now * AmbientClock::kRate) + 1) << now;
    }
}

}  // namespace
}  // namespace qv

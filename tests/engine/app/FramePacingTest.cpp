// The window loop's rest rules: still frames bring it to rest, a change ends the rest, and the
// frames of an ambient animation keep it resting at the ambient clock's rate.
#include "engine/app/FramePacing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

using Frame = FramePacing::Frame;

// Plays `count` frames of one kind and returns the periods asked for after each.
std::vector<int> Play(FramePacing& pacing, Frame frame, int count) {
    std::vector<int> periods;
    for (int i = 0; i < count; ++i) {
        pacing.Record(frame);
        periods.push_back(pacing.Periods());
    }
    return periods;
}

TEST(FramePacingTest, StillFramesRestThenRestDeeperAndAChangeWakesTheLoop) {
    FramePacing pacing;
    EXPECT_EQ(Play(pacing, Frame::Changed, 3), (std::vector<int>{1, 1, 1}));
    EXPECT_FALSE(pacing.resting());
    int cameToRest = 0;
    std::vector<int> periods;
    for (int i = 1; i <= FramePacing::kDeepRestAfterStillFrames + 10; ++i) {
        pacing.Record(Frame::Unchanged);
        cameToRest += pacing.justCameToRest() ? 1 : 0;
        periods.push_back(pacing.Periods());
        EXPECT_EQ(pacing.resting(), i >= FramePacing::kRestAfterStillFrames) << "frame " << i;
    }
    EXPECT_EQ(cameToRest, 1);
    EXPECT_EQ(periods[FramePacing::kRestAfterStillFrames - 2], 1);
    EXPECT_EQ(periods[FramePacing::kRestAfterStillFrames - 1], 2);
    EXPECT_EQ(periods[FramePacing::kDeepRestAfterStillFrames - 2], 2);
    EXPECT_EQ(periods.back(), 4);
    pacing.Record(Frame::Changed);
    EXPECT_FALSE(pacing.resting());
    EXPECT_EQ(pacing.Periods(), 1);
}

TEST(FramePacingTest, AmbientFramesKeepTheRestAtTheAmbientRate) {
    struct Case {
        std::string name;
        int stillBefore;      // unchanged frames before the ambient animation
        int periodsDuring;    // what its frames ask for
        bool restingAfter;    // once it is over
        int periodsAfter;
    };
    const Case cases[] = {
        // Deep at rest: the flash plays at the clock's rate, then deep rest again at once.
        {"deep rest", FramePacing::kDeepRestAfterStillFrames, 2, true, 4},
        {"rest", FramePacing::kRestAfterStillFrames, 2, true, 2},
        // Before the rest the loop runs every period; the ambient frames count towards the rest.
        {"moving", 0, 1, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FramePacing pacing;
        pacing.Record(Frame::Changed);
        Play(pacing, Frame::Unchanged, c.stillBefore);
        // 15 steps of a half-second flash, one frame a step; then one frame between two steps.
        for (int step = 0; step < 15; ++step) {
            pacing.Record(Frame::AmbientChanged);
            EXPECT_EQ(pacing.Periods(), c.periodsDuring) << "step " << step;
        }
        pacing.Record(Frame::Unchanged);
        EXPECT_EQ(pacing.Periods(), c.periodsDuring) << "a frame between two steps keeps the pace";
        Play(pacing, Frame::Unchanged, 20);
        EXPECT_EQ(pacing.resting(), c.restingAfter);
        EXPECT_EQ(pacing.Periods(), c.periodsAfter);
    }
}

}  // namespace
}  // namespace qv

// Tutorial of levels "1" and "2": message steps, the hand pointer and its delay, and when it is off.
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/HandPointer.h"
#include "tests/support/LevelTestSupport.h"
#include "game/level/Tutorial.h"

namespace qv::test {
namespace {

// Plays levels with scripted picks and simulated time, then reads the message, the hand and the
// delay from the live scene. The helpers look the tutorial and the hand up anew on each call, so
// nothing is kept across a newly opened level. They dereference what they find without a check, so
// a level must be open before they are used. The hand is compared with the slot of the picture it
// should point at.
class TutorialFixture : public LevelFixture {
protected:
    Tutorial* tutorial() {
        // Passing true also finds a tutorial on an inactive node; the test of the off cases needs
        // this, as it reads the state of a node that is switched off.
        for (auto& root : world_.sceneRoots())
            if (auto* t = root->GetComponentInChildren<Tutorial>(true)) return t;
        return nullptr;
    }
    std::string message() { return tutorial()->tutorialMessage->message->text(); }
    HandPointer* hand() { return Level::instance()->handPointer.Get(); }
    Vec3 SlotOf(int index) {
        // The slot comes from the picture's present positionIndex, not from its order in the
        // chain, so the answer stays right after a reshuffle.
        return Level::instance()->imagePositions[static_cast<size_t>(Picture(index)->positionIndex)];
    }
};

TEST_F(TutorialFixture, LevelOneWalksThroughItsSteps) {
    OpenLevel("1", GameMode::Normal, false);
    Seconds(1.5f);
    EXPECT_TRUE(tutorial()->tutorialMessage->shown);
    EXPECT_EQ(message(), "Tap the pictures in order: Small to big");
    ASSERT_TRUE(hand()->visible());
    EXPECT_EQ(hand()->node()->localPosition(), SlotOf(0));

    Pick(0);
    Seconds(0.7f);  // the panel slides away and back with the next step
    EXPECT_EQ(message(), "Now the next one");
    EXPECT_TRUE(hand()->visible());
    EXPECT_EQ(hand()->node()->localPosition(), SlotOf(1));

    Pick(1);
    Seconds(0.7f);
    EXPECT_EQ(message(), "Go on to the end");
    EXPECT_FALSE(hand()->visible()) << "from the third pick on the hand waits";
    Pick(2);
    // The two waits bracket the 5 s delay: 4.5 s falls short of it, and 0.6 s more makes 5.1 s.
    Seconds(4.5f);
    EXPECT_FALSE(hand()->visible());
    Seconds(0.6f);
    ASSERT_TRUE(hand()->visible()) << "5 s without a pick";
    EXPECT_EQ(hand()->node()->localPosition(), SlotOf(3));

    Pick(3);
    // Stops inside the delay, so that the next pick has a running delay to cancel.
    Seconds(3.0f);
    EXPECT_FALSE(hand()->visible());
    EXPECT_TRUE(tutorial()->delayRunning());
    Pick(4);
    EXPECT_FALSE(tutorial()->delayRunning()) << "a pick cancels the delay";
    Seconds(0.4f);
    EXPECT_FALSE(tutorial()->tutorialMessage->shown) << "the complete chain hides the message";
}

TEST_F(TutorialFixture, WrongFirstPickHidesTheHandUntilThePicturesMoveBack) {
    OpenLevel("1", GameMode::Normal, false);
    Seconds(1.5f);
    Pick(3);
    Seconds(0.7f);
    EXPECT_EQ(message(), "Now the next one");
    EXPECT_FALSE(hand()->visible());
    Pick(1);  // found wrong with the second pick: reset and reshuffle
    EXPECT_FALSE(hand()->visible());
    Seconds(0.7f);
    EXPECT_EQ(message(), "Tap the pictures in order: Small to big");
    ASSERT_TRUE(hand()->visible());
    EXPECT_EQ(hand()->node()->localPosition(), SlotOf(0));
}

TEST_F(TutorialFixture, QuickPicksToTheEndLeaveTheMessageHidden) {
    OpenLevel("1", GameMode::Normal, false);
    Seconds(1.5f);
    for (int k = 4; k >= 0; --k) Pick(k);  // each pick a few frames after the last, backwards
    // Longer than the 0.7 s in which the other tests see the next message, so a panel sliding back
    // late would be caught.
    Seconds(1.0f);
    EXPECT_FALSE(tutorial()->tutorialMessage->shown);
}

TEST_F(TutorialFixture, LevelTwoKeepsOneMessageUntilTheEnd) {
    OpenLevel("2", GameMode::Normal, false);
    Seconds(1.5f);
    EXPECT_TRUE(tutorial()->tutorialMessage->shown);
    EXPECT_EQ(message(), "Find the order yourself");
    // Five picks leave the chain one short, so the message must still stand; the sixth ends it.
    for (int k = 0; k < 5; ++k) Pick(k);
    Seconds(0.4f);
    EXPECT_TRUE(tutorial()->tutorialMessage->shown);
    EXPECT_FALSE(hand()->visible());
    Pick(5);
    Seconds(0.4f);
    EXPECT_FALSE(tutorial()->tutorialMessage->shown);
}

TEST_F(TutorialFixture, OffOutsideModeNormalAndOtherLevels) {
    // Each case breaks one condition alone: level "1" in two other modes, then another level in
    // the normal mode.
    for (auto [id, mode] : {std::pair{"1", GameMode::Theme}, std::pair{"1", GameMode::Blitz}, std::pair{"3", GameMode::Normal}}) {
        OpenLevel(id, mode);
        EXPECT_FALSE(tutorial()->node()->activeInHierarchy()) << id << " in mode " << static_cast<int>(mode);
        EXPECT_FALSE(hand()->visible());
        // Empties the world before the next case, since tutorial() returns the first one it finds.
        world_.Clear();
        Frame();
    }
}

}  // namespace
}  // namespace qv::test

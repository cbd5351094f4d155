// Random indexes that never repeat one of the recent results.
#include "game/ui/Randomizer.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "engine/core/Random.h"

namespace qv {
namespace {

// Draws runs of indexes and compares each with the draws just before it. The memory of recent
// draws is what bars repeats, so it must stay smaller than the number of indexes, or no candidate
// would be left.
TEST(Randomizer, NeverRepeatsAnIndexOfTheLastStoredDraws) {
    Random::Seed(7);
    Randomizer randomizer(40, -1);
    // A size of -1 asks for half the count: 40 / 2 = 20.
    EXPECT_EQ(randomizer.storedCapacity(), 20);
    std::vector<int> drawn;
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        int index = randomizer.GetNextIndex();
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 40);
        // The first draws have fewer than 20 before them, hence the second bound.
        for (size_t back = 1; back <= 20 && back <= drawn.size(); ++back)
            ASSERT_NE(drawn[drawn.size() - back], index) << "draw " << i << " repeats draw " << back << " back";
        drawn.push_back(index);
        seen.insert(index);
        ASSERT_LE(randomizer.lastIndexes().size(), 20u);
    }
    EXPECT_EQ(seen.size(), 40u);  // every index can still come up
}

TEST(Randomizer, WithOneFreeCandidateTheOrderIsForced) {
    Randomizer randomizer(3, 2);
    int a = randomizer.GetNextIndex(), b = randomizer.GetNextIndex(), c = randomizer.GetNextIndex();
    EXPECT_EQ(std::set<int>({a, b, c}).size(), 3u);
    // With 3 indexes and 2 stored, draws of 2, 0, 1 must go on as 2, 0, 1.
    for (int i = 0; i < 9; ++i) {
        int next = randomizer.GetNextIndex();
        EXPECT_EQ(next, a);  // the only index not among the last two
        a = b;
        b = c;
        c = next;
    }
}

TEST(Randomizer, RefusesSettingsThatCanLeaveNoCandidate) {
    EXPECT_THROW(Randomizer(0, -1), std::invalid_argument);
    EXPECT_THROW(Randomizer(3, 3), std::invalid_argument);
    EXPECT_THROW(Randomizer(3, -2), std::invalid_argument);
    EXPECT_NO_THROW(Randomizer(1, -1));  // stores nothing: 1 / 2 = 0
}

}  // namespace
}  // namespace qv

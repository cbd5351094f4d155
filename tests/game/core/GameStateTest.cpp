// The owner of the managers' state: which owner is current, fresh states, destruction order.
#include "game/core/GameState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv::test {
namespace {

// Lives outside the tests so that the destructors below can write to it; a test that reads it has
// to clear it first.
std::vector<std::string> destroyed;

struct Counter {
    int value = 0;
};
struct First {
    ~First() { destroyed.push_back("first"); }
};
struct Second {
    ~Second() { destroyed.push_back("second"); }
};

// Owners nest like a stack: constructing one makes it current, and destroying it hands back the
// one before with its states untouched, here the 5.
TEST(GameStateTest, EachOwnerHasItsOwnStatesAndTheOneBeforeIsCurrentAgainWhenItGoes) {
    GameState outer;
    GameState::Current().Get<Counter>().value = 5;
    {
        GameState inner;
        EXPECT_EQ(&GameState::Current(), &inner);
        EXPECT_EQ(GameState::Current().Get<Counter>().value, 0) << "a new owner starts from fresh states";
        GameState::Current().Get<Counter>().value = 9;
    }
    EXPECT_EQ(&GameState::Current(), &outer);
    EXPECT_EQ(GameState::Current().Get<Counter>().value, 5);
}

TEST(GameStateTest, StatesGoLastCreatedFirstAndResetStartsOneAfresh) {
    destroyed.clear();
    {
        GameState state;
        state.Get<Second>();
        state.Get<First>();
        state.Get<Counter>().value = 3;
        state.Reset<Counter>();
        EXPECT_EQ(state.Get<Counter>().value, 0);
        state.Reset<Second>();
        EXPECT_EQ(destroyed, (std::vector<std::string>{"second"}));
        state.Get<Second>();  // created again, so now after First
    }
    // The first entry comes from the Reset above. The other two come from the end of the scope,
    // where the order is the reverse of creation: Second was made again after First, so it goes
    // before it.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"second", "second", "first"}));
}

}  // namespace
}  // namespace qv::test

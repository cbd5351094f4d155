// A fresh run of the game's managers for one test: their state lives in a game-state owner made
// when the fixture starts and destroyed, with every subscriber and setting of the run, when it ends.
#pragma once

#include "game/core/GameState.h"

namespace qv::test {

class ScopedGame {
public:
    ScopedGame() = default;
    ScopedGame(const ScopedGame&) = delete;
    ScopedGame& operator=(const ScopedGame&) = delete;

    GameState& state() { return state_; }
    // One manager as at a new start of the program (T is its state), the others untouched.
    template <class T>
    void Restart() {
        state_.Reset<T>();
    }

private:
    GameState state_;
};

}  // namespace qv::test

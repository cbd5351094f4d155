// The owner of the managers' state: the current owner, creation order and destruction.
#include "game/core/GameState.h"

#include <algorithm>

namespace qv {
namespace {

GameState* current = nullptr;

}  // namespace

GameState::GameState() : previous_(current) { current = this; }

GameState::~GameState() {
    // A state's destructor may reach another manager's state: each goes while the later ones are gone.
    while (!order_.empty()) Destroy(order_.back());
    if (current == this) current = previous_;
}

GameState& GameState::Current() {
    if (!current) {
        static GameState fallback;
        return fallback;
    }
    return *current;
}

std::size_t GameState::NextIndex() {
    static std::size_t next = 0;
    return next++;
}

void GameState::Create(std::size_t index, std::unique_ptr<Slot> slot) {
    slots_[index] = std::move(slot);
    order_.push_back(index);
}

void GameState::Destroy(std::size_t index) {
    if (index >= slots_.size() || !slots_[index]) return;
    order_.erase(std::remove(order_.begin(), order_.end(), index), order_.end());
    // Moved out first: code run by the destructor may ask for this state again and gets a new one.
    std::unique_ptr<Slot> slot = std::move(slots_[index]);
    slot.reset();
}

}  // namespace qv

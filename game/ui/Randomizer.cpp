// Uniform choice among the indexes not drawn recently.
#include "game/ui/Randomizer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Random.h"

namespace qv {

// Draws uniformly from the indexes that are not in lastIndexes_, a queue of the latest results
// that GetNextIndex extends and trims. The check here keeps that queue shorter than the capacity,
// so a draw always has a candidate.
Randomizer::Randomizer(int capacity, int storedCapacity)
    : capacity_(capacity), storedCapacity_(storedCapacity == -1 ? capacity / 2 : storedCapacity) {
    if (capacity_ < 1 || storedCapacity_ < 0 || storedCapacity_ >= capacity_)
        throw std::invalid_argument("Randomizer needs capacity >= 1 and 0 <= storedCapacity < capacity, got " +
                                    std::to_string(capacity) + " and " + std::to_string(storedCapacity));
}

int Randomizer::GetNextIndex() {
    std::vector<int> candidates;
    candidates.reserve(static_cast<size_t>(capacity_));
    for (int i = 0; i < capacity_; ++i)
        if (std::find(lastIndexes_.begin(), lastIndexes_.end(), i) == lastIndexes_.end()) candidates.push_back(i);
    int index = candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
    lastIndexes_.push_back(index);
    // With capacity 5 and 2 stored, the third draw drops the first, and later draws choose among
    // three. With 0 stored the new index goes at once, so repeats can occur.
    if (static_cast<int>(lastIndexes_.size()) > storedCapacity_) lastIndexes_.erase(lastIndexes_.begin());
    return index;
}

}  // namespace qv

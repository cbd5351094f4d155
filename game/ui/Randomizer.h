// Random indexes that avoid the most recent results (for example the finishing messages).
#pragma once

#include <vector>

namespace qv {

class Randomizer {
public:
    // Indexes are drawn from 0 to capacity − 1; the last `storedCapacity` results are excluded.
    // A storedCapacity of −1 means capacity / 2. Throws std::invalid_argument unless
    // capacity ≥ 1 and 0 ≤ storedCapacity < capacity, so that a candidate always remains.
    Randomizer(int capacity, int storedCapacity);

    int GetNextIndex();

    int capacity() const { return capacity_; }
    int storedCapacity() const { return storedCapacity_; }
    // The recent results, oldest first.
    const std::vector<int>& lastIndexes() const { return lastIndexes_; }

private:
    int capacity_;
    int storedCapacity_;
    std::vector<int> lastIndexes_;
};

}  // namespace qv

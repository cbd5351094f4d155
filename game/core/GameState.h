// The one owner of the game managers' run state. The managers keep their static interfaces; what
// they remember between calls (switches, counters, subscribers, the live component) lives in a
// state struct of theirs held here, created on first use and destroyed with the owner.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace qv {

class GameState {
public:
    // The new owner becomes the current one until it goes; the one before it is current again then.
    GameState();
    // Destroys the states, the last created first.
    ~GameState();
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    // The owner the composition root (or a test) created last. Code that runs without one (tools,
    // fuzz targets) gets a process-wide owner made on first use.
    static GameState& Current();

    // The state of type T, default-constructed on first use.
    template <class T>
    T& Get() {
        const std::size_t index = IndexOf<T>();
        if (index >= slots_.size()) slots_.resize(index + 1);
        if (!slots_[index]) Create(index, std::make_unique<Holder<T>>());
        return static_cast<Holder<T>*>(slots_[index].get())->value;
    }

    // T's state back to a fresh one, as a manager has at a new start of the program.
    template <class T>
    void Reset() {
        Destroy(IndexOf<T>());
    }

private:
    struct Slot {
        virtual ~Slot() = default;
    };
    template <class T>
    struct Holder final : Slot {
        T value;
    };

    static std::size_t NextIndex();
    template <class T>
    static std::size_t IndexOf() {
        static const std::size_t index = NextIndex();
        return index;
    }
    void Create(std::size_t index, std::unique_ptr<Slot> slot);
    void Destroy(std::size_t index);

    std::vector<std::unique_ptr<Slot>> slots_;  // by type index
    std::vector<std::size_t> order_;            // indices in the order of creation
    GameState* previous_ = nullptr;
};

}  // namespace qv

// Hints in the level: the first hint of a level reveals its title, every further one selects one
// more picture of the chain for the player, from one end; revealed pictures stay selected through
// every reset. After every fifth wrong chain a hint is offered. The state lives in the level
// controller (hintStep, isHintReverse, resetsCountToHint, canShowHintConfirm); these functions
// advance it and open the windows.
#pragma once

#include <vector>

namespace qv {

class Level;

class LevelHints {
public:
    LevelHints() = delete;

    struct State {
        int hintStep = -1;
        bool isHintReverse = false;
        bool operator==(const State&) const = default;
    };

    // The number of the hint the hint window offers for S selected pictures.
    static int OfferedHintStep(int selectedCount, int hintStep);
    // The state after one hint is spent; `selectedIndexes` are the chain indexes of the selection
    // in selection order, `n` the number of pictures.
    static State Advance(State state, const std::vector<int>& selectedIndexes, int n);
    // The chain indexes the selection is rebuilt from, in order.
    static std::vector<int> RevealedIndexes(State state, int n);

    // ---- on the level
    // Stops time and opens the hint window; a spent hint is revealed once it has gone.
    static void ShowHintDialog(Level& level);
    // Spends the level's next hint on its state (the counter is the caller's).
    static void UseHint(Level& level);
    // Shows the spent hint: the title message, or the rebuilt selection and the chain check.
    static void ShowHint(Level& level);
    // After a reset: the hint offer when the count of wrong chains has reached its threshold.
    static void OnReset(Level& level);
    static void ShowHintConfirmDialog(Level& level);
};

}  // namespace qv

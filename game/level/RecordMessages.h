// Short animated texts over the level: a praise message after every solve, varied at random from
// forty without repeating any of the last twenty in the run, and the Blitz record message.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/core/GameState.h"
#include "game/ui/Randomizer.h"

namespace qv {

class Node;

class RecordMessages : public Component {
    QV_COMPONENT(RecordMessages)

public:
    static constexpr int kFinishMessagesCount = 40;

    Handle<Node> sourceMessage;  // inactive template carrying a RecordMessage
    std::string sourceMessagePrefab;

    // Made by the first RecordMessages to start; kept for the whole run.
    static Randomizer* messageRandomizer() { return state().messageRandomizer.get(); }

    void ShowFinishMessage();
    void ShowRecordMessage();
    // The key of the last finish message shown (empty before the first).
    const std::string& lastKey() const { return lastKey_; }

protected:
    void Start() override;

private:
    void ShowText(const std::string& text);
    std::string lastKey_;

public:
    // What the manager remembers for the run; the game state holds it (a test restarts it).
    struct State {
        std::unique_ptr<Randomizer> messageRandomizer;
    };

private:
    static State& state() { return GameState::Current().Get<State>(); }
};

}  // namespace qv

// One level's progress: id, state, source, and its picture description and bundle once loaded.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "game/profile/LevelSource.h"
#include "game/profile/LevelState.h"

namespace qv {

struct LevelInfo;
class BundleArchive;

class LevelProfile {
public:
    LevelProfile(std::string id, LevelSource source, LevelState state = LevelState::Uncompleted)
        : id_(std::move(id)), source_(source), state_(state) {}
    LevelProfile(const LevelProfile&) = delete;
    LevelProfile& operator=(const LevelProfile&) = delete;

    const std::string& id() const { return id_; }
    LevelSource source() const { return source_; }
    LevelState state() const { return state_; }
    // A different value is stored and raises OnChanged; the same value does nothing.
    void SetState(LevelState state);

    std::shared_ptr<const LevelInfo> info;                 // set when the level is about to be shown
    std::shared_ptr<const BundleArchive> assetBundle;      // a daily level's downloaded bundle

    Event<LevelProfile&> OnChanged;

private:
    friend class LevelsListProfile;
    // Sets the state without OnChanged (reading stored states, developer commands).
    void AssignState(LevelState state) { state_ = state; }

    std::string id_;
    LevelSource source_;
    LevelState state_;
};

}  // namespace qv

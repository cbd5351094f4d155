// Keeps the particle systems on its node and below moving on real time, also while the game's
// time is stopped.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace qv {

class ParticleSystem;

class UnscaledTimeParticle : public Component {
    QV_COMPONENT(UnscaledTimeParticle)

public:
    bool play = true;
    Handle<ParticleSystem> particles;

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<Handle<ParticleSystem>> systems_;  // the node's system and its children's
};

}  // namespace qv

// A simple particle emitter: particles are born at the node's position with a speed in a random
// direction (or within a cone around the node's up axis), live a fixed time, and change size and
// colour over their life. Particles live in world space; the array is allocated when the maximum
// changes, never during a steady frame.
#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldDrawable.h"

namespace qv {

class ParticleSystem : public WorldDrawable {
    QV_COMPONENT(ParticleSystem)
public:
    float emissionRate = 10.0f;  // particles per second while playing
    int burstCount = 0;          // emitted at once when Play starts
    float lifetime = 1.0f;       // seconds
    float startSpeed = 1.0f;     // world units per second
    // Particles are born this far from the node, along their direction of flight (0: at the node).
    float startRadius = 0.0f;
    // Directions spread over this many degrees around the node's up axis; 360 is every direction.
    float coneAngle = 360.0f;
    float startSize = 0.2f;  // world units across
    float endSizeFactor = 1.0f;  // size at the end of life, as a factor of startSize
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0);
    Vec2 gravity{};              // world units per second squared
    int maxParticles = 100;
    float duration = 0;          // seconds of emission after Play; 0 emits until Stop
    bool playOnAwake = true;
    bool useUnscaledTime = false;  // advance on real time (keeps going at time scale 0)
    // Moves only on the steps of the ambient clock, catching up the time between (an effect
    // around still content, where a lower rate cannot be told apart and costs less to show).
    bool ambient = false;
    std::shared_ptr<const Sprite> sprite;  // none: the soft circle

    void Play();
    // Stops emitting; with `clear` the live particles go too, otherwise they finish their lives.
    void Stop(bool clear = false);
    bool isPlaying() const { return playing_; }
    // Emits `count` particles now (up to the maximum).
    void Emit(int count);
    int particleCount() const { return count_; }
    // Where live particle `i` (0 .. particleCount() - 1) is, in world space.
    Vec2 particlePosition(int i) const { return particles_[static_cast<size_t>(i)].position; }
    // Advances the simulation by `dt` seconds (Update calls it with the chosen clock).
    void Simulate(float dt);

    void Draw(Renderer& renderer, const Camera& camera) override;
    void Dump(DumpFields& out) const override;

protected:
    void Awake() override;
    void Update() override;

private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
    };
    void EnsureCapacity();

    std::vector<Particle> particles_;  // the first count_ are alive
    int count_ = 0;
    bool playing_ = false;
    float emitDebt_ = 0;     // fractional particles owed to the emission rate
    float playedTime_ = 0;
    float pendingTime_ = 0;  // ambient: time not simulated yet
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace qv

// Particle emission, simulation and drawing.
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/AmbientClock.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"

namespace qv {

void ParticleSystem::Awake() {
    EnsureCapacity();
    if (playOnAwake) Play();
}

// Returns at once while the size already matches, so Emit and Simulate can call it each time.
// Lowering maxParticles cuts the live count too, which drops the particles past the new end; a
// negative maximum counts as 0.
void ParticleSystem::EnsureCapacity() {
    const size_t max = static_cast<size_t>(std::max(maxParticles, 0));
    if (particles_.size() == max) return;
    particles_.resize(max);
    count_ = std::min(count_, static_cast<int>(max));
    vertices_.resize(max * 4);
    indices_.resize(max * 6);
    // A slot's indices depend only on its place, so they are written here once and Draw fills in
    // just the vertices. Slot 2 gets 8, 9, 10, 8, 10, 11.
    for (size_t i = 0; i < max; ++i) {
        const int v = static_cast<int>(i * 4);
        int* idx = &indices_[i * 6];
        idx[0] = v, idx[1] = v + 1, idx[2] = v + 2, idx[3] = v, idx[4] = v + 2, idx[5] = v + 3;
    }
}

// Particles still alive from an earlier run are kept, and the burst takes only the slots they
// leave free.
void ParticleSystem::Play() {
    playing_ = true;
    playedTime_ = 0;
    emitDebt_ = 0;
    if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) count_ = 0;
}

void ParticleSystem::Emit(int count) {
    EnsureCapacity();
    const Vec2 origin = node()->position().xy();
    const float up = (node()->rotation() + 90.0f) * Mathf::Deg2Rad;
    const float spread = std::clamp(coneAngle, 0.0f, 360.0f) * Mathf::Deg2Rad;
    for (int i = 0; i < count && count_ < static_cast<int>(particles_.size()); ++i) {
        // Half of the spread lies on each side of up: with a cone of 60 degrees, a random value of
        // 0.75 turns the particle 15 degrees from it.
        const float angle = up + (Random::Value() - 0.5f) * spread;
        Particle& p = particles_[count_++];
        const Vec2 direction{std::cos(angle), std::sin(angle)};
        p.position = origin + direction * startRadius;
        p.velocity = direction * startSpeed;
        p.age = 0;
        // The floor keeps the age / lifetime in Draw from dividing by zero.
        p.lifetime = std::max(lifetime, 1e-4f);
    }
}

void ParticleSystem::Update() {
    const float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (!ambient) {
        Simulate(dt);
        return;
    }
    // Time gathers here between the clock's steps and is then simulated as one long step, so none
    // is lost.
    pendingTime_ += dt;
    if (!AmbientClock::Stepped()) return;
    Simulate(pendingTime_);
    pendingTime_ = 0;
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    EnsureCapacity();
    // Age and move; the dead are replaced by the last live particle, so the live ones stay packed.
    for (int i = 0; i < count_;) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The index stays put, because the particle moved into this slot has not been aged
            // yet.
            p = particles_[--count_];
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    // Live particles have moved by now, so stopping ends only the births.
    if (!playing_) return;
    float emitTime = dt;
    if (duration > 0) {
        // The last step emits only for what is left of the duration: with 0.5 s left and a step of
        // 0.75 s, it counts 0.5 s.
        emitTime = std::min(dt, duration - playedTime_);
        playedTime_ += dt;
        if (playedTime_ >= duration) playing_ = false;
    }
    if (emitTime <= 0) return;
    // The fraction carries over: at 10 a second, steps of 0.25 s owe 2.5 each, giving 2 particles,
    // then 3. Whole particles that find no free slot are not owed again.
    emitDebt_ += emissionRate * emitTime;
    const int due = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(due);
    Emit(due);
}

void ParticleSystem::Draw(Renderer& renderer, const Camera& camera) {
    if (count_ == 0) return;
    // Holding the shared pointer keeps the fallback sprite alive while s refers to it.
    std::shared_ptr<const Sprite> soft = sprite ? nullptr : Sprites::SoftCircle();
    const Sprite& s = sprite ? *sprite : *soft;
    const float ppu = camera.pixelsPerUnit();
    // One texture serves all the particles, so it is asked for at the largest size they reach in
    // their lives.
    const int drawnPixels = static_cast<int>(std::ceil(startSize * std::max(1.0f, endSizeFactor) * ppu));
    Rect region;
    const Texture* texture = SpriteTexture(s, drawnPixels, drawnPixels, &region);
    if (!texture) return;
    const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    const float u0 = region.x / tw, v0 = region.y / th;
    const float u1 = (region.x + region.width) / tw, v1 = (region.y + region.height) / th;
    for (int i = 0; i < count_; ++i) {
        const Particle& p = particles_[i];
        const float t = p.age / p.lifetime;
        const float half = startSize * Mathf::LerpUnclamped(1.0f, endSizeFactor, t) * 0.5f * ppu;
        const Color c = Color::Lerp(startColor, endColor, t);
        const Vec2 centre = camera.WorldToScreen(p.position);
        Vertex* v = &vertices_[static_cast<size_t>(i) * 4];
        v[0] = {{centre.x - half, centre.y + half}, c, {u0, v1}};
        v[1] = {{centre.x + half, centre.y + half}, c, {u1, v1}};
        v[2] = {{centre.x + half, centre.y - half}, c, {u1, v0}};
        v[3] = {{centre.x - half, centre.y - half}, c, {u0, v0}};
    }
    // Live particles are packed at the front, so the first count_ quads are the whole draw and
    // their indices stay within the vertices passed.
    renderer.DrawOverlayQuads(texture, std::span(vertices_.data(), static_cast<size_t>(count_) * 4),
                           std::span(indices_.data(), static_cast<size_t>(count_) * 6));
}

void ParticleSystem::Dump(DumpFields& out) const {
    out.Add("sprite", sprite ? sprite->name : std::string("SoftCircle"));
    out.Add("color", ColorHexString(startColor));
    out.Add("sortingOrder", sortingOrder);
    out.Add("playing", playing_);
    out.Add("particles", count_);
}

}  // namespace qv

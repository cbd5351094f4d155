// Particle emission, lifetime and capacity, and the clock a system advances on.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/AmbientClock.h"
#include "engine/render/ParticleSystem.h"

namespace qv {
namespace {

// Each test gets a fresh world, attaches systems to root nodes in it, sets their public fields and
// then advances time in one of two ways. The emission, burst and radius tests pass their own step
// to Simulate, while the time-scale and ambient tests run whole world frames, so there the
// system's choice of clock decides how far it moves. AddSystem leaves playOnAwake off unless
// asked, so a test can finish its setup before calling Play. The time scale is not held by the
// fixture's world, so the test that zeroes it also sets it back to one.
class ParticleTest : public ::testing::Test {
protected:
    ParticleSystem* AddSystem(bool playOnAwake = false) {
        auto* p = world_.CreateRoot("Particles")->AddComponent<ParticleSystem>();
        p->playOnAwake = playOnAwake;
        return p;
    }
    World world_;
};

TEST_F(ParticleTest, EmitsAtTheRateAndDiesAfterTheLifetime) {
    auto* p = AddSystem();
    p->emissionRate = 10;
    // Falling between two steps keeps rounding from shifting a death: the particle born in step 1
    // is still there in step 4, 0.3 s later, and gone in step 5.
    p->lifetime = 0.35f;
    p->Play();
    const int expected[] = {1, 2, 3, 4, 4, 4};  // one born each 0.1 s; each lives 3.5 steps
    for (int count : expected) {
        p->Simulate(0.1f);
        EXPECT_EQ(p->particleCount(), count);
    }
    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    // Stop ends births only; the four born in steps 3 to 6 then expire one per step.
    const int draining[] = {3, 2, 1, 0, 0};
    for (int count : draining) {
        p->Simulate(0.1f);
        EXPECT_EQ(p->particleCount(), count);
    }
}

TEST_F(ParticleTest, BurstIsCappedAndDurationEndsEmission) {
    auto* p = AddSystem();
    p->maxParticles = 20;
    p->burstCount = 50;
    p->emissionRate = 0;
    p->lifetime = 10;
    p->Play();
    // The burst happens inside Play, before any Simulate, and 50 is cut to 20.
    EXPECT_EQ(p->particleCount(), 20);
    p->Stop(/*clear=*/true);
    EXPECT_EQ(p->particleCount(), 0);

    p->burstCount = 0;
    p->emissionRate = 10;
    p->duration = 0.3f;
    p->Play();
    // Six steps reach 0.6 s, twice the duration, yet only the first 0.3 s give births; the
    // lifetime of 10 keeps all three alive.
    for (int i = 0; i < 6; ++i) p->Simulate(0.1f);
    EXPECT_EQ(p->particleCount(), 3);
    EXPECT_FALSE(p->isPlaying());
}

TEST_F(ParticleTest, AStartRadiusKeepsEveryParticleOutsideIt) {
    auto* p = AddSystem();
    p->node()->SetLocalPosition({2, 1, 0});
    p->startRadius = 1.35f;
    p->burstCount = 30;
    p->emissionRate = 0;
    p->lifetime = 1;
    p->Play();
    ASSERT_EQ(p->particleCount(), 30);
    // The zero entry checks the birth positions before any step; 0.6 s in total stays within the
    // lifetime of 1.
    for (float dt : {0.0f, 0.3f, 0.3f}) {
        if (dt > 0) p->Simulate(dt);
        for (int i = 0; i < p->particleCount(); ++i) {
            const float d = Vec2::Distance(p->particlePosition(i), Vec2{2, 1});
            EXPECT_GE(d, 1.35f - 1e-4f) << "particle " << i << " after " << dt;
        }
    }
}

TEST_F(ParticleTest, GameTimeSystemsFreezeAtTimeScaleZeroAndRealTimeOnesDoNot) {
    auto* onGame = AddSystem(true);
    auto* onReal = AddSystem(true);
    onReal->useUnscaledTime = true;
    for (auto* p : {onGame, onReal}) {
        p->emissionRate = 30;
        p->lifetime = 5;
    }
    Time::SetTimeScale(0);
    for (int i = 0; i < 30; ++i) world_.Frame(1.0f / 60);
    EXPECT_EQ(onGame->particleCount(), 0);
    EXPECT_GE(onReal->particleCount(), 14);  // 15 due in half a second, give or take rounding
    EXPECT_LE(onReal->particleCount(), 15);
    Time::SetTimeScale(1);
    for (int i = 0; i < 30; ++i) world_.Frame(1.0f / 60);
    EXPECT_GE(onGame->particleCount(), 14);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST_F(ParticleTest, AnAmbientSystemMovesOnTheAmbientStepsAndCatchesUpTheTimeBetween) {
    auto* p = AddSystem();
    p->ambient = true;
    p->useUnscaledTime = true;
    p->emissionRate = 0;
    // A single burst particle with no emission keeps index 0 the same particle throughout.
    p->burstCount = 1;
    p->coneAngle = 0;  // straight up
    p->startSpeed = 3;
    p->lifetime = 10;
    p->Play();
    ASSERT_EQ(p->particleCount(), 1);
    int steps = 0;
    float last = p->particlePosition(0).y;
    for (int frame = 1; frame <= 12; ++frame) {
        world_.Frame(1.0f / 60);
        const float y = p->particlePosition(0).y;
        if (y != last) ++steps;
        last = y;
        // Wherever it stands, it stands where the real time of its last step puts it.
        EXPECT_NEAR(std::fmod(y / 3 * AmbientClock::kRate, 1.0), 0.0, 1e-3) << "frame " << frame;
    }
    EXPECT_EQ(steps, 6);  // 60 frames a second on a clock of 30 steps
    // Six steps of 1/30 s at speed 3 make 0.6, the same as twelve frames of 1/60 s, so no time is
    // lost.
    EXPECT_NEAR(last, 3 * 12 / 60.0f, 1e-4);
}

}  // namespace
}  // namespace qv

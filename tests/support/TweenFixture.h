// Shared fixture for tween tests: a world whose frames advance the tween manager, and a log capture.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

namespace qv::test {

class TweenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        manager.Clear();
        TweenManager::InstallHook(world);
        previousSink_ = Log::SetSink([this](LogLevel level, std::string_view, std::string_view message) {
            if (level >= LogLevel::Warning) logged.emplace_back(message);
        });
    }
    void TearDown() override {
        Log::SetSink(std::move(previousSink_));
        manager.Clear();
    }
    // Runs `count` world frames of `dt` seconds each.
    void Frames(int count, float dt) {
        for (int i = 0; i < count; ++i) world.Frame(dt);
    }

    World world;
    TweenManager& manager = TweenManager::Instance();
    std::vector<std::string> logged;

private:
    Log::Sink previousSink_;
};

}  // namespace qv::test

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
        manager_.Clear();
        TweenManager::InstallHook(world_);
        previousSink_ = Log::SetSink([this](LogLevel level, std::string_view, std::string_view message) {
            if (level >= LogLevel::Warning) logged_.emplace_back(message);
        });
    }
    void TearDown() override {
        Log::SetSink(std::move(previousSink_));
        manager_.Clear();
    }
    // Runs `count` world frames of `dt` seconds each.
    void Frames(int count, float dt) {
        for (int i = 0; i < count; ++i) world_.Frame(dt);
    }

    World world_;
    TweenManager& manager_ = TweenManager::Instance();
    std::vector<std::string> logged_;

private:
    Log::Sink previousSink_;
};

}  // namespace qv::test

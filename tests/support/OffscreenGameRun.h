// One whole-game run for a test: its own managers, data folder and offscreen software window on
// the packed content (see OffscreenGame.h), started without a server, and scripts played on it.
#pragma once

#include <memory>
#include <sstream>
#include <string>

#include "engine/app/Application.h"
#include "engine/automation/ScriptRunner.h"
#include "tests/support/GameScripts.h"
#include "tests/support/OffscreenGame.h"
#include "tests/support/ScopedGame.h"
#include "tests/support/TestTempDir.h"

namespace qv::test {

class OffscreenGameRun {
public:
    OffscreenGameRun(int width = 540, int height = 960) : app_(OffscreenGameOptions(width, height, temp_.path())) {}

    // Starts the application and the game on it.
    bool Start() { return app_.Init() && StartGameWithoutServer(app_); }
    // Plays an automation script; 0 when it passed, and `errors()` tells why not.
    int Play(const std::string& script) {
        if (!runner_) runner_ = std::make_unique<ScriptRunner>(app_.world(), app_, errors_);
        return runner_->Run(script);
    }
    std::string errors() const { return errors_.str(); }
    Application& app() { return app_; }

private:
    ScopedGame game_;  // a fresh run of the managers that outlives the application
    TempDir temp_;
    Application app_;
    std::ostringstream errors_;
    std::unique_ptr<ScriptRunner> runner_;
};

}  // namespace qv::test

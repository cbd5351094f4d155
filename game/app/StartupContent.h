// The packed content the start-up reads before the first real scene (the strings and the
// catalogue), read on a thread of its own while SDL starts and the splash is drawn.
#pragma once

#include <future>

#include "game/catalogue/Info.h"
#include "game/core/GameState.h"
#include "game/localization/Strings.h"

namespace qv {

class StartupContent {
public:
    StartupContent() = delete;

    // Starts reading the strings, then the catalogue, on a thread. The assets folder must be
    // located already and stay where it is until both are taken. Nothing while a reading is
    // under way; without a thread to run on, the reading happens when it is taken.
    static void Begin();
    // The strings read since Begin, once they are there (read here when nothing was begun).
    // Throws their ResourceError, as Strings::Read would on this thread.
    static Strings::Table TakeStrings();
    // The same for the catalogue (Info::Read).
    static Info::Catalogue TakeCatalogue();

    // What the start-up's reading holds for the run; the game state holds it.
    struct State {
        std::future<Strings::Table> strings;
        std::future<Info::Catalogue> catalogue;
        std::future<void> reading;  // the thread, waited for when the state goes
    };

private:
    static State& state() { return GameState::Current().Get<State>(); }
};

}  // namespace qv

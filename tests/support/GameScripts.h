// Automation script steps shared by the whole-game tests and benchmarks.
#pragma once

#include <string>

namespace qv::test {

// From a new player's first level to the lobby, through the pause window's exit and the back key.
inline const std::string kFirstLevelToLobby =
    "frames 150\nkey escape\nwait 1\ntap WindowsManager/WindowsLayer/PauseWindow/Container/Content/ExitButton\n"
    "wait 2\nkey escape\nwait 2\nexpect-scene Lobby\n";

}  // namespace qv::test

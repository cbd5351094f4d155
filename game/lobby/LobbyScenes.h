// The scenes "Lobby", "LevelsList", "ThemesList" and "About", the templates they copy, and the
// prefabs of the level items and theme tiles.
#pragma once

#include <string>
#include <vector>

namespace qv {

// The level item prefabs, copied by the levels list and the daily window.
inline constexpr const char* kCompletedLevelItemPrefab = "Lobby/CompletedLevelItem";
inline constexpr const char* kUncompletedLevelItemPrefab = "Lobby/UncompletedLevelItem";

// Registers the four scenes and their prefabs (again is harmless).
void RegisterLobbyScenes();
std::vector<std::string> LobbySceneNames();

}  // namespace qv

// Puts the language state and the strings table back to a program start ("en", no languages, no
// strings, no subscribers) in the current game-state owner, for tests that load strings of their own.
// The device-language source a test set stays: it stands for the device, which a restart keeps.
#pragma once

#include <utility>

#include "game/core/GameState.h"
#include "game/localization/Localizing.h"
#include "game/localization/Strings.h"

namespace qv::test {

inline void FreshLanguage() {
    auto device = std::move(GameState::Current().Get<Localizing::State>().deviceLanguageSource);
    GameState::Current().Reset<Localizing::State>();
    Localizing::SetDeviceLanguageSource(std::move(device));
    GameState::Current().Reset<Strings::State>();
}

}  // namespace qv::test

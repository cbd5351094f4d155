// The language state: available languages, the current one, its preference and the change event.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/core/GameState.h"
#include "game/localization/Strings.h"

namespace qv {

class Localizing {
public:
    Localizing() = delete;

    static constexpr const char* LOCALIZING_VAR_NAME = "Language";

    // What the language state remembers during a run; held by the game-state owner.
    struct State {
        std::string mCurrentLanguage = "en";
        std::vector<std::string> availableLanguages;
        Event<> OnLanguageChange;
        std::function<std::string()> deviceLanguageSource;
    };

    // Raised after the current language has changed.
    static Event<>& OnLanguageChange() { return state().OnLanguageChange; }
    // Language codes in the order of the strings resource; filled by Strings::Init.
    static std::vector<std::string>& availableLanguages() { return state().availableLanguages; }

    // Loads the strings resources (throws ResourceError for a missing or malformed one) and
    // chooses the language: the stored one, else the device's, when it is available; else "en".
    // Writes nothing and raises nothing.
    static void Init();
    // The same with the strings resources already read (Strings::Read).
    static void Init(Strings::Table strings);

    static const std::string& currentLanguage() { return state().mCurrentLanguage; }
    // Ignored for the current language and for a code that is not available; otherwise stores
    // the code under "Language" and raises OnLanguageChange.
    static void SetCurrentLanguage(const std::string& value);
    static std::string defaultLanguage() { return "en"; }
    static bool IsAvailable(const std::string& code);

    // The device locale's language code ("ru"), or "" when it cannot be told; never throws.
    static std::string GetAndroidLanguage();
    // Where the device language comes from (the operating-system service unless replaced).
    static void SetDeviceLanguageSource(std::function<std::string()> source);

private:
    static State& state() { return GameState::Current().Get<State>(); }
};

}  // namespace qv

// Language choice at start-up and language changes.
#include "game/localization/Localizing.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/os/OsServices.h"
#include "engine/storage/Preferences.h"
#include "game/localization/Strings.h"

namespace qv {
// Picks the language at start-up and handles later changes. Init installs the strings first, since
// that fills the list of available languages against which the choice is checked.
// SetCurrentLanguage is the path that stores a choice and notifies listeners.
void Localizing::Init() { Init(Strings::Read()); }

void Localizing::Init(Strings::Table strings) {
    State& s = state();
    // Strings::Install appends, so without this a second Init would list the languages twice.
    s.availableLanguages.clear();
    Strings::Install(std::move(strings));
    Preferences& prefs = Preferences::Instance();
    std::string language = prefs.HasKey(LOCALIZING_VAR_NAME) ? prefs.GetString(LOCALIZING_VAR_NAME) : "";
    if (language.empty()) language = GetAndroidLanguage();
    // Checked once, after the choice: with an unlisted stored code the device language is not
    // consulted.
    if (IsAvailable(language)) s.mCurrentLanguage = language;
}

bool Localizing::IsAvailable(const std::string& code) {
    const auto& languages = state().availableLanguages;
    return std::find(languages.begin(), languages.end(), code) != languages.end();
}

void Localizing::SetCurrentLanguage(const std::string& value) {
    State& s = state();
    if (value == s.mCurrentLanguage || !IsAvailable(value)) return;
    s.mCurrentLanguage = value;
    Preferences::Instance().SetString(LOCALIZING_VAR_NAME, value);
    // Raised last, because listeners such as LocalizedText read the current language again while
    // handling it.
    s.OnLanguageChange.Raise();
}

std::string Localizing::GetAndroidLanguage() {
    try {
        auto& source = state().deviceLanguageSource;
        return source ? source() : OsServices::DeviceLanguage();
    } catch (const std::exception& e) {
        Log::Debug("localizing", "device language unavailable: {}", e.what());
    } catch (...) {
        Log::Debug("localizing", "device language unavailable");
    }
    // An empty code matches no ordinary language entry, so Init keeps the current language.
    return "";
}

void Localizing::SetDeviceLanguageSource(std::function<std::string()> source) {
    state().deviceLanguageSource = std::move(source);
}

}  // namespace qv

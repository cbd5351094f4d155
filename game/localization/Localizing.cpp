// Language choice at start-up and language changes.
#include "game/localization/Localizing.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/os/OsServices.h"
#include "engine/storage/Preferences.h"
#include "game/localization/Strings.h"

namespace qv {
namespace {

std::function<std::string()>& DeviceLanguageSource() {
    static std::function<std::string()> source;
    return source;
}

}  // namespace

void Localizing::Init() {
    availableLanguages.clear();
    Strings::Init();
    Preferences& prefs = Preferences::Instance();
    std::string language = prefs.HasKey(LOCALIZING_VAR_NAME) ? prefs.GetString(LOCALIZING_VAR_NAME) : "";
    if (language.empty()) language = GetAndroidLanguage();
    if (IsAvailable(language)) mCurrentLanguage = language;
}

bool Localizing::IsAvailable(const std::string& code) {
    return std::find(availableLanguages.begin(), availableLanguages.end(), code) != availableLanguages.end();
}

void Localizing::SetCurrentLanguage(const std::string& value) {
    if (value == mCurrentLanguage || !IsAvailable(value)) return;
    mCurrentLanguage = value;
    Preferences::Instance().SetString(LOCALIZING_VAR_NAME, value);
    OnLanguageChange.Raise();
}

std::string Localizing::GetAndroidLanguage() {
    try {
        auto& source = DeviceLanguageSource();
        return source ? source() : OsServices::DeviceLanguage();
    } catch (const std::exception& e) {
        Log::Debug("localizing", "device language unavailable: {}", e.what());
    } catch (...) {
        Log::Debug("localizing", "device language unavailable");
    }
    return "";
}

void Localizing::SetDeviceLanguageSource(std::function<std::string()> source) {
    DeviceLanguageSource() = std::move(source);
}

void Localizing::Reset() {
    mCurrentLanguage = "en";
    availableLanguages.clear();
    OnLanguageChange.DisconnectAll();
    Strings::Reset();
}

}  // namespace qv

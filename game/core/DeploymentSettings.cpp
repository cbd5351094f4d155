// Deployment settings: validation of each member and the file and command-line layers.
#include "game/core/DeploymentSettings.h"

#include <memory>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/json/JsonDocument.h"
#include "engine/os/OsServices.h"
#include "engine/storage/AssetFiles.h"

namespace qv {
namespace {

// Builds the settings in layers over the defaults in code: first the JSON file, then the
// command-line overrides. Both layers end in Set, which finds the name in one table and checks the
// value by its kind before storing it, so a refused value leaves the earlier layer's value in
// place. Load returns a separate object; the game reads the shared one through Current after
// SetCurrent has installed it.
constexpr const char* kTag = "settings";

enum class Kind { ServerUrl, WebUrl, StoreUrl, Identifier, Renderer };

// Links a setting's public name to its field and to the check its values must pass.
struct Member {
    std::string_view name;
    std::string DeploymentSettings::*field;
    Kind kind;
};

// The single list of settable names. A new field needs a row here, or Set reports it as unknown.
constexpr Member kMembers[] = {
    {"serverUrl", &DeploymentSettings::serverUrl, Kind::ServerUrl},
    {"ipCountryUrl", &DeploymentSettings::ipCountryUrl, Kind::WebUrl},
    {"adAppId", &DeploymentSettings::adAppId, Kind::Identifier},
    {"adBannerUnitId", &DeploymentSettings::adBannerUnitId, Kind::Identifier},
    {"adInterstitialUnitId", &DeploymentSettings::adInterstitialUnitId, Kind::Identifier},
    {"adRewardedUnitId", &DeploymentSettings::adRewardedUnitId, Kind::Identifier},
    {"easyLeaderboardId", &DeploymentSettings::easyLeaderboardId, Kind::Identifier},
    {"hardLeaderboardId", &DeploymentSettings::hardLeaderboardId, Kind::Identifier},
    {"storePageUrl", &DeploymentSettings::storePageUrl, Kind::StoreUrl},
    {"privacyPageUrl", &DeploymentSettings::privacyPageUrl, Kind::WebUrl},
    {"homePageUrl", &DeploymentSettings::homePageUrl, Kind::WebUrl},
    {"gdprInfoUrl", &DeploymentSettings::gdprInfoUrl, Kind::WebUrl},
    {"renderer", &DeploymentSettings::renderer, Kind::Renderer},
};

bool HasWebScheme(std::string_view url) {
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i]) return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

// Accepts bytes 0x21 to 0x7E only, which shuts out spaces, control characters and all non-ASCII
// text.
bool IsIdentifier(std::string_view value) {
    if (value.empty() || value.size() > 200) return false;
    for (char c : value)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F) return false;
    return true;
}

// The accepted form of the value, or nothing.
std::optional<std::string> Normalize(Kind kind, std::string_view value) {
    switch (kind) {
        case Kind::Identifier:
            if (IsIdentifier(value)) return std::string(value);
            return std::nullopt;
        // Unlike WebUrl, no web scheme is demanded, which leaves room for store links of other
        // schemes.
        case Kind::StoreUrl:
            if (OsServices::IsOpenableAddress(value)) return std::string(value);
            return std::nullopt;
        case Kind::WebUrl:
            if (OsServices::IsOpenableAddress(value) && HasWebScheme(value)) return std::string(value);
            return std::nullopt;
        case Kind::Renderer:
            // Compared exactly, so "Auto" is refused.
            if (value == "auto" || value == "software" || value == "accelerated") return std::string(value);
            return std::nullopt;
        case Kind::ServerUrl:
            if (!OsServices::IsOpenableAddress(value) || !HasWebScheme(value)) return std::nullopt;
            // back() needs a non-empty value, which the scheme check above guarantees. The final
            // slash lets paths be appended directly.
            if (value.back() == '/') return std::string(value);
            return std::string(value) + "/";
    }
    return std::nullopt;
}

}  // namespace

// The views point at string literals in the table, so they stay valid for the whole run.
std::vector<std::string_view> DeploymentSettings::MemberNames() {
    std::vector<std::string_view> names;
    for (const Member& member : kMembers) names.push_back(member.name);
    return names;
}

// Names are case-sensitive. The field is written only after the value is accepted, and source
// serves the warnings alone.
bool DeploymentSettings::Set(std::string_view name, std::string_view value, std::string_view source) {
    for (const Member& member : kMembers) {
        if (member.name != name) continue;
        std::optional<std::string> accepted = Normalize(member.kind, value);
        if (!accepted) {
            Log::Warning(kTag, "{}: ignoring bad value '{}' for {}", source, value, name);
            return false;
        }
        this->*member.field = std::move(*accepted);
        return true;
    }
    Log::Warning(kTag, "{}: ignoring unknown setting '{}'", source, name);
    return false;
}

// True means the text was a JSON object, not that every member was accepted: unsuitable members
// are logged and skipped while the rest still apply.
bool DeploymentSettings::ApplyJson(std::string_view text, std::string_view source) {
    JsonDocument doc = JsonDocument::Parse(text);
    if (!doc.ok()) {
        Log::Error(kTag, "{} is not valid JSON ({}); using the other settings", source,
                   doc.error().ToString());
        return false;
    }
    if (!doc.Root().IsObject()) {
        Log::Error(kTag, "{} must hold a JSON object; using the other settings", source);
        return false;
    }
    for (const JsonMember& member : doc.Root().Members()) {
        if (!member.value.IsString()) {
            Log::Warning(kTag, "{}: ignoring {}, which is not a string", source, member.key);
            continue;
        }
        Set(member.key, member.value.AsString(), source);
    }
    return true;
}

bool DeploymentSettings::ApplyFile(const std::filesystem::path& file) {
    std::error_code ec;
    // This overload reports trouble through ec instead of throwing.
    if (!std::filesystem::exists(file, ec)) return true;
    std::optional<std::string> text = AssetFiles::ReadFile(file);
    if (!text) {
        Log::Error(kTag, "cannot read {}; using the other settings", file.string());
        return false;
    }
    return ApplyJson(*text, file.string());
}

// Splits at the first "=", so a value may contain more of them: "name=a=b" gives the value "a=b".
// "=x" is refused for lack of a name, while "renderer=" passes an empty value on to Set, which
// refuses it.
bool DeploymentSettings::ApplyOverride(std::string_view nameEqualsValue) {
    std::size_t equals = nameEqualsValue.find('=');
    if (equals == std::string_view::npos || equals == 0) {
        Log::Warning(kTag, "ignoring setting override '{}': expected name=value", nameEqualsValue);
        return false;
    }
    return Set(nameEqualsValue.substr(0, equals), nameEqualsValue.substr(equals + 1), "command line");
}

DeploymentSettings DeploymentSettings::Load(const std::filesystem::path& configDir,
                                            const std::vector<std::string>& overrides) {
    DeploymentSettings settings;
    // The results are ignored on purpose of layering: a bad file or override still leaves usable
    // settings. If the file says "software", the override "renderer=accelerated" wins, while
    // "renderer=fast" is refused and "software" stays.
    settings.ApplyFile(configDir / kFileName);
    for (const std::string& item : overrides) settings.ApplyOverride(item);
    return settings;
}

namespace {
std::unique_ptr<DeploymentSettings> g_current;
}

// Creates the defaults on first use, so it can be called before start-up has installed anything.
const DeploymentSettings& DeploymentSettings::Current() {
    if (!g_current) g_current = std::make_unique<DeploymentSettings>();
    return *g_current;
}

void DeploymentSettings::SetCurrent(DeploymentSettings settings) {
    // Replaces the whole object, so references obtained from Current before this call must not be
    // used afterwards.
    g_current = std::make_unique<DeploymentSettings>(std::move(settings));
}

}  // namespace qv

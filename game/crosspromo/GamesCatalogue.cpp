// Reading the games catalogue: its revision, and each game's pictures, texts and promotion.
#include "game/crosspromo/GamesCatalogue.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/json/JsonDocument.h"

namespace qv {
namespace {

constexpr const char* kTag = "crosspromo";

// A picture object; members that are missing or of the wrong type give an empty address or size 0,
// which the picture download then refuses, so one bad picture never hides its game.
ImageDescription ReadImage(const JsonValue& value) {
    ImageDescription image;
    if (!value.IsObject()) return image;
    if (auto url = LocalizedString::FromJson(value["url"])) image.url = std::move(*url);
    image.width = value["width"].AsInt(0);
    image.height = value["height"].AsInt(0);
    return image;
}

LocalizedString ReadText(const JsonValue& value) {
    std::optional<LocalizedString> text = LocalizedString::FromJson(value);
    return text ? std::move(*text) : LocalizedString();
}

}  // namespace

std::optional<GamesCatalogue> GamesCatalogue::Parse(std::string_view text) {
    JsonDocument doc = JsonDocument::Parse(text);
    const JsonValue root = doc.Root();
    if (!doc.ok() || !root.IsObject() || !root["games"].IsArray()) {
        Log::Warning(kTag, "the games catalogue is not a JSON object with a \"games\" array");
        return std::nullopt;
    }
    GamesCatalogue catalogue;
    catalogue.revision = root["revision"].AsInt(0);
    const JsonValue games = root["games"];
    for (size_t i = 0; i < games.Size(); ++i) {
        const JsonValue game = games[i];
        if (!game.IsObject() || !game["id"].IsString() || game["id"].AsString().empty()) {
            Log::Warning(kTag, "games[{}] has no \"id\"; skipped", i);
            continue;
        }
        GameDescription description;
        description.id = game["id"].AsString();
        description.image = ReadImage(game["image"]);
        description.icon = ReadImage(game["icon"]);
        description.promo = ReadImage(game["promo"]);
        description.title = ReadText(game["title"]);
        description.description = ReadText(game["description"]);
        description.link = ReadText(game["link"]);
        description.crossPromo = game["crossPromo"].AsString();
        catalogue.games.push_back(std::move(description));
    }
    return catalogue;
}

}  // namespace qv

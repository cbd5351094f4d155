// Reading the playlist: every track needs a resource name and a title object.
#include "game/sound/MusicInfo.h"

#include "engine/json/JsonDocument.h"
#include "game/core/ResourceError.h"

namespace qv {

// Turns the playlist JSON into a list of tracks and stops at the first fault by throwing, so a
// caller gets either the complete list or none. An empty array is valid and gives an empty list.
std::vector<MusicInfo> MusicInfo::ReadList(std::string_view text, std::string_view resource) {
    const JsonDocument doc = JsonDocument::Parse(text);
    if (!doc.ok()) throw ResourceError(resource, "", "not valid JSON: " + doc.error().ToString());
    if (!doc.Root().IsObject()) throw ResourceError(resource, "", "expected a JSON object");
    const JsonValue music = doc["music"];
    if (!music.IsArray()) throw ResourceError(resource, "music", "expected an array of tracks");

    std::vector<MusicInfo> list;
    const std::vector<JsonValue> tracks = music.Elements();
    for (size_t i = 0; i < tracks.size(); ++i) {
        // The path in error messages counts from 0 like the array, while `num` counts from 1: the
        // third track is reported as music[2] but gets num 3.
        const std::string at = "music[" + std::to_string(i) + "]";
        const JsonValue& track = tracks[i];
        if (!track.IsObject()) throw ResourceError(resource, at, "expected a track object");
        const JsonValue name = track["name"];
        if (!name.IsString() || name.AsString().empty())
            throw ResourceError(resource, at + ".name", "expected the track's resource name");
        std::string error;
        // FromJson fills `error` when it returns nothing, and that text becomes the exception's
        // message.
        auto title = LocalizedString::FromJson(track["title"], &error);
        if (!title) throw ResourceError(resource, at + ".title", error);
        list.push_back(MusicInfo{static_cast<int>(i) + 1, name.AsString(), std::move(*title)});
    }
    return list;
}

}  // namespace qv

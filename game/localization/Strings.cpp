// Reading the strings resources and the look-up by key.
#include "game/localization/Strings.h"

#include <fmt/format.h>

#include "engine/json/JsonDocument.h"
#include "engine/storage/AssetFiles.h"
#include "game/core/ResourceError.h"
#include "game/localization/Localizing.h"

namespace qv {

// Reads two JSON resources into a Table, installs it for the run and finds texts by key. Only the
// first resource supplies the language list, while both add to the same map of strings. Load
// throws on the first malformed part, and since the Table is local until Install, a failed read
// leaves the run's texts untouched.
Strings::Table Strings::Read() {
    Table table;
    Load(kStringsResource, table, true);
    Load(kGdprStringsResource, table, false);
    return table;
}

// The texts are replaced but the languages are appended, so a caller that installs again must
// clear the language list first, as Localizing::Init does.
void Strings::Install(Table table) {
    strings() = std::move(table.strings);
    auto& languages = Localizing::availableLanguages();
    languages.insert(languages.end(), std::make_move_iterator(table.languages.begin()),
                     std::make_move_iterator(table.languages.end()));
}

void Strings::Load(const char* resource, Table& into, bool readLanguages) {
    std::optional<std::string> text = AssetFiles::LoadText(resource);
    if (!text) throw ResourceError(resource, "", "missing or unreadable");
    JsonDocument doc = JsonDocument::Parse(*text);
    if (!doc.ok()) throw ResourceError(resource, "", "not valid JSON: " + doc.error().ToString());
    if (!doc.Root().IsObject()) throw ResourceError(resource, "", "expected a JSON object");

    if (readLanguages) {
        JsonValue languages = doc["languages"];
        if (!languages.IsArray()) throw ResourceError(resource, "languages", "expected an array");
        for (size_t i = 0; i < languages.Size(); ++i) {
            if (!languages[i].IsString())
                throw ResourceError(resource, fmt::format("languages[{}]", i), "expected a language code");
            into.languages.push_back(languages[i].AsString());
        }
    }

    JsonValue list = doc["strings"];
    if (!list.IsArray()) throw ResourceError(resource, "strings", "expected an array");
    for (size_t i = 0; i < list.Size(); ++i) {
        std::string error;
        std::optional<LocalizedString> item = LocalizedString::FromJson(list[i], &error);
        if (!item) throw ResourceError(resource, fmt::format("strings[{}]", i), error);
        // An entry without a key could never be looked up, so it is dropped without an error.
        if (item->key.empty()) continue;
        // Copied because the item is moved into the map on the next line, while the key is still
        // needed for the error message.
        std::string key = item->key;
        // The map already holds the first resource when the second is read, so a key repeated
        // across the two also throws.
        if (!into.strings.emplace(key, std::move(*item)).second)
            throw ResourceError(resource, fmt::format("strings[{}].key", i), "key \"" + key + "\" is used twice");
    }
}

// The reference stays good until the table is replaced or cleared; for an unknown key it is a
// shared empty text, whose ToString gives "".
const LocalizedString& Strings::Get(std::string_view key) {
    static const LocalizedString kEmpty;
    const auto& table = strings();
    auto it = table.find(std::string(key));
    return it == table.end() ? kEmpty : it->second;
}

}  // namespace qv

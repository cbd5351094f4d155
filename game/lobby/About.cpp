// Building the credits from the "about" resource.
#include "game/lobby/About.h"

#include "engine/app/Resources.h"
#include "engine/core/DumpFields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/json/JsonDocument.h"
#include "engine/ui/RectTransform.h"
#include "game/lobby/AboutItem.h"
#include "game/ui/LocalLayout.h"

namespace qv {
namespace {
// Builds the credits once at start: it hides the three template rows, reads a JSON resource and,
// for each entry of its "strings" array, copies the template chosen by the entry's type. A missing
// or malformed resource ends the build with a logged error, while a bad entry is logged and
// skipped so that the others still appear.
constexpr const char* kTag = "lobby";
}

void About::Start() {
    for (Node* source : {sourceRoleItem, sourceNameItem, sourceCopyItem})
        if (source) source->SetActive(false);
    // All rows go under the role template's parent, whichever template they copy; without that
    // template or its parent nothing is built.
    Node* parent = sourceRoleItem ? sourceRoleItem->parent() : nullptr;
    if (!parent) return;
    std::optional<std::string> text = Resources::LoadText(kResource);
    if (!text) {
        Log::Error(kTag, "the credits resource \"{}\" is missing", kResource);
        return;
    }
    JsonDocument doc = JsonDocument::Parse(*text);
    if (!doc.ok() || !doc.Root().IsObject() || !doc.Root().Has("strings") || !doc.Root()["strings"].IsArray()) {
        Log::Error(kTag, "the credits resource \"{}\" has no \"strings\" array", kResource);
        return;
    }
    const JsonValue lines = doc.Root()["strings"];
    for (size_t i = 0; i < lines.Size(); ++i) {
        const JsonValue line = lines[i];
        const std::string type = line.IsObject() && line.Has("type") && line["type"].IsString() ? line["type"].AsString() : "";
        // The name template is the default, so an entry with a missing, non-string or unknown type
        // becomes a name row.
        const Node* source = sourceNameItem;
        const std::string* prefab = &sourceNameItemPrefab;
        if (type == "role") source = sourceRoleItem, prefab = &sourceRoleItemPrefab;
        else if (type == "copy") source = sourceCopyItem, prefab = &sourceCopyItemPrefab;
        // Stays empty when the entry has no "value" at all; the log line below adds the reason
        // only if parsing gave one.
        std::string error;
        std::optional<LocalizedString> value =
            line.IsObject() && line.Has("value") ? LocalizedString::FromJson(line["value"], &error) : std::nullopt;
        if (!value) {
            Log::Error(kTag, "credits line {} has no readable \"value\"{}{}", i, error.empty() ? "" : ": ", error);
            continue;
        }
        Node* copy = source ? Prefabs::Instantiate(*prefab, parent) : nullptr;
        AboutItem* item = copy ? copy->GetComponent<AboutItem>() : nullptr;
        if (!item) {
            Log::Error(kTag, "credits line {}: the template \"{}\" could not be copied", i, *prefab);
            continue;
        }
        // Named after the entry's index, not the number of rows made, so skipped entries leave
        // gaps: if entry 1 fails, Item0 is followed by Item2.
        copy->SetName("Item" + std::to_string(i));
        CopyLocalLayout(*source, *copy);
        copy->SetActive(true);
        item->localizedString = std::move(*value);
        ++itemsCount_;
    }
}

void About::Dump(DumpFields& out) const { out.Add("items", itemsCount_); }

}  // namespace qv

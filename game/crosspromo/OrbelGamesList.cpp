// The games list: waiting for the catalogue, the error state with its retry, and the entries.
#include "game/crosspromo/OrbelGamesList.h"

#include "engine/core/DumpFields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "game/crosspromo/OrbelGameItem.h"
#include "game/crosspromo/OrbelGames.h"
#include "game/sound/SoundManager.h"
#include "game/ui/LocalLayout.h"

namespace qv {

// Shows the catalogue's other games as a list of entries, or a loading or error state while there
// is no catalogue. Start builds the entries at once when the catalogue is loaded; otherwise it
// listens for both outcomes and then asks for a download. Success leads to CreateItems, while
// failure shows the error node until OnTryAgainButtonClick asks again.
void OrbelGamesList::Start() {
    if (loadingError) loadingError->SetActive(false);
    if (itemSource) itemSource->SetActive(false);
    if (OrbelGames::isLoaded()) {
        if (loadingIndicator) loadingIndicator->SetActive(false);
        CreateItems();
    } else {
        if (loadingIndicator) loadingIndicator->SetActive(true);
        loadComplete_ = OrbelGames::OnLoadComplete().Connect([this] { OnLoadResult(); });
        loadError_ = OrbelGames::OnLoadError().Connect([this] { OnLoadError(); });
        OrbelGames::Load();  // joins a download that is already running
    }
    // Each entry follows language changes itself; the list has nothing to redo on a change.
}

void OrbelGamesList::OnLoadResult() {
    // Both connections go, so a catalogue downloaded later does not rebuild a list that is already
    // shown.
    loadComplete_.Disconnect();
    loadError_.Disconnect();
    if (loadingIndicator) loadingIndicator->SetActive(false);
    OrbelGames::SetShown();
    CreateItems();
}

void OrbelGamesList::OnLoadError() {
    if (loadingIndicator) loadingIndicator->SetActive(false);
    if (loadingError) loadingError->SetActive(true);
}

void OrbelGamesList::OnTryAgainButtonClick() {
    SoundManager::PlaySoundFX("tap");
    if (loadingIndicator) loadingIndicator->SetActive(true);
    if (loadingError) loadingError->SetActive(false);
    // OnLoadError leaves both connections in place, so they are renewed here just when missing; a
    // second connection would run the handler twice.
    if (!loadComplete_.IsConnected())
        loadComplete_ = OrbelGames::OnLoadComplete().Connect([this] { OnLoadResult(); });
    if (!loadError_.IsConnected()) loadError_ = OrbelGames::OnLoadError().Connect([this] { OnLoadError(); });
    OrbelGames::Load();
}

void OrbelGamesList::CreateItems() {
    for (Node* item : items) Destroy(item);
    items.clear();
    // The template node supplies the parent and the layout, while the copies come from
    // itemSourcePrefab. Without a parent the list stays empty, as the old entries are already
    // gone.
    Node* parent = itemSource ? itemSource->parent() : nullptr;
    if (!parent) return;
    const auto& games = OrbelGames::descriptions();
    for (size_t i = 0; i < games.size(); ++i) {
        Node* copy = Prefabs::Instantiate(itemSourcePrefab, parent);
        auto* item = copy ? copy->GetComponent<OrbelGameItem>() : nullptr;
        if (!item) {
            Log::Error("crosspromo", "the games list template \"{}\" could not be copied", itemSourcePrefab);
            return;
        }
        copy->SetName("Item" + std::to_string(i));
        CopyLocalLayout(*itemSource, *copy);
        // Must be set before the copy is activated, because OrbelGameItem::Start does nothing
        // without a description.
        item->gameDescription = games[i];
        copy->SetActive(true);
        items.push_back(copy);
    }
}

void OrbelGamesList::Dump(DumpFields& out) const { out.Add("items", static_cast<int>(items.size())); }

}  // namespace qv

// The games screen's list: every other game of the maker's catalogue, in catalogue order, with a
// loading state while the catalogue downloads and a try-again state after a failed download.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace qv {

class Node;

class OrbelGamesList : public Component {
    QV_COMPONENT(OrbelGamesList)

public:
    static constexpr const char* kScene = "OrbelGames";

    // ---- set by the scene
    Node* loadingIndicator = nullptr;
    Node* loadingError = nullptr;  // holds the try-again button
    Node* itemSource = nullptr;    // the inactive template entry
    std::string itemSourcePrefab;  // the template's prefab, copied for each entry
    std::vector<Node*> items;

    void OnTryAgainButtonClick();

    void Dump(DumpFields& out) const override;

protected:
    void Start() override;

private:
    void OnLoadResult();
    void OnLoadError();
    void CreateItems();

    ScopedConnection loadComplete_;
    ScopedConnection loadError_;
};

}  // namespace qv

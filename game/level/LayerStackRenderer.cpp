// The cached layer stack of a level picture.
#include "game/level/LayerStackRenderer.h"

#include <algorithm>

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"

namespace qv {

// Runs in three steps: filter and sort a copy of the list, keep handles to the layers, then switch
// off their own drawing so that Draw is what shows them.
void LayerStackRenderer::SetLayers(const std::vector<SpriteRenderer*>& layers) {
    std::vector<SpriteRenderer*> ordered(layers.begin(), layers.end());
    // Nulls have to go before the sort, because the comparison dereferences both sides.
    std::erase(ordered, nullptr);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const SpriteRenderer* a, const SpriteRenderer* b) { return a->sortingOrder < b->sortingOrder; });
    layers_.clear();
    for (SpriteRenderer* layer : ordered) {
        layers_.emplace_back(layer);
        layer->SetEnabled(false);  // drawn here, through the cache
    }
    // After the sort the last layer has the highest order; an empty list leaves the previous
    // sortingOrder in place.
    if (!ordered.empty()) sortingOrder = ordered.back()->sortingOrder;
}

void LayerStackRenderer::Draw(Renderer& renderer, const Camera& camera) {
    cache_.Begin(renderer);
    // The handle is resolved on each draw, so a destroyed layer is skipped.
    for (const auto& handle : layers_)
        if (SpriteRenderer* layer = handle.Get(); layer && layer->node()->activeInHierarchy()) layer->Draw(cache_, camera);
    cache_.End();
}

void LayerStackRenderer::Dump(DumpFields& out) const {
    out.Add("sortingOrder", sortingOrder);
    out.Add("layers", static_cast<int>(layers_.size()));
}

}  // namespace qv

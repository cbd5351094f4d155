// The layout element a fitter takes its size from.
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/ui/LayoutElement.h"

namespace qv {

// Picks the first enabled LayoutElement in component order, passing over the fitter itself and
// components being destroyed. Without a node or a match the result is null, so callers must test
// it.
LayoutElement* ContentSizeFitter::source() const {
    if (!node()) return nullptr;
    for (size_t i = 0; i < node()->componentCount(); ++i) {
        Component* c = node()->component(i);
        if (c == this || c->IsDestroying() || !c->enabled()) continue;
        // Casts sideways: a class such as ChildrenExtent inherits Component and LayoutElement
        // separately.
        if (auto* e = dynamic_cast<LayoutElement*>(c)) return e;
    }
    return nullptr;
}

void ContentSizeFitter::Dump(DumpFields& out) const {
    auto name = [](Fit f) { return f == Fit::PreferredSize ? "PreferredSize" : "Unconstrained"; };
    out.Add("horizontalFit", name(horizontalFit));
    out.Add("verticalFit", name(verticalFit));
}

}  // namespace qv

// Writes the world as JSON for automation scripts and tests.
#include "engine/automation/WorldDump.h"

#include <fmt/format.h>

#include <functional>

#include "engine/core/DumpFields.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/CircleCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldDrawable.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace qv {
namespace {

// Turns the world into JSON and answers single questions about a node's screen area, its text or a
// stored preference. ToJson walks each root depth first and has AppendNode write one flat object
// per node, so the hierarchy shows only in the paths and the order. DumpFields formats names and
// values, and each component adds its own fields through Dump.
std::string RectJson(const Rect& r) {
    return fmt::format("[{},{},{},{}]", DumpFields::Number(r.x), DumpFields::Number(r.y), DumpFields::Number(r.width),
                       DumpFields::Number(r.height));
}

void AppendNode(const Node* node, std::string& out) {
    DumpFields f;
    f.Add("path", node->path());
    f.Add("active", node->activeInHierarchy());
    if (auto rect = WorldDump::ScreenRectOf(*node)) f.AddRaw("rect", RectJson(*rect));
    else f.AddRaw("rect", "null");
    if (auto* text = node->GetComponent<Text>()) f.Add("text", text->text());
    // The first kind found decides: a Graphic goes before a SpriteRenderer, and a CanvasGroup
    // without either gives an alpha but no color. Only a graphic's alpha is multiplied by that of
    // its groups: 0.5 with an effective group alpha of 0.5 is dumped as 0.25.
    if (auto* graphic = node->GetComponent<Graphic>()) {
        f.Add("color", ColorHexString(graphic->color));
        f.Add("alpha", graphic->color.a * CanvasGroup::EffectiveAlpha(node));
    } else if (auto* sprite = node->GetComponent<SpriteRenderer>()) {
        f.Add("color", ColorHexString(sprite->color));
        f.Add("alpha", sprite->color.a);
    } else if (node->GetComponent<CanvasGroup>()) {
        f.Add("alpha", CanvasGroup::EffectiveAlpha(node));
    }
    std::string components = "[";
    for (size_t i = 0; i < node->componentCount(); ++i) {
        const Component* c = node->component(i);
        DumpFields cf;
        cf.Add("type", c->TypeName());
        c->Dump(cf);
        if (i > 0) components += ',';
        components += '{' + cf.members() + '}';
    }
    components += ']';
    f.AddRaw("components", components);
    out += '{' + f.members() + '}';
}

}  // namespace

std::string WorldDump::ToJson(const World& world) {
    std::string out = "{";
    out += "\"scene\":" + DumpFields::Quote(const_cast<World&>(world).scenes().activeSceneName());
    out += ",\"timeScale\":" + DumpFields::Number(Time::timeScale());
    out += ",\"nodes\":[";
    bool first = true;
    std::function<void(const Node*)> visit = [&](const Node* n) {
        // Returning before the children are visited leaves out the whole subtree of a node that is
        // being destroyed.
        if (n->IsDestroying()) return;
        if (!first) out += ',';
        first = false;
        AppendNode(n, out);
        for (size_t i = 0; i < n->childCount(); ++i) visit(n->child(i));
    };
    world.ForEachRoot([&](Node* root) { visit(root); });
    out += "],\"prefs\":{";
    first = true;
    for (const auto& [key, value] : Preferences::Instance().AllEntries()) {
        if (!first) out += ',';
        first = false;
        out += DumpFields::Quote(key) + ':';
        // Strings are quoted and integers are not, so "5" and 5 stay distinct here, while
        // PreferenceText returns the same text for both.
        if (auto* s = std::get_if<std::string>(&value)) out += DumpFields::Quote(*s);
        else out += std::to_string(std::get<std::int64_t>(value));
    }
    out += "}}\n";
    return out;
}

std::optional<Rect> WorldDump::ScreenRectOf(const Node& node) {
    // A RectTransform answers even if its rectangle is empty; a collider with neither width nor
    // height counts as having no area.
    if (auto* rt = node.GetComponent<RectTransform>()) return rt->ScreenRect();
    if (auto* collider = node.GetComponent<CircleCollider>()) {
        Rect r = collider->ScreenRect();
        if (r.width > 0 || r.height > 0) return r;
    }
    return std::nullopt;
}

std::optional<std::string> WorldDump::TextOf(const Node& node) {
    if (auto* text = node.GetComponent<Text>()) return text->text();
    return std::nullopt;
}

std::optional<std::string> WorldDump::PreferenceText(const std::string& key) {
    Preferences& prefs = Preferences::Instance();
    if (!prefs.HasKey(key)) return std::nullopt;
    // Kept in a local so that find and end refer to the same map and the iterator stays valid
    // until the value is converted.
    auto all = prefs.AllEntries();
    auto it = all.find(key);
    if (it == all.end()) return std::nullopt;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::to_string(std::get<std::int64_t>(it->second));
}

}  // namespace qv

// A world with the interface hooks (from the UI tests' fixture), plus real-time waits and taps on
// nodes by their on-screen rectangle, for driving the SDK stand-ins frame by frame.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/UiTestSupport.h"

namespace qv::test {

class PlatformFixture : public UiFixture {
protected:
    // Runs frames of 1/60 s until `seconds` of real time have passed.
    void RunFor(double seconds) { Idle(static_cast<int>(std::ceil(seconds * 60 - 1e-9))); }

    // Presses and releases the pointer at the centre of the node's rectangle.
    void TapNode(Node* node) {
        ASSERT_NE(node, nullptr);
        UiSystem::Layout();
        Rect r = RectTransform::Of(node)->ScreenRect();
        Tap(r.center());
    }
    static std::string TextIn(Node* node) {
        Text* t = node ? node->GetComponent<Text>() : nullptr;
        return t ? t->text() : "<no text>";
    }

    // Records notifications by name, in the order they arrive.
    std::vector<std::string> log_;
    std::vector<ScopedConnection> connections_;
    template <typename... Args>
    void Record(Event<Args...>& event, std::string name) {
        connections_.emplace_back(event.Connect([this, name](Args...) { log_.push_back(name); }));
    }
};

// The first node named `name` under `root` (depth first), or null.
inline Node* FindNamed(Node* root, const std::string& name) {
    if (!root || root->IsDestroying()) return nullptr;
    if (root->name() == name) return root;
    for (size_t i = 0; i < root->childCount(); ++i)
        if (Node* n = FindNamed(root->child(i), name)) return n;
    return nullptr;
}

// The first node named `name` anywhere in the world, or null.
inline Node* FindInWorld(World& world, const std::string& name) {
    Node* found = nullptr;
    world.ForEachRoot([&](Node* root) {
        if (!found) found = FindNamed(root, name);
    });
    return found;
}

}  // namespace qv::test

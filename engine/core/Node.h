// A named node of the scene tree: a transform, an active flag, children and components.
// Parents own their children and components; other references are Handles.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vec3.h"

namespace qv {

// 2D affine transform with a depth offset: world = M * local.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1;  // columns (a, b) and (c, d)
    float tx = 0, ty = 0, tz = 0;
    Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine operator*(const Affine& o) const;
    Affine Inverse() const;
};

class Node : public Object {
public:
    explicit Node(std::string name);
    ~Node() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Names from the root down, joined by "/".
    std::string path() const;

    // ---- hierarchy
    Node* parent() const { return parent_; }
    Node* root();
    size_t childCount() const { return children_.size(); }
    Node* child(size_t index) const { return children_[index].get(); }
    Node* AddChild(std::string name);
    // Moves this node under `newParent` (null: not allowed, use World roots). With `keepWorld`
    // the world position, rotation and scale stay as they were.
    void SetParent(Node* newParent, bool keepWorld = false);
    size_t siblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Direct lookup by a relative path of exact names ("Images/Image3"); nodes already queued for
    // destruction are passed over, so a replacement made in the same frame is found.
    Node* Find(std::string_view relativePath) const;
    bool IsChildOf(const Node* ancestor) const;

    // ---- active flags
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // ---- transform (rotation in degrees around the view axis)
    Vec3 localPosition() const { return localPosition_; }
    float localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    void SetLocalScale(float s) { localScale_ = {s, s, s}; }
    Affine localToWorld() const;
    Affine worldToLocal() const { return localToWorld().Inverse(); }
    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotation() const;
    void SetRotation(float worldDegrees);
    Vec3 lossyScale() const;

    // ---- components
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        owned->skippedPhases_ = SkippedPhases<T>();
        Attach(std::move(owned));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (auto* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    size_t componentCount() const { return components_.size(); }
    Component* component(size_t index) const { return components_[index].get(); }

    // Counts every change to what a walk of the tree meets: children added, moved or removed,
    // activation, components attached, enabled, disabled or queued for destruction. What a walk
    // found (the drawables, the canvases) stays valid while the count stays the same.
    static uint64_t treeVersion() { return treeVersion_; }
    static void NoteTreeChange() { ++treeVersion_; }

private:
    friend class World;
    friend class TreeOrder;
    // The per-frame phases T leaves to Component's empty versions. A phase T (or a class between
    // it and Component) declares itself, with any access, counts as overridden: its name then
    // resolves to that class or is out of reach from here.
    template <typename T>
    static constexpr uint8_t SkippedPhases() {
        using Phase = void (Component::*)();
        uint8_t skipped = 0;
        if constexpr (requires { &T::FixedUpdate; })
            if (std::is_same_v<decltype(&T::FixedUpdate), Phase>) skipped |= Component::kFixedUpdateBit;
        if constexpr (requires { &T::Update; })
            if (std::is_same_v<decltype(&T::Update), Phase>) skipped |= Component::kUpdateBit;
        if constexpr (requires { &T::LateUpdate; })
            if (std::is_same_v<decltype(&T::LateUpdate), Phase>) skipped |= Component::kLateUpdateBit;
        return skipped;
    }
    void Attach(std::unique_ptr<Component> component);
    std::unique_ptr<Node> DetachChild(Node* child);
    void RefreshActive(bool parentActive);
    void ActivateComponents();
    void DeactivateComponents();

    static inline uint64_t treeVersion_ = 0;
    std::string name_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
};

}  // namespace qv

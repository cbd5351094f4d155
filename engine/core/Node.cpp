// Scene tree node: hierarchy edits, active propagation and transforms.
#include "engine/core/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace qv {

// Edits a tree in which a parent owns its children and a child keeps a plain pointer back.
// Structural edits raise the shared tree version, and moves or reorders also tell the World that
// the order changed. Activation runs downwards: a node settles its own flag and components before
// its children. Only local transforms are stored, so world values are worked out through the
// parents on each call, and writing a world value converts it to the parent's space first.
Affine Affine::operator*(const Affine& o) const {
    Affine r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    r.tz = tz + o.tz;
    return r;
}

Affine Affine::Inverse() const {
    float det = a * d - b * c;
    // A scale of 0 on either axis makes the determinant 0. The result then sends each point to x =
    // 0, y = 0 and only shifts depth, which avoids dividing by zero.
    if (std::fabs(det) < 1e-12f) return Affine{0, 0, 0, 0, 0, 0, -tz};
    float id = 1.0f / det;
    Affine r;
    r.a = d * id;
    r.b = -b * id;
    r.c = -c * id;
    r.d = a * id;
    // The translation is undone after the inverse scale and turn, so it goes through the new
    // matrix. With scale 2 and tx 6, r.a is 0.5 and r.tx is -3, so world x 10 maps back to 2.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    r.tz = -tz;
    return r;
}

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
    // Children first, then components, each in reverse order of creation.
    while (!children_.empty()) children_.pop_back();
    while (!components_.empty()) components_.pop_back();
}

std::string Node::path() const {
    if (!parent_) return name_;
    return parent_->path() + "/" + name_;
}

Node* Node::root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

Node* Node::AddChild(std::string name) {
    auto owned = std::make_unique<Node>(std::move(name));
    Node* raw = owned.get();
    raw->parent_ = this;
    // The state is copied directly because a new node has no components to notify. Under an
    // inactive parent it starts inactive, although its own flag is true.
    raw->activeInHierarchy_ = activeInHierarchy_;
    children_.push_back(std::move(owned));
    NoteTreeChange();
    return raw;
}

std::unique_ptr<Node> Node::DetachChild(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& p) { return p.get() == child; });
    assert(it != children_.end() && "DetachChild: not a child of this node");
    // Ownership is moved out first; erasing the entry while it still held the child would delete
    // the child.
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    NoteTreeChange();
    return owned;
}

void Node::SetParent(Node* newParent, bool keepWorld) {
    assert(newParent && "SetParent: a node needs a parent; use World::MakeRoot for roots");
    // A cycle would leave the subtree owning itself, and the loops and recursion that climb
    // through parents would not end.
    assert(newParent != this && !newParent->IsChildOf(this) && "SetParent: would make a cycle");
    if (newParent == parent_) return;
    // These values depend on the old parent chain, so they are read before the node is detached.
    Vec3 worldPos = position();
    float worldRot = rotation();
    Vec3 worldScale = lossyScale();
    std::unique_ptr<Node> owned = parent_ ? parent_->DetachChild(this) : World::Current().TakeRoot(this);
    owned->parent_ = newParent;
    newParent->children_.push_back(std::move(owned));
    NoteTreeChange();
    World::Current().MarkOrderChanged();
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 ps = newParent->lossyScale();
        // Divides out the new parent's scale: world scale 6 under a parent of 3 gives local 2.
        // Where the parent's scale is 0, no local value could restore the old one, so 0 is stored.
        localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                       ps.z != 0 ? worldScale.z / ps.z : 0};
    }
    // Runs last, so code called on activation finds the node in its new place with its final
    // transform.
    RefreshActive(newParent->activeInHierarchy_);
}

size_t Node::siblingIndex() const {
    if (!parent_) return World::Current().RootIndex(this);
    auto& v = parent_->children_;
    return static_cast<size_t>(
        std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == this; }) - v.begin());
}

void Node::SetSiblingIndex(size_t index) {
    if (!parent_) return World::Current().SetRootIndex(this, index);
    auto& v = parent_->children_;
    size_t from = siblingIndex();
    // The list holds at least this node, so size - 1 cannot wrap. An index past the end means
    // last.
    index = std::min(index, v.size() - 1);
    auto owned = std::move(v[from]);
    v.erase(v.begin() + static_cast<long>(from));
    // The index counts positions after the removal: moving A to 2 in A, B, C, D gives B, C, A, D.
    v.insert(v.begin() + static_cast<long>(index), std::move(owned));
    NoteTreeChange();
    World::Current().MarkOrderChanged();
}

void Node::SetAsLastSibling() {
    size_t count = parent_ ? parent_->children_.size() : World::Current().RootCount(this);
    SetSiblingIndex(count - 1);
}

Node* Node::Find(std::string_view relativePath) const {
    const Node* n = this;
    while (!relativePath.empty() && n) {
        size_t slash = relativePath.find('/');
        std::string_view head = relativePath.substr(0, slash);
        const Node* next = nullptr;
        // The first match in sibling order is taken without backing up. If two siblings are named
        // "A" and only the second holds "B", "A/B" gives null. An empty path returns this node.
        for (auto& ch : n->children_)
            if (ch->name_ == head && !ch->IsDestroying()) {
                next = ch.get();
                break;
            }
        n = next;
        relativePath = slash == std::string_view::npos ? std::string_view{} : relativePath.substr(slash + 1);
    }
    return const_cast<Node*>(n);
}

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = parent_; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root has no parent to hold it back, so it counts as having an active one.
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Node::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // The children's state depends on this flag, so when it is unchanged nothing below can change
    // and the descent stops here.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    NoteTreeChange();
    World& world = World::Current();
    for (auto& c : components_) world.RefreshPhases(c.get());
    if (now) ActivateComponents();
    else DeactivateComponents();
    // Index loop: a callback may add children, which then take the state they were created with.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(activeInHierarchy_);
}

void Node::ActivateComponents() {
    World& w = World::Current();
    // The flag is tested again at each step because activating one component may switch this node
    // off, and the remaining ones must then not be activated. The index stays valid if components
    // are added meanwhile.
    for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) w.Activate(components_[i].get());
}

void Node::DeactivateComponents() {
    World& w = World::Current();
    for (size_t i = 0; i < components_.size() && !activeInHierarchy_; ++i) w.Deactivate(components_[i].get());
}

void Node::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Set before activation, so the component can already reach its node. On an inactive node,
    // activation waits for ActivateComponents.
    raw->node_ = this;
    components_.push_back(std::move(component));
    NoteTreeChange();
    if (activeInHierarchy_) World::Current().Activate(raw);
}

Affine Node::localToWorld() const {
    // Most nodes are not turned: cos(+0) and sin(+0) are exactly 1 and +0, without the calls.
    const bool upright = localRotation_ == 0 && !std::signbit(localRotation_);
    const float r = localRotation_ * Mathf::Deg2Rad;
    const float cs = upright ? 1.0f : std::cos(r), sn = upright ? 0.0f : std::sin(r);
    // Each column is a turned axis times its scale: 90 degrees with scale (2, 3) gives about (0,
    // 2) and (-3, 0).
    Affine local{cs * localScale_.x, sn * localScale_.x, -sn * localScale_.y, cs * localScale_.y,
                 localPosition_.x,   localPosition_.y,   localPosition_.z};
    return parent_ ? parent_->localToWorld() * local : local;
}

Vec3 Node::position() const {
    if (!parent_) return localPosition_;
    // A node's own turn and scale do not move its origin, so the parent's matrix is enough.
    return parent_->localToWorld().Apply(localPosition_);
}

void Node::SetPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->localToWorld().Inverse().Apply(world) : world;
}

// Angles are summed without wrapping, so 270 under 180 reads 450. Scale, even a negative one,
// plays no part.
float Node::rotation() const { return parent_ ? parent_->rotation() + localRotation_ : localRotation_; }

void Node::SetRotation(float worldDegrees) {
    localRotation_ = parent_ ? worldDegrees - parent_->rotation() : worldDegrees;
}

Vec3 Node::lossyScale() const {
    if (!parent_) return localScale_;
    // Combines the local scales up the chain and leaves out rotation, so a turned parent does not
    // swap the axes.
    return parent_->lossyScale().Scaled(localScale_);
}

}  // namespace qv

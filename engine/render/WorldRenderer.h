// Draws the world: clears with the main camera's background, then every sprite, line and particle
// system of the active nodes (scene roots, then persistent roots) by sorting order, ties in tree order.
#pragma once

#include <cstdint>
#include <vector>

namespace qv {

class Renderer;
class World;
class WorldDrawable;

class WorldRenderer {
public:
    // Clears (black without a camera) and draws the current world through Camera::main().
    static void Draw(Renderer& renderer);
    // The drawables in the order Draw draws them (reuses an internal buffer; valid until the next call).
    static const std::vector<WorldDrawable*>& CollectDrawOrder(const World& world);
    // How many times the tree has been walked for drawables (only when it changed).
    static uint64_t walks() { return walks_; }

private:
    static inline uint64_t walks_ = 0;
};

}  // namespace qv

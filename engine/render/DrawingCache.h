// Keeps a group of draws (the layers of one picture, say) as one texture: each frame the group
// is recorded into this renderer, and when it matches what the texture holds, up to a move by
// whole pixels, the texture is drawn in one copy instead of drawing the group again. A group that
// fits on the screen is kept whole, and one just off screen is made before it comes into view.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"

namespace qv {

class DrawingCache : public Renderer {
public:
    // Starts recording a frame's draws of the group for `out`.
    void Begin(Renderer& out);
    // Draws the recorded group into the renderer given to Begin: the cached texture when the
    // group looks as it did when the texture was made, else it remakes the texture first. Without
    // a backend that draws into textures, or into a pass that only hashes the draws, it draws the
    // group directly.
    void End();

    // Times the texture was made (for tests and diagnostics).
    int rebuilds() const { return rebuilds_; }
    // Drops the texture (it holds pixels for as long as the group exists).
    void Release() { texture_.reset(); }

    Vec2 outputSize() const override;
    void Clear(Color) override {}
    void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) override;
    void SetClip(std::optional<Rect>) override {}
    void Present() override {}
    std::shared_ptr<Texture> CreateTexture(const unsigned char* rgba, int width, int height, std::string name) override;
    Renderer& backend() override;
    bool drawsPixels() const override { return !out_ || out_->drawsPixels(); }
    void SetTextureFilter(const Texture& texture, TextureFilter filter) override {
        if (out_) out_->SetTextureFilter(texture, filter);
    }
    bool SaveScreenshot(const std::string&) override { return false; }

private:
    struct Batch {
        const Texture* texture = nullptr;
        uint64_t serial = 0;
        size_t firstVertex = 0, vertexCount = 0;
        size_t firstIndex = 0, indexCount = 0;  // indices relative to the batch's first vertex
        bool operator==(const Batch&) const = default;
    };
    struct Recording {
        std::vector<Batch> batches;
        std::vector<Vertex> vertices;  // positions relative to the group's top-left corner
        std::vector<int> indices;
        void Clear() {
            batches.clear();
            vertices.clear();
            indices.clear();
        }
    };
    bool Matches() const;
    void DrawRecorded(Renderer& out, Vec2 offset);
    bool Rebuild(Renderer& out, Vec2 keptMin, Vec2 keptMax);

    Renderer* out_ = nullptr;
    Recording recording_;   // this frame's draws
    Recording cached_;      // what the texture holds
    Vec2 min_{}, max_{};    // the group's bounds on screen this frame
    Vec2 cachedVisible_{};  // the part of the group the texture keeps: its offset from the group's corner
    Vec2 cachedSize_{};
    Vec2 cachedCornerInTexture_{};  // where the group's corner lies in the texture
    std::shared_ptr<Texture> texture_;
    std::vector<Vertex> scratch_;
    int rebuilds_ = 0;
};

}  // namespace qv

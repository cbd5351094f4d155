// A renderer that draws nothing and only hashes what it is asked to draw, so the loop can tell
// whether a frame would look like the last one shown and skip drawing an idle screen. Given a
// FrameDamage, it also lists each draw's hash and pixel bounds there, so that a frame that does
// change can be drawn only where it changed, and notes each overlay quad (sparks, a fading prompt),
// so that they can be blended anew over pixels saved from under them. Textures and sizes come from the real
// renderer it wraps.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/FrameDamage.h"
#include "engine/render/OverlayQuad.h"
#include "engine/render/Renderer.h"

namespace qv {

class FingerprintRenderer : public Renderer {
public:
    explicit FingerprintRenderer(Renderer& target) : target_(target) {}

    // Starts a new frame's hash (and, with `damage`, its list of draws, where with `noteOverlays`
    // each overlay quad gets a piece of its own and is noted in `overlayQuads`).
    void Begin(FrameDamage* damage = nullptr, bool noteOverlays = false);
    uint64_t fingerprint() const { return hash_; }
    // This frame's overlay quads, in draw order, one for each overlay piece in the damage.
    const std::vector<OverlayQuad>& overlayQuads() const { return overlayQuads_; }

    Vec2 outputSize() const override { return target_.outputSize(); }
    void Clear(Color color) override;
    void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) override;
    void DrawOverlayQuads(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) override;
    void SetClip(std::optional<Rect> clip) override;
    void Present() override {}
    std::shared_ptr<Texture> CreateTexture(const unsigned char* rgba, int width, int height,
                                           std::string name) override {
        return target_.CreateTexture(rgba, width, height, std::move(name));
    }
    Renderer& backend() override { return target_.backend(); }
    bool drawsPixels() const override { return false; }
    void SetTextureFilter(const Texture& texture, TextureFilter filter) override {
        target_.SetTextureFilter(texture, filter);
    }
    bool SaveScreenshot(const std::string& pngPath) override { return target_.SaveScreenshot(pngPath); }

    // Draws of at most this many quads list each quad's bounds (particles); larger ones, one box.
    static constexpr size_t kMaxPieces = 64;

private:
    // The draw's own hash, mixed into the frame's.
    uint64_t HashDraw(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices);
    void AddPieces(uint64_t drawHash, const Texture* texture, std::span<const Vertex> vertices,
                   std::span<const int> indices);
    // The pieces of an upright quad of a texture whose ink is known: around the ink only. False
    // (nothing added) for any other draw.
    bool AddInkPieces(const Texture& texture, std::span<const Vertex> vertices, std::span<const int> indices);
    // The whole pixels a quad's corners may touch, limited to the screen and the clip.
    PixelRect QuadBounds(const Vertex* corners, size_t count, const int* indices) const;
    // The screen, under the clip.
    PixelRect Limit() const;
    Renderer& target_;
    uint64_t hash_ = 0;
    FrameDamage* damage_ = nullptr;
    bool noteOverlays_ = false;
    std::vector<OverlayQuad> overlayQuads_;
    std::optional<Rect> clip_;
    PixelRect screen_;
    std::vector<PixelRect> pieces_;
};

}  // namespace qv

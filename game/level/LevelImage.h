// One picture of a level: shows one picture record, reports taps, shows its selection halo and
// particles on request, and moves, turns and scales itself when the level arranges the pictures.
// Every animation runs on real time.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/render/PointerDownHandler.h"
#include "engine/tween/Tween.h"
#include "game/catalogue/ImageInfo.h"

namespace qv {

class CircleCollider;
class SpriteRenderer;
class ParticleSystem;
class LevelImage3D;
struct SkinInfo;
struct Sprite;

class LevelImage : public Component, public PointerDownHandler {
    QV_COMPONENT(LevelImage)

public:
    // ---- set by the template
    Handle<CircleCollider> circleCollider;
    Handle<SpriteRenderer> spriteRenderer;     // the drawn picture
    Handle<SpriteRenderer> selectionRenderer;  // the halo
    Handle<ParticleSystem> particles;
    Handle<LevelImage3D> image3D;

    // ---- run time
    int index = -1;  // place in the correct chain; -1 marks a template
    ImageInfo info;
    int positionIndex = -1;
    bool currentState = false;
    bool currentParticlesState = false;
    Color selectedColor = Color::White();
    Vec3 finishScale{1, 1, 1};

    Event<LevelImage&> OnSelect;
    Event<LevelImage&> OnMoveComplete;

    // Places the picture at slot `posIndex` (local position `pos`).
    void SetPosition(int posIndex, Vec3 pos, bool animated, bool isFinish);
    void SetSelected(bool selected);
    // The pick that broke the chain: the picture flashes kWrongColor and its halo bursts in it.
    void FlashWrong();
    static constexpr float kWrongDuration = 0.5f;
    static inline const Color kWrongColor{1.0f, 0.32f, 0.28f, 1.0f};
    void ShowParticles(bool show);

    Color unselectedColor() const;
    Color selectedDrawColor() const;
    bool haloVisible() const;

    void OnPointerDown(const Touch& touch) override;
    void Dump(DumpFields& out) const override;

    // The local scale of the drawn picture and `finishScale` for a record (flips included).
    static Vec3 StartScale(const ImageInfo& info);
    static Vec3 FinishScale(const ImageInfo& info);

protected:
    void Start() override;
    void OnDestroy() override;
    // The sprite the picture draws (variants choose it); null keeps the template's.
    virtual std::shared_ptr<const Sprite> LoadSprite() { return nullptr; }

private:
    Tween selectionScaleTween_;
    Tween selectionAlphaTween_;
    Tween moveTween_, rotateTween_, scaleTween_;
    Tween wrongTween_;
    Color haloColor_ = Color::White();
};

}  // namespace qv

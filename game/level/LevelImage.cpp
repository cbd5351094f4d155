// Level pictures: start state, selection halo, particles, placement animations and taps.
#include "game/level/LevelImage.h"

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/catalogue/SkinInfo.h"
#include "game/input/TouchManager.h"
#include "game/level/LevelImage3D.h"
#include "game/profile/Profile.h"

namespace qv {
namespace {

// Drives the look and motion of one tappable picture. Start applies the record and the skin
// colours and leaves the picture unselected; from then on callers steer it through SetSelected,
// FlashWrong, ShowParticles and SetPosition. A tap only raises OnSelect and does not change the
// selection here, and an animated move reports its end through OnMoveComplete. Selection and the
// wrong-pick flash share the halo and its two tweens, so each stops the running pair before
// starting its own.
Vec3 FlipFactor(ImageInfo::Flip flip) {
    switch (flip) {
        case ImageInfo::Flip::Horizontal: return {-1, 1, 1};
        case ImageInfo::Flip::Vertical: return {1, -1, 1};
        case ImageInfo::Flip::None: break;
    }
    return {1, 1, 1};
}

}  // namespace

// Mirroring is done with a negative axis: a horizontal flip at a uniform scale of 0.5 gives (-0.5,
// 0.5, 0.5).
Vec3 LevelImage::StartScale(const ImageInfo& info) { return FlipFactor(info.flip) * info.scale; }
Vec3 LevelImage::FinishScale(const ImageInfo& info) { return FlipFactor(info.flip) * info.finishScale; }

void LevelImage::Start() {
    if (index < 0) return;  // a template
    // The layer stack reads the record and the drawn sprite at the end of a frame, so both are
    // filled in here first.
    if (LevelImage3D* layers = image3D.Get()) layers->info = info;
    if (auto sprite = LoadSprite())
        if (SpriteRenderer* r = spriteRenderer.Get()) r->sprite = std::move(sprite);
    if (SpriteRenderer* r = spriteRenderer.Get()) r->node()->SetLocalScale(StartScale(info));
    finishScale = FinishScale(info);

    const SkinInfo* skin = Profile::currentSkin();
    const Color selection = skin ? skin->selectionColor : Color::White();
    const Color images = skin ? skin->imagesColor : Color::White();
    haloColor_ = selection;
    if (SpriteRenderer* halo = selectionRenderer.Get()) {
        halo->color = selection;
        halo->node()->SetActive(false);
    }
    // Halfway between the skin's picture colour and white, so a channel at 0.4 becomes 0.7.
    // Pictures with colorize set do not use it.
    selectedColor = Color::Lerp(images, Color::White(), 0.5f);
    if (ParticleSystem* p = particles.Get()) {
        // Particles keep the selection hue throughout and fade to clear, because the end colour
        // differs only in alpha.
        p->startColor = selection;
        p->endColor = selection.WithAlpha(0);
    }
    // SetSelected acts only on a change, and the field starts as false. Forcing it to true makes
    // the next call really apply the unselected colour.
    currentState = true;
    SetSelected(false);
}

// A record with colorize set keeps its own colour whether selected or not, so for such a picture
// only the halo shows the selection.
Color LevelImage::unselectedColor() const {
    if (info.colorize) return info.color;
    const SkinInfo* skin = Profile::currentSkin();
    return skin ? skin->imagesColor : Color::White();
}

Color LevelImage::selectedDrawColor() const { return info.colorize ? info.color : selectedColor; }

bool LevelImage::haloVisible() const {
    SpriteRenderer* halo = selectionRenderer.Get();
    return halo && halo->node()->activeSelf();
}

// Repeating the current state does nothing, so callers may set it freely without restarting the
// halo animation.
void LevelImage::SetSelected(bool selected) {
    SpriteRenderer* picture = spriteRenderer.Get();
    SpriteRenderer* halo = selectionRenderer.Get();
    if (selected && !currentState) {
        // A running flash would go on writing the picture's colour over the selected one set next.
        wrongTween_.Kill();
        if (picture) picture->color = selectedDrawColor();
        if (halo) {
            // FlashWrong may have left the halo in the warning colour, so the skin's colour is put
            // back before each appearance.
            halo->color = haloColor_;
            Node* haloNode = halo->node();
            selectionScaleTween_.Kill();
            haloNode->SetActive(true);
            haloNode->SetLocalScale(0.0f);
            selectionScaleTween_ = Tweens::Scale(haloNode, 1.0f, 0.15f, Ease::OutQuad).RealTime();
            selectionAlphaTween_.Kill();
            // The halo grows from nothing and fades in together, so both scale and alpha must be
            // at zero before their tweens start.
            halo->color.a = 0;
            // The tween callbacks use a handle because the renderer may be destroyed while the
            // fade is running.
            Handle<SpriteRenderer> h = halo;
            selectionAlphaTween_ =
                Tweens::Fade(halo, [h] { return h ? h->color.a : 0.0f; },
                             [h](float a) { if (h) h->color.a = a; }, 1.0f, 0.15f, Ease::OutQuad)
                    .RealTime();
        }
    } else if (!selected && currentState) {
        if (picture) picture->color = unselectedColor();
        if (halo) {
            Node* haloNode = halo->node();
            selectionScaleTween_.Kill();
            // Deselection lets the halo swell to twice its size while it fades. The node is
            // switched off only when the fade completes, since doing so earlier would cut the
            // effect short.
            selectionScaleTween_ = Tweens::Scale(haloNode, 2.0f, 0.3f, Ease::OutQuad).RealTime();
            selectionAlphaTween_.Kill();
            Handle<SpriteRenderer> h = halo;
            selectionAlphaTween_ =
                Tweens::Fade(halo, [h] { return h ? h->color.a : 0.0f; },
                             [h](float a) { if (h) h->color.a = a; }, 0.0f, 0.3f, Ease::OutQuad)
                    .RealTime()
                    .OnComplete([h] { if (h) h->node()->SetActive(false); });
        }
    }
    currentState = selected;
}

// Purely visual: currentState is left alone and is only read to pick the colour to return to.
void LevelImage::FlashWrong() {
    SpriteRenderer* picture = spriteRenderer.Get();
    SpriteRenderer* halo = selectionRenderer.Get();
    if (halo) {
        // A burst in the warning colour, wider and quicker than a plain deselection.
        selectionScaleTween_.Kill();
        selectionAlphaTween_.Kill();
        Node* haloNode = halo->node();
        // The halo may be switched off or partly scaled at this point, so it is shown at full size
        // before the burst begins.
        haloNode->SetActive(true);
        haloNode->SetLocalScale(1.0f);
        halo->color = kWrongColor;
        Handle<SpriteRenderer> h = halo;
        selectionScaleTween_ = Tweens::Scale(haloNode, 1.6f, kWrongDuration, Ease::OutQuad).RealTime();
        selectionAlphaTween_ = Tweens::Fade(halo, [h] { return h ? h->color.a : 0.0f; },
                                            [h](float a) { if (h) h->color.a = a; }, 0.0f, kWrongDuration,
                                            Ease::InQuad)
                                   .RealTime()
                                   .OnComplete([h] { if (h) h->node()->SetActive(false); });
    }
    if (picture) {
        wrongTween_.Kill();
        // The colour to return to is fixed at the call, so the selection state should be settled
        // before the flash starts.
        const Color rest = currentState ? selectedDrawColor() : unselectedColor();
        picture->color = kWrongColor;
        Handle<SpriteRenderer> h = picture;
        float t0 = 0;
        // The tween carries plain progress from 0 to 1 and the setter blends the colours. InQuad
        // holds the warning colour early on: halfway through the half second, progress is 0.25 and
        // three quarters of it remain.
        wrongTween_ = Tween::To([t0] { return t0; },
                                [h, rest](float t) {
                                    if (h) h->color = Color::Lerp(kWrongColor, rest, t);
                                },
                                1.0f, kWrongDuration, Ease::InQuad)
                          .SetTarget(this)
                          .RealTime();
    }
}

// The stored flag keeps a repeated request from calling Play or Stop again. It is updated even
// when there is no particle system.
void LevelImage::ShowParticles(bool show) {
    if (ParticleSystem* p = particles.Get()) {
        if (show && !currentParticlesState) p->Play();
        if (!show && currentParticlesState) p->Stop();
    }
    currentParticlesState = show;
}

void LevelImage::SetPosition(int posIndex, Vec3 pos, bool animated, bool isFinish) {
    positionIndex = posIndex;
    // An ordinary slot gets a random tilt within the record's range, the final arrangement its
    // midpoint: -10 to 30 always ends at 10.
    const float tilt = isFinish ? (info.minAngle + info.maxAngle) * 0.5f : Random::Range(info.minAngle, info.maxAngle);
    Node* self = node();
    // The immediate path raises no OnMoveComplete, so a caller must not wait for the event after a
    // move without animation.
    if (!animated) {
        self->SetLocalPosition(pos);
        self->SetLocalRotation(tilt);
        return;
    }
    moveTween_.Kill();
    rotateTween_.Kill();
    Handle<LevelImage> me = this;
    moveTween_ = Tweens::Move(self, pos, 0.5f, Ease::InOutQuad).RealTime().OnComplete([me] {
        if (LevelImage* image = me.Get()) image->OnMoveComplete.Raise(*image);
    });
    rotateTween_ = Tweens::Rotate(self, tilt, 0.5f, Ease::InOutQuad).RealTime();
    // Only the final arrangement resizes, and it scales the drawn picture's node, not this one.
    // All three tweens last half a second with the same easing, so they end together.
    if (isFinish)
        if (SpriteRenderer* picture = spriteRenderer.Get()) {
            scaleTween_.Kill();
            scaleTween_ = Tweens::Scale(picture->node(), finishScale, 0.5f, Ease::InOutQuad).RealTime();
        }
}

void LevelImage::OnPointerDown(const Touch& touch) {
    if (index < 0) return;
    // A touch that lands on an interface element above the picture belongs to that element and
    // must not select the picture.
    if (TouchManager::IsPointerOverUIObject(touch.position)) return;
    OnSelect.Raise(*this);
}

// Tweens run apart from the component, so the ones it started are stopped here before their target
// goes away.
void LevelImage::OnDestroy() {
    selectionScaleTween_.Kill();
    selectionAlphaTween_.Kill();
    moveTween_.Kill();
    rotateTween_.Kill();
    scaleTween_.Kill();
    wrongTween_.Kill();
}

void LevelImage::Dump(DumpFields& out) const {
    out.Add("index", index);
    out.Add("positionIndex", positionIndex);
    out.Add("currentState", currentState);
}

}  // namespace qv

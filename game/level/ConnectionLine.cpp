// Connection lines between picked pictures.
#include "game/level/ConnectionLine.h"

#include <cmath>

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Text.h"
#include "game/catalogue/SkinInfo.h"
#include "game/profile/Profile.h"

namespace qv {

// Draws a line that grows from its first end to its second, and shakes and fades it when the
// connection is wrong. SetPositions computes the ends and calls Show, which starts the growth;
// Hide removes the line at once, while HideWrong plays the shake and finishes in StopWrong. Both
// tweens write point1_, so starting one first kills the other. Changes to the points reach the
// renderer through Apply.
void ConnectionLine::Start() {
    SetPointCount(0);
    const SkinInfo* skin = Profile::currentSkin();
    color_ = skin ? skin->selectionColor : Color::White();
    if (LineRenderer* line = lineRenderer.Get()) line->SetColor(color_);
}

// May be called again while the line is shown: Show then returns at once, and a growth in progress
// heads for the new ends. The label keeps the full distance and midpoint, without the cut at the
// ends.
void ConnectionLine::SetPositions(Vec3 pos1, Vec3 pos2) {
    if (Text* label = text.Get()) {
        label->SetText(DumpFields::Number(Vec3::Distance(pos1, pos2)));
        label->node()->SetLocalPosition((pos1 + pos2) * 0.5f);
    }
    // Each angle points from one end towards the other, so both ends move inward: for (0, 0) and
    // (10, 0) the line runs from x = kCutBack to 10 - kCutBack.
    const float a = std::atan2(pos2.y - pos1.y, pos2.x - pos1.x);
    const float b = std::atan2(pos1.y - pos2.y, pos1.x - pos2.x);
    position1 = Vec3{pos1.x + kCutBack * std::cos(a), pos1.y + kCutBack * std::sin(a), 0};
    position2 = Vec3{pos2.x + kCutBack * std::cos(b), pos2.y + kCutBack * std::sin(b), 0};
    SetPointCount(2);
    point0_ = position1;
    // During growth the tween owns the far end; setting it here would make the line jump to full
    // length.
    if (showCompleted) point1_ = position2;
    Apply();
    Show();
}

void ConnectionLine::Show() {
    if (shown) return;
    // Set before StopWrong, which removes the points of a line that is not shown.
    shown = true;
    StopWrong();
    positionTween_.Kill();
    SetPoint1(position1);
    positionFactor = 0;
    Handle<ConnectionLine> me = this;
    // If the component is gone, the getter reports the end value and the setter does nothing.
    positionTween_ = Tween::To([me] { return me ? me->positionFactor : 1.0f; },
                               [me](float f) {
                                   if (!me) return;
                                   me->positionFactor = f;
                                   me->SetPoint1(Vec3::Lerp(me->position1, me->position2, f));
                               },
                               1.0f, kGrowDuration, Ease::OutQuad)
                         .SetTarget(this)
                         .RealTime()
                         .OnComplete([me] {
                             if (me) me->showCompleted = true;
                         });
}

void ConnectionLine::Hide() {
    if (!shown) return;
    shown = false;
    showCompleted = false;
    positionTween_.Kill();
    SetPointCount(0);
}

void ConnectionLine::HideWrong() {
    if (!shown) return;
    // The line counts as hidden from here although it is still drawn, so Show can start a new one
    // during the shake.
    shown = false;
    showCompleted = false;
    positionTween_.Kill();
    // Taken from the points as drawn, so a line caught while growing shakes at the length it has
    // reached.
    const Vec3 from = point0_, to = point1_;
    const Vec3 along = to - from;
    const float length = along.Length();
    // A unit vector at right angles to the line: (3, 4) gives (-0.8, 0.6). A line of no length
    // gets zero, which avoids the division.
    const Vec3 across = length > 0 ? Vec3{-along.y / length, along.x / length, 0} : Vec3{};
    wrongProgress_ = 0;
    Handle<ConnectionLine> me = this;
    wrongTween_ = Tween::To([me] { return me ? me->wrongProgress_ : 1.0f; },
                            [me, from, to, across](float t) {
                                if (!me) return;
                                me->wrongProgress_ = t;
                                // Three swings across the line, dying out as it fades.
                                const float swing = 0.18f * (1 - t) * std::sin(t * 6 * 3.14159265f);
                                // Both ends get the same offset, so the line shifts without
                                // turning. At t = 1/12 the sine is 1 and the swing is 0.18 * 11/12
                                // = 0.165.
                                me->point0_ = from + across * swing;
                                me->point1_ = to + across * swing;
                                if (LineRenderer* line = me->lineRenderer.Get())
                                    line->SetColor(me->color_.WithAlpha(me->color_.a * (1 - t)));
                                me->Apply();
                            },
                            1.0f, kWrongDuration, Ease::Linear)
                      .SetTarget(this)
                      .RealTime()
                      .OnComplete([me] {
                          if (me) me->StopWrong();
                      });
}

void ConnectionLine::ShowBroken(Vec3 pos1, Vec3 pos2) {
    SetPositions(pos1, pos2);
    // SetPositions may have started the growth; it is ended and the far end put in place so that
    // the whole line shakes. HideWrong needs the shown flag that SetPositions leaves set.
    positionTween_.Kill();
    SetPoint1(position2);
    HideWrong();
}

void ConnectionLine::StopWrong() {
    wrongTween_.Kill();
    // The fade lowers the alpha, so the full colour is put back for the next showing.
    if (LineRenderer* line = lineRenderer.Get()) line->SetColor(color_);
    if (!shown) SetPointCount(0);
}

void ConnectionLine::SetPointCount(int count) {
    pointCount_ = count;
    Apply();
}

void ConnectionLine::SetPoint1(Vec3 p) {
    point1_ = p;
    Apply();
}

void ConnectionLine::Apply() {
    LineRenderer* line = lineRenderer.Get();
    if (!line) return;
    if (pointCount_ < 2) {
        line->SetEnabled(false);
        return;
    }
    line->SetEnabled(true);
    line->useWorldSpace = false;
    line->SetPositions(point0_, point1_);
}

void ConnectionLine::OnDestroy() {
    positionTween_.Kill();
    wrongTween_.Kill();
}

void ConnectionLine::Dump(DumpFields& out) const {
    out.Add("shown", shown);
    out.Add("showCompleted", showCompleted);
    // Measures the line as drawn, so it increases during growth and leaves out the cut at the
    // ends.
    out.Add("length", pointCount_ == 2 ? Vec3::Distance(point0_, point1_) : 0.0f);
}

}  // namespace qv

// The line between two consecutively selected pictures: cut back by kCutBack at both ends so
// that it runs from rim to rim, and grown from its start over 0.2 s each time it is shown.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/tween/Tween.h"

namespace qv {

class LineRenderer;
class Text;

class ConnectionLine : public Component {
    QV_COMPONENT(ConnectionLine)

public:
    static constexpr float kCutBack = 1.31f;
    static constexpr float kGrowDuration = 0.2f;
    // The wrong moment: a dropped line shakes across itself and fades over this long.
    static constexpr float kWrongDuration = 0.4f;

    // ---- set by the template
    Handle<LineRenderer> lineRenderer;
    Handle<Text> text;  // distance label (optional)

    // ---- run time
    Vec3 position1, position2;
    float positionFactor = 0;
    bool shown = false;
    bool showCompleted = false;

    // Joins two picture centres (local positions in the level's space).
    void SetPositions(Vec3 pos1, Vec3 pos2);
    void Show();
    void Hide();
    // Hides the line as Hide does, but it stays drawn for kWrongDuration, shaking and fading
    // (the chain broke).
    void HideWrong();
    // The link that broke the chain: drawn at full length between the two centres, then gone as
    // HideWrong has it.
    void ShowBroken(Vec3 pos1, Vec3 pos2);

    // Number of points the line has now (0 hidden, 2 shown).
    int pointCount() const { return pointCount_; }
    Vec3 point(int i) const { return i == 0 ? point0_ : point1_; }

    void Dump(DumpFields& out) const override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SetPointCount(int count);
    void SetPoint1(Vec3 p);
    void Apply();

    void StopWrong();

    Tween positionTween_;
    Tween wrongTween_;
    float wrongProgress_ = 0;
    Color color_ = Color::White();
    int pointCount_ = 0;
    Vec3 point0_, point1_;
};

}  // namespace qv

// A number flying from the Blitz time label to the score label: it rises in an arc while it grows,
// then drops onto the score while it shrinks, raises OnComplete and destroys itself. Real time.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec2.h"
#include "engine/tween/Tween.h"

namespace qv {

class Text;

class BlitzTimeEffect : public Component {
    QV_COMPONENT(BlitzTimeEffect)

public:
    // Canvas units of one world unit: the height of the arc above the straight path.
    static constexpr float kArcHeight = 100;

    Event<BlitzTimeEffect*> OnComplete;
    Handle<Text> label;
    int value = 0;
    Vec2 destPosition{};  // in the coordinates of the effect's parent

    void Show(int val, Vec2 destPos);
    void Dump(DumpFields& out) const override;

protected:
    void OnDestroy() override;

private:
    void Land();
    Vec2 position() const;
    void SetX(float x);
    void SetY(float y);

    Tween x_, y_, scale_;
};

}  // namespace qv

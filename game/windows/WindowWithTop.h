// A wide window with a header strip whose height follows the panel's and whose content slides up
// 60 units into place while the panel grows. Its hide always collapses over the hide duration,
// even when asked to be immediate; only the header slide is left out then.
#pragma once

#include "engine/tween/Tween.h"
#include "game/windows/WideWindow.h"

namespace qv {

class RectTransform;

class WindowWithTop : public WideWindow {
    QV_COMPONENT(WindowWithTop)

public:
    static constexpr float kTopOffset = 60;

    RectTransform* top = nullptr;         // the header strip
    RectTransform* topContent = nullptr;  // the header's content, slid by its local y

    void Dump(DumpFields& out) const override;

protected:
    void Awake() override;
    void HideWindow(bool immediate) override;
    void ShowWindowUpdate() override;
    void ShowRoutineEnded(bool immediate) override;
    void StopShow() override;

    float TopContentY() const;
    void SetTopContentY(float y);
    Tween SlideTopContent(float y, float duration);

private:
    Tween slideTween_;
};

}  // namespace qv

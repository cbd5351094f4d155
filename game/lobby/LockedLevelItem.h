// A level the player cannot open yet: dimmed while the skips in hand cannot reach it, following
// the skips count live.
#pragma once

#include "game/lobby/LevelItem.h"

namespace qv {

class CanvasGroup;

class LockedLevelItem : public LevelItem {
    QV_COMPONENT(LockedLevelItem)

public:
    static constexpr float kDimmedAlpha = 0.5f;

    CanvasGroup* canvasGroup = nullptr;

    // 0.5 when the first uncompleted level of the current page's episode plus the skips count
    // is below this level's index in its episode, else 1.
    static float AlphaFor(const LevelProfile& level);
    void UpdateAlpha();

protected:
    void Show() override;
    void OnDestroy() override;

private:
    ScopedConnection skipsChange_;
};

}  // namespace qv

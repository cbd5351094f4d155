// The header strip and its sliding content.
#include "game/windows/WindowWithTop.h"

#include "engine/core/DumpFields.h"
#include "engine/ui/RectTransform.h"
#include "game/windows/RectHeights.h"

namespace qv {

// Keeps a header strip as tall as the wide window's panel and slides the strip's content by its
// anchored y, from 60 units below its place up to 0 on a show and back on an animated hide. The
// overrides that resize the strip call the base first and then copy containerHeight. The slide
// runs as a tween of its own, which StopShow kills together with the base's show.
float WindowWithTop::TopContentY() const { return topContent ? topContent->anchoredPosition.y : 0; }

void WindowWithTop::SetTopContentY(float y) {
    if (topContent) topContent->anchoredPosition = {0, y};
}

// The tween reads the present y through TopContentY, so a hide that interrupts the show slide
// starts from where the content stands.
Tween WindowWithTop::SlideTopContent(float y, float duration) {
    return Tween::To([this] { return TopContentY(); }, [this](float v) { SetTopContentY(v); }, y, duration,
                     Ease::OutQuad)
        .SetTarget(this)
        .RealTime();
}

void WindowWithTop::Awake() {
    WideWindow::Awake();
    RectHeights::SetHeight(top, containerHeight);
    SetTopContentY(-kTopOffset);
}

void WindowWithTop::ShowRoutineEnded(bool immediate) {
    if (immediate) {
        RectHeights::SetHeight(top, initContainerHeight);
        SetTopContentY(0);
        return;
    }
    slideTween_ = SlideTopContent(0, kShowDuration);
}

void WindowWithTop::ShowWindowUpdate() {
    WideWindow::ShowWindowUpdate();
    RectHeights::SetHeight(top, containerHeight);
}

void WindowWithTop::StopShow() {
    WideWindow::StopShow();
    slideTween_.Kill();
}

void WindowWithTop::HideWindow(bool immediate) {
    HideWideWindow(false);
    if (!immediate) slideTween_ = SlideTopContent(-kTopOffset, kHideDuration);
}

void WindowWithTop::Dump(DumpFields& out) const {
    WideWindow::Dump(out);
    out.Add("topContentY", TopContentY());
}

}  // namespace qv

// Waiting for a rewarded video, and closing the wait before a failure message.
#include "game/consumables/WaitingWindowFlow.h"

#include "engine/core/Component.h"
#include "game/ads/AdsManager.h"
#include "game/windows/WaitingWindow.h"

namespace qv {

// Ties a rewarded video request to a waiting window, for its start, its cancelling and its
// failure. Callbacks check the owner handle before touching the owner's field, because the window
// may outlive the owner.
void WaitForRewardedVideo(Handle<Window>& waitingWindow, Handle<Component> owner, const std::string& message,
                          std::function<void()> forget) {
    if (WaitingWindow* waiting = WaitingWindow::Show(message, true)) {
        waitingWindow = waiting;
        Handle<Window>* field = &waitingWindow;  // lives as long as `owner`
        waiting->OnCancel.Add([owner, field, forget = std::move(forget)](Window*) {
            if (!owner) return;
            AdsManager::CancelRewarded();
            *field = Handle<Window>();
            if (forget) forget();
        });
    }
    // Asked even when no waiting window could be shown, and only after the cancel handler is in
    // place.
    AdsManager::ShowRewarded();
}

void CloseWaitingWindowThen(Handle<Window>& waitingWindow, Handle<Component> owner, std::function<void()> then) {
    Window* waiting = waitingWindow.Get();
    if (!waiting || !waiting->shown()) {
        waitingWindow = Handle<Window>();
        return;
    }
    Handle<Window>* field = &waitingWindow;  // lives as long as `owner`
    waiting->OnHideComplete.Add([owner, field, then = std::move(then)](Window*) {
        if (!owner) return;
        *field = Handle<Window>();
        then();
    });
    // Closed only after the handler is added, so that the hide cannot complete unheard.
    waiting->Close();
}

}  // namespace qv

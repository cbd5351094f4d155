// Closing a waiting window before a failure message.
#include "game/consumables/WaitingWindowFlow.h"

#include "engine/core/Component.h"
#include "game/windows/Window.h"

namespace qv {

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
    waiting->Close();
}

}  // namespace qv

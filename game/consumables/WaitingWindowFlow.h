// The wait for a rewarded video: the waiting window the player may close (a tap outside or the
// back key), after which the answer is forgotten; and its end when the video failed, where the
// window closes before the failure follows.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Handle.h"

namespace qv {

class Component;
class Window;

// Shows the waiting window with `message` into `waitingWindow` (the opener's field) and asks the
// ads manager for a rewarded video. When the player closes the window, the ads manager drops the
// video still loading, the field is cleared and `forget` runs (only while `owner` exists).
void WaitForRewardedVideo(Handle<Window>& waitingWindow, Handle<Component> owner, const std::string& message,
                          std::function<void()> forget = nullptr);

// `then` runs once the window has gone, and only while `owner` still exists. A waiting window
// the player already closed is forgotten: `then` does not run.
void CloseWaitingWindowThen(Handle<Window>& waitingWindow, Handle<Component> owner, std::function<void()> then);

}  // namespace qv

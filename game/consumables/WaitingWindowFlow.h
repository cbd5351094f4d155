// The end of a wait for a rewarded video that failed: the waiting window closes, then the
// failure follows. A waiting window the player already closed is forgotten, with no message.
#pragma once

#include <functional>

#include "engine/core/Handle.h"

namespace qv {

class Component;
class Window;

// `waitingWindow` is the opener's field; `then` runs once the window has gone, and only while
// `owner` still exists.
void CloseWaitingWindowThen(Handle<Window>& waitingWindow, Handle<Component> owner, std::function<void()> then);

}  // namespace qv

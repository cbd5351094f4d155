// The consent question as the ads manager sees it: something that asks the player whether ads may
// be personalised and reports the answer. The consent window provides it, so the manager, a
// service below every screen, never includes a window.
#pragma once

#include <functional>

namespace qv {

class Window;

class ConsentPrompt {
public:
    virtual ~ConsentPrompt() = default;

    // Opens the question (with a close button when asked from the settings). `answer` gets the
    // player's choice; after the question has gone, the prompt confirms that choice to the player.
    // False when the question could not be opened.
    virtual bool Ask(bool fromSettings, std::function<void(bool yes)> answer) = 0;
    // The open question's window, null once it has gone.
    virtual Window* window() const = 0;
};

}  // namespace qv

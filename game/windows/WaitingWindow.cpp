// The waiting window: its backdrop and its opening.
#include "game/windows/WaitingWindow.h"

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/windows/WindowsManager.h"

namespace qv {

// Dims the backdrop at the start, and opens the window through the manager with the caller's text
// and closing rule. Show sets both on the instance it gets back, so the prefab needs no text of
// its own.
void WaitingWindow::Start() {
    if (background)
        if (auto* image = background->node()->GetComponent<Image>())
            image->color = image->color.WithAlpha(kBackgroundAlpha);
}

WaitingWindow* WaitingWindow::Show(const std::string& text, bool closable) {
    auto* window = dynamic_cast<WaitingWindow*>(WindowsManager::ShowWindow("WaitingWindow", false));
    // Also null when the window that came back is of another type.
    if (!window) return nullptr;
    window->closeOnClickOutside = closable;
    if (window->message) window->message->SetText(text);
    return window;
}

void WaitingWindow::Dump(DumpFields& out) const {
    CenterWindow::Dump(out);
    if (message) out.Add("message", message->text());
}

}  // namespace qv

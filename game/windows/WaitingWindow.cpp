// The waiting window's backdrop.
#include "game/windows/WaitingWindow.h"

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace qv {

void WaitingWindow::Start() {
    if (background)
        if (auto* image = background->node()->GetComponent<Image>())
            image->color = image->color.WithAlpha(BACKGROUND_ALPHA);
}

void WaitingWindow::Dump(DumpFields& out) const {
    CenterWindow::Dump(out);
    if (message) out.Add("message", message->text());
}

}  // namespace qv

// The confirmation dialog's answers.
#include "game/sound/SoundManager.h"
#include "game/windows/ConfirmDialog.h"

#include "engine/core/DumpFields.h"
#include "engine/ui/Text.h"

namespace qv {

// Loads the icon for its kind after the base class has started, and answers each button with a tap
// sound, an optional close and then the callback. Closing comes before the callback, so a handler
// runs after the close has been requested.
void ConfirmDialog::Start() {
    WindowWithTop::Start();
    MessageDialog::LoadIcon(icon, kind);
}

void ConfirmDialog::OnYesButtonClick() {
    SoundManager::PlaySoundFX("tap");
    if (closeOnYes) Close();
    OnYes.Invoke();
}

void ConfirmDialog::OnNoButtonClick() {
    SoundManager::PlaySoundFX("tap");
    if (closeOnNo) Close();
    OnNo.Invoke();
}

void ConfirmDialog::Dump(DumpFields& out) const {
    WindowWithTop::Dump(out);
    out.Add("kind", MessageDialog::KindName(kind));
    out.Add("closeOnYes", closeOnYes);
    out.Add("closeOnNo", closeOnNo);
    if (message) out.Add("message", message->text());
}

}  // namespace qv

// The confirmation dialog's answers.
#include "game/windows/ConfirmDialog.h"

#include "engine/core/DumpFields.h"
#include "engine/ui/Text.h"
#include "game/windows/WindowsHooks.h"

namespace qv {

void ConfirmDialog::Start() {
    WindowWithTop::Start();
    MessageDialog::LoadIcon(icon, kind);
}

void ConfirmDialog::OnYesButtonClick() {
    WindowsHooks::PlaySound("tap");
    if (closeOnYes) Close();
    OnYes.Invoke();
}

void ConfirmDialog::OnNoButtonClick() {
    WindowsHooks::PlaySound("tap");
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

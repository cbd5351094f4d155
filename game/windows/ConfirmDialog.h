// A dialog with one text, one icon and Yes and No buttons; the icon comes from the kind, as in the
// message dialog.
#pragma once

#include "game/windows/MessageDialog.h"
#include "game/windows/WindowCallback.h"
#include "game/windows/WindowWithTop.h"

namespace qv {

class Image;
class Text;

class ConfirmDialog : public WindowWithTop {
    QV_COMPONENT(ConfirmDialog)

public:
    WindowCallback<> OnNo;
    WindowCallback<> OnYes;
    Image* icon = nullptr;
    Text* message = nullptr;
    MessageDialog::Kind kind = MessageDialog::Kind::Default;
    bool closeOnNo = true;
    bool closeOnYes = true;

    void OnYesButtonClick();
    void OnNoButtonClick();

    void Dump(DumpFields& out) const override;

protected:
    void Start() override;
};

}  // namespace qv

// The save-trouble dialog: shown at the first frame where preferences cannot be saved and a dialog
// can be seen; never again in the same run, so a full disk does not nag at every save.
#include "game/windows/SaveTroubleNotice.h"

#include "engine/core/DumpFields.h"
#include "engine/storage/Preferences.h"
#include "game/localization/Strings.h"
#include "game/windows/MessageDialog.h"

namespace qv {

void SaveTroubleNotice::Update() {
    if (told_ || !Preferences::Instance().SavingFails()) return;
    if (canShow && !canShow()) return;
    if (MessageDialog::Show(MessageDialog::Kind::Default, Strings::Get(kMessageKey).ToString())) told_ = true;
}

void SaveTroubleNotice::Dump(DumpFields& out) const {
    out.Add("told", told_);
}

}  // namespace qv

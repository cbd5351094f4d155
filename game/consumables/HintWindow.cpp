// The hint window's step text and its use.
#include "game/consumables/HintWindow.h"

#include "engine/core/DumpFields.h"
#include "game/consumables/ConsumableTexts.h"
#include "game/profile/Profile.h"
#include "game/purchases/PurchaseManager.h"

namespace qv {

// Built once, on the first call. The values are positional and must follow the order of Product's
// fields. The counter is given as functions, so the window reads the profile's current value each
// time.
const ConsumableWindow::Product& HintWindow::HintProduct() {
    static const Product product{"Hint",
                                 "UseHint",
                                 "Hint",
                                 "GotHint",
                                 MessageDialog::Kind::Hint,
                                 &Profile::hintsCount,
                                 &Profile::SetHintsCount,
                                 &Profile::OnHintsCountChange()};
    return product;
}

HintWindow::HintWindow() : ConsumableWindow(HintProduct(), PurchaseManager::kHintsIndex) {}

// The base Start calls this, so hintStep must be set before then. Step 0 reads
// "HintWindow_Message0".
void HintWindow::PrepareMessage() {
    requiredCount = 1;
    messageText = ConsumableTexts::Get("HintWindow_Message" + std::to_string(hintStep));
}

void HintWindow::Use() {
    // Cut first, so that lowering the counter does not redraw a window about to close.
    StopCountUpdates();
    Profile::SetHintsCount(Profile::hintsCount() - requiredCount);
    Close();
    // Raised last, when the hint is already paid for and Close has been called.
    OnUseHint.Invoke();
}

void HintWindow::Dump(DumpFields& out) const {
    ConsumableWindow::Dump(out);
    out.Add("hintStep", hintStep);
    out.Add("requiredHintsCount", requiredCount);
    out.Add("adsHintsCount", adsCount);
}

}  // namespace qv

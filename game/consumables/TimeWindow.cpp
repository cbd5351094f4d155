// The time window's text and its use.
#include "game/consumables/TimeWindow.h"

#include "engine/core/DumpFields.h"
#include "game/consumables/ConsumableTexts.h"
#include "game/profile/Profile.h"
#include "game/purchases/PurchaseManager.h"

namespace qv {

// Sets up the shared consumable window for the time counter and spends units from it. The product
// record ties text names to the profile's getter, setter and change event; it is built once, on
// the first call, and shared by reference. PrepareMessage sets the price that Use later subtracts,
// so it must run first.
const ConsumableWindow::Product& TimeWindow::TimeProduct() {
    static const Product product{"Time",
                                 "UseTime",
                                 "Time",
                                 "GotTime",
                                 MessageDialog::Kind::Time,
                                 &Profile::timesCount,
                                 &Profile::SetTimesCount,
                                 &Profile::OnTimesCountChange()};
    return product;
}

TimeWindow::TimeWindow() : ConsumableWindow(TimeProduct(), PurchaseManager::kTimesIndex) {}

void TimeWindow::PrepareMessage() {
    requiredCount = 1;
    messageText = ConsumableTexts::Get("TimeWindow_Message");
}

void TimeWindow::Use() {
    StopCountUpdates();
    // With 3 units and a required count of 1 the profile is left with 2. OnUseTime comes last, so
    // its subscribers already see the lower count.
    Profile::SetTimesCount(Profile::timesCount() - requiredCount);
    Close();
    OnUseTime.Invoke();
}

void TimeWindow::Dump(DumpFields& out) const {
    ConsumableWindow::Dump(out);
    out.Add("requiredTimesCount", requiredCount);
    out.Add("adsTimesCount", adsCount);
}

}  // namespace qv
